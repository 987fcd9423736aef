/*
 * Builds the program window in member order: the settings file is opened before the controls and
 * logic that use it are built. The controls are then attached to the logic, and file drops and
 * keyboard shortcuts are wired. Dropped paths become one batch, and a folder is used only when no
 * regular file was dropped.
 */
#include "ui/qt/paiban_window.h"

#include <QAbstractButton>
#include <QShortcut>

#include "ui/qt/file_drops.h"

namespace paiban::ui::qt {

// settings_ and settings_open_ are declared before controls_ and logic_, so settings_.Open runs
// before either of them is built.
PaibanWindow::PaibanWindow(const std::filesystem::path& settings_path, std::shared_ptr<QtDesktop> desktop)
    : settings_open_(settings_.Open(settings_path)),
      controls_(kMainWindow, std::move(desktop)),
      logic_(controls_, settings_),
      batch_(logic_) {
  controls_.Attach(&logic_);
  FileDrops::Install(*controls_.window(),
                     [this](std::vector<std::filesystem::path> paths) { Dropped(paths); });
  AddShortcuts();
}

// The window goes before the logic it reports to.
PaibanWindow::~PaibanWindow() {
  controls_.Attach(nullptr);
}

void PaibanWindow::Start() {
  controls_.Create();
}

void PaibanWindow::Dropped(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::filesystem::path> files;
  std::optional<std::filesystem::path> folder;
  for (const std::filesystem::path& path : paths) {
    std::error_code error;
    // Only the first folder counts. A path that is neither a folder nor a regular file, or whose
    // status cannot be read, is skipped. For example, a drop of a.txt, dir1 and dir2 runs a.txt
    // alone.
    if (std::filesystem::is_directory(path, error)) {
      if (!folder) folder = path;
    } else if (std::filesystem::is_regular_file(path, error)) {
      files.push_back(path);
    }
  }
  if (!files.empty()) {
    batch_.RunDroppedFiles(files);
  } else if (folder) {
    batch_.RunDroppedFolder(*folder);
  }
}

// A shortcut presses its button as a click would, so a disabled button stays
// unpressed and a running preview's button stops it.
void PaibanWindow::AddShortcuts() {
  const auto press = [this](std::string_view button) {
    return [this, button] {
      // A hidden or missing button is not clicked, so the shortcut has no effect while its button
      // is not shown.
      if (auto* b = qobject_cast<QAbstractButton*>(controls_.widget(button)); b && b->isVisible()) b->click();
    };
  };
  QWidget* window = controls_.window();
  auto* preview = new QShortcut(QKeySequence(Qt::Key_F5), window);
  QObject::connect(preview, &QShortcut::activated, window, press("按钮预览一篇"));
  for (QKeyCombination keys : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}) {
    auto* add = new QShortcut(QKeySequence(keys), window);
    QObject::connect(add, &QShortcut::activated, window, press("按钮添加"));
  }
}

}  // namespace paiban::ui::qt
