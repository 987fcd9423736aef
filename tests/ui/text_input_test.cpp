/*
 * Drives TextInputDialog through ScriptedControls: each test queues, with ActInNextDialog, a
 * callback that acts on the open dialog's HeadlessControls while Show waits, then checks Show's
 * result and what the scripted desktop recorded as messages, modals and file dialogs. Answers to
 * messages and file pickers are queued on the host before the click that raises them and are used
 * in order. Editable builds the usual editable request that most tests start from. PromptHeight
 * and the introduction text are checked as plain functions.
 */
#include "ui/text_input.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/text.h"
#include "platform/gb18030.h"
#include "support/scripted_controls.h"
#include "support/test_support.h"
#include "ui/control_catalogue.h"
#include "ui/headless_controls.h"
#include "ui/help_texts.h"

namespace paiban::ui {
namespace {

using testing::G;

// An editable box with a shown prompt, owned by this window; tests change single fields of this
// request rather than building their own.
TextInputRequest Editable(std::string initial) {
  TextInputRequest request;
  request.initial_text = std::move(initial);
  request.show_prompt = true;
  request.prompt = G("请输入关键词列表，一行一个：");
  request.owner = DialogOwner::ThisWindow;
  request.editable = true;
  return request;
}

// A fresh host and dialog per test, so recorded messages and modals start empty, while the
// dialog's open state carries across several Shows within one test.
class TextInputTest : public ::testing::Test {
 protected:
  ScriptedControls host_;
  TextInputDialog dialog_;
};

// Worked rows: a client width of 400 less two margins of 5 leaves 390 pixels, 65 six-pixel
// characters a line, so 100 bytes need two lines and 24 pixels. "a\r\n\r\nb" splits into three
// pieces and the empty middle one still takes a line. At width 10 no character fits, yet each line
// holds at least one, so "abc" takes three lines, 36 pixels.
TEST(PromptHeightTest, TwelvePixelsPerLineOfSixPixelCharacters) {
  const struct {
    const char* name;
    std::string prompt;
    int client_width;
    int margin;
    int expected;
  } rows[] = {
      {"100 bytes in 65-character lines take two", std::string(100, 'x'), 400, 5, 24},
      {"exactly one line", std::string(65, 'x'), 400, 5, 12},
      {"one byte over", std::string(66, 'x'), 400, 5, 24},
      {"every piece takes a line of its own", "a\r\n\r\nb", 400, 5, 36},
      {"the empty prompt takes none", "", 400, 5, 0},
      {"a window narrower than a character still counts one per line", "abc", 10, 5, 36},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PromptHeight(row.prompt, row.client_width, row.margin), row.expected);
  }
}

// The callback runs while Show is waiting, so it sees the open dialog: the body holds the initial
// text and has the focus.
TEST_F(TextInputTest, OkGivesTheEditedTextAndCancelGivesNothing) {
  host_.ActInNextDialog([](HeadlessControls& d) {
    EXPECT_EQ(d.Text("编辑框正文"), G("甲\r\n乙"));
    EXPECT_EQ(d.Focused(), "编辑框正文");
    d.Type("编辑框正文", G("丙"));
    d.Click("按钮确定");
  });
  // Typing replaces the whole body, so OK hands back only 丙.
  EXPECT_EQ(dialog_.Show(host_, Editable(G("甲\r\n乙"))), G("丙"));

  host_.ActInNextDialog([](HeadlessControls& d) {
    d.Type("编辑框正文", G("丙"));
    d.Click("按钮取消");
  });
  // Cancel drops the typed text and Show gives no value.
  EXPECT_EQ(dialog_.Show(host_, Editable(G("甲"))), std::nullopt);
  EXPECT_TRUE(host_.desktop().messages.empty()) << "the buttons close without the question";
  // Each Show is recorded as one modal with its window and owner.
  ASSERT_EQ(host_.desktop().modals.size(), 2u);
  EXPECT_EQ(host_.desktop().modals[0].window, kTextInputWindow);
  EXPECT_EQ(host_.desktop().modals[0].owner, DialogOwner::ThisWindow);
}

TEST_F(TextInputTest, ClosingFromTheTitleBarAsksOnlyAboutChangedText) {
  // Unchanged: no question.
  host_.ActInNextDialog([](HeadlessControls& d) { EXPECT_TRUE(d.RequestClose()); });
  EXPECT_EQ(dialog_.Show(host_, Editable(G("甲"))), std::nullopt);
  EXPECT_TRUE(host_.desktop().messages.empty());

  // Changed: No keeps the dialog open with the edited text; then Yes closes without a result.
  host_.ActInNextDialog([this](HeadlessControls& d) {
    d.Type("编辑框正文", G("乙"));
    // No answers the first question and keeps the dialog open; Yes answers the second and closes
    // it.
    host_.AnswerMessages({Answer::No, Answer::Yes});
    EXPECT_FALSE(d.RequestClose());
    EXPECT_FALSE(d.closed());
    EXPECT_EQ(d.Text("编辑框正文"), G("乙"));
    EXPECT_TRUE(d.RequestClose());
  });
  EXPECT_EQ(dialog_.Show(host_, Editable(G("甲"))), std::nullopt);
  ASSERT_EQ(host_.desktop().messages.size(), 2u);
  // The question is titled 柘沐：, has Yes and No buttons and is system-modal.
  const Message expected{G("柘沐："), G("内容已被改动，是否要放弃？"), Buttons::YesNo, Icon::Information,
                         Modality::System};
  EXPECT_EQ(host_.desktop().messages[0], expected);
  EXPECT_TRUE(host_.desktop().problems.empty());
}

TEST_F(TextInputTest, ReadOnlyViewerShowsOnlyItsCloseButton) {
  // ShowHelpText opens the dialog read-only and without an owner: only the cancel button,
  // relabelled 关闭(&G), is shown and is the default, typing into the body fails, and the prompt is
  // empty with zero height.
  host_.ActInNextDialog([](HeadlessControls& d) {
    EXPECT_FALSE(d.ShownOnScreen("按钮确定"));
    EXPECT_FALSE(d.ShownOnScreen("外形框"));
    EXPECT_FALSE(d.ShownOnScreen("按钮恢复"));
    EXPECT_TRUE(d.ShownOnScreen("按钮取消"));
    EXPECT_EQ(d.Text("按钮取消"), G("关闭(&G)"));
    EXPECT_EQ(d.DefaultButton(), "按钮取消");
    EXPECT_TRUE(d.ReadOnly("编辑框正文"));
    EXPECT_FALSE(d.Type("编辑框正文", "x"));
    EXPECT_EQ(d.Text(""), G("柘沐："));
    EXPECT_EQ(d.Text("编辑框提示"), "");
    EXPECT_EQ(d.GeometryOf("编辑框提示").height, 0);
  });
  ShowHelpText(host_, dialog_);
  ASSERT_EQ(host_.desktop().modals.size(), 1u);
  EXPECT_EQ(host_.desktop().modals[0].owner, DialogOwner::None);
}

TEST_F(TextInputTest, DefaultPromptsAndTitle) {
  // With no prompt given, each mode falls back to its own default prompt; with an empty title the
  // read-only mode shows 柘沐：, while the editable one keeps the title it was given.
  for (bool editable : {true, false}) {
    TextInputRequest request;
    request.show_prompt = true;
    request.editable = editable;
    request.title = editable ? G("关键词") : "";
    host_.ActInNextDialog([editable](HeadlessControls& d) {
      EXPECT_EQ(d.Text("编辑框提示"), G(editable ? "请输入数据：" : "以下为信息详情："));
      EXPECT_EQ(d.Text(""), G(editable ? "关键词" : "柘沐："));
    });
    dialog_.Show(host_, request);
  }
}

TEST_F(TextInputTest, LayoutFollowsTheMarginAndThePrompt) {
  // The default frame is 495 wide; less the frame extra, that gives the client width. The prompt
  // sits at margin 5 with one 12-pixel line, the body fills the space below it down to a 34-pixel
  // strip, and cancel is right-aligned at the margin with OK just left of it, both 17 - 12 = 5
  // pixels below the strip's top.
  host_.ActInNextDialog([](HeadlessControls& d) {
    const Geometry client = d.ClientArea("");
    ASSERT_EQ(client.width, 495 - HeadlessControls::kFrameExtraWidth);
    const Geometry prompt = d.GeometryOf("编辑框提示");
    EXPECT_EQ(prompt, (Geometry{5, 5, client.width - 10, 12}));
    const Geometry text = d.GeometryOf("编辑框正文");
    const Geometry strip = d.GeometryOf("外形框");
    EXPECT_EQ(text,
              (Geometry{5, prompt.bottom() + 5, prompt.width, client.height - prompt.bottom() - 5 - 34}));
    EXPECT_EQ(strip, (Geometry{5, text.bottom(), 336, 34}));
    const Geometry cancel = d.GeometryOf("按钮取消");
    const Geometry ok = d.GeometryOf("按钮确定");
    EXPECT_EQ(cancel.right(), client.width - 5);
    EXPECT_EQ(ok.right(), cancel.left);
    EXPECT_EQ(cancel.top, strip.top + 17 - 12);
    EXPECT_EQ(ok.top, cancel.top);

    // The 26-byte prompt takes two lines once the window leaves 22 characters a line.
    d.Resize(150, 393);
    EXPECT_EQ(d.GeometryOf("编辑框提示").height, 24);
    // The body's width stays the client width less both margins, and its top moves down by the
    // extra 12-pixel prompt line.
    EXPECT_EQ(d.GeometryOf("编辑框正文").width, 150 - HeadlessControls::kFrameExtraWidth - 10);
    EXPECT_EQ(d.GeometryOf("编辑框正文").top, 5 + 24 + 5);
  });
  dialog_.Show(host_, Editable(""));
}

// The requested 600 by 300 is the body's size: the frame adds the frame extra and two margins of
// 10 to the width, and is centred on a 1920 by 1080 screen, vertically within 1080 less 30.
TEST_F(TextInputTest, RequestedSizeMarginCentringAndMaximizing) {
  TextInputRequest request = Editable("");
  request.width = 600;
  request.height = 300;
  request.margin = 10;
  request.scroll_bars = true;
  // The input mode is passed through to the body unchanged.
  request.input_mode = 3;
  host_.ActInNextDialog([](HeadlessControls& d) {
    const Geometry frame = d.GeometryOf("");
    const int extra_w = HeadlessControls::kFrameExtraWidth, extra_h = HeadlessControls::kFrameExtraHeight;
    EXPECT_EQ(frame.width, extra_w + 600 + 2 * 10);
    EXPECT_EQ(frame.height, extra_h + 33 + 300 + 5 * 10 + 24);
    EXPECT_EQ(frame.left, 1920 / 2 - frame.width / 2);
    EXPECT_EQ(frame.top, (1080 - 30) / 2 - frame.height / 2);
    EXPECT_EQ(d.GeometryOf("编辑框提示").left, 10);
    EXPECT_TRUE(d.HasBothScrollBars("编辑框正文"));
    EXPECT_EQ(d.InputMode("编辑框正文"), 3);
  });
  dialog_.Show(host_, request);

  // Maximized overrides the requested size, and the frame fills the screen area.
  request.maximized = true;
  host_.ActInNextDialog([](HeadlessControls& d) {
    EXPECT_EQ(d.StateOfWindow(), WindowState::Maximized);
    EXPECT_EQ(d.GeometryOf(""), d.ScreenArea());
  });
  dialog_.Show(host_, request);
}

TEST_F(TextInputTest, RestoreClearAndPaste) {
  host_.SetClipboardText(G("剪贴板"));
  // Clear empties the body, restore puts the initial text back, and paste replaces the body with
  // the clipboard text.
  host_.ActInNextDialog([](HeadlessControls& d) {
    d.Click("按钮清空");
    EXPECT_EQ(d.Text("编辑框正文"), "");
    d.Click("按钮恢复");
    EXPECT_EQ(d.Text("编辑框正文"), G("原文"));
    d.Click("按钮粘贴");
    EXPECT_EQ(d.Text("编辑框正文"), G("剪贴板"));
    d.Click("按钮确定");
  });
  EXPECT_EQ(dialog_.Show(host_, Editable(G("原文"))), G("剪贴板"));

  // With an empty initial text, restore leaves the typed text in place and shows the message that
  // the start value is empty.
  host_.ActInNextDialog([](HeadlessControls& d) {
    d.Type("编辑框正文", G("新"));
    d.Click("按钮恢复");
    EXPECT_EQ(d.Text("编辑框正文"), G("新"));
    d.Click("按钮取消");
  });
  dialog_.Show(host_, Editable(""));
  ASSERT_EQ(host_.desktop().messages.size(), 1u);
  const Message expected{G("柘沐："), G("启动值为空！"), Buttons::Ok, Icon::Information, Modality::System};
  EXPECT_EQ(host_.desktop().messages[0], expected);
}

TEST_F(TextInputTest, FileImportAppendsContentsOrPathsLineByLine) {
  testing::ScratchDir dir;
  const auto write = [&](const char* name, std::string bytes) {
    std::ofstream(dir.path() / name, std::ios::binary) << bytes;
    return dir.path() / name;
  };
  const auto a = write("a.txt", G("第一"));
  const auto b = write("b.txt", std::string("ab\0cd", 5));
  const auto missing = dir.path() / "missing.txt";

  TextInputRequest request = Editable(G("旧"));
  request.file_import = FileImport::Both;
  // Content import appends each file right after the existing text, each followed by "\r\n": 旧
  // then 第一, then b.txt cut at its NUL byte to "ab", and the missing file adds an empty line.
  host_.ActInNextDialog([&](HeadlessControls& d) {
    EXPECT_TRUE(d.ShownOnScreen("按钮文件"));
    EXPECT_TRUE(d.ShownOnScreen("按钮文件名"));
    host_.AnswerOpen({a, b, missing});
    d.Click("按钮文件");
    EXPECT_EQ(d.Text("编辑框正文"), G("旧第一\r\nab\r\n\r\n"));
    d.Type("编辑框正文", "");
    host_.AnswerOpen({a, b, missing});
    // Path import appends each chosen path in GB18030, one per line, including the path of the
    // missing file.
    d.Click("按钮文件名");
    const std::string expected = platform::Utf8ToGb18030(a.string()) + "\r\n" +
                                 platform::Utf8ToGb18030(b.string()) + "\r\n" +
                                 platform::Utf8ToGb18030(missing.string()) + "\r\n";
    EXPECT_EQ(d.Text("编辑框正文"), expected);
    d.Click("按钮文件");  // cancelled: nothing added
    EXPECT_EQ(d.Text("编辑框正文"), expected);
    d.Click("按钮取消");
  });
  dialog_.Show(host_, request);
  // The cancelled picker is still recorded, giving three dialogs; both pickers allow multiple
  // selection.
  const auto& dialogs = host_.desktop().file_dialogs;
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_EQ(dialogs[0].dialog.title, G("选择多个文件，将导入其文件内容"));
  EXPECT_EQ(dialogs[1].dialog.title, G("选择多个文件，将导入其文件路径"));
  EXPECT_EQ(dialogs[0].dialog.filter, G("文本文本|*.txt;*.text;*.ini;*.htn;*.html|全部文件|*.*"));
  EXPECT_EQ(dialogs[0].selection, Selection::Multiple);

  // Path-only import hides the content button but keeps the path button.
  request.file_import = FileImport::Paths;
  host_.ActInNextDialog([](HeadlessControls& d) {
    EXPECT_FALSE(d.ShownOnScreen("按钮文件"));
    EXPECT_TRUE(d.ShownOnScreen("按钮文件名"));
  });
  dialog_.Show(host_, request);
}

TEST_F(TextInputTest, ASecondShowWhileOpenGivesNothingAtOnce) {
  // A nested Show while the dialog is open returns at once with no value and opens no second
  // modal; the outer Show then returns its untouched initial "y" on OK.
  host_.ActInNextDialog([&](HeadlessControls& d) {
    EXPECT_TRUE(dialog_.is_open());
    EXPECT_EQ(dialog_.Show(host_, Editable("x")), std::nullopt);
    d.Click("按钮确定");
  });
  EXPECT_EQ(dialog_.Show(host_, Editable("y")), "y");
  EXPECT_EQ(host_.desktop().modals.size(), 1u);
  EXPECT_FALSE(dialog_.is_open());
}

// The outline is fixed by position: the header on the first line, blank second and fourth lines,
// the list heading, then nine lines each starting with its number, 、 and its kind in order, a
// closing header second to last, and an http address on the last line.
TEST(HelpTextTest, IntroductionFollowsItsOutline) {
  const std::string intro = G(IntroductionText());
  const std::vector<std::string_view> lines = engine::SplitText(intro, "\r\n");
  ASSERT_GT(lines.size(), 15u);
  EXPECT_EQ(lines[0], G("-----------------【软件介绍】-----------------"));
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], G("功能列表如下："));
  const char* const kinds[] = {"网页处理", "文本替换", "空行空格缩进", "转换字符",  "行首尾插入",
                               "标点转换", "删除字符", "去重打乱",     "关键词插入"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(lines[5 + i].substr(0, G(std::to_string(i + 1) + "、" + kinds[i]).size()),
              G(std::to_string(i + 1) + "、" + kinds[i]));
  }
  EXPECT_NE(intro.find(G("使用下面多组功能同时处理：")), std::string::npos);
  EXPECT_NE(intro.find(G("PS：")), std::string::npos);
  EXPECT_EQ(lines[lines.size() - 2], G("-----------------【疑点说明】-----------------"));
  EXPECT_NE(lines.back().find("http"), std::string_view::npos);
}

}  // namespace
}  // namespace paiban::ui
