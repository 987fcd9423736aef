#pragma once

// Builds the widgets of one window of the control catalogue: each control
// becomes the widget of its kind, named by its Chinese name, at its place on
// its parent (a tab page for the controls of the tab control). Controls are
// made in catalogue order, so a later one lies over an earlier one where they
// overlap, as the design has it. First values (captions, texts, ticks,
// current items, tags) are not set here: the controls object puts them in
// through the same operations the logic uses.

#include <QButtonGroup>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "ui/control_catalogue.h"

namespace paiban::ui::qt {

struct BuiltControl {
  const ControlDesign* design = nullptr;
  QWidget* widget = nullptr;      // none for timers and file dialogs
  QTimer* timer = nullptr;        // timers only
  QButtonGroup* group = nullptr;  // radio buttons only
};

std::vector<BuiltControl> BuildControls(const WindowDesign& window, QWidget& frame);

}  // namespace paiban::ui::qt
