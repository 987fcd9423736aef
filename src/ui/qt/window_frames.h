#pragma once

// The top-level widgets of the two windows. They pass the window's own
// events on: a close request the logic did not make is asked about first,
// and a resize is reported.

#include <QDialog>
#include <QWidget>
#include <functional>

namespace paiban::ui::qt {

struct FrameHooks {
  std::function<bool()> may_close;  // a close request of the user or the desktop
  std::function<void()> resized;
  std::function<void()> closed;  // the window has closed
};

class MainFrame final : public QWidget {
 public:
  MainFrame() = default;
  void SetHooks(FrameHooks hooks) { hooks_ = std::move(hooks); }
  // Closes without asking.
  void CloseByLogic();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  FrameHooks hooks_;
  bool by_logic_ = false;
};

// Escape, the title bar's close button and the desktop all come through
// reject(), so each of them is a close request the logic may refuse.
class DialogFrame final : public QDialog {
 public:
  explicit DialogFrame(QWidget* owner) : QDialog(owner) {}
  void SetHooks(FrameHooks hooks) { hooks_ = std::move(hooks); }
  void CloseByLogic();
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  FrameHooks hooks_;
  bool by_logic_ = false;
};

}  // namespace paiban::ui::qt
