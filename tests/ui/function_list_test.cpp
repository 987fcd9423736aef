/*
 * Checks the function list box against the pipeline that the session logic keeps. Each test drives
 * a UiSession through ScriptedControls as a user would, by switching pages, typing and clicking
 * the add, modify, delete and move buttons. It then compares the list's entry texts, current index
 * and check marks with the pipeline's items. The tests pin that list and pipeline keep the same
 * order, that a check mark reaches an item's enabled flag only on double click or modify, and that
 * buttons needing a current entry show a message instead of acting.
 */
#include "ui/function_list.h"

#include <gtest/gtest.h>

#include "support/scripted_controls.h"
#include "support/test_support.h"
#include "ui/ui_session.h"

namespace paiban::ui {
namespace {

using engine::Kind;
using testing::G;

// Each test gets a fresh UiSession; the helpers only read its window, its pipeline and the
// messages the scripted desktop recorded.
class FunctionListTest : public ::testing::Test {
 protected:
  ScriptedControls& w() { return session_.w(); }
  const std::vector<engine::FunctionItem>& pipeline() { return session_.logic().pipeline(); }
  const std::vector<Message>& messages() { return w().desktop().messages; }
  // Collects the entry texts in list order, from index 0 to EntryCount - 1; an empty list gives an
  // empty vector.
  std::vector<std::string> Entries() {
    std::vector<std::string> texts;
    for (int i = 0; i < w().EntryCount(kFunctionList); ++i)
      texts.push_back(testing::U(w().EntryText(kFunctionList, i)));
    return texts;
  }
  // Adds the item of a page as the user does.
  void AddFrom(int page) {
    session_.Page(page);
    // An ASSERT inside a void helper returns only from the helper, so the test goes on and fails
    // later on the list contents.
    ASSERT_TRUE(w().Click("按钮添加"));
  }

  UiSession session_;
};

TEST_F(FunctionListTest, AddAppendsTheShownPageSelectsTicksAndFocusesIt) {
  // Page 9 is added first and page 1 second, so the entries keep that order, and the newest entry
  // becomes current and ticked.
  AddFrom(9);
  AddFrom(1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"插入", "文本替换"}));
  EXPECT_EQ(w().CurrentIndex(kFunctionList), 1);
  EXPECT_TRUE(w().EntryChecked(kFunctionList, 1));
  EXPECT_EQ(w().Focused(), "列表框");
  ASSERT_EQ(pipeline().size(), 2u);
  // Item 0 came from page 9, so its first kind in use shows which kind page 9 builds.
  EXPECT_EQ(pipeline()[0].FirstKindInUse(), Kind::PositionalInsertion);
  EXPECT_EQ(pipeline()[1].name, G("文本替换"));
  EXPECT_TRUE(pipeline()[1].enabled);
}

// With an empty list there is no current entry, so each of the four buttons shows exactly one
// message and changes nothing.
TEST_F(FunctionListTest, ActionsWithoutACurrentEntrySayWhatIsMissing) {
  w().Click("按钮修改");
  w().Click("按钮删除");
  w().Click("按钮上移");
  w().Click("按钮下移");
  ASSERT_EQ(messages().size(), 4u);
  const Message expected[] = {
      {G("信息："), G("请先选中一个已添加的功能再修改！"), Buttons::Ok, Icon::Information},
      {G("信息："), G("请先选中一个已添加的功能再删除！"), Buttons::Ok, Icon::Information},
      {G("信息："), G("请选中一个功能再向上移动"), Buttons::Ok, Icon::None},
      {G("信息："), G("请选中一个网站配置再向下移动"), Buttons::Ok, Icon::None},
  };
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(messages()[i], expected[i]);
  // A refused modify does not switch the button to its waiting caption.
  EXPECT_EQ(w().Text("按钮修改"), G("修改"));
  // Selecting and double-clicking nothing does nothing.
  session_.logic().OnEntrySelected(kFunctionList);
  session_.logic().OnEntryDoubleClicked(kFunctionList);
  EXPECT_EQ(messages().size(), 4u);
}

// Entry 0 holds the page 0 item; modify replaces it in place with an item built from page 1, and
// the caption stays changed for the one-second wait.
TEST_F(FunctionListTest, ModifyTurnsTheSelectedItemIntoTheShownPagesKindForASecond) {
  AddFrom(0);
  AddFrom(4);
  w().SelectEntry(kFunctionList, 0);  // shows the web clean-up page
  w().ToggleEntryCheck(kFunctionList, 0);
  session_.Page(1);
  w().Type("编辑框欲替换", G("甲|乙"));
  std::string caption_during_wait;
  std::vector<std::string> entries_during_wait;
  // The hook runs at the next event processing, which falls inside the wait, so it sees the
  // caption and the list while the wait is still going.
  w().DuringNextEvents([&] {
    caption_during_wait = w().Text("按钮修改");
    entries_during_wait = Entries();
  });
  w().Click("按钮修改");
  EXPECT_EQ(caption_during_wait, G("已修改"));
  EXPECT_EQ(entries_during_wait, (std::vector<std::string>{"文本替换", "行首尾插入"}))
      << "replaced before the wait";
  EXPECT_EQ(w().Text("按钮修改"), G("修改"));
  EXPECT_EQ(w().desktop().waited_ms, 1000);
  ASSERT_EQ(pipeline().size(), 2u);
  EXPECT_EQ(pipeline()[0].FirstKindInUse(), Kind::TextReplacement);
  EXPECT_EQ(pipeline()[0].replace.find, G("甲|乙"));
  // Entry 0 was unticked above, and modify takes the flag from that mark, not from the page.
  EXPECT_FALSE(pipeline()[0].enabled) << "the flag comes from the entry's mark";
}

// There are three items: page 2's, then two page 4 items whose 编辑框行首 texts differ ("【" and then
// "『").
TEST_F(FunctionListTest, DeleteSelectsTheNextOrTheNewLastEntryAndShowsIt) {
  AddFrom(2);
  session_.Page(4);
  ASSERT_TRUE(w().Type("编辑框行首", G("【")));
  w().Click("按钮添加");
  w().Type("编辑框行首", G("『"));
  w().Click("按钮添加");
  session_.Page(0);
  w().SelectEntry(kFunctionList, 2);
  // Entry 2 is the last, so the new last entry, index 1, becomes current and its page 4 shows its
  // own "【", not the "『" typed last.
  w().Click("按钮删除");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"空行空格缩进", "行首尾插入"}));
  EXPECT_EQ(w().CurrentIndex(kFunctionList), 1);
  EXPECT_EQ(w().CurrentIndex(kTabControl), 4);
  EXPECT_EQ(w().Text("编辑框行首"), G("【"));

  w().SelectEntry(kFunctionList, 0);
  // Deleting index 0 makes the next entry current, and that entry now has index 0.
  w().Click("按钮删除");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"行首尾插入"}));
  EXPECT_EQ(w().CurrentIndex(kFunctionList), 0);
  // Deleting the only entry leaves no current entry (-1), and no delete in this test shows a
  // message.
  w().Click("按钮删除");
  EXPECT_TRUE(pipeline().empty());
  EXPECT_EQ(w().CurrentIndex(kFunctionList), -1);
  EXPECT_TRUE(messages().empty());
}

TEST_F(FunctionListTest, ClearAllAsksFirst) {
  AddFrom(0);
  AddFrom(3);
  session_.Page(9);
  w().Type("编辑框插入内容", G("尾巴"));
  // The first right click is answered Cancel and keeps both items; the second is answered Ok and
  // empties the pipeline and the list.
  w().AnswerMessages({Answer::Cancel, Answer::Ok});
  w().RightButtonDown("按钮删除");
  EXPECT_EQ(pipeline().size(), 2u);
  w().RightButtonDown("按钮删除");
  EXPECT_TRUE(pipeline().empty());
  EXPECT_EQ(w().EntryCount(kFunctionList), 0);
  EXPECT_EQ(w().Text("编辑框插入内容"), G("尾巴")) << "the pages keep what they show";
  ASSERT_EQ(messages().size(), 2u);
  // Only the confirmation is compared here; the message is built without an icon.
  EXPECT_EQ(messages()[0], (Message{G("信息："), G("确定要清空所有已添加的功能吗？"), Buttons::OkCancel}));
}

TEST_F(FunctionListTest, MovesExchangeItemsWithTheirTextsAndMarks) {
  AddFrom(0);
  AddFrom(1);
  AddFrom(2);
  // Untick the middle item: mark, then double click to take it into the item.
  w().ToggleEntryCheck(kFunctionList, 1);
  // A mark alone changes no item (see the last test); the double click copies the mark into item
  // 1's enabled flag.
  w().DoubleClickEntry(kFunctionList, 1);
  ASSERT_FALSE(pipeline()[1].enabled);

  // Moving up swaps items 0 and 1 together with their texts and marks, and the current index
  // follows the moved item to 0.
  w().Click("按钮上移");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"文本替换", "网页处理", "空行空格缩进"}));
  EXPECT_EQ(w().CurrentIndex(kFunctionList), 0);
  EXPECT_FALSE(pipeline()[0].enabled);
  EXPECT_TRUE(pipeline()[1].enabled);
  // The mark went up with its item, so the list still shows what a run does.
  EXPECT_FALSE(w().EntryChecked(kFunctionList, 0));
  EXPECT_TRUE(w().EntryChecked(kFunctionList, 1));

  w().Click("按钮上移");  // at the top: nothing
  EXPECT_EQ(Entries(), (std::vector<std::string>{"文本替换", "网页处理", "空行空格缩进"}));
  w().SelectEntry(kFunctionList, 1);
  // Moving down from index 1 swaps items 1 and 2, and the current index follows to 2.
  w().Click("按钮下移");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"文本替换", "空行空格缩进", "网页处理"}));
  EXPECT_EQ(w().CurrentIndex(kFunctionList), 2);
  w().Click("按钮下移");  // at the bottom: nothing
  EXPECT_EQ(w().CurrentIndex(kFunctionList), 2);
  // The page 0 item, which started first, ends last after the two moves.
  EXPECT_EQ(pipeline()[2].FirstKindInUse(), Kind::WebCleanup);
  EXPECT_TRUE(messages().empty());
}

TEST_F(FunctionListTest, MarksBecomeFlagsOnlyOnDoubleClickAndModify) {
  AddFrom(5);
  // Unticking the mark leaves the item enabled until a double click or a modify reads the mark.
  w().ToggleEntryCheck(kFunctionList, 0);
  EXPECT_TRUE(pipeline()[0].enabled) << "a mark alone changes no item";
  w().DoubleClickEntry(kFunctionList, 0);
  EXPECT_FALSE(pipeline()[0].enabled);
  w().ToggleEntryCheck(kFunctionList, 0);
  w().Click("按钮修改");
  EXPECT_TRUE(pipeline()[0].enabled);
}

// Page 7's separator box is enabled only while 单选框自己输入 is ticked; selecting an entry shows its
// page and fields and then applies that rule.
TEST_F(FunctionListTest, SelectingAnEntryShowsItsPageAndAppliesThatPagesRules) {
  session_.Page(7);
  w().Click("单选框自己输入");
  w().Type("编辑框分割符", ",");
  w().Click("按钮添加");
  w().Click("单选框换行");
  w().Click("按钮添加");
  session_.Page(0);

  w().SelectEntry(kFunctionList, 0);
  EXPECT_EQ(w().CurrentIndex(kTabControl), 7);
  EXPECT_TRUE(w().Ticked("单选框自己输入"));
  EXPECT_EQ(w().Text("编辑框分割符"), ",");
  EXPECT_TRUE(w().Enabled("编辑框分割符"));

  // The second item was added under 单选框换行, so its separator box is shown empty and disabled.
  w().SelectEntry(kFunctionList, 1);
  EXPECT_TRUE(w().Ticked("单选框换行"));
  EXPECT_EQ(w().Text("编辑框分割符"), "");
  EXPECT_FALSE(w().Enabled("编辑框分割符"));
}

}  // namespace
}  // namespace paiban::ui
