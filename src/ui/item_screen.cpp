/*
 * Moves function-item parameters between the tab pages' controls and FunctionItem values, guided
 * by each parameter's ScreenSource, which names its control and the way it is shown: tick, text,
 * number, radio group, gated radio, separator, tag or drop-down index. ReadParam and ShowParam
 * handle each way in both directions. ReadKind marks a kind's block in use and fills it from its
 * page, and the Build functions add a name and an enabled flag around it. ShowItemOnScreen goes
 * the other way, and only for the first block in use. The enabled flag comes either from the
 * constant true or from the check mark of the function list's current entry.
 */
#include "ui/item_screen.h"

#include <string>

#include "engine/text.h"
#include "ui/param_value.h"

namespace paiban::ui {

using engine::FunctionItem;
using engine::Kind;
using engine::ParamEntry;
using engine::ParamValue;
using Way = engine::ScreenSource::Way;

namespace {

constexpr std::string_view kLineBreak = "\r\n";

void ShowRadios(Controls& controls, std::span<const engine::RadioChoice> radios, int value) {
  // A pair of radio buttons always has one selected: the keyword page reads
  // its insertion type as 1 for anything but 0, and shows it so.
  if (radios.size() == 2) {
    const bool first = radios[0].value == value;
    controls.SetTicked(radios[0].control, first);
    controls.SetTicked(radios[1].control, !first);
    return;
  }
  // With three or more radios each one is set explicitly, so a value that matches none clears the
  // whole group.
  for (const engine::RadioChoice& radio : radios) controls.SetTicked(radio.control, radio.value == value);
}

}  // namespace

// The alternative returned depends on the way: bool for Tick, string for Text, Separator and Tag,
// and int for all the others.
ParamValue ReadParam(const Controls& controls, const ParamEntry& param) {
  const engine::ScreenSource& screen = param.screen;
  switch (screen.way) {
    case Way::Tick: return controls.Ticked(screen.control);
    case Way::Text: return controls.Text(screen.control);
    case Way::Number: return engine::LeadingInt(controls.Text(screen.control));
    case Way::Radio:
      // The first ticked radio in catalogue order wins; with none ticked, the entry's otherwise
      // value is returned.
      for (const engine::RadioChoice& radio : screen.radios) {
        if (controls.Ticked(radio.control)) return radio.value;
      }
      return screen.otherwise;
    case Way::GatedRadio:
      // Encodes a tick plus a two-way choice: 0 when the gate is clear, 1 when the first radio is
      // ticked, and otherwise 2, even when the entry lists no radios.
      if (!controls.Ticked(screen.control)) return 0;
      return !screen.radios.empty() && controls.Ticked(screen.radios[0].control) ? 1 : 2;
    case Way::Separator:
      // A ticked first radio means splitting on line breaks and yields CR LF whatever the text box
      // holds; otherwise the box's text is the separator.
      if (!screen.radios.empty() && controls.Ticked(screen.radios[0].control)) return std::string(kLineBreak);
      return controls.Text(screen.control);
    case Way::Tag: return controls.Tag(screen.control);
    case Way::ComboIndex: return controls.CurrentIndex(screen.control);
  }
  // Reached only when way holds a value outside the enum.
  return 0;
}

void ShowParam(Controls& controls, const ParamEntry& param, const ParamValue& value) {
  const engine::ScreenSource& screen = param.screen;
  switch (screen.way) {
    case Way::Tick: controls.SetTicked(screen.control, AsBool(value)); return;
    case Way::Text: controls.SetText(screen.control, AsText(value)); return;
    // Shown as decimal text; a string value shows as 0, because AsInt gives 0 for it.
    case Way::Number: controls.SetText(screen.control, std::to_string(AsInt(value))); return;
    case Way::Radio: ShowRadios(controls, screen.radios, AsInt(value)); return;
    case Way::GatedRadio: {
      // A row of the conversion page: 0 only clears the tick and leaves the
      // row's choice as it was.
      const int v = AsInt(value);
      controls.SetTicked(screen.control, v != 0);
      // Nothing is unticked here, so a value with no matching radio leaves the earlier choice
      // showing.
      for (const engine::RadioChoice& radio : screen.radios) {
        if (radio.value == v) controls.SetTicked(radio.control, true);
      }
      return;
    }
    case Way::Separator: {
      // Both the line-break radio and the custom radio are needed; with fewer than two, the value
      // is not shown at all.
      if (screen.radios.size() < 2) return;
      const std::string& separator = AsText(value);
      controls.SetTicked(screen.radios[0].control, separator == kLineBreak);
      // For example, CR LF ticks the first radio and empties the box, while '|' ticks the second
      // radio and puts '|' in the box.
      if (controls.Ticked(screen.radios[0].control)) {
        controls.SetTicked(screen.radios[1].control, false);
        controls.SetText(screen.control, "");
      } else {
        controls.SetTicked(screen.radios[1].control, true);
        controls.SetText(screen.control, separator);
      }
      return;
    }
    case Way::Tag: controls.SetTag(screen.control, AsText(value)); return;
    case Way::ComboIndex: {
      // A stored index the drop-down does not have leaves its choice alone
      // rather than leaving it with none.
      const int index = AsInt(value);
      if (index >= 0 && index < controls.EntryCount(screen.control))
        controls.SetCurrentIndex(screen.control, index);
      return;
    }
  }
}

void ReadKind(const Controls& controls, Kind kind, FunctionItem& item) {
  // The block is marked in use before any parameter is read, so a kind whose catalogue entry has
  // no parameters still counts as present.
  item.InUse(kind) = true;
  for (const ParamEntry& param : engine::KindEntryOf(kind).params)
    param.set(item, ReadParam(controls, param));
}

namespace {
bool EnabledFlag(const Controls& controls, EnabledFrom enabled) {
  if (enabled == EnabledFrom::One) return true;
  return controls.EntryChecked(kFunctionList, controls.CurrentIndex(kFunctionList));
}
}  // namespace

FunctionItem BuildItemFromScreen(const Controls& controls, Kind kind, EnabledFrom enabled) {
  FunctionItem item;
  ReadKind(controls, kind, item);
  // The name is the kind's display text, which is the same text LoadPipeline compares stored names
  // against when it reads items back.
  item.name = engine::KindNameText(kind);
  item.enabled = EnabledFlag(controls, enabled);
  return item;
}

FunctionItem BuildCurrentPageItem(const Controls& controls, EnabledFrom enabled) {
  // A tab index that maps to no kind gives an item with no block in use and no name, which
  // ShowItemOnScreen then ignores.
  if (const std::optional<Kind> kind = engine::KindAt(controls.CurrentIndex(kTabControl))) {
    return BuildItemFromScreen(controls, *kind, enabled);
  }
  FunctionItem item;
  item.enabled = EnabledFlag(controls, enabled);
  return item;
}

FunctionItem BuildAllPagesItem(const Controls& controls, EnabledFrom enabled) {
  FunctionItem item;
  // One item holds every kind; SavePipeline writes this item into each kind's own section to keep
  // the pages' state.
  for (Kind kind : engine::kAllKinds) ReadKind(controls, kind, item);
  item.enabled = EnabledFlag(controls, enabled);
  return item;
}

void ShowItemOnScreen(Controls& controls, const FunctionItem& item, SwitchPage switch_page) {
  // Only the first kind in use is shown, so an item built by BuildAllPagesItem puts only that one
  // kind on its page.
  const std::optional<Kind> kind = item.FirstKindInUse();
  if (!kind) return;
  // The tab is switched before the controls are filled. LoadPipeline passes No so that it can fill
  // pages without moving the tab.
  if (switch_page == SwitchPage::Yes) controls.SetCurrentIndex(kTabControl, engine::IndexOf(*kind));
  for (const ParamEntry& param : engine::KindEntryOf(*kind).params)
    ShowParam(controls, param, param.get(item));
}

}  // namespace paiban::ui
