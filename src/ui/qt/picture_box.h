#pragma once

// A picture box of the catalogue: the toolbar strip, or a picture button that
// reacts to a click (press and release over it).

#include <QWidget>
#include <functional>

#include "ui/qt/toolbar_art.h"

namespace paiban::ui::qt {

class PictureBox final : public QWidget {
 public:
  PictureBox(Picture picture, QWidget* parent);

  // Set for a picture the user can click; the hand cursor and the hover
  // light come with it.
  void SetOnClick(std::function<void()> on_click);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  Picture picture_;
  std::function<void()> on_click_;
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace paiban::ui::qt
