/*
 * Checks HeadlessControls, a window without a screen, mostly through ScriptedControls, which adds
 * scripted user answers and the recorded desktop. The tests cover the starting state taken from
 * the control catalogue, radio groups, list current indexes, which controls a user can reach, how
 * messages and choosers are answered, modal dialogs, waits and closing. Recorder and ClosingDialog
 * log the callbacks the window makes, so the order and count of events can be compared.
 */
#include "ui/headless_controls.h"

#include <gtest/gtest.h>

#include "support/scripted_controls.h"
#include "support/test_support.h"

namespace paiban::ui {
namespace {

using testing::G;

// Logs each callback as "verb name" in call order; OnMayClose answers allow_close, so a test can
// refuse a close.
struct Recorder final : WindowEvents {
  void OnClick(std::string_view name) override { events.push_back("click " + std::string(name)); }
  void OnEntrySelected(std::string_view name) override { events.push_back("select " + std::string(name)); }
  void OnEntryDoubleClicked(std::string_view name) override {
    events.push_back("double " + std::string(name));
  }
  void OnTabChanged(std::string_view name) override { events.push_back("tab " + std::string(name)); }
  bool OnMayClose() override {
    events.push_back("may close");
    return allow_close;
  }
  std::vector<std::string> events;
  bool allow_close = true;
};

TEST(HeadlessControlsTest, StartsFromTheCatalogueInInternalText) {
  ScriptedControls w;
  // Texts come from the catalogue in the internal encoding, and the leading blanks of the caption
  // are kept.
  EXPECT_EQ(w.Text("按钮批量处理文件夹"), G("    批量处理(文件夹).."));
  EXPECT_EQ(w.Text("组合框输出编码"), G("原编码保存"));
  EXPECT_EQ(w.EntryCount("组合框输出编码"), 5);
  EXPECT_EQ(w.Text("选择夹"), G("网页处理"));
  EXPECT_EQ(w.TimerPeriod("时钟官网"), 20);
  EXPECT_FALSE(w.Visible("进度条"));
  EXPECT_EQ(w.GeometryOf("分组框3"), (Geometry{-1, 324, 995, 408}));
  // The window's client area is its 1000 by 758 size less the frame's extra width and height.
  EXPECT_EQ(w.ClientArea(""), (Geometry{0, 0, 1000 - HeadlessControls::kFrameExtraWidth,
                                        758 - HeadlessControls::kFrameExtraHeight}));
  // An unknown name reads as empty text, ignores writes and reports index -1.
  EXPECT_EQ(w.Text("没有这个控件"), "");
  w.SetText("没有这个控件", "x");  // nothing happens
  EXPECT_EQ(w.CurrentIndex("没有这个控件"), -1);
}

TEST(HeadlessControlsTest, RadioButtonsOfAGroupExcludeEachOther) {
  ScriptedControls w;
  // Ticking one button of a group unticks the others of that group only.
  w.SetTicked("单选框4空格", true);
  EXPECT_FALSE(w.Ticked("单选框2空格"));
  EXPECT_TRUE(w.Ticked("单选框行首尾空")) << "another group keeps its choice";
  w.SetTicked("单选框4空格", false);
  EXPECT_FALSE(w.Ticked("单选框tab符"));
  EXPECT_FALSE(w.Ticked("单选框4空格")) << "deselecting leaves the group without a choice";
}

// A removal before the current entry shifts the index down: with a, b, c and c current at 2,
// removing a gives 1.
TEST(HeadlessControlsTest, ListEntriesKeepTheirCurrentEntryThroughRemovals) {
  ScriptedControls w;
  for (const char* text : {"a", "b", "c"}) w.AddEntry("列表框", text);
  w.SetCurrentIndex("列表框", 2);
  w.RemoveEntry("列表框", 0);
  EXPECT_EQ(w.CurrentIndex("列表框"), 1);
  EXPECT_EQ(w.EntryText("列表框", 1), "c");
  // Removing the current entry leaves none current, and an index past the one remaining entry is
  // refused with -1.
  w.RemoveEntry("列表框", 1);
  EXPECT_EQ(w.CurrentIndex("列表框"), -1);
  w.SetCurrentIndex("列表框", 5);
  EXPECT_EQ(w.CurrentIndex("列表框"), -1);
  // The tab control has 10 pages, so index 10 is out of range and page 3 stays; ClearEntries does
  // not remove tab pages.
  w.SetCurrentIndex("选择夹", 3);
  w.SetCurrentIndex("选择夹", 10);
  EXPECT_EQ(w.CurrentIndex("选择夹"), 3) << "a tab control stays on its page";
  w.ClearEntries("选择夹");
  EXPECT_EQ(w.EntryCount("选择夹"), 10);
}

// Click, Type and the entry actions return false and fire no event when their control is hidden,
// disabled, on a page not shown or of the wrong type; Set calls fire nothing either.
TEST(HeadlessControlsTest, TheUserReachesOnlyWhatIsShownAndEnabled) {
  ScriptedControls w;
  Recorder events;
  w.Attach(&events);
  EXPECT_FALSE(w.Click("选择框使用正则替换")) << "on a page not shown";
  EXPECT_TRUE(w.SelectPage("选择夹", 1));
  EXPECT_TRUE(w.Click("选择框使用正则替换"));
  EXPECT_TRUE(w.Ticked("选择框使用正则替换"));
  w.SetEnabled("按钮添加", false);
  EXPECT_FALSE(w.Click("按钮添加"));
  // Hiding a group box also makes the controls inside it unreachable.
  w.SetVisible("分组框3", false);
  EXPECT_FALSE(w.Type("编辑框测试内容", "x")) << "inside a hidden group box";
  EXPECT_FALSE(w.Type("按钮复制", "x")) << "not an edit box";
  EXPECT_FALSE(w.Click("单选框中到英")) << "on a page not shown";
  w.AddEntry("列表框", "a");
  EXPECT_TRUE(w.DoubleClickEntry("列表框", 0));
  // Index 3 is past the list's single entry.
  EXPECT_FALSE(w.SelectEntry("列表框", 3));
  EXPECT_EQ(events.events, (std::vector<std::string>{"tab 选择夹", "click 选择框使用正则替换",
                                                     "select 列表框", "double 列表框"}));
}

// Without a scripted answer a message gets No or Cancel; scripted answers are used in order, and
// one the box lacks gives Ok and records a problem.
TEST(HeadlessControlsTest, MessagesAreAnsweredFromTheScriptOrAsAUserClosingThem) {
  ScriptedControls w;
  const Message question{G("信息："), G("问"), Buttons::YesNo};
  const Message notice{G("信息："), G("告"), Buttons::Ok};
  EXPECT_EQ(w.ShowMessage(question), Answer::No);
  EXPECT_EQ(w.ShowMessage({G("信息："), G("问"), Buttons::OkCancel}), Answer::Cancel);
  w.AnswerMessages({Answer::Yes, Answer::Yes});
  EXPECT_EQ(w.ShowMessage(question), Answer::Yes);
  EXPECT_EQ(w.ShowMessage(notice), Answer::Ok) << "an answer the box lacks";
  EXPECT_EQ(w.desktop().problems.size(), 1u);
  // Every shown message is recorded, whatever answer it got.
  EXPECT_EQ(w.desktop().messages.size(), 4u);
  // Choosers with no scripted answer give an empty list or nullopt.
  EXPECT_TRUE(w.ChooseFilesToOpen({}, Selection::Multiple).empty());
  EXPECT_FALSE(w.ChooseFileToSave({}));
  EXPECT_FALSE(w.ChooseFolder({}));
  w.AnswerOpen({"/a", "/b"});
  // Two scripted paths under a single selection give one path.
  EXPECT_EQ(w.ChooseFilesToOpen({}, Selection::Single).size(), 1u);
  // The folder answer comes back unchanged, blanks included.
  w.AnswerFolder(" /srv ");
  EXPECT_EQ(w.ChooseFolder({}), " /srv ");
}

// Logs the dialog's life: OnOpened keeps the dialog's controls, and OnMayClose answers allow.
struct ClosingDialog final : DialogLogic {
  void OnOpened(Controls& dialog) override { controls = &dialog; }
  void OnCreated() override { created = true; }
  void OnResized() override { ++resized; }
  bool OnMayClose() override { return allow; }
  void OnClosed() override { closed = true; }
  Controls* controls = nullptr;
  bool created = false;
  bool closed = false;
  bool allow = true;
  int resized = 0;
};

TEST(HeadlessControlsTest, WithoutAScriptTheUserIsNotThere) {
  // The command line's window: every message gets its cancel answer, every
  // dialog is cancelled.
  HeadlessControls w;
  // A box with only Ok can answer nothing else.
  EXPECT_EQ(w.ShowMessage({"t", "x", Buttons::Ok, Icon::None}), Answer::Ok);
  EXPECT_EQ(w.ShowMessage({"t", "x", Buttons::OkCancel, Icon::None}), Answer::Cancel);
  EXPECT_EQ(w.ShowMessage({"t", "x", Buttons::YesNo, Icon::None}), Answer::No);
  EXPECT_TRUE(w.ChooseFilesToOpen({}, Selection::Multiple).empty());
  EXPECT_EQ(w.ChooseFileToSave({}), std::nullopt);
  EXPECT_EQ(w.ChooseFolder({}), std::nullopt);
}

TEST(HeadlessControlsTest, ModalDialogsHaveTheirOwnControlsAndAlwaysEnd) {
  ScriptedControls w;
  w.SetClipboardText("shared");
  ClosingDialog logic;
  // The script runs against the dialog's own HeadlessControls, which read the clipboard the main
  // window set.
  w.ActInNextDialog([](HeadlessControls& d) {
    EXPECT_EQ(d.window(), kTextInputWindow);
    EXPECT_EQ(d.Text("按钮粘贴"), G("粘贴")) << "the dialog's own paste button";
    EXPECT_EQ(d.ClipboardText(), "shared");
  });
  w.ShowModal(kTextInputWindow, logic, DialogOwner::ThisWindow);
  // The dialog was created, resized once and closed after its script ended without closing it.
  EXPECT_TRUE(logic.created);
  EXPECT_EQ(logic.resized, 1);
  EXPECT_TRUE(logic.closed);
  // The main window's control of the same name keeps its own caption.
  EXPECT_EQ(w.Text("按钮粘贴"), G("粘贴要预览的文本"));

  // A dialog that refuses to close is closed anyway, and the script is told.
  ClosingDialog stubborn;
  stubborn.allow = false;
  w.ShowModal(kTextInputWindow, stubborn, DialogOwner::None);
  EXPECT_TRUE(stubborn.closed);
  // The forced close recorded one problem for the script.
  EXPECT_EQ(w.desktop().problems.size(), 1u);
}

TEST(HeadlessControlsTest, EventsRunWhenTheLogicLetsThemAndWaitsCountTheirTime) {
  ScriptedControls w;
  int runs = 0;
  // The hook ran once; waits only add to waited_ms, so 250 ms are counted without real sleeping.
  w.DuringNextEvents([&] { ++runs; });
  w.Wait(250);
  w.ProcessEvents();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(w.desktop().waited_ms, 250);

  Recorder events;
  events.allow_close = false;
  w.Attach(&events);
  // A refused close leaves the window open.
  EXPECT_FALSE(w.RequestClose());
  EXPECT_FALSE(w.closed());
  events.allow_close = true;
  EXPECT_TRUE(w.RequestClose());
  // After the allowed close the window takes no clicks.
  EXPECT_FALSE(w.Click("按钮添加")) << "a closed window takes no clicks";
}

}  // namespace
}  // namespace paiban::ui
