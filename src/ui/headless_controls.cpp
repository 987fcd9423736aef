/*
 * Implements the screenless controls: each window's controls are loaded from its catalogue design
 * into a name-keyed map of State records, and the Controls methods read or write those records.
 * The user-side methods first check that the window is open and the control reachable, then change
 * the state, then hand the event to the attached WindowEvents. Message boxes, file dialogs, waits,
 * the clipboard and the shell go to the shared HeadlessDesktop, whose base version answers as an
 * absent user. ShowModal runs a dialog as a second HeadlessControls on the same desktop.
 */
#include "ui/headless_controls.h"

#include <utility>

#include "platform/gb18030.h"

namespace paiban::ui {

namespace {

// Kinds whose content is a list of entries rather than a text. SetText ignores them, and only they
// take new entries or a current index.
bool HasEntries(ControlKind kind) {
  return kind == ControlKind::CheckedListBox || kind == ControlKind::ComboBox ||
         kind == ControlKind::TabControl;
}

}  // namespace

// A box closed without choosing answers OK when OK is its only button, and otherwise its negative
// button. The final return covers only values outside the enum.
Answer CancelAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::OkCancel: return Answer::Cancel;
    case Buttons::YesNo: return Answer::No;
  }
  return Answer::Ok;
}

// True only for an answer among the box's own buttons; values outside the enum give false.
bool Offers(Buttons buttons, Answer answer) {
  switch (buttons) {
    case Buttons::Ok: return answer == Answer::Ok;
    case Buttons::OkCancel: return answer == Answer::Ok || answer == Answer::Cancel;
    case Buttons::YesNo: return answer == Answer::Yes || answer == Answer::No;
  }
  return false;
}

// --- The desktop of a user who is not there ---

Answer HeadlessDesktop::ShowMessage(const Message& message) {
  return CancelAnswer(message.buttons);
}
std::vector<std::filesystem::path> HeadlessDesktop::ChooseFilesToOpen(const FileDialog&, Selection) {
  return {};
}
std::optional<std::filesystem::path> HeadlessDesktop::ChooseFileToSave(const FileDialog&) {
  return std::nullopt;
}
std::optional<std::string> HeadlessDesktop::ChooseFolder(const FolderDialog&) {
  return std::nullopt;
}
void HeadlessDesktop::ActInDialog(std::string_view, DialogOwner, HeadlessControls&) {}
void HeadlessDesktop::DialogRefusedToClose(std::string_view) {}
void HeadlessDesktop::OpenAddress(std::string_view) {}
void HeadlessDesktop::OpenFolder(const std::filesystem::path&) {}
void HeadlessDesktop::ProcessEvents() {}
// The base wait passes no time. It makes one ProcessEvents call, so a subclass that overrides
// ProcessEvents changes Wait as well.
void HeadlessDesktop::Wait(int) {
  ProcessEvents();
}

HeadlessControls::HeadlessControls(std::string_view window, std::shared_ptr<HeadlessDesktop> desktop)
    : desktop_(std::move(desktop)), window_(window) {
  // An unknown window leaves the control map empty, so every lookup fails and every read returns
  // its default.
  const WindowDesign* design = FindWindow(window);
  if (!design) return;
  title_ = platform::Gb(design->title);
  frame_ = design->geometry;
  // The normal frame starts as the designed frame, so leaving the maximized state restores the
  // designed size.
  normal_frame_ = frame_;
  for (const ControlDesign& control : design->controls) {
    State state;
    state.design = &control;
    state.text = platform::Gb(control.caption);
    state.tag = platform::Gb(control.tag);
    state.ticked = control.ticked;
    state.current = control.current;
    state.visible = control.visible;
    state.geometry = control.geometry;
    state.period = control.period;
    state.both_scroll_bars = control.scroll_bars == ScrollBars::Both;
    // Items from the design become unchecked entries, converted with platform::Gb like the caption
    // and the tag.
    for (std::string_view item : control.items) state.entries.push_back({platform::Gb(item), false});
    controls_.emplace(std::string(control.name), std::move(state));
  }
}

HeadlessControls::State* HeadlessControls::Find(std::string_view name) {
  // The map's std::less<> comparator lets a string_view find a std::string key without building a
  // string.
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : &it->second;
}

const HeadlessControls::State* HeadlessControls::Find(std::string_view name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : &it->second;
}

HeadlessControls::Entry* HeadlessControls::FindEntry(std::string_view name, int index) {
  State* s = Find(name);
  // Null for a missing control and for any index outside its entries, including -1, so callers can
  // pass a current index unchecked.
  if (!s || index < 0 || index >= static_cast<int>(s->entries.size())) return nullptr;
  return &s->entries[index];
}

const HeadlessControls::Entry* HeadlessControls::FindEntry(std::string_view name, int index) const {
  // The non-const lookup only reads, so the const version forwards to it.
  return const_cast<HeadlessControls*>(this)->FindEntry(name, index);
}

// --- The user's side ---

void HeadlessControls::Create() {
  if (events_) events_->OnCreated();
}

bool HeadlessControls::ShownOnScreen(std::string_view name) const {
  const State* s = Find(name);
  if (!s || !s->visible) return false;
  // A control on a tab page counts as shown only while its parent tab's current index equals that
  // page. Each parent must then be shown in turn, up to a control without a parent. Example: a
  // visible box on page 1 is hidden while its tab shows page 0.
  if (s->design->page >= 0) {
    const State* tab = Find(s->design->parent);
    if (!tab || tab->current != s->design->page) return false;
  }
  return s->design->parent.empty() || ShownOnScreen(s->design->parent);
}

bool HeadlessControls::Reachable(std::string_view name) const {
  if (!ShownOnScreen(name)) return false;
  // Walks the same parent chain and fails on any disabled control, so a control inside a disabled
  // parent cannot be reached.
  for (const State* s = Find(name); s; s = s->design->parent.empty() ? nullptr : Find(s->design->parent)) {
    if (!s->enabled) return false;
  }
  return true;
}

bool HeadlessControls::Click(std::string_view name) {
  if (closed_ || !Reachable(name)) return false;
  State* s = Find(name);
  // A check box flips and a radio button becomes ticked, clearing the rest of its group through
  // SetTicked. Both happen before OnClick, so the handler sees the new state.
  if (s->design->kind == ControlKind::CheckBox) s->ticked = !s->ticked;
  if (s->design->kind == ControlKind::RadioButton) SetTicked(name, true);
  if (events_) events_->OnClick(name);
  return true;
}

bool HeadlessControls::LeftButtonDown(std::string_view name) {
  if (closed_ || !Reachable(name)) return false;
  if (events_) events_->OnLeftButtonDown(name);
  return true;
}

bool HeadlessControls::RightButtonDown(std::string_view name) {
  if (closed_ || !Reachable(name)) return false;
  if (events_) events_->OnRightButtonDown(name);
  return true;
}

bool HeadlessControls::Type(std::string_view name, std::string_view text) {
  if (closed_ || !Reachable(name)) return false;
  State* s = Find(name);
  // Only edit boxes that are not read-only take text. No event is raised, so handlers see typed
  // text only when they read it.
  if (s->design->kind != ControlKind::EditBox || s->read_only) return false;
  s->text = text;
  return true;
}

bool HeadlessControls::SelectEntry(std::string_view list, int index) {
  if (closed_ || !Reachable(list) || !FindEntry(list, index)) return false;
  // Selecting the entry that is already current is still a selection, as a
  // click on it is in the window.
  Find(list)->current = index;
  if (events_) events_->OnEntrySelected(list);
  return true;
}

bool HeadlessControls::DoubleClickEntry(std::string_view list, int index) {
  // A double click is refused whenever the selection is, and the selected event runs before the
  // double-click event.
  if (!SelectEntry(list, index)) return false;
  if (events_) events_->OnEntryDoubleClicked(list);
  return true;
}

bool HeadlessControls::ToggleEntryCheck(std::string_view list, int index) {
  if (closed_ || !Reachable(list)) return false;
  Entry* entry = FindEntry(list, index);
  if (!entry) return false;
  // Flips the mark only; no event is sent.
  entry->checked = !entry->checked;
  return true;
}

bool HeadlessControls::SelectPage(std::string_view tab, int index) {
  if (closed_ || !Reachable(tab) || !FindEntry(tab, index)) return false;
  State* s = Find(tab);
  // Choosing the page already shown succeeds without OnTabChanged, unlike SelectEntry. The index
  // must name one of the tab's entries.
  if (s->current == index) return true;
  s->current = index;
  if (events_) events_->OnTabChanged(tab);
  return true;
}

bool HeadlessControls::TimerTick(std::string_view timer) {
  const State* s = Find(timer);
  // A tick ignores visibility and enabling but needs a positive period, so setting the period to 0
  // stops the timer.
  if (closed_ || !s || s->period <= 0) return false;
  if (events_) events_->OnTimer(timer);
  return true;
}

void HeadlessControls::Resize(int width, int height) {
  // Only the size changes; the position stays, and a closed window still receives the resize
  // event.
  frame_.width = width;
  frame_.height = height;
  if (events_) events_->OnResized();
}

bool HeadlessControls::RequestClose() {
  // Closing a closed window is simply true again. The logic may refuse through OnMayClose, which
  // leaves the window open; CloseWindow skips this question.
  if (closed_) return true;
  if (events_ && !events_->OnMayClose()) return false;
  closed_ = true;
  return true;
}

void HeadlessControls::ScrollBy(std::string_view name, int dx, int dy) {
  // Each link from this control moves its target by the same amounts, and then the control itself
  // moves. Links are one-way, and a target's own links are not followed, so chains do not cascade.
  for (const auto& [from, to] : scroll_links_) {
    if (from != name) continue;
    if (State* target = Find(to)) {
      target->scroll_x += dx;
      target->scroll_y += dy;
    }
  }
  if (State* s = Find(name)) {
    s->scroll_x += dx;
    s->scroll_y += dy;
  }
}

// --- What the screen shows ---

bool HeadlessControls::ReadOnly(std::string_view name) const {
  // Queries on an absent control give the defaults: false, 0 or (0, 0).
  const State* s = Find(name);
  return s && s->read_only;
}

bool HeadlessControls::HasBothScrollBars(std::string_view name) const {
  const State* s = Find(name);
  return s && s->both_scroll_bars;
}

int HeadlessControls::InputMode(std::string_view name) const {
  const State* s = Find(name);
  return s ? s->input_mode : 0;
}

std::pair<int, int> HeadlessControls::ScrollPosition(std::string_view name) const {
  const State* s = Find(name);
  return s ? std::pair{s->scroll_x, s->scroll_y} : std::pair{0, 0};
}

int HeadlessControls::ProgressMaximum(std::string_view name) const {
  // An absent control reads 0, while a present one starts at 100.
  const State* s = Find(name);
  return s ? s->progress_maximum : 0;
}

// --- Controls ---

std::string HeadlessControls::Text(std::string_view name) const {
  // The empty name stands for the window and reads its title. A combo box or tab control reads its
  // current entry's text, which is empty when nothing is selected.
  if (name.empty()) return title_;
  const State* s = Find(name);
  if (!s) return {};
  if (s->design->kind == ControlKind::ComboBox || s->design->kind == ControlKind::TabControl) {
    const Entry* entry = FindEntry(name, s->current);
    return entry ? entry->text : std::string();
  }
  return s->text;
}

void HeadlessControls::SetText(std::string_view name, std::string_view text) {
  if (name.empty()) {
    title_ = text;
    return;
  }
  State* s = Find(name);
  // Ignored for entry kinds, whose text comes from their entries, and for unknown names.
  if (s && !HasEntries(s->design->kind)) s->text = text;
}

void HeadlessControls::AppendText(std::string_view name, std::string_view text) {
  State* s = Find(name);
  // Only edit boxes grow; other kinds keep their text.
  if (s && s->design->kind == ControlKind::EditBox) s->text.append(text);
}

bool HeadlessControls::Ticked(std::string_view name) const {
  const State* s = Find(name);
  return s && s->ticked;
}

void HeadlessControls::SetTicked(std::string_view name, bool ticked) {
  State* s = Find(name);
  if (!s) return;
  // Ticking a radio button in a nonzero group first clears every radio button of that group in
  // this window, itself included. Group 0 clears no others, and unticking never touches them.
  if (ticked && s->design->kind == ControlKind::RadioButton && s->design->group != 0) {
    for (auto& [other_name, other] : controls_) {
      if (other.design->kind == ControlKind::RadioButton && other.design->group == s->design->group)
        other.ticked = false;
    }
  }
  s->ticked = ticked;
}

int HeadlessControls::CurrentIndex(std::string_view name) const {
  const State* s = Find(name);
  // An unknown control reads -1, the same as no selection.
  return s ? s->current : -1;
}

void HeadlessControls::SetCurrentIndex(std::string_view name, int index) {
  State* s = Find(name);
  if (!s || !HasEntries(s->design->kind)) return;
  // A tab control keeps its page when the index is out of range, while a list or combo box loses
  // its selection and reads -1. Example: with three entries, index 3 gives -1, which
  // FunctionList::Delete checks before stepping back.
  const bool in_range = index >= 0 && index < static_cast<int>(s->entries.size());
  if (s->design->kind == ControlKind::TabControl) {
    if (in_range) s->current = index;
    return;
  }
  s->current = in_range ? index : -1;
}

std::string HeadlessControls::Tag(std::string_view name) const {
  const State* s = Find(name);
  return s ? s->tag : std::string();
}

void HeadlessControls::SetTag(std::string_view name, std::string_view tag) {
  if (State* s = Find(name)) s->tag = tag;
}

bool HeadlessControls::Enabled(std::string_view name) const {
  // The empty name stands for the window, which always reads as enabled; an unknown control reads
  // as disabled.
  if (name.empty()) return true;
  const State* s = Find(name);
  return s && s->enabled;
}

void HeadlessControls::SetEnabled(std::string_view name, bool enabled) {
  if (State* s = Find(name)) s->enabled = enabled;
}

bool HeadlessControls::Visible(std::string_view name) const {
  // The empty name reads and sets the window's own visibility flag.
  if (name.empty()) return window_visible_;
  const State* s = Find(name);
  return s && s->visible;
}

void HeadlessControls::SetVisible(std::string_view name, bool visible) {
  if (name.empty()) {
    window_visible_ = visible;
    return;
  }
  if (State* s = Find(name)) s->visible = visible;
}

Geometry HeadlessControls::GeometryOf(std::string_view name) const {
  if (name.empty()) return frame_;
  const State* s = Find(name);
  return s ? s->geometry : Geometry{};
}

void HeadlessControls::SetGeometry(std::string_view name, const Geometry& geometry) {
  if (name.empty()) {
    frame_ = geometry;
    return;
  }
  if (State* s = Find(name)) s->geometry = geometry;
}

Geometry HeadlessControls::ClientArea(std::string_view name) const {
  // The window's client area is its frame less kFrameExtraWidth and kFrameExtraHeight, at origin
  // 0. Example: a 1920 by 1080 frame gives 1912 by 1046. A control's client area is its full size.
  if (name.empty()) return {0, 0, frame_.width - kFrameExtraWidth, frame_.height - kFrameExtraHeight};
  const State* s = Find(name);
  return s ? Geometry{0, 0, s->geometry.width, s->geometry.height} : Geometry{};
}

void HeadlessControls::SetFocus(std::string_view name) {
  // Focus moves only to the window or to a known control; an unknown name leaves it where it was.
  if (name.empty() || Find(name)) focus_ = name;
}

void HeadlessControls::SetWindowState(WindowState state) {
  if (state == state_) return;
  // The normal frame is saved only when leaving the normal state, so maximizing, then minimizing,
  // then restoring still brings back the frame from before. Maximized fills the desktop's screen,
  // and other states keep the frame.
  if (state_ == WindowState::Normal) normal_frame_ = frame_;
  state_ = state;
  if (state == WindowState::Maximized) {
    frame_ = desktop_->screen;
  } else if (state == WindowState::Normal) {
    frame_ = normal_frame_;
  }
}

void HeadlessControls::SetReadOnly(std::string_view name, bool read_only) {
  if (State* s = Find(name)) s->read_only = read_only;
}

void HeadlessControls::SetScrollBars(std::string_view name, bool both) {
  if (State* s = Find(name)) s->both_scroll_bars = both;
}

void HeadlessControls::SetInputMode(std::string_view name, int mode) {
  if (State* s = Find(name)) s->input_mode = mode;
}

void HeadlessControls::LinkScrolling(std::string_view from, std::string_view to) {
  // A link is kept only when both controls exist. Duplicates are kept too, and each one moves the
  // target again.
  if (Find(from) && Find(to)) scroll_links_.emplace_back(from, to);
}

int HeadlessControls::EntryCount(std::string_view name) const {
  const State* s = Find(name);
  return s ? static_cast<int>(s->entries.size()) : 0;
}

std::string HeadlessControls::EntryText(std::string_view name, int index) const {
  const Entry* entry = FindEntry(name, index);
  return entry ? entry->text : std::string();
}

void HeadlessControls::SetEntryText(std::string_view name, int index, std::string_view text) {
  if (Entry* entry = FindEntry(name, index)) entry->text = text;
}

bool HeadlessControls::EntryChecked(std::string_view name, int index) const {
  const Entry* entry = FindEntry(name, index);
  return entry && entry->checked;
}

void HeadlessControls::SetEntryChecked(std::string_view name, int index, bool checked) {
  if (Entry* entry = FindEntry(name, index)) entry->checked = checked;
}

void HeadlessControls::AddEntry(std::string_view name, std::string_view text) {
  State* s = Find(name);
  // New entries start unchecked; kinds without entries ignore the call.
  if (s && HasEntries(s->design->kind)) s->entries.push_back({std::string(text), false});
}

void HeadlessControls::RemoveEntry(std::string_view name, int index) {
  State* s = Find(name);
  if (!s || !FindEntry(name, index)) return;
  s->entries.erase(s->entries.begin() + index);
  // Removing the current entry leaves no selection. Removing one above it shifts the index down,
  // so the same entry stays current. Example: with current 3, removing 1 gives 2.
  if (s->current == index) {
    s->current = -1;
  } else if (s->current > index) {
    --s->current;
  }
}

void HeadlessControls::ClearEntries(std::string_view name) {
  State* s = Find(name);
  // A tab control's pages cannot be cleared. Other controls lose every entry and their selection.
  if (!s || s->design->kind == ControlKind::TabControl) return;
  s->entries.clear();
  s->current = -1;
}

void HeadlessControls::SetProgressRange(std::string_view name, int maximum) {
  if (State* s = Find(name)) s->progress_maximum = maximum;
}

void HeadlessControls::SetProgress(std::string_view name, int value) {
  if (State* s = Find(name)) s->progress = value;
}

int HeadlessControls::Progress(std::string_view name) const {
  const State* s = Find(name);
  return s ? s->progress : 0;
}

void HeadlessControls::SetTimerPeriod(std::string_view name, int milliseconds) {
  if (State* s = Find(name)) s->period = milliseconds;
}

int HeadlessControls::TimerPeriod(std::string_view name) const {
  const State* s = Find(name);
  return s ? s->period : 0;
}

Answer HeadlessControls::ShowMessage(const Message& message) {
  return desktop_->ShowMessage(message);
}

std::vector<std::filesystem::path> HeadlessControls::ChooseFilesToOpen(const FileDialog& dialog,
                                                                       Selection selection) {
  std::vector<std::filesystem::path> files = desktop_->ChooseFilesToOpen(dialog, selection);
  // A single selection keeps only the first file the desktop returns, and an empty result passes
  // through unchanged.
  if (selection == Selection::Single && files.size() > 1) files.resize(1);
  return files;
}

std::optional<std::filesystem::path> HeadlessControls::ChooseFileToSave(const FileDialog& dialog) {
  return desktop_->ChooseFileToSave(dialog);
}

std::optional<std::string> HeadlessControls::ChooseFolder(const FolderDialog& dialog) {
  return desktop_->ChooseFolder(dialog);
}

// When the user's actions leave the dialog open, it is asked to close, and
// closed anyway when it refuses.
void HeadlessControls::ShowModal(std::string_view window, DialogLogic& logic, DialogOwner owner) {
  // The dialog gets its own controls from its catalogue entry but shares this desktop, so message
  // answers, the clipboard and the screen are common to both windows.
  HeadlessControls dialog(window, desktop_);
  dialog.Attach(&logic);
  logic.OnOpened(dialog);
  dialog.Create();
  dialog.window_visible_ = true;
  // The logic may close the dialog while it opens or is created. The resize and the close request
  // are then skipped, but ActInDialog is still called.
  if (!dialog.closed_) logic.OnResized();
  desktop_->ActInDialog(window, owner, dialog);
  if (!dialog.closed_ && !dialog.RequestClose()) {
    desktop_->DialogRefusedToClose(window);
    dialog.CloseWindow();
  }
  // OnClosed runs on every path, whether the logic, the user or the forced close ended the dialog.
  logic.OnClosed();
}

void HeadlessControls::ProcessEvents() {
  desktop_->ProcessEvents();
}

void HeadlessControls::Wait(int milliseconds) {
  desktop_->Wait(milliseconds);
}

}  // namespace paiban::ui
