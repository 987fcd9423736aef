#pragma once

// The named-controls seam. The window logic (start-up and close, enable rules,
// function-list editing, persistence, the batch driver, the text-input dialog)
// is written once against this interface; the Qt window implements it, and so
// does a headless set of controls for tests and the command line.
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
};

// A file dialog. The filter is the system's own form: pairs of a shown name
// and a pattern list, all separated by "|" ("文本文件(*.txt)|*.txt|全部文件|*.*").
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

class Controls {
 public:
  virtual ~Controls() = default;

  // Text of an edit box, caption of a button, label, check box, group box or
  // window; for a combo box the text of its current item.
  virtual std::string Text(std::string_view name) const = 0;
  virtual void SetText(std::string_view name, std::string_view text) = 0;

  // Check boxes and radio buttons. Selecting a radio button deselects the
  // others of its group.
  virtual bool Ticked(std::string_view name) const = 0;
  virtual void SetTicked(std::string_view name, bool ticked) = 0;

  // Current item of a combo box, a list box (-1 for none) or a tab control.
  virtual int CurrentIndex(std::string_view name) const = 0;
  virtual void SetCurrentIndex(std::string_view name, int index) = 0;

  // A free text kept with a control.
  virtual std::string Tag(std::string_view name) const = 0;
  virtual void SetTag(std::string_view name, std::string_view tag) = 0;

  virtual bool Enabled(std::string_view name) const = 0;
  virtual void SetEnabled(std::string_view name, bool enabled) = 0;
  virtual bool Visible(std::string_view name) const = 0;
  virtual void SetVisible(std::string_view name, bool visible) = 0;
  virtual Geometry GeometryOf(std::string_view name) const = 0;
  virtual void SetGeometry(std::string_view name, const Geometry& geometry) = 0;
  // The client area's size of a window (or the main window for the empty name).
  virtual Geometry ClientArea(std::string_view name) const = 0;
  virtual void SetFocus(std::string_view name) = 0;
  virtual std::string Focused() const = 0;  // the name of the control with the input focus

  // Entries of a list box (with check marks) or items of a combo box.
  virtual int EntryCount(std::string_view name) const = 0;
  virtual std::string EntryText(std::string_view name, int index) const = 0;
  virtual void SetEntryText(std::string_view name, int index, std::string_view text) = 0;
  virtual bool EntryChecked(std::string_view name, int index) const = 0;
  virtual void SetEntryChecked(std::string_view name, int index, bool checked) = 0;
  virtual void AddEntry(std::string_view name, std::string_view text) = 0;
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
  virtual std::vector<std::filesystem::path> ChooseFilesToOpen(const FileDialog& dialog, bool multiple) = 0;
  virtual std::optional<std::filesystem::path> ChooseFileToSave(const FileDialog& dialog) = 0;
  // The path the user typed or picked, untrimmed; none when cancelled.
  virtual std::optional<std::string> ChooseFolder(const FolderDialog& dialog) = 0;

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
