/*
 * Draws the toolbar strip's background, four picture buttons, the banner and the program icon as
 * vector paths with QPainter. PictureOf maps a catalogue control name to a Picture through a fixed
 * table. DrawPicture saves the painter, dispatches on the picture and restores it, so the caller's
 * pen, brush and transform come back unchanged. The four button pictures are drawn in a 48-unit
 * square that DrawPicture scales and centres in the area. The strip and the banner draw straight
 * into the area's own coordinates. ProgramIcon renders the icon artwork into pixmaps at seven
 * sizes.
 */
#include "ui/qt/toolbar_art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <array>

namespace paiban::ui::qt {
namespace {

// The button pictures are drawn on a 48-unit square.
constexpr qreal kUnits = 48;

// Pairs a picture box's control name with the picture it shows.
struct NamedPicture {
  std::string_view control;
  Picture picture;
};
// PictureOf scans this table in order. A name that is not listed gets Picture::None, and if a name
// were listed twice, the first entry would win.
constexpr NamedPicture kPictures[] = {
    {"图片框15", Picture::Strip},          {"图片框保存配置", Picture::SaveSettings},
    {"图片框疑点说明", Picture::HelpText}, {"图片框软件主页", Picture::HomePage},
    {"图片框联络号", Picture::Contact},    {"图片框官网", Picture::Banner},
};

// Round joins and caps keep corners and line ends soft once the 48-unit drawings are scaled. The
// default width of 1.5 is in the painter's current units.
QPen Outline(const QColor& color, qreal width = 1.5) {
  QPen pen(color, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// The gradient runs down the y axis in the painter's current coordinates, so for the button
// pictures `top` and `bottom` are in 48-unit space.
QLinearGradient Vertical(qreal top, qreal bottom, const QColor& from, const QColor& to) {
  QLinearGradient gradient(0, top, 0, bottom);
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  return gradient;
}

// The 1-pixel rule sits half a pixel above the bottom edge so that it covers exactly one pixel row
// instead of blurring across two.
void DrawStrip(QPainter& p, const QRectF& area) {
  p.fillRect(area, Vertical(area.top(), area.bottom(), QColor(0xff, 0xff, 0xff), QColor(0xe6, 0xee, 0xf8)));
  p.setPen(QPen(QColor(0xc5, 0xd3, 0xe6), 1));
  p.drawLine(QPointF(area.left(), area.bottom() - 0.5), QPointF(area.right(), area.bottom() - 0.5));
}

// A floppy disk: the settings are kept.
void DrawSaveSettings(QPainter& p) {
  // Body outline: the top-right corner is cut diagonally from (37,5) to (43,11), and the other
  // three corners are rounded with quadratic curves of radius 3.
  QPainterPath body;
  body.moveTo(8, 5);
  body.lineTo(37, 5);
  body.lineTo(43, 11);
  body.lineTo(43, 40);
  body.quadTo(43, 43, 40, 43);
  body.lineTo(8, 43);
  body.quadTo(5, 43, 5, 40);
  body.lineTo(5, 8);
  body.quadTo(5, 5, 8, 5);
  p.setPen(Outline(QColor(0x1d, 0x46, 0x7f)));
  p.setBrush(Vertical(5, 43, QColor(0x4a, 0x8c, 0xdc), QColor(0x22, 0x52, 0x98)));
  p.drawPath(body);

  // The metal shutter at the top (x 13..33, y 5..18), with a dark slot inside it.
  p.setPen(Outline(QColor(0x7d, 0x8b, 0x9e), 1));
  p.setBrush(Vertical(5, 18, QColor(0xf4, 0xf6, 0xf9), QColor(0xcf, 0xd7, 0xe1)));
  p.drawRoundedRect(QRectF(13, 5, 20, 13), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x3c, 0x4b, 0x60));
  p.drawRoundedRect(QRectF(26, 7.5, 4.5, 8), 1, 1);

  // The paper label with three ruled lines at y 29, 33 and 37.
  p.setPen(Outline(QColor(0xb8, 0xc8, 0xde), 1));
  p.setBrush(QColor(0xfd, 0xfd, 0xfd));
  p.drawRoundedRect(QRectF(10, 24, 28, 16), 2, 2);
  p.setPen(Outline(QColor(0x8d, 0xa8, 0xcc), 1.6));
  for (qreal y : {29.0, 33.0, 37.0}) p.drawLine(QPointF(14, y), QPointF(34, y));
}

// A round sign with a question mark: what puzzles people, explained.
void DrawHelpText(QPainter& p) {
  // The radial gradient is centred up and to the left of the circle's middle (24,24), which puts
  // the highlight in the upper-left.
  QRadialGradient glow(QPointF(19, 16), 30);
  glow.setColorAt(0, QColor(0xff, 0xc8, 0x5a));
  glow.setColorAt(1, QColor(0xee, 0x82, 0x00));
  p.setPen(Outline(QColor(0xc0, 0x68, 0x00)));
  p.setBrush(glow);
  p.drawEllipse(QRectF(5, 5, 38, 38));

  // The hook is two cubic curves stroked 5 units wide in white with no brush, so only the stroke
  // shows. The dot is drawn separately below it.
  QPainterPath mark;
  mark.moveTo(17.5, 18.5);
  mark.cubicTo(17.5, 10.5, 30.5, 10.5, 30.5, 18);
  mark.cubicTo(30.5, 23, 24, 23.5, 24, 29);
  p.setBrush(Qt::NoBrush);
  p.setPen(Outline(Qt::white, 5));
  p.drawPath(mark);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(24, 36), 3, 3);
}

// A house: the product's home page.
void DrawHomePage(QPainter& p) {
  // The chimney is drawn first so that the roof, drawn later, covers its lower end.
  p.setPen(Outline(QColor(0x8e, 0x2a, 0x22), 1));
  p.setBrush(QColor(0xa8, 0x32, 0x2a));
  p.drawRect(QRectF(31, 9, 5, 10));

  // The walls start at y 22 and the roof's base lies at y 24, so the roof drawn next overlaps the
  // top of the walls.
  p.setPen(Outline(QColor(0xa0, 0x8a, 0x66)));
  p.setBrush(Vertical(22, 43, QColor(0xff, 0xfa, 0xee), QColor(0xf1, 0xe2, 0xc6)));
  p.drawRect(QRectF(10, 22, 28, 21));

  QPainterPath roof;
  roof.moveTo(4, 24);
  roof.lineTo(24, 6);
  roof.lineTo(44, 24);
  roof.closeSubpath();
  p.setPen(Outline(QColor(0x9c, 0x2b, 0x22), 2));
  p.setBrush(Vertical(6, 24, QColor(0xf0, 0x62, 0x50), QColor(0xc9, 0x3a, 0x2c)));
  p.drawPath(roof);

  // The door comes next, then a window split into four panes by two crossing lines.
  p.setPen(Outline(QColor(0x5e, 0x3a, 0x18), 1));
  p.setBrush(QColor(0x8a, 0x5a, 0x2b));
  p.drawRoundedRect(QRectF(15, 30, 9, 13), 1.5, 1.5);
  p.setPen(Outline(QColor(0x4d, 0x7f, 0xb0), 1));
  p.setBrush(QColor(0x9c, 0xcf, 0xf5));
  p.drawRect(QRectF(28, 28, 7, 7));
  p.drawLine(QPointF(31.5, 28), QPointF(31.5, 35));
  p.drawLine(QPointF(28, 31.5), QPointF(35, 31.5));
}

// A rounded speech bubble whose tail runs from `tail[0]` to its tip
// `tail[1]` and back into the bubble at `tail[2]`.
void DrawBubble(QPainter& p, const QRectF& body, qreal radius, const std::array<QPointF, 3>& tail,
                const QColor& outline, const QLinearGradient& fill) {
  // Uniting the rounded body with the tail triangle gives one outline around both shapes, with no
  // stroke across the place where the tail joins the body.
  QPainterPath bubble;
  bubble.addRoundedRect(body, radius, radius);
  QPainterPath pointer;
  pointer.moveTo(tail[0]);
  pointer.lineTo(tail[1]);
  pointer.lineTo(tail[2]);
  pointer.closeSubpath();
  p.setPen(Outline(outline));
  p.setBrush(fill);
  p.drawPath(bubble.united(pointer));
}

// Two speech bubbles: a word with the makers.
void DrawContact(QPainter& p) {
  // The green upper-right bubble is drawn first, and the blue lower-left bubble is painted over
  // the part where they overlap.
  DrawBubble(p, QRectF(17, 5, 27, 20), 8, {QPointF(36, 23), QPointF(41, 30), QPointF(30, 24)},
             QColor(0x2e, 0x8b, 0x3e), Vertical(5, 30, QColor(0x7f, 0xd6, 0x7f), QColor(0x3f, 0xa8, 0x4e)));
  DrawBubble(p, QRectF(4, 15, 31, 22), 9, {QPointF(10, 35), QPointF(8, 44), QPointF(18, 36)},
             QColor(0x1c, 0x5f, 0xa8), Vertical(15, 44, QColor(0x5d, 0xa8, 0xf0), QColor(0x2a, 0x74, 0xc8)));

  // The three dots at y 26 lie inside the blue bubble (x 4..35, y 15..37), which is drawn over the
  // green one.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  for (qreal x : {12.5, 19.5, 26.5}) p.drawEllipse(QPointF(x, 26), 2.3, 2.3);
}

// The maker's banner: two sheets of text and the product's name.
void DrawBanner(QPainter& p, const QRectF& area) {
  // The box is inset by 1 so that the 1-wide outline stays inside `area`.
  const QRectF box = area.adjusted(1, 1, -1, -1);
  QLinearGradient fill(box.topLeft(), box.topRight());
  fill.setColorAt(0, QColor(0x00, 0x89, 0x7b));
  fill.setColorAt(1, QColor(0x15, 0x65, 0xc0));
  p.setPen(Outline(QColor(0x0d, 0x4f, 0x8a), 1));
  p.setBrush(fill);
  p.drawRoundedRect(box, 10, 10);

  // A sheen over the upper half.
  QPainterPath upper;
  // Inset by 1 on the left, top and right, and by half the height at the bottom, so the sheen
  // covers the upper half. Radius 9 keeps it inside the box's radius of 10.
  upper.addRoundedRect(box.adjusted(1, 1, -1, -box.height() / 2), 9, 9);
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(box.top(), box.center().y(), QColor(255, 255, 255, 70), QColor(255, 255, 255, 10)));
  p.drawPath(upper);

  // Every measurement scales with the box height h. For example, h = 50 gives sheets 21 wide and
  // 28 tall; the second sheet sits 8 to the right of the first and 3 lower.
  const qreal h = box.height();
  const qreal sheet_w = h * 0.42;
  const qreal sheet_h = h * 0.56;
  // Each sheet gets its own save/restore, so its translate and rotate affect only that sheet. The
  // first sheet is tilted -10° and semi-transparent; the second is tilted +6°, opaque, and drawn
  // over the first.
  for (int i = 0; i < 2; ++i) {
    p.save();
    p.translate(box.left() + h * 0.18 + i * h * 0.16, box.top() + h * 0.22 + i * h * 0.06);
    p.rotate(i == 0 ? -10 : 6);
    p.setPen(Outline(QColor(0xb0, 0xc4, 0xd8), 1));
    p.setBrush(QColor(0xff, 0xff, 0xff, i == 0 ? 190 : 255));
    p.drawRoundedRect(QRectF(0, 0, sheet_w, sheet_h), 2, 2);
    p.setPen(Outline(QColor(0x5d, 0x8f, 0xc4), 1.4));
    // Four lines at 1/5 through 4/5 of the sheet's height. The last line ends at 55% of the width
    // instead of 80%.
    for (int line = 1; line <= 4; ++line) {
      const qreal y = sheet_h * line / 5.0;
      const qreal right = line == 4 ? sheet_w * 0.55 : sheet_w * 0.8;
      p.drawLine(QPointF(sheet_w * 0.2, y), QPointF(right, y));
    }
    p.restore();
  }

  // The text starts 0.9h to the right of the box's left edge, past the sheets. Font sizes follow h
  // but never drop below 8 and 7 pixels: with h = 20, the title's qRound(6.2) = 6 is raised to 8.
  const qreal text_left = box.left() + h * 0.9;
  QFont title = p.font();
  title.setBold(true);
  title.setPixelSize(std::max(8, qRound(h * 0.31)));
  p.setFont(title);
  p.setPen(Qt::white);
  // The title fills the band from 0.12h to 0.56h and the tagline the band from 0.56h to 0.86h.
  // Both stop 4 pixels short of the right edge.
  p.drawText(QRectF(text_left, box.top() + h * 0.12, box.right() - text_left - 4, h * 0.44),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("柘沐·批量排版"));
  QFont tagline = p.font();
  tagline.setBold(false);
  tagline.setPixelSize(std::max(7, qRound(h * 0.18)));
  p.setFont(tagline);
  p.setPen(QColor(255, 255, 255, 225));
  p.drawText(QRectF(text_left, box.top() + h * 0.56, box.right() - text_left - 4, h * 0.3),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("一键排版 · 站长必备"));
}

void DrawHover(QPainter& p, const QRectF& area) {
  p.setPen(QPen(QColor(30, 110, 200, 90), 1));
  p.setBrush(QColor(30, 110, 200, 28));
  p.drawRoundedRect(area.adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
}

// Uses the banner's two colours, but with a diagonal gradient, and sizes everything from `side`.
// Only the front sheet gets ruled lines, and only when side is at least 24, so the 16-pixel icon
// has none. The line width is side/24, but at least 1; side 48 gives 2.
void DrawProgramIcon(QPainter& p, qreal side) {
  const QRectF box(side * 0.04, side * 0.04, side * 0.92, side * 0.92);
  QLinearGradient fill(box.topLeft(), box.bottomRight());
  fill.setColorAt(0, QColor(0x00, 0x89, 0x7b));
  fill.setColorAt(1, QColor(0x15, 0x65, 0xc0));
  // NoPen leaves the sheets without outlines. The pen is set back to NoPen after the ruled lines,
  // so it stays off for later shapes.
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(box, side * 0.2, side * 0.2);
  const qreal w = side * 0.42;
  const qreal h = side * 0.54;
  for (int i = 0; i < 2; ++i) {
    p.save();
    p.translate(side * (0.2 + i * 0.16), side * (0.2 + i * 0.06));
    p.rotate(i == 0 ? -10 : 6);
    p.setBrush(QColor(0xff, 0xff, 0xff, i == 0 ? 170 : 255));
    p.drawRoundedRect(QRectF(0, 0, w, h), side * 0.04, side * 0.04);
    if (i == 1 && side >= 24) {
      p.setPen(Outline(QColor(0x2a, 0x74, 0xc8), std::max<qreal>(1, side / 24)));
      for (int line = 1; line <= 3; ++line) {
        const qreal y = h * line / 4.0;
        p.drawLine(QPointF(w * 0.2, y), QPointF(line == 3 ? w * 0.55 : w * 0.8, y));
      }
      p.setPen(Qt::NoPen);
    }
    p.restore();
  }
}

}  // namespace

// Each size is drawn into its own pixmap so that QIcon can pick the closest one. The pixmap is
// cleared to transparent first, and the painter is ended before addPixmap so the painting is
// complete.
QIcon ProgramIcon() {
  QIcon icon;
  for (int side : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawProgramIcon(painter, side);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

Picture PictureOf(std::string_view control) {
  for (const NamedPicture& named : kPictures) {
    if (named.control == control) return named.picture;
  }
  return Picture::None;
}

// The save and restore around the switch undo every render hint, pen, brush and transform change
// made here.
void DrawPicture(QPainter& painter, Picture picture, const QRectF& area, bool hovered) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  switch (picture) {
    case Picture::None: break;
    case Picture::Strip: DrawStrip(painter, area); break;
    // On hover, the banner gets a faint white overlay with the same inset and radius as its own
    // rounded box.
    case Picture::Banner:
      DrawBanner(painter, area);
      if (hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 30));
        painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), 10, 10);
      }
      break;
    case Picture::SaveSettings:
    case Picture::HelpText:
    case Picture::HomePage:
    case Picture::Contact: {
      if (hovered) DrawHover(painter, area);
      // The picture takes 75% of the area's shorter side and is centred. For example, a 40×32 area
      // gives side 24 and scale 0.5, and the origin moves to the centre minus 12 on each axis.
      const qreal side = std::min(area.width(), area.height()) * 0.75;
      painter.translate(area.center().x() - side / 2, area.center().y() - side / 2);
      painter.scale(side / kUnits, side / kUnits);
      if (picture == Picture::SaveSettings) DrawSaveSettings(painter);
      if (picture == Picture::HelpText) DrawHelpText(painter);
      if (picture == Picture::HomePage) DrawHomePage(painter);
      if (picture == Picture::Contact) DrawContact(painter);
      break;
    }
  }
  painter.restore();
}

}  // namespace paiban::ui::qt
