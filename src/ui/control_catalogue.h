#pragma once

// The control catalogue: every window of the program and every control on it,
// as data. The headless controls start from it and the Qt window builds its
// widgets from it, so both agree on names, kinds, places and first values.
// Names, captions and values are UTF-8, as in the source.

#include <span>
#include <string_view>

#include "ui/controls.h"

namespace paiban::ui {

inline constexpr std::string_view kMainWindow = "窗口主界面";
inline constexpr std::string_view kTextInputWindow = "窗口文本输入";

enum class ControlKind {
  PictureBox,  // a picture; with an action, a picture button
  Label,
  TransparentLabel,  // drawn over another control
  Hyperlink,         // its tag is the target address, when it has one
  TabControl,        // items are the page captions
  CheckBox,
  RadioButton,
  EditBox,
  ComboBox,        // a drop-down list; items are its entries
  CheckedListBox,  // a list box with a check mark per entry
  Button,
  GroupBox,
  Frame,  // a borderless strip that holds other controls
  ProgressBar,
  Timer,       // no geometry; `period` in milliseconds
  FileDialog,  // no geometry; configured where it is shown
};

enum class ScrollBars { None, Vertical, Both };

struct ControlDesign {
  std::string_view name;
  ControlKind kind;
  std::string_view parent = {};  // empty: the window's client area
  int page = -1;                 // children of the tab control: the page they sit on
  Geometry geometry = {};
  std::string_view caption = {};  // caption, or an edit box's design-time text
  std::span<const std::string_view> items = {};
  int current = -1;  // the current item of a combo box or tab control
  bool ticked = false;
  int group = 0;  // radio buttons: the number of their group; the group is per window
  std::string_view tag = {};
  bool visible = true;
  bool multiline = false;
  ScrollBars scroll_bars = ScrollBars::None;
  bool border = true;
  int period = 0;
};

struct WindowDesign {
  std::string_view name;
  std::string_view title;
  Geometry geometry;  // the frame on the screen at design time
  std::span<const ControlDesign> controls;
};

std::span<const WindowDesign> Windows();
const WindowDesign* FindWindow(std::string_view window);
const ControlDesign* FindControl(std::string_view window, std::string_view name);

// Design-time values the logic falls back on.
std::string_view DesignKeywordList();  // "【关键词1】" to "【关键词333】", joined by CR LF
std::string_view DesignTestText();     // the sample web-page fragment of the test box

}  // namespace paiban::ui
