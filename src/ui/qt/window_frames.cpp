/*
 * Turns the two windows' close and resize events into calls to their hooks; a hook that is not set
 * is skipped. A close the user or the desktop requests asks may_close first. CloseByLogic sets
 * by_logic_ around the close so that this question is skipped.
 */
#include "ui/qt/window_frames.h"

#include <QCloseEvent>
#include <QResizeEvent>

namespace paiban::ui::qt {

void MainFrame::CloseByLogic() {
  by_logic_ = true;
  close();
  by_logic_ = false;
}

void MainFrame::closeEvent(QCloseEvent* event) {
  if (!by_logic_ && hooks_.may_close && !hooks_.may_close()) {
    event->ignore();
    return;
  }
  event->accept();
  if (hooks_.closed) hooks_.closed();
}

void MainFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (hooks_.resized) hooks_.resized();
}

void DialogFrame::CloseByLogic() {
  by_logic_ = true;
  // done() does not pass through reject(), so `closed` is called here instead.
  done(QDialog::Rejected);
  by_logic_ = false;
  if (hooks_.closed) hooks_.closed();
}

void DialogFrame::reject() {
  if (!by_logic_ && hooks_.may_close && !hooks_.may_close()) return;
  QDialog::reject();
  if (hooks_.closed) hooks_.closed();
}

void DialogFrame::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (hooks_.resized) hooks_.resized();
}

}  // namespace paiban::ui::qt
