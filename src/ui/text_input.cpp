/*
 * Runs the text input window modally through the host's Controls and returns the edited text only
 * when OK closed it. Show fills in defaults for the request, and open_ turns away a second Show
 * while one is running. When the window is created, it is filled, sized and centred; Layout places
 * its controls again after every resize. Clicks handle restoring, clearing, pasting and importing
 * files. OnMayClose asks before changed text is thrown away.
 */
#include "ui/text_input.h"

#include <algorithm>

#include "engine/text.h"
#include "platform/file_io.h"
#include "platform/gb18030.h"
#include "platform/path_text.h"
#include "ui/control_catalogue.h"
#include "ui/help_texts.h"

namespace paiban::ui {

namespace {

constexpr std::string_view kPrompt = "编辑框提示";
constexpr std::string_view kText = "编辑框正文";
constexpr std::string_view kStrip = "外形框";
constexpr std::string_view kOk = "按钮确定";
constexpr std::string_view kCancel = "按钮取消";

// These pixel sizes are the fixed character width and line height that PromptHeight and the prompt
// layout count with.
constexpr int kDefaultMargin = 5;
constexpr int kPixelsPerChar = 6;
constexpr int kPixelsPerLine = 12;
// The screen's lower edge is taken as this much higher, for the task bar.
constexpr int kTaskBarAllowance = 30;

// The file's bytes up to the first zero byte; the empty text when it cannot
// be read.
// A file that cannot be read (a folder, a pipe, no permission) adds nothing.
std::string ReadFileText(const std::filesystem::path& path) {
  // Truncates at the first zero byte, so any bytes after it are dropped.
  std::string bytes = platform::ReadWholeFile(path).bytes;
  if (const size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
  return bytes;
}

}  // namespace

// The height is estimated from the byte count of each CR LF piece. For example, width 130 and
// margin 5 give 20 characters per line; pieces of 45 and 2 bytes take 3 + 1 lines, which is 48
// pixels. An empty piece still counts as one line, and the result is capped at 2^20.
int PromptHeight(std::string_view prompt, int client_width, int margin) {
  if (prompt.empty()) return 0;
  // A window narrower than one character still shows one per line.
  const long per_line = std::max(1, (client_width - 2 * margin) / kPixelsPerChar);
  long lines = 0;
  for (std::string_view piece : engine::SplitText(prompt, "\r\n")) {
    lines += std::max(1L, (static_cast<long>(piece.size()) + per_line - 1) / per_line);
  }
  return static_cast<int>(std::min<long>(lines * kPixelsPerLine, 1 << 20));
}

std::optional<std::string> TextInputDialog::Show(Controls& host, TextInputRequest request) {
  if (open_) return std::nullopt;
  if (!request.show_prompt) {
    request.prompt.clear();
  } else if (request.prompt.empty()) {
    request.prompt = platform::Gb(request.editable ? "请输入数据：" : "以下为信息详情：");
  }
  if (request.title.empty()) request.title = platform::Gb("柘沐：");
  if (request.margin <= 0) request.margin = kDefaultMargin;
  request_ = std::move(request);
  confirmed_ = false;
  result_.clear();
  open_ = true;
  // Returns once the window has closed. OnClick sets confirmed_ and result_ while the window is
  // open, which is why both were reset beforehand.
  host.ShowModal(kTextInputWindow, *this, request_.owner);
  open_ = false;
  if (!confirmed_) return std::nullopt;
  return std::move(result_);
}

void TextInputDialog::OnCreated() {
  if (!dialog_) return;
  Controls& d = *dialog_;
  const FileImport import = request_.file_import;
  // The file buttons are shown only for the import mode that was asked for.
  if (import == FileImport::Contents || import == FileImport::Both) d.SetVisible("按钮文件", true);
  if (import == FileImport::Paths || import == FileImport::Both) d.SetVisible("按钮文件名", true);

  d.SetText(kPrompt, request_.prompt);
  d.SetText("", request_.title);
  d.SetText(kText, request_.initial_text);
  d.SetInputMode(kText, request_.input_mode);

  // A read-only view hides OK and the strip and turns Cancel into the default close button.
  if (!request_.editable) {
    d.SetVisible(kOk, false);
    d.SetVisible(kStrip, false);
    d.SetReadOnly(kText, true);
    d.SetText(kCancel, platform::Gb("关闭(&G)"));
    d.SetDefaultButton(kCancel);
  }
  if (request_.scroll_bars) d.SetScrollBars(kText, true);

  confirmed_ = false;
  result_.clear();
  const int m = request_.margin;
  Geometry frame = d.GeometryOf("");
  // The frame width minus the client width gives the border size. For example, frame 400, client
  // 384, width 300 and margin 5 give 16 + 310 = 326.
  if (request_.width > 0) {
    frame.width = frame.width - d.ClientArea("").width + request_.width + 2 * m;
    d.SetGeometry("", frame);
  }
  // The client height is made up of the prompt, the text, five margins and the OK button's height.
  if (request_.height > 0) {
    frame.height = frame.height - d.ClientArea("").height + d.GeometryOf(kPrompt).height + request_.height +
                   5 * m + d.GeometryOf(kOk).height;
    d.SetGeometry("", frame);
  }
  // Centres the window on the screen, treating the screen's lower edge as 30 pixels higher.
  const Geometry screen = d.ScreenArea();
  frame.left = screen.width / 2 - frame.width / 2;
  frame.top = (screen.height - kTaskBarAllowance) / 2 - frame.height / 2;
  d.SetGeometry("", frame);
  if (request_.maximized) d.SetWindowState(WindowState::Maximized);
  d.SetFocus(kText);
}

void TextInputDialog::OnResized() {
  if (dialog_) Layout();
}

void TextInputDialog::Layout() {
  Controls& d = *dialog_;
  const int m = request_.margin;
  const Geometry client = d.ClientArea("");

  Geometry prompt{m, m, client.width - 2 * m, PromptHeight(request_.prompt, client.width, m)};
  d.SetGeometry(kPrompt, prompt);

  Geometry strip = d.GeometryOf(kStrip);
  Geometry text{m, prompt.bottom() + m, prompt.width, 0};
  // A window made smaller than its strip leaves the text no height, not a
  // negative one.
  text.height = std::max(0, client.height - (prompt.bottom() + m) - strip.height);
  d.SetGeometry(kText, text);

  strip.top = text.bottom();
  strip.left = m;
  d.SetGeometry(kStrip, strip);

  Geometry cancel = d.GeometryOf(kCancel);
  Geometry ok = d.GeometryOf(kOk);
  // The buttons are right-aligned with OK directly to the left of Cancel, and both are centred
  // vertically in the strip.
  cancel.left = client.width - m - cancel.width;
  ok.left = cancel.left - ok.width;
  cancel.top = strip.top + strip.height / 2 - cancel.height / 2;
  ok.top = cancel.top;
  d.SetGeometry(kCancel, cancel);
  d.SetGeometry(kOk, ok);
}

Message TextInputDialog::Notice(std::string_view utf8_text, Buttons buttons) const {
  return {platform::Gb("柘沐："), platform::Gb(utf8_text), buttons, Icon::Information, Modality::System};
}

void TextInputDialog::OnClick(std::string_view name) {
  if (!dialog_) return;
  Controls& d = *dialog_;
  if (name == kOk) {
    result_ = d.Text(kText);
    confirmed_ = true;
    d.CloseWindow();
  } else if (name == kCancel) {
    d.CloseWindow();
  } else if (name == "按钮恢复") {
    if (request_.initial_text.empty()) {
      d.ShowMessage(Notice("启动值为空！", Buttons::Ok));
    } else {
      d.SetText(kText, request_.initial_text);
    }
  } else if (name == "按钮清空") {
    d.SetText(kText, "");
  } else if (name == "按钮粘贴") {
    d.SetText(kText, d.ClipboardText());
  } else if (name == "按钮文件") {
    ImportFiles(FileImport::Contents);
  } else if (name == "按钮文件名") {
    ImportFiles(FileImport::Paths);
  }
}

// Each file adds one line of its contents or its path. ProcessEvents runs pending events between
// files, which is why dialog_ is checked again before each one.
void TextInputDialog::ImportFiles(FileImport what) {
  const bool contents = what == FileImport::Contents;
  FileDialog chooser;
  chooser.title =
      platform::Gb(contents ? "选择多个文件，将导入其文件内容" : "选择多个文件，将导入其文件路径");
  chooser.filter = platform::Gb("文本文本|*.txt;*.text;*.ini;*.htn;*.html|全部文件|*.*");
  const std::vector<std::filesystem::path> files = dialog_->ChooseFilesToOpen(chooser, Selection::Multiple);
  for (const std::filesystem::path& file : files) {
    if (!dialog_) return;
    std::string piece = contents ? ReadFileText(file) : platform::PathText(file);
    piece += "\r\n";
    dialog_->AppendText(kText, piece);
    dialog_->ProcessEvents();
  }
}

// A read-only or unchanged text closes without asking. Otherwise the window closes only if the
// user answers Yes.
bool TextInputDialog::OnMayClose() {
  if (!dialog_ || !request_.editable) return true;
  if (dialog_->Text(kText) == request_.initial_text) return true;
  return dialog_->ShowMessage(Notice("内容已被改动，是否要放弃？", Buttons::YesNo)) == Answer::Yes;
}

// Shows the introduction text in a request left at its default settings.
void ShowHelpText(Controls& host, TextInputDialog& dialog) {
  TextInputRequest request;
  request.initial_text = platform::Gb(IntroductionText());
  dialog.Show(host, std::move(request));
}

}  // namespace paiban::ui
