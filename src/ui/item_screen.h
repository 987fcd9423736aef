#pragma once

// Between function items and the tab pages: build an item from what the
// pages show, and show an item on its page. Both are driven by the function
// catalogue, which says for every parameter which control holds it and how.

#include <optional>

#include "engine/catalogue.h"
#include "engine/function_item.h"
#include "ui/controls.h"

namespace paiban::ui {

inline constexpr std::string_view kTabControl = "选择夹";
inline constexpr std::string_view kFunctionList = "列表框";

// Where a built item's enabled flag comes from.
enum class EnabledFrom { One, ListCheck };  // the constant 1, or the current entry's check mark
enum class SwitchPage { No, Yes };

// One parameter as the screen holds it, and back.
engine::ParamValue ReadParam(const Controls& controls, const engine::ParamEntry& param);
void ShowParam(Controls& controls, const engine::ParamEntry& param, const engine::ParamValue& value);

// Sets the kind's block in use and reads every parameter of it from its page.
void ReadKind(const Controls& controls, engine::Kind kind, engine::FunctionItem& item);

// A new item of one kind, named after its page.
engine::FunctionItem BuildItemFromScreen(const Controls& controls, engine::Kind kind, EnabledFrom enabled);
// A new item of the kind of the current tab page.
engine::FunctionItem BuildCurrentPageItem(const Controls& controls, EnabledFrom enabled);
// A new item carrying all ten pages, every block in use; it has no name.
engine::FunctionItem BuildAllPagesItem(const Controls& controls, EnabledFrom enabled);

// Puts the first block in use into the controls of its page, first making
// that page current when asked. An item with no block in use changes nothing.
void ShowItemOnScreen(Controls& controls, const engine::FunctionItem& item, SwitchPage switch_page);

}  // namespace paiban::ui
