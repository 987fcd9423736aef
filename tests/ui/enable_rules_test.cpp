/*
 * Checks the enable rules on fresh scripted screens, whose states start from the design tables.
 * One test pins the whole-window design state. Another sets each rule's condition on its page,
 * runs one pass for the current page, then puts the conditions back to design and expects every
 * effect undone. Further tests cover the regex box swapping which controls are visible, and a
 * current-page pass touching only its page and moving the focus to the box that now needs typing.
 */
#include "ui/enable_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/scripted_controls.h"
#include "ui/headless_controls.h"
#include "ui/item_screen.h"

namespace paiban::ui {
namespace {

// One control's expected enabled state.
struct Expect {
  const char* control;
  bool enabled;
};

TEST(EnableRulesTest, DesignTimeStateOfEveryPage) {
  ScriptedControls screen;
  // Pages::All runs the rules of every page, which gives the state the window opens in.
  ApplyEnableRules(screen, Pages::All);
  const Expect rows[] = {
      {"编辑框要删除区间的标签", false},
      {"编辑框指定标签", false},
      {"选择框保留标签", false},
      {"编辑框保留的标签", false},
      {"单选框删除空行", false},
      {"单选框全部空", false},
      {"单选框n空格", false},
      {"编辑框空格数", false},
      {"选择框全角空格", false},
      {"单选框简到繁", false},
      {"单选框大到小", false},
      {"单选框全到半", false},
      {"编辑框更多标点", true},
      {"按钮标点帮助", true},
      {"选择框删除连续数字", true},
      {"编辑框连续数字量", false},
      {"编辑框分割符", false},
      {"编辑框每隔字数", false},
      {"编辑框插入次数1", true},
      {"编辑框插入次数2", true},
      {"编辑框指定位置", false},
      {"编辑框指定字符", false},
  };
  for (const Expect& row : rows) EXPECT_EQ(screen.Enabled(row.control), row.enabled) << row.control;
  EXPECT_TRUE(screen.Visible("编辑框替换次数"));
  EXPECT_TRUE(screen.Visible("标签16"));
  // The global-match box stays hidden until regex mode is ticked.
  EXPECT_FALSE(screen.Visible("选择框全局匹配"));
}

struct Case {
  const char* name;
  int page;
  std::vector<const char*> tick;  // ticked (radio buttons: selected) before the rules run
  // Unticked after the ticks, before the rules run.
  std::vector<const char*> untick;
  // Checked after one current-page pass on the case's page.
  std::vector<Expect> expect;
};

TEST(EnableRulesTest, EffectsFollowTheirConditionsBothWays) {
  // Each case names the tab page whose rules the current-page pass applies.
  const Case cases[] = {
      {"keep list needs delete-all ticked",
       0,
       {"选择框删除所有标签"},
       {},
       {{"选择框保留标签", true}, {"编辑框保留的标签", true}}},
      {"keep list follows the keep box it disabled in the same run",
       0,
       {"选择框删除所有标签"},
       {"选择框保留标签"},
       {{"选择框保留标签", true}, {"编辑框保留的标签", false}}},
      {"element and listed boxes",
       0,
       {"选择框删除标签区间", "选择框删除指定标签"},
       {},
       {{"编辑框要删除区间的标签", true}, {"编辑框指定标签", true}}},
      {"indent radio buttons and width box",
       2,
       {"选择框缩进处理", "单选框n空格"},
       {},
       {{"单选框tab符", true}, {"编辑框空格数", true}, {"选择框全角空格", true}}},
      {"tab indent has no full-width option",
       2,
       {"选择框缩进处理", "单选框tab符"},
       {},
       {{"选择框全角空格", false}, {"编辑框空格数", false}}},
      {"width box stays off while its button is disabled",
       2,
       {"单选框n空格"},
       {"选择框缩进处理"},
       {{"单选框n空格", false}, {"编辑框空格数", false}}},
      {"conversion rows", 3, {"选择框转换字母"}, {}, {{"单选框小到大", true}, {"单选框简到繁", false}}},
      {"collapse mode has no more-punctuation box",
       5,
       {"单选框删除多余标点"},
       {},
       {{"编辑框更多标点", false}, {"按钮标点帮助", false}}},
      {"deleting digits disables the digit-run option and its box",
       6,
       {"选择框删除连续数字", "选择框删除数字"},
       {},
       {{"选择框删除连续数字", false}, {"编辑框连续数字量", false}}},
      {"digit runs", 6, {"选择框删除连续数字"}, {"选择框删除数字"}, {{"编辑框连续数字量", true}}},
      {"own separator", 7, {"单选框自己输入"}, {}, {{"编辑框分割符", true}}},
      {"every n characters",
       8,
       {"单选框每隔字数"},
       {},
       {{"编辑框每隔字数", true}, {"编辑框插入次数1", false}, {"编辑框插入次数2", false}}},
      {"at a position", 9, {"单选框指定位置"}, {}, {{"编辑框指定位置", true}, {"编辑框指定字符", false}}},
      {"after a text", 9, {"单选框指定字符后"}, {}, {{"编辑框指定位置", false}, {"编辑框指定字符", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedControls screen;
    // The case starts from the full design state, so only its own changes differ.
    ApplyEnableRules(screen, Pages::All);
    screen.SetCurrentIndex(kTabControl, c.page);
    for (const char* name : c.tick) screen.SetTicked(name, true);
    for (const char* name : c.untick) screen.SetTicked(name, false);
    // A single pass must settle dependent boxes: in the keep-list case, delete-all enables the
    // keep box while its list stays off because the keep box is unticked.
    ApplyEnableRules(screen, Pages::Current);
    for (const Expect& row : c.expect) EXPECT_EQ(screen.Enabled(row.control), row.enabled) << row.control;

    // Back to the design state: every effect is undone.
    ScriptedControls design;
    // Each box the case touched goes back to the state it has on a fresh design screen.
    for (const char* name : c.tick) screen.SetTicked(name, design.Ticked(name));
    for (const char* name : c.untick) screen.SetTicked(name, design.Ticked(name));
    // Setting a case's radio back to unselected does not select another, so the design's selected
    // radio in each affected group is selected again.
    for (const char* radio :
         {"单选框2空格", "单选框英到中", "单选框换行", "单选框全文随机", "单选框文件头部"}) {
      if (design.Ticked(radio)) screen.SetTicked(radio, true);
    }
    ApplyEnableRules(screen, Pages::Current);
    // The design screen runs the rules too, so both screens are compared after a rule pass.
    ApplyEnableRules(design, Pages::All);
    for (const Expect& row : c.expect)
      EXPECT_EQ(screen.Enabled(row.control), design.Enabled(row.control)) << row.control;
  }
}

TEST(EnableRulesTest, RegexModeSwapsTheListModeControlsForGlobalMatching) {
  ScriptedControls screen;
  // The regex box sits on page 1, and the current-page pass runs that page's rules.
  screen.SetCurrentIndex(kTabControl, 1);
  screen.SetTicked("选择框使用正则替换", true);
  ApplyEnableRules(screen, Pages::Current);
  for (const char* name : {"标签8", "编辑框替换次数", "标签16", "编辑框多组替换分隔符"})
    EXPECT_FALSE(screen.Visible(name));
  EXPECT_TRUE(screen.Visible("选择框全局匹配"));
  screen.SetTicked("选择框使用正则替换", false);
  ApplyEnableRules(screen, Pages::Current);
  for (const char* name : {"标签8", "编辑框替换次数", "标签16", "编辑框多组替换分隔符"})
    EXPECT_TRUE(screen.Visible(name));
  EXPECT_FALSE(screen.Visible("选择框全局匹配"));
}

TEST(EnableRulesTest, OnlyTheCurrentPageIsTouchedAndFocusFollowsTheBoxesThatNeedTyping) {
  ScriptedControls screen;
  screen.SetCurrentIndex(kTabControl, 2);
  screen.SetTicked("选择框缩进处理", true);
  screen.SetTicked("单选框n空格", true);
  ApplyEnableRules(screen, Pages::Current);
  // Page 0's rule would disable this box (its check box is unticked), but only page 2's rules ran.
  EXPECT_TRUE(screen.Enabled("编辑框要删除区间的标签"));
  // The box a pass has just enabled for typing takes the focus; page 7 checks the same for the
  // separator box.
  EXPECT_EQ(screen.Focused(), "编辑框空格数");

  screen.SetCurrentIndex(kTabControl, 7);
  screen.SetTicked("单选框自己输入", true);
  ApplyEnableRules(screen, Pages::Current);
  EXPECT_EQ(screen.Focused(), "编辑框分割符");
}

}  // namespace
}  // namespace paiban::ui
