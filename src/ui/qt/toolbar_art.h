#pragma once

// The pictures of the toolbar strip, drawn with Qt's painter as vectors, so
// they are sharp at every device pixel ratio: the strip's own background,
// four picture buttons and the banner.

#include <QIcon>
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

// The program's icon for the title bar and the task bar: the banner's two
// sheets of text on its colours, drawn at the usual icon sizes.
QIcon ProgramIcon();

}  // namespace paiban::ui::qt
