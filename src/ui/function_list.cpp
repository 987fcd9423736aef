/*
 * Keeps the function list control and the pipeline vector in step, so that entry i shows item i:
 * each edit changes both sides in the same order. Add and Modify build an item from the current
 * page. Selecting an entry puts its item back on the page and reruns the current page's enable
 * rules. Modify, Delete and the moves first check that the current entry stands for an item, and
 * otherwise report it or do nothing.
 */
#include "ui/function_list.h"

#include <utility>

#include "platform/gb18030.h"
#include "ui/enable_rules.h"
#include "ui/item_screen.h"

namespace paiban::ui {

namespace {

// How long, in milliseconds, the modify button shows its changed caption before it gets its usual
// one back.
constexpr int kModifiedCaptionMs = 1000;

// An information box with a single OK button; the title and the text are both converted with
// platform::Gb before display.
Message Info(std::string_view utf8, Icon icon) {
  return {platform::Gb("信息："), platform::Gb(utf8), Buttons::Ok, icon};
}

}  // namespace

// Rejects a negative index (no selection) and any index at or past the pipeline's end, so callers
// can index pipeline_ with the result without further checks.
std::optional<size_t> FunctionList::Current() const {
  const int current = controls_.CurrentIndex(kFunctionList);
  if (current < 0 || static_cast<size_t>(current) >= pipeline_.size()) return std::nullopt;
  return static_cast<size_t>(current);
}

// The flag is copied first because the item is moved into the pipeline afterwards. The new entry
// is the last one, so its index is the count minus one.
void FunctionList::Append(engine::FunctionItem item) {
  const bool enabled = item.enabled;
  controls_.AddEntry(kFunctionList, item.name);
  controls_.SetEntryChecked(kFunctionList, controls_.EntryCount(kFunctionList) - 1, enabled);
  pipeline_.push_back(std::move(item));
}

void FunctionList::Clear() {
  pipeline_.clear();
  controls_.ClearEntries(kFunctionList);
}

// The mark is set on whatever flag EnabledFrom::One gave the item, and the new entry becomes
// current and focused.
void FunctionList::Add() {
  Append(BuildCurrentPageItem(controls_, EnabledFrom::One));
  const int last = controls_.EntryCount(kFunctionList) - 1;
  controls_.SetCurrentIndex(kFunctionList, last);
  controls_.SetEntryChecked(kFunctionList, last, true);
  controls_.SetFocus(kFunctionList);
}

void FunctionList::Modify() {
  const std::optional<size_t> current = Current();
  if (!current) {
    controls_.ShowMessage(Info("请先选中一个已添加的功能再修改！", Icon::Information));
    return;
  }
  // Converted once, on the first call, and reused after that.
  static const std::string modified = platform::Gb("已修改");
  static const std::string modify = platform::Gb("修改");
  controls_.SetText("按钮修改", modified);
  engine::FunctionItem item = BuildCurrentPageItem(controls_, EnabledFrom::ListCheck);
  // The name is copied before the move, which leaves item's fields unspecified.
  const std::string name = item.name;
  pipeline_[*current] = std::move(item);
  controls_.SetEntryText(kFunctionList, static_cast<int>(*current), name);
  // Other handlers may run during the wait; they see the item replaced.
  controls_.Wait(kModifiedCaptionMs);
  controls_.SetText("按钮修改", modify);
}

void FunctionList::Delete() {
  const std::optional<size_t> current = Current();
  if (!current) {
    controls_.ShowMessage(Info("请先选中一个已添加的功能再删除！", Icon::Information));
    return;
  }
  // After the erase, the entry at index a is the one that followed. When a was the last index, no
  // entry a exists; if the list then reports no selection, the index steps back to the new last
  // entry. Example: with three items, deleting index 2 leaves index 2 empty and selects 1.
  // EntrySelected then shows that item, or does nothing when the list is empty.
  const int a = static_cast<int>(*current);
  pipeline_.erase(pipeline_.begin() + a);
  controls_.RemoveEntry(kFunctionList, a);
  controls_.SetCurrentIndex(kFunctionList, a);
  if (controls_.CurrentIndex(kFunctionList) < 0) controls_.SetCurrentIndex(kFunctionList, a - 1);
  EntrySelected();
}

void FunctionList::ClearAll() {
  const Message question{platform::Gb("信息："), platform::Gb("确定要清空所有已添加的功能吗？"),
                         Buttons::OkCancel};
  // Only an OK answer clears; a headless desktop answers Cancel to OK/Cancel boxes, so nothing is
  // cleared there.
  if (controls_.ShowMessage(question) == Answer::Ok) Clear();
}

// Exchanges items `upper` and `upper + 1` with their entries. The check marks
// travel with their items like the entry texts, so that a mark keeps showing
// the item it was set for.
void FunctionList::Swap(size_t upper) {
  std::swap(pipeline_[upper], pipeline_[upper + 1]);
  const int a = static_cast<int>(upper);
  const int b = a + 1;
  // Both marks are read before either is written, since writing one first would lose the other.
  const bool mark_a = controls_.EntryChecked(kFunctionList, a);
  const bool mark_b = controls_.EntryChecked(kFunctionList, b);
  controls_.SetEntryText(kFunctionList, a, pipeline_[upper].name);
  controls_.SetEntryText(kFunctionList, b, pipeline_[upper + 1].name);
  controls_.SetEntryChecked(kFunctionList, a, mark_b);
  controls_.SetEntryChecked(kFunctionList, b, mark_a);
}

void FunctionList::MoveUp() {
  const std::optional<size_t> current = Current();
  if (!current) {
    controls_.ShowMessage(Info("请选中一个功能再向上移动", Icon::None));
    return;
  }
  // The first item cannot move up. Otherwise the selection follows the moved item.
  if (*current == 0) return;
  Swap(*current - 1);
  controls_.SetCurrentIndex(kFunctionList, static_cast<int>(*current) - 1);
}

void FunctionList::MoveDown() {
  const std::optional<size_t> current = Current();
  if (!current) {
    controls_.ShowMessage(Info("请选中一个网站配置再向下移动", Icon::None));
    return;
  }
  // An index one below the size is the last item, which cannot move down.
  if (*current + 1 >= pipeline_.size()) return;
  Swap(*current);
  controls_.SetCurrentIndex(kFunctionList, static_cast<int>(*current) + 1);
}

void FunctionList::EntrySelected() {
  const std::optional<size_t> current = Current();
  if (!current) return;
  ShowItemOnScreen(controls_, pipeline_[*current], SwitchPage::Yes);
  ApplyEnableRules(controls_, Pages::Current);
}

void FunctionList::EntryDoubleClicked() {
  const std::optional<size_t> current = Current();
  if (!current) return;
  // Copies the entry's mark into the item's flag. The headless double click selects the entry
  // first, so Current is the clicked entry.
  pipeline_[*current].enabled = controls_.EntryChecked(kFunctionList, static_cast<int>(*current));
}

}  // namespace paiban::ui
