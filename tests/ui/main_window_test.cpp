/*
 * Checks MainWindow, the main window's logic, mostly as run by a UiSession over ScriptedControls.
 * The tests cover the start-up state, clipboard and help buttons, the enabling rules, saving
 * settings to the ini file (including a save that fails), pictures and links that open addresses,
 * the sliding banner timer, the keyword dialog, hand-off to the batch buttons and the run seam.
 * Results are read from the controls and from the messages, addresses and modal dialogs that the
 * scripted desktop records.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include "support/scripted_controls.h"
#include "support/test_support.h"
#include "ui/control_catalogue.h"
#include "ui/ui_session.h"

namespace paiban::ui {
namespace {

using testing::G;

// Each test starts a fresh UiSession; the helpers read its window and recorded messages.
class MainWindowTest : public ::testing::Test {
 protected:
  ScriptedControls& w() { return session_.w(); }
  const std::vector<Message>& messages() { return w().desktop().messages; }
  UiSession session_;
};

TEST_F(MainWindowTest, StartUpShowsTheWindowWithItsRulesAppliedAndTheScrollingLinked) {
  EXPECT_TRUE(w().Visible(""));
  EXPECT_FALSE(w().StaysOnTop());
  EXPECT_EQ(w().Focused(), "");
  EXPECT_EQ(w().Text(""), G("柘沐·多功能批量排版 v1.21 - 多功能一键排版的站长必备新型文本批处理工具"));
  EXPECT_EQ(w().CurrentIndex(kTabControl), 0);
  EXPECT_EQ(w().EntryCount(kFunctionList), 0);
  // The pipeline switch starts ticked and the test box starts with the design text.
  EXPECT_TRUE(w().Ticked("选择框启用功能组"));
  EXPECT_EQ(w().Text("编辑框测试内容"), G(DesignTestText()));
  // Rules of every page ran, not only of the page shown.
  EXPECT_FALSE(w().Enabled("编辑框指定标签"));
  EXPECT_FALSE(w().Enabled("编辑框每隔字数"));
  EXPECT_FALSE(w().Enabled("编辑框指定字符"));

  // Scrolling the test box moves the preview box by the same amount.
  w().ScrollBy("编辑框测试内容", 0, 40);
  EXPECT_EQ(w().ScrollPosition("编辑框预览内容"), std::pair(0, 40));
  w().ScrollBy("编辑框预览内容", 5, 0);
  EXPECT_EQ(w().ScrollPosition("编辑框测试内容"), std::pair(0, 40)) << "the link runs one way";
}

// Builds MainWindow without UiSession, on an empty settings file, to set the window state before
// Create.
TEST(MainWindowStartTest, AMinimizedWindowComesBackCentredAndAStayOnTopWindowStaysSo) {
  settings::SettingsFile file;
  ScriptedControls window;
  MainWindow logic(window, file);
  window.Attach(&logic);
  window.SetWindowState(WindowState::Minimized);
  window.SetStaysOnTop(true);
  window.Create();
  EXPECT_EQ(window.StateOfWindow(), WindowState::Normal);
  // As the expected values show, a minimized window comes back Normal and centred on a 1920 by
  // 1080 screen: ((1920 - 1000) / 2, (1080 - 758) / 2) = (460, 161).
  EXPECT_EQ(window.GeometryOf(""), (Geometry{(1920 - 1000) / 2, (1080 - 758) / 2, 1000, 758}));
  EXPECT_TRUE(window.StaysOnTop());
}

TEST_F(MainWindowTest, ClipboardButtonsPasteIntoTheirBoxesAndCopyThePreview) {
  const struct {
    int page;
    const char* button;
    const char* box;
  } rows[] = {{1, "按钮2", "编辑框欲替换"},
              {1, "按钮3", "编辑框替换为"},
              {4, "按钮4", "编辑框行首"},
              {4, "按钮5", "编辑框行尾"},
              {0, "按钮粘贴", "编辑框测试内容"}};
  // Each row pastes first a two-line text, which must arrive with its line break, and then an
  // empty clipboard.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    session_.Page(row.page);
    w().SetClipboardText(G("剪贴板\r\n第二行"));
    ASSERT_TRUE(w().Click(row.button));
    EXPECT_EQ(w().Text(row.box), G("剪贴板\r\n第二行"));
    w().SetClipboardText("");
    w().Click(row.button);
    EXPECT_EQ(w().Text(row.box), "") << "an empty clipboard gives an empty box";
  }
  // The copy button puts the preview box's text on the clipboard.
  w().SetText("编辑框预览内容", G("结果"));
  w().Click("按钮复制");
  EXPECT_EQ(w().ClipboardText(), G("结果"));
}

TEST_F(MainWindowTest, HelpButtonsShowTheirMessages) {
  const struct {
    int page;
    const char* button;
    Icon icon;
  } rows[] = {{0, "按钮7", Icon::None},
              {1, "按钮6", Icon::None},
              {5, "按钮标点帮助", Icon::Information},
              {8, "按钮1", Icon::None}};
  // Each help button is on the page given in its row, so that page is shown before the click.
  for (const auto& row : rows) {
    session_.Page(row.page);
    ASSERT_TRUE(w().Click(row.button));
  }
  ASSERT_EQ(messages().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(messages()[i].title, G("信息："));
    EXPECT_EQ(messages()[i].buttons, Buttons::Ok);
    EXPECT_EQ(messages()[i].icon, rows[i].icon);
  }
  EXPECT_EQ(messages()[3].text,
            G("输入 * 星号代表关键词列表里的关键词，你可以左边和右边自由插入其他任何字符"));
  // Only the start of page 0's help and a blank line in page 1's help are pinned.
  EXPECT_EQ(messages()[0].text.substr(0, G("只需填入标签名即可").size()), G("只需填入标签名即可"));
  EXPECT_NE(messages()[1].text.find("\r\n\r\n"), std::string::npos);
}

TEST_F(MainWindowTest, PunctuationDirectionConvertsTheExtraMarksAndReappliesTheRules) {
  session_.Page(5);
  // Deleting extra marks disables the extra marks box.
  w().Click("单选框删除多余标点");
  EXPECT_FALSE(w().Enabled("编辑框更多标点"));
  // 中到英 enables the box and writes the marks in full-width form; 英到中 writes them back in
  // half-width form.
  w().Click("单选框中到英");
  EXPECT_TRUE(w().Enabled("编辑框更多标点"));
  EXPECT_EQ(w().Text("编辑框更多标点"), G("［］－（）｛｝"));
  w().Click("单选框英到中");
  EXPECT_EQ(w().Text("编辑框更多标点"), "[]-(){}");
}

TEST_F(MainWindowTest, ClickingRuleBearersAppliesTheRulesButChangingPagesDoesNot) {
  // Clicking a control that carries rules applies them, so the keep-tags controls become enabled.
  w().Click("选择框删除所有标签");
  EXPECT_TRUE(w().Enabled("选择框保留标签"));
  EXPECT_TRUE(w().Enabled("编辑框保留的标签"));
  w().Click("选择框保留标签");
  EXPECT_FALSE(w().Enabled("编辑框保留的标签"));

  session_.Page(6);
  w().SetTicked("选择框删除数字", true);  // changed without a click: nothing follows yet
  // Changing pages does not apply the rules, so 选择框删除连续数字 is still enabled after the tick set
  // above.
  session_.Page(0);
  session_.Page(6);
  EXPECT_TRUE(w().Enabled("选择框删除连续数字"));
  // The click applies the rules for both ticks: the digit options become disabled.
  w().Click("选择框删除连续数字");
  EXPECT_FALSE(w().Enabled("选择框删除连续数字"));
  EXPECT_FALSE(w().Enabled("编辑框连续数字量"));
}

TEST_F(MainWindowTest, SaveLinkAndPictureSaveAndSaySo) {
  ASSERT_TRUE(w().LeftButtonDown("链接保存配置"));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], (Message{G("信息："), G("保存完毕！"), Buttons::Ok, Icon::None}));
  // The saved file holds both the pipeline section and the main window section.
  EXPECT_NE(session_.IniBytes().find(G("[功能组]")), std::string::npos);
  EXPECT_NE(session_.IniBytes().find(G("[主界面]")), std::string::npos);
  w().Click("图片框保存配置");
  EXPECT_EQ(messages().size(), 2u);
}

TEST_F(MainWindowTest, SaveThatCannotReachTheFileDoesNotSayItSaved) {
  // Stops the session, writes an ini with one filter and makes it read-only before starting again,
  // so reading works and writing fails.
  session_.Stop();
  UiSession::WriteBytes(session_.ini_path(), G("[主界面]\r\n文件过滤=*.txt"));
  std::filesystem::permissions(session_.ini_path(), std::filesystem::perms::owner_read);
  session_.Start();
  EXPECT_EQ(w().Text("编辑框过滤"), "*.txt") << "a read-only file is still read";
  w().LeftButtonDown("链接保存配置");
  ASSERT_FALSE(messages().empty());
  for (const Message& message : messages()) EXPECT_NE(message.text, G("保存完毕！"));
  // The failure message names the ini path and carries a warning icon.
  EXPECT_EQ(messages().back().text,
            G("保存失败！\r\n\r\n配置文件无法写入：") + G(session_.ini_path().string()));
  EXPECT_EQ(messages().back().icon, Icon::Warning);
  // Write permission is given back at the end of the test.
  std::filesystem::permissions(session_.ini_path(), std::filesystem::perms::owner_all);
}

TEST_F(MainWindowTest, PicturesOpenTheirAddresses) {
  w().Click("图片框软件主页");
  w().Click("图片框联络号");
  w().Click("图片框官网");
  w().Click("链接软件主页");
  // The pictures and the link open the addresses held in the links' tags; the banner's address
  // differs from the home page.
  const std::vector<std::string>& opened = w().desktop().addresses;
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_EQ(opened[0], w().Tag("链接软件主页"));
  EXPECT_EQ(opened[1], w().Tag("链接联络号"));
  EXPECT_NE(opened[2], opened[0]);
  EXPECT_EQ(opened[3], opened[0]);
  EXPECT_FALSE(opened[0].empty());
  EXPECT_FALSE(opened[1].empty());
}

TEST_F(MainWindowTest, BannerSlidesBetweenTheContactPictureAndTheRightEdge) {
  const int width = w().GeometryOf("图片框官网").width;
  // The banner stays between 30 pixels from the client area's right edge and 20 pixels right of
  // the contact picture.
  const int right_limit = w().ClientArea("").width - 30;
  const int left_limit = w().GeometryOf("图片框联络号").right() + 20;
  int left = w().GeometryOf("图片框官网").left, lowest = left, highest = left;
  bool turned_right = false, turned_left = false;
  for (int tick = 0; tick < 2000; ++tick) {
    // In 2000 ticks the banner turns around at both ends, moving one pixel per tick.
    ASSERT_TRUE(w().TimerTick("时钟官网"));
    const int now = w().GeometryOf("图片框官网").left;
    ASSERT_EQ(std::abs(now - left), 1) << "one pixel per tick";
    // A turn to the right counts only after the first turn to the left.
    if (now < left && !turned_left) turned_left = true;
    if (turned_left && now > left) turned_right = true;
    left = now;
    lowest = std::min(lowest, now);
    highest = std::max(highest, now);
  }
  EXPECT_TRUE(turned_left);
  EXPECT_TRUE(turned_right);
  // Each turn happens one pixel past its limit, so the extremes overshoot both limits by one.
  EXPECT_EQ(highest + width, right_limit + 1);
  EXPECT_EQ(lowest, left_limit - 1);
  // Period 0 stops the timer.
  w().SetTimerPeriod("时钟官网", 0);
  EXPECT_FALSE(w().TimerTick("时钟官网")) << "a stopped timer does not tick";
}

TEST_F(MainWindowTest, KeywordListIsEditedInTheDialog) {
  session_.Page(8);
  const std::string design = w().Tag("按钮输入关键词列表");
  // The dialog opens with the design keyword list from the button's tag; Ok stores the typed list
  // in that tag and keeps the caption.
  w().ActInNextDialog([&](HeadlessControls& d) {
    EXPECT_EQ(d.Text("编辑框提示"), G("请输入关键词列表，一行一个："));
    EXPECT_EQ(d.Text(""), G("柘沐："));
    EXPECT_EQ(d.Text("编辑框正文"), design);
    d.Type("编辑框正文", G("苹果\r\n香蕉"));
    d.Click("按钮确定");
  });
  w().Click("按钮输入关键词列表");
  EXPECT_EQ(w().Tag("按钮输入关键词列表"), G("苹果\r\n香蕉"));
  EXPECT_EQ(w().Text("按钮输入关键词列表"), G("输入关键词列表.."));
  EXPECT_EQ(w().desktop().modals.back().owner, DialogOwner::ThisWindow);

  // The script queues a Yes answer on the main window's script, then closes the edited dialog.
  w().ActInNextDialog([this](HeadlessControls& d) {
    d.Type("编辑框正文", G("樱桃"));
    w().AnswerMessages({Answer::Yes});
    d.RequestClose();
  });
  w().Click("按钮输入关键词列表");
  w().ActInNextDialog([](HeadlessControls& d) {
    d.Type("编辑框正文", G("樱桃"));
    d.Click("按钮取消");
  });
  w().Click("按钮输入关键词列表");
  // After both dialogs, the close answered Yes and the cancel, the tag still holds the list from
  // the Ok.
  EXPECT_EQ(w().Tag("按钮输入关键词列表"), G("苹果\r\n香蕉"));
}

// The help text opens read-only without an Ok button and without an owner, from both the link and
// the picture.
TEST_F(MainWindowTest, HelpTextOpensReadOnlyWithoutOwner) {
  w().ActInNextDialog([](HeadlessControls& d) {
    EXPECT_EQ(d.Text("编辑框正文").substr(0, 17), "-----------------");
    EXPECT_FALSE(d.ShownOnScreen("按钮确定"));
  });
  w().LeftButtonDown("链接疑点说明");
  w().Click("图片框疑点说明");
  ASSERT_EQ(w().desktop().modals.size(), 2u);
  EXPECT_EQ(w().desktop().modals[1].owner, DialogOwner::None);
}

// Records the batch calls in order.
class FakeBatch final : public BatchButtons {
 public:
  void OnBatchClick(std::string_view button) override { events.push_back("click " + std::string(button)); }
  void OnBatchRightButtonDown(std::string_view button) override {
    events.push_back("right " + std::string(button));
  }
  void OnWindowClosing() override { events.push_back("closing"); }
  std::vector<std::string> events;
};

// Right button down on 按钮批量处理 is not passed on, and closing passes "closing" to the batch driver
// and saves the filter without a message.
TEST_F(MainWindowTest, BatchButtonsGoToTheBatchDriverAndClosingSaves) {
  FakeBatch batch;
  session_.logic().SetBatchButtons(&batch);
  w().Click("按钮批量处理");
  w().Click("按钮批量处理文件夹");
  w().RightButtonDown("按钮批量处理文件夹");
  w().Click("按钮预览一篇");
  w().RightButtonDown("按钮批量处理");
  w().Type("编辑框过滤", "*.htm");
  EXPECT_TRUE(w().RequestClose());
  EXPECT_EQ(batch.events,
            (std::vector<std::string>{"click 按钮批量处理", "click 按钮批量处理文件夹",
                                      "right 按钮批量处理文件夹", "click 按钮预览一篇", "closing"}));
  EXPECT_NE(session_.IniBytes().find(G("文件过滤=*.htm")), std::string::npos);
  EXPECT_TRUE(messages().empty()) << "closing saves without a message";
}

TEST_F(MainWindowTest, RunSeamGivesThePipelineSwitchAndTheCurrentPageItem) {
  session_.Page(9);
  // CurrentPageItem builds page 9's item enabled; unticking the pipeline checkbox turns the switch
  // Off.
  const engine::FunctionItem item = session_.logic().CurrentPageItem();
  EXPECT_EQ(item.name, G("插入"));
  EXPECT_TRUE(item.enabled);
  EXPECT_EQ(session_.logic().pipeline_switch(), engine::PipelineSwitch::On);
  w().Click("选择框启用功能组");
  EXPECT_EQ(session_.logic().pipeline_switch(), engine::PipelineSwitch::Off);
}

}  // namespace
}  // namespace paiban::ui
