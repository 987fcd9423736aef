#pragma once

// The named controls of one Qt window: the main window, or the modal
// text-input dialog that ShowModal opens over it. The widgets come from the
// control catalogue (widget_factory), the first values go in through the
// setters below, and what the user does reaches the attached WindowEvents.
// Setters never raise events. Dialogs, the clipboard and the shell go
// through a QtDesktop, shared by the main window and its dialogs.

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "ui/control_catalogue.h"
#include "ui/controls.h"
#include "ui/qt/edit_text.h"
#include "ui/qt/qt_dialogs.h"
#include "ui/qt/widget_factory.h"

namespace paiban::ui::qt {

class MainFrame;
class DialogFrame;
class MouseRelay;

enum class WindowRole { Main, Dialog };

class QtControls final : public Controls {
 public:
  // Builds the window `window` of the catalogue. A dialog is owned by
  // `owner` when one is given.
  QtControls(std::string_view window, std::shared_ptr<QtDesktop> desktop, WindowRole role = WindowRole::Main,
             QWidget* owner = nullptr);
  ~QtControls() override;
  QtControls(const QtControls&) = delete;
  QtControls& operator=(const QtControls&) = delete;

  void Attach(WindowEvents* events) { events_ = events; }
  // The window has been created: the logic's start-up runs.
  void Create();

  QWidget* window() const;
  // The widget of a control; null for timers, file dialogs and unknown names.
  QWidget* widget(std::string_view name) const;
  QTimer* timer(std::string_view name) const;
  QtDesktop& desktop() { return *desktop_; }
  // Whether the window was closed (by the user, accepted, or by the logic).
  bool closed() const { return closed_; }
  int InputMode(std::string_view name) const;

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
  Geometry ScreenArea() const override;
  void SetFocus(std::string_view name) override;
  std::string Focused() const override;
  WindowState StateOfWindow() const override;
  void SetWindowState(WindowState state) override;
  bool StaysOnTop() const override;
  void SetStaysOnTop(bool on_top) override;
  void CloseWindow() override;
  void SetReadOnly(std::string_view name, bool read_only) override;
  void SetScrollBars(std::string_view name, bool both) override;
  void SetInputMode(std::string_view name, int mode) override;
  void LinkScrolling(std::string_view from, std::string_view to) override;
  void SetDefaultButton(std::string_view name) override;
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
  std::string ClipboardText() const override;
  void SetClipboardText(std::string_view text) override;
  void OpenAddress(std::string_view address) override;
  void OpenFolder(const std::filesystem::path& folder) override;
  void ProcessEvents() override;
  void Wait(int milliseconds) override;

 private:
  struct Control {
    BuiltControl built;
    std::unique_ptr<EditText> edit;
    std::string tag;
    bool visible = true;  // the control's own setting
    bool enabled = true;
    int input_mode = 0;
  };

  // Logic-made changes must not look like the user's.
  class Quiet {
   public:
    explicit Quiet(const QtControls& controls) : controls_(controls) { ++controls_.quiet_; }
    ~Quiet() { --controls_.quiet_; }

   private:
    const QtControls& controls_;
  };

  Control* Find(std::string_view name);
  const Control* Find(std::string_view name) const;
  void LoadDesignValues();
  void Wire(Control& control);
  template <typename Handler>
  void Raise(Handler handler);
  std::string NameOfWidget(const QWidget* widget) const;
  // The parent for dialogs and message boxes: the window while it is shown.
  QWidget* DialogParent() const;

  std::shared_ptr<QtDesktop> desktop_;
  const WindowDesign* design_ = nullptr;
  std::unique_ptr<QWidget> frame_;
  MainFrame* main_frame_ = nullptr;
  DialogFrame* dialog_frame_ = nullptr;
  std::map<std::string, Control, std::less<>> controls_;
  WindowEvents* events_ = nullptr;
  mutable int quiet_ = 0;
  bool closed_ = false;
};

}  // namespace paiban::ui::qt
