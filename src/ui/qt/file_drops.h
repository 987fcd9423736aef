#pragma once

// Files and folders dropped anywhere on a window. The window and its edit
// boxes are watched: a drag that carries local files is taken by the window
// (an edit box would otherwise insert the file names as text), while a drag
// of plain text still goes into the edit box under it.

#include <QObject>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <vector>

namespace paiban::ui::qt {

class FileDrops final : public QObject {
 public:
  using Handler = std::function<void(std::vector<std::filesystem::path>)>;
  // The handler runs after the drop has finished, so the program the files
  // came from is not kept waiting while they are processed.
  static void Install(QWidget& window, Handler handler);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FileDrops(QWidget& window, Handler handler);
  Handler handler_;
};

}  // namespace paiban::ui::qt
