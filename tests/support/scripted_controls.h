#pragma once

// Headless windows whose user follows a script: message boxes and dialogs take
// their answers from it, actions run in the next modal dialog or during the
// next pending events, and everything shown is recorded.

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ui/headless_controls.h"

namespace paiban::ui {

class ScriptedDesktop final : public HeadlessDesktop {
 public:
  struct FileDialogShown {
    enum class Kind { Open, Save } kind;
    FileDialog dialog;
    Selection selection = Selection::Single;
  };
  struct ModalShown {
    std::string window;  // UTF-8 name
    DialogOwner owner;
  };

  Answer ShowMessage(const Message& message) override;
  std::vector<std::filesystem::path> ChooseFilesToOpen(const FileDialog& dialog,
                                                       Selection selection) override;
  std::optional<std::filesystem::path> ChooseFileToSave(const FileDialog& dialog) override;
  std::optional<std::string> ChooseFolder(const FolderDialog& dialog) override;
  void ActInDialog(std::string_view window, DialogOwner owner, HeadlessControls& dialog) override;
  void DialogRefusedToClose(std::string_view window) override;
  void OpenAddress(std::string_view address) override { addresses.emplace_back(address); }
  void OpenFolder(const std::filesystem::path& folder) override { folders.push_back(folder); }
  void ProcessEvents() override;
  void Wait(int milliseconds) override;

  // The script, taken from the front.
  std::deque<Answer> message_answers;
  std::deque<std::vector<std::filesystem::path>> open_answers;
  std::deque<std::optional<std::filesystem::path>> save_answers;
  std::deque<std::optional<std::string>> folder_answers;
  std::deque<std::function<void(HeadlessControls& dialog)>> dialog_actions;
  std::deque<std::function<void()>> pending_events;

  // The record.
  std::vector<Message> messages;
  std::vector<FileDialogShown> file_dialogs;
  std::vector<FolderDialog> folder_dialogs;
  std::vector<ModalShown> modals;
  std::vector<std::string> addresses;
  std::vector<std::filesystem::path> folders;
  long long waited_ms = 0;
  // Where the script and the program disagreed (an answer a message box
  // cannot give, a dialog its actions left open).
  std::vector<std::string> problems;
};

// A headless window on a scripted desktop, with the script's verbs.
class ScriptedControls final : public HeadlessControls {
 public:
  explicit ScriptedControls(std::string_view window = kMainWindow,
                            std::shared_ptr<ScriptedDesktop> desktop = std::make_shared<ScriptedDesktop>())
      : HeadlessControls(window, desktop), scripted_(std::move(desktop)) {}

  ScriptedDesktop& desktop() { return *scripted_; }
  const ScriptedDesktop& desktop() const { return *scripted_; }

  void AnswerMessages(std::initializer_list<Answer> answers) {
    scripted_->message_answers.insert(scripted_->message_answers.end(), answers.begin(), answers.end());
  }
  void AnswerOpen(std::vector<std::filesystem::path> files) {  // empty: cancel
    scripted_->open_answers.push_back(std::move(files));
  }
  void AnswerSave(std::optional<std::filesystem::path> file) {
    scripted_->save_answers.push_back(std::move(file));
  }
  void AnswerFolder(std::optional<std::string> folder) {
    scripted_->folder_answers.push_back(std::move(folder));
  }
  // What the user does in the next modal dialog; when the actions leave it
  // open, it is asked to close, and closed anyway when it refuses.
  void ActInNextDialog(std::function<void(HeadlessControls& dialog)> actions) {
    scripted_->dialog_actions.push_back(std::move(actions));
  }
  // Runs during the next ProcessEvents (or Wait).
  void DuringNextEvents(std::function<void()> action) {
    scripted_->pending_events.push_back(std::move(action));
  }

 private:
  std::shared_ptr<ScriptedDesktop> scripted_;
};

}  // namespace paiban::ui
