#pragma once

// Controls without a screen: every control's state in memory, starting from
// the control catalogue. Tests and the command line use it. A test acts as
// the user would (click, type, select, close) through the methods of the
// user's side, which change the state and hand the event to the attached
// logic; dialogs and message boxes take their answers from a script given in
// advance, and everything shown is recorded.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/control_catalogue.h"
#include "ui/controls.h"

namespace paiban::ui {

class HeadlessControls;

// What the screen around the headless windows does: message boxes, dialogs,
// the clipboard, the shell and pending events. The main window and its
// dialogs share one. This one answers as a user who is not there: a message
// box gets its cancel answer (OK, else Cancel or No), every dialog is
// cancelled, and nothing else happens. Tests give a desktop with a script.
class HeadlessDesktop {
 public:
  virtual ~HeadlessDesktop() = default;

  virtual Answer ShowMessage(const Message& message);
  virtual std::vector<std::filesystem::path> ChooseFilesToOpen(const FileDialog& dialog, Selection selection);
  virtual std::optional<std::filesystem::path> ChooseFileToSave(const FileDialog& dialog);
  virtual std::optional<std::string> ChooseFolder(const FolderDialog& dialog);
  // A modal dialog has opened: what the user does in it, unless it has
  // closed already.
  virtual void ActInDialog(std::string_view window, DialogOwner owner, HeadlessControls& dialog);
  // A dialog stayed open after the user's actions and refused to close.
  virtual void DialogRefusedToClose(std::string_view window);
  virtual void OpenAddress(std::string_view address);
  virtual void OpenFolder(const std::filesystem::path& folder);
  virtual void ProcessEvents();
  virtual void Wait(int milliseconds);

  Geometry screen{0, 0, 1920, 1080};
  std::string clipboard;
};

// The answer a user gives who closes a message box without choosing.
Answer CancelAnswer(Buttons buttons);
// Whether a message box with these buttons can give the answer.
bool Offers(Buttons buttons, Answer answer);

class HeadlessControls : public Controls {
 public:
  // The outer frame exceeds the client area by this much.
  static constexpr int kFrameExtraWidth = 8;
  static constexpr int kFrameExtraHeight = 34;

  explicit HeadlessControls(std::string_view window = kMainWindow,
                            std::shared_ptr<HeadlessDesktop> desktop = std::make_shared<HeadlessDesktop>());

  HeadlessDesktop& desktop() { return *desktop_; }
  const HeadlessDesktop& desktop() const { return *desktop_; }

  // --- The user's side. Actions on a control the user cannot reach (absent,
  // disabled, hidden, or on a tab page not shown) do nothing and answer false.
  void Attach(WindowEvents* events) { events_ = events; }
  void Create();  // the window has been created
  bool Click(std::string_view name);
  bool LeftButtonDown(std::string_view name);
  bool RightButtonDown(std::string_view name);
  bool Type(std::string_view name, std::string_view text);  // replaces the text; internal text
  bool SelectEntry(std::string_view list, int index);
  bool DoubleClickEntry(std::string_view list, int index);
  bool ToggleEntryCheck(std::string_view list, int index);
  bool SelectPage(std::string_view tab, int index);
  bool TimerTick(std::string_view timer);
  void Resize(int width, int height);                    // the frame
  bool RequestClose();                                   // true when the window closed
  void ScrollBy(std::string_view name, int dx, int dy);  // by the control's scroll bars

  // --- What the screen shows beyond the interface.
  bool ShownOnScreen(std::string_view name) const;  // itself, its parents and its page shown
  bool Reachable(std::string_view name) const;      // shown and enabled, with its parents
  bool ReadOnly(std::string_view name) const;
  bool HasBothScrollBars(std::string_view name) const;
  int InputMode(std::string_view name) const;
  std::string DefaultButton() const { return default_button_; }
  std::pair<int, int> ScrollPosition(std::string_view name) const;
  int ProgressMaximum(std::string_view name) const;
  bool closed() const { return closed_; }
  const std::string& window() const { return window_; }

  // --- Controls.
  std::string Text(std::string_view name) const override;
  void SetText(std::string_view name, std::string_view text) override;
  void AppendText(std::string_view name, std::string_view text) override;
  bool Ticked(std::string_view name) const override;
  void SetTicked(std::string_view name, bool ticked) override;
  int CurrentIndex(std::string_view name) const override;
  void SetCurrentIndex(std::string_view name, int index) override;
  std::string Tag(std::string_view name) const override;
  void SetTag(std::string_view name, std::string_view tag) override;
  bool Enabled(std::string_view name) const override;
  void SetEnabled(std::string_view name, bool enabled) override;
  bool Visible(std::string_view name) const override;
  void SetVisible(std::string_view name, bool visible) override;
  Geometry GeometryOf(std::string_view name) const override;
  void SetGeometry(std::string_view name, const Geometry& geometry) override;
  Geometry ClientArea(std::string_view name) const override;
  Geometry ScreenArea() const override { return desktop_->screen; }
  void SetFocus(std::string_view name) override;
  std::string Focused() const override { return focus_; }
  WindowState StateOfWindow() const override { return state_; }
  void SetWindowState(WindowState state) override;
  bool StaysOnTop() const override { return on_top_; }
  void SetStaysOnTop(bool on_top) override { on_top_ = on_top; }
  void CloseWindow() override { closed_ = true; }
  void SetReadOnly(std::string_view name, bool read_only) override;
  void SetScrollBars(std::string_view name, bool both) override;
  void SetInputMode(std::string_view name, int mode) override;
  void LinkScrolling(std::string_view from, std::string_view to) override;
  void SetDefaultButton(std::string_view name) override { default_button_ = name; }
  int EntryCount(std::string_view name) const override;
  std::string EntryText(std::string_view name, int index) const override;
  void SetEntryText(std::string_view name, int index, std::string_view text) override;
  bool EntryChecked(std::string_view name, int index) const override;
  void SetEntryChecked(std::string_view name, int index, bool checked) override;
  void AddEntry(std::string_view name, std::string_view text) override;
  void RemoveEntry(std::string_view name, int index) override;
  void ClearEntries(std::string_view name) override;
  void SetProgressRange(std::string_view name, int maximum) override;
  void SetProgress(std::string_view name, int value) override;
  int Progress(std::string_view name) const override;
  void SetTimerPeriod(std::string_view name, int milliseconds) override;
  int TimerPeriod(std::string_view name) const override;
  Answer ShowMessage(const Message& message) override;
  std::vector<std::filesystem::path> ChooseFilesToOpen(const FileDialog& dialog,
                                                       Selection selection) override;
  std::optional<std::filesystem::path> ChooseFileToSave(const FileDialog& dialog) override;
  std::optional<std::string> ChooseFolder(const FolderDialog& dialog) override;
  void ShowModal(std::string_view window, DialogLogic& logic, DialogOwner owner) override;
  std::string ClipboardText() const override { return desktop_->clipboard; }
  void SetClipboardText(std::string_view text) override { desktop_->clipboard = text; }
  void OpenAddress(std::string_view address) override { desktop_->OpenAddress(address); }
  void OpenFolder(const std::filesystem::path& folder) override { desktop_->OpenFolder(folder); }
  void ProcessEvents() override;
  void Wait(int milliseconds) override;

 private:
  struct Entry {
    std::string text;
    bool checked = false;
  };
  struct State {
    const ControlDesign* design = nullptr;
    std::string text;
    std::string tag;
    bool ticked = false;
    int current = -1;
    bool enabled = true;
    bool visible = true;
    Geometry geometry;
    std::vector<Entry> entries;
    int progress_maximum = 100;
    int progress = 0;
    int period = 0;
    bool read_only = false;
    bool both_scroll_bars = false;
    int input_mode = 0;
    int scroll_x = 0;
    int scroll_y = 0;
  };

  State* Find(std::string_view name);
  const State* Find(std::string_view name) const;
  Entry* FindEntry(std::string_view name, int index);
  const Entry* FindEntry(std::string_view name, int index) const;

  std::shared_ptr<HeadlessDesktop> desktop_;
  std::string window_;
  std::map<std::string, State, std::less<>> controls_;
  WindowEvents* events_ = nullptr;
  std::string title_;
  Geometry frame_;
  WindowState state_ = WindowState::Normal;
  Geometry normal_frame_;
  bool on_top_ = false;
  bool window_visible_ = true;
  bool closed_ = false;
  std::string focus_;
  std::string default_button_;
  std::vector<std::pair<std::string, std::string>> scroll_links_;
};

}  // namespace paiban::ui
