#pragma once

// The modal text-input dialog: edits a long multi-line text (the keyword
// list) or shows a long read-only one (the introduction). It lays itself out
// from a margin and the prompt's length, asks before throwing away an edited
// text when closed from its title bar, and gives the text back only on OK.

#include <optional>
#include <string>

#include "ui/controls.h"

namespace paiban::ui {

enum class FileImport { None = 0, Contents = 1, Paths = 2, Both = 3 };

// What the caller asks for. Texts are internal text.
struct TextInputRequest {
  std::string initial_text;  // shown at opening, compared on closing, put back by 恢复
  bool show_prompt = false;  // false: no prompt at all
  std::string prompt;        // empty: a default prompt for the request's kind
  std::string title;         // empty: "柘沐："
  DialogOwner owner = DialogOwner::None;
  bool editable = false;  // false: a read-only viewer
  int input_mode = 0;
  int width = 0;  // requested size of the text area; 0 keeps the design size
  int height = 0;
  bool scroll_bars = false;  // both scroll bars on the text
  int margin = 0;            // 0 or less: 5
  bool maximized = false;
  FileImport file_import = FileImport::None;
};

// Height in pixels of the prompt area: 12 per line, where a line holds one
// character per 6 pixels of the width inside the margins, and every piece
// between CR LFs takes at least one line. The empty prompt takes none.
int PromptHeight(std::string_view prompt, int client_width, int margin);

class TextInputDialog final : public DialogLogic {
 public:
  // Opens the dialog over `host` and waits until it closes. The edited text
  // when the user pressed OK; none otherwise, and none at once while the
  // dialog is already open.
  std::optional<std::string> Show(Controls& host, TextInputRequest request);
  bool is_open() const { return open_; }

  void OnOpened(Controls& dialog) override { dialog_ = &dialog; }
  void OnCreated() override;
  void OnResized() override;
  void OnClick(std::string_view name) override;
  bool OnMayClose() override;
  void OnClosed() override { dialog_ = nullptr; }

 private:
  void Layout();
  void ImportFiles(FileImport what);
  Message Notice(std::string_view utf8_text, Buttons buttons) const;

  Controls* dialog_ = nullptr;
  TextInputRequest request_;
  bool open_ = false;
  bool confirmed_ = false;
  std::string result_;
};

// The built-in introduction, read-only, without owner.
void ShowHelpText(Controls& host, TextInputDialog& dialog);

}  // namespace paiban::ui
