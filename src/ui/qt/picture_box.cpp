/*
 * Paints its picture over the whole widget. When a click handler is set, it also acts as a button:
 * a left press arms it, a left release inside fires it, and entering or leaving repaints for the
 * hover light, which is drawn only while the widget is enabled.
 */
#include "ui/qt/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace paiban::ui::qt {

PictureBox::PictureBox(Picture picture, QWidget* parent) : QWidget(parent), picture_(picture) {}

void PictureBox::SetOnClick(std::function<void()> on_click) {
  on_click_ = std::move(on_click);
  setCursor(on_click_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setAttribute(Qt::WA_Hover, static_cast<bool>(on_click_));
}

// Painted on the widget itself, so the painter works in device pixels and
// the vectors stay sharp on a high-density screen.
void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawPicture(painter, picture_, QRectF(rect()), hovered_ && isEnabled());
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  // Without a handler the press goes to QWidget, so the toolbar strip never arms a click.
  if (event->button() != Qt::LeftButton || !on_click_) {
    QWidget::mousePressEvent(event);
    return;
  }
  pressed_ = true;
  event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  pressed_ = false;
  event->accept();
  if (rect().contains(event->position().toPoint()) && on_click_) on_click_();
}

void PictureBox::enterEvent(QEnterEvent*) {
  hovered_ = true;
  if (on_click_) update();
}

void PictureBox::leaveEvent(QEvent*) {
  hovered_ = false;
  if (on_click_) update();
}

}  // namespace paiban::ui::qt
