/*
 * Filters drag-and-drop events on a window, its line edits and its scroll areas' viewports, and
 * takes only drags that carry local file URLs. Install creates one filter owned by the window and
 * builds its watch list once, so widgets added later are not watched. The files of a drop are
 * moved into a zero-delay timer, so the handler runs from the event loop after the drop event has
 * returned.
 */
#include "ui/qt/file_drops.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "ui/qt/qt_text.h"

namespace paiban::ui::qt {
namespace {

std::vector<std::filesystem::path> LocalFiles(const QMimeData* data) {
  std::vector<std::filesystem::path> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) files.push_back(PathFromQString(url.toLocalFile()));
  }
  return files;
}

}  // namespace

FileDrops::FileDrops(QWidget& window, Handler handler) : QObject(&window), handler_(std::move(handler)) {}

void FileDrops::Install(QWidget& window, Handler handler) {
  auto* drops = new FileDrops(window, std::move(handler));
  window.setAcceptDrops(true);
  window.installEventFilter(drops);
  for (QLineEdit* line : window.findChildren<QLineEdit*>()) line->installEventFilter(drops);
  for (QAbstractScrollArea* area : window.findChildren<QAbstractScrollArea*>())
    area->viewport()->installEventFilter(drops);
}

bool FileDrops::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      // Returning false lets a drag with no local files, such as plain text, go on to the watched
      // widget's own handling.
      if (LocalFiles(drag->mimeData()).empty()) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      std::vector<std::filesystem::path> files = LocalFiles(drop->mimeData());
      if (files.empty()) return false;
      drop->acceptProposedAction();
      QTimer::singleShot(0, this, [this, files = std::move(files)] { handler_(files); });
      return true;
    }
    default: return false;
  }
}

}  // namespace paiban::ui::qt
