#pragma once

// The named-controls seam. The window logic (start-up and close, enable rules,
// function-list editing, persistence, the batch driver, the text-input dialog)
// is written once against this interface; the Qt window implements it, and so
// does a headless set of controls for tests and the command line.
//
// One Controls object stands for one window: the main window, or a modal
// dialog opened with ShowModal, which gets a Controls object of its own (the
// dialog and the main window both have a `按钮粘贴`). The empty name means the
// window itself: its title for Text, its frame for GeometryOf.
//
// Setters never raise events: only what the user does reaches WindowEvents
// (selecting a list entry from the logic does not run OnEntrySelected).
//
// Controls are named by their Chinese names (UTF-8, as in the source).
// Texts, captions, tags and list entries are internal text (GB18030).
// Operations on a name that does not exist do nothing and read as empty.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace paiban::ui {

struct Geometry {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
  friend bool operator==(const Geometry&, const Geometry&) = default;
};

enum class Icon { None, Information, Warning, Question, Error };
enum class Buttons { Ok, OkCancel, YesNo };
enum class Answer { Ok, Cancel, Yes, No };
enum class Modality { Window, System };

struct Message {
  std::string title;  // internal text; the system's default title is "信息："
  std::string text;   // internal text
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
  Modality modality = Modality::Window;
  friend bool operator==(const Message&, const Message&) = default;
};

// A file dialog. The filter is the system's own form: pairs of a shown name
// and a pattern list, all separated by "|" ("文本文件(*.txt)|*.txt|全部文件|*.*").
// Open dialogs offer existing files only.
struct FileDialog {
  std::string title;   // internal text
  std::string filter;  // internal text
  std::filesystem::path start_folder;
  std::string default_suffix;  // without the dot; save dialogs only
};

struct FolderDialog {
  std::string prompt;  // internal text
  std::filesystem::path preselected;
};

enum class WindowState { Normal, Minimized, Maximized };
enum class Selection { Single, Multiple };
enum class DialogOwner { ThisWindow, None };

// What a window tells its logic. The Qt window and the headless controls call
// these as the user acts; the logic only reacts. Every default does nothing.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void OnCreated() {}
  // A close request that is not the logic's own (the title bar, the desktop).
  // Answering false keeps the window open.
  virtual bool OnMayClose() { return true; }
  virtual void OnResized() {}
  // Check boxes and radio buttons have their new tick when this arrives.
  virtual void OnClick(std::string_view /*name*/) {}
  virtual void OnLeftButtonDown(std::string_view /*name*/) {}
  virtual void OnRightButtonDown(std::string_view /*name*/) {}
  // A list box's current entry changed by the user, or an entry was
  // double-clicked (the current entry is the one clicked).
  virtual void OnEntrySelected(std::string_view /*name*/) {}
  virtual void OnEntryDoubleClicked(std::string_view /*name*/) {}
  virtual void OnTabChanged(std::string_view /*name*/) {}
  virtual void OnTimer(std::string_view /*name*/) {}
};

class Controls;

// The logic of a modal dialog. It receives the dialog's own controls before
// any event and must not keep them after OnClosed.
class DialogLogic : public WindowEvents {
 public:
  virtual void OnOpened(Controls& dialog) = 0;
  virtual void OnClosed() {}
};

class Controls {
 public:
  virtual ~Controls() = default;

  // Text of an edit box, caption of a button, label, check box, group box or
  // window; for a combo box or tab control the text of its current item.
  virtual std::string Text(std::string_view name) const = 0;
  virtual void SetText(std::string_view name, std::string_view text) = 0;
  // Adds to the end of an edit box's text without rebuilding what it holds.
  virtual void AppendText(std::string_view name, std::string_view text) = 0;

  // Check boxes and radio buttons. Selecting a radio button deselects the
  // others of its group.
  virtual bool Ticked(std::string_view name) const = 0;
  virtual void SetTicked(std::string_view name, bool ticked) = 0;

  // Current item of a combo box, a list box (-1 for none) or a tab control.
  // An index out of range leaves a list box or combo box without a current
  // item and a tab control on its page.
  virtual int CurrentIndex(std::string_view name) const = 0;
  virtual void SetCurrentIndex(std::string_view name, int index) = 0;

  // A free text kept with a control. A hyperlink's tag is its target address.
  virtual std::string Tag(std::string_view name) const = 0;
  virtual void SetTag(std::string_view name, std::string_view tag) = 0;

  // Enabled and visible read the control's own setting, not its parents':
  // a control on a tab page that is not shown still reads as visible.
  virtual bool Enabled(std::string_view name) const = 0;
  virtual void SetEnabled(std::string_view name, bool enabled) = 0;
  virtual bool Visible(std::string_view name) const = 0;
  virtual void SetVisible(std::string_view name, bool visible) = 0;
  // Relative to the parent's client area; for the window (empty name), its
  // frame on the screen.
  virtual Geometry GeometryOf(std::string_view name) const = 0;
  virtual void SetGeometry(std::string_view name, const Geometry& geometry) = 0;
  // The client area's size of the window (empty name) or of a control.
  virtual Geometry ClientArea(std::string_view name) const = 0;
  virtual Geometry ScreenArea() const = 0;
  virtual void SetFocus(std::string_view name) = 0;
  virtual std::string Focused() const = 0;  // the name of the control with the input focus

  // The window itself.
  virtual WindowState StateOfWindow() const = 0;
  virtual void SetWindowState(WindowState state) = 0;
  virtual bool StaysOnTop() const = 0;
  virtual void SetStaysOnTop(bool on_top) = 0;
  // Closes this window without asking OnMayClose; for a modal dialog this
  // ends ShowModal.
  virtual void CloseWindow() = 0;

  // Edit boxes.
  virtual void SetReadOnly(std::string_view name, bool read_only) = 0;
  virtual void SetScrollBars(std::string_view name, bool both) = 0;
  virtual void SetInputMode(std::string_view name, int mode) = 0;  // 0 normal
  // From now on every scroll of `from` by its scroll bars scrolls `to` alike
  // first; scrolling `to` leaves `from` alone.
  virtual void LinkScrolling(std::string_view from, std::string_view to) = 0;
  // The button that Enter presses.
  virtual void SetDefaultButton(std::string_view name) = 0;

  // Entries of a list box (with check marks), items of a combo box, pages of
  // a tab control.
  virtual int EntryCount(std::string_view name) const = 0;
  virtual std::string EntryText(std::string_view name, int index) const = 0;
  virtual void SetEntryText(std::string_view name, int index, std::string_view text) = 0;
  virtual bool EntryChecked(std::string_view name, int index) const = 0;
  virtual void SetEntryChecked(std::string_view name, int index, bool checked) = 0;
  virtual void AddEntry(std::string_view name, std::string_view text) = 0;
  // Entries after the removed one move up; the current entry keeps pointing
  // at the same entry, and there is none when it was the removed one.
  virtual void RemoveEntry(std::string_view name, int index) = 0;
  virtual void ClearEntries(std::string_view name) = 0;

  // Progress bars.
  virtual void SetProgressRange(std::string_view name, int maximum) = 0;
  virtual void SetProgress(std::string_view name, int value) = 0;
  virtual int Progress(std::string_view name) const = 0;

  // Timers: a period of 0 stops one.
  virtual void SetTimerPeriod(std::string_view name, int milliseconds) = 0;
  virtual int TimerPeriod(std::string_view name) const = 0;

  // Dialogs. Cancelling gives an empty list or no path.
  virtual Answer ShowMessage(const Message& message) = 0;
  virtual std::vector<std::filesystem::path> ChooseFilesToOpen(const FileDialog& dialog,
                                                               Selection selection) = 0;
  virtual std::optional<std::filesystem::path> ChooseFileToSave(const FileDialog& dialog) = 0;
  // The path the user typed or picked, untrimmed; none when cancelled.
  virtual std::optional<std::string> ChooseFolder(const FolderDialog& dialog) = 0;
  // Opens the dialog window named `window` (UTF-8) modally, over this window
  // or over none, hands its controls to `logic` and its events until it
  // closes, and returns then.
  virtual void ShowModal(std::string_view window, DialogLogic& logic, DialogOwner owner) = 0;

  virtual std::string ClipboardText() const = 0;  // internal text; empty when there is none
  virtual void SetClipboardText(std::string_view text) = 0;

  // The desktop's handler for a web address; the file manager on a folder.
  virtual void OpenAddress(std::string_view address) = 0;
  virtual void OpenFolder(const std::filesystem::path& folder) = 0;

  // Lets the window handle what is pending (a click on a stop button during a
  // batch is seen this way). Headless, it runs what a test scheduled.
  virtual void ProcessEvents() = 0;
  // Waits about this long while processing events.
  virtual void Wait(int milliseconds) = 0;
};

}  // namespace paiban::ui
