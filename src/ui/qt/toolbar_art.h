#pragma once

// The pictures of the toolbar strip, drawn with Qt's painter as vectors, so
// they are sharp at every device pixel ratio: the strip's own background,
// four picture buttons and the banner.

#include <QPainter>
#include <QRectF>
#include <string_view>

namespace paiban::ui::qt {

enum class Picture { None, Strip, SaveSettings, HelpText, HomePage, Contact, Banner };

// The picture a picture box of the catalogue shows, by its name.
Picture PictureOf(std::string_view control);

// Draws `picture` into `area`; `hovered` lights a picture button up under
// the mouse.
void DrawPicture(QPainter& painter, Picture picture, const QRectF& area, bool hovered);

}  // namespace paiban::ui::qt
