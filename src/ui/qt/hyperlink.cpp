/*
 * Turns a plain label into a link: the constructor sets the look, and a left press followed by a
 * left release inside the label fires the click.
 */
#include "ui/qt/hyperlink.h"

#include <QMouseEvent>

namespace paiban::ui::qt {

Hyperlink::Hyperlink(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignCenter);
  setCursor(Qt::PointingHandCursor);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  QPalette link = palette();
  link.setColor(QPalette::WindowText, link.color(QPalette::Link));
  setPalette(link);
}

void Hyperlink::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  pressed_ = true;
  event->accept();
}

void Hyperlink::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) {
    QLabel::mouseReleaseEvent(event);
    return;
  }
  pressed_ = false;
  event->accept();
  // Releasing outside the label after pressing on it cancels the click, as with a button.
  if (rect().contains(event->position().toPoint()) && on_click_) on_click_();
}

}  // namespace paiban::ui::qt
