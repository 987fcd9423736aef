/*
 * Answers the headless desktop's prompts from the script queues declared in the header, recording
 * each prompt before answering it. Each chooser pops one answer from the front of its own deque
 * and falls back to a cancel (an empty list, nullopt or CancelAnswer) when that queue is empty, so
 * an unscripted prompt reads as the user backing out. Message answers are checked against the
 * box's buttons. Event processing runs what was queued before the call, so actions queued while it
 * runs wait for the next call.
 */
#include "support/scripted_controls.h"

#include "platform/gb18030.h"

namespace paiban::ui {

Answer ScriptedDesktop::ShowMessage(const Message& message) {
  messages.push_back(message);
  // With no scripted answer left, the box gets whatever CancelAnswer picks for its own button set.
  if (message_answers.empty()) return CancelAnswer(message.buttons);
  const Answer answer = message_answers.front();
  message_answers.pop_front();
  // An answer the box does not offer is never returned; it is logged in problems for the test to
  // check, and the box is cancelled instead.
  if (Offers(message.buttons, answer)) return answer;
  problems.push_back("a message box was answered with a button it does not have: " +
                     platform::Gb18030ToUtf8(message.text));
  return CancelAnswer(message.buttons);
}

std::vector<std::filesystem::path> ScriptedDesktop::ChooseFilesToOpen(const FileDialog& dialog,
                                                                      Selection selection) {
  file_dialogs.push_back({FileDialogShown::Kind::Open, dialog, selection});
  if (open_answers.empty()) return {};
  std::vector<std::filesystem::path> files = std::move(open_answers.front());
  open_answers.pop_front();
  return files;
}

std::optional<std::filesystem::path> ScriptedDesktop::ChooseFileToSave(const FileDialog& dialog) {
  file_dialogs.push_back({FileDialogShown::Kind::Save, dialog, Selection::Single});
  if (save_answers.empty()) return std::nullopt;
  std::optional<std::filesystem::path> file = std::move(save_answers.front());
  save_answers.pop_front();
  return file;
}

std::optional<std::string> ScriptedDesktop::ChooseFolder(const FolderDialog& dialog) {
  folder_dialogs.push_back(dialog);
  if (folder_answers.empty()) return std::nullopt;
  std::optional<std::string> folder = std::move(folder_answers.front());
  folder_answers.pop_front();
  return folder;
}

void ScriptedDesktop::ActInDialog(std::string_view window, DialogOwner owner, HeadlessControls& dialog) {
  modals.push_back({std::string(window), owner});
  if (dialog_actions.empty()) return;
  std::function<void(HeadlessControls&)> actions = std::move(dialog_actions.front());
  dialog_actions.pop_front();
  // An empty function, or a dialog that is already closed, still uses up its entry, so later
  // dialogs keep their own actions.
  if (actions && !dialog.closed()) actions(dialog);
}

void ScriptedDesktop::DialogRefusedToClose(std::string_view) {
  problems.push_back("a dialog stayed open after its actions and refused to close");
}

void ScriptedDesktop::ProcessEvents() {
  // Swapping first means an action that queues another (as a re-arming watcher does) adds to the
  // fresh deque, which runs at the next call instead of looping here.
  std::deque<std::function<void()>> due;
  due.swap(pending_events);
  for (auto& action : due) action();
}

void ScriptedDesktop::Wait(int milliseconds) {
  // Only adds to the recorded total; no real time passes, and the pending events run once.
  waited_ms += milliseconds;
  ProcessEvents();
}

}  // namespace paiban::ui
