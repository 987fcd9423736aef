/*
 * Checks the static design tables of windows and controls against the engine's kind catalogue and
 * against themselves. Parameters must name controls on their kind's tab page, and radio choices
 * must share one group. Tab items must match the kind names, and names must be unique in a window.
 * Controls the logic and help texts name must exist, and the keyword list must be well formed.
 * Tab-page controls must fit their page without overlapping.
 */
#include "ui/control_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/catalogue.h"
#include "engine/text.h"
#include "support/test_support.h"
#include "ui/enable_rules.h"
#include "ui/help_texts.h"

namespace paiban::ui {
namespace {

using engine::ScreenSource;

TEST(ControlCatalogueTest, EveryParameterNamesAControlOfTheRightKind) {
  for (engine::Kind kind : engine::kAllKinds) {
    const engine::KindEntry& entry = engine::KindEntryOf(kind);
    for (const engine::ParamEntry& param : entry.params) {
      SCOPED_TRACE(std::string(param.key));
      const ScreenSource& screen = param.screen;
      // Only parameters that name a control are checked here; their radio choices are checked
      // below.
      if (!screen.control.empty()) {
        const ControlDesign* control = FindControl(kMainWindow, screen.control);
        ASSERT_NE(control, nullptr) << screen.control;
        // A kind's page index is IndexOf(kind), the same index its tab item has.
        EXPECT_EQ(control->page, engine::IndexOf(kind)) << "a parameter's control sits on its kind's page";
      }
      // -1 means no group seen yet; the first radio sets the group the others must share.
      int group = -1;
      for (const engine::RadioChoice& radio : screen.radios) {
        const ControlDesign* control = FindControl(kMainWindow, radio.control);
        ASSERT_NE(control, nullptr) << radio.control;
        EXPECT_EQ(control->kind, ControlKind::RadioButton);
        EXPECT_EQ(control->page, engine::IndexOf(kind));
        if (group == -1) group = control->group;
        EXPECT_EQ(control->group, group) << "the choices of one parameter form one radio group";
        // Group 0 is rejected as well, so ungrouped radio buttons would fail.
        EXPECT_NE(control->group, 0);
      }
    }
  }
}

TEST(ControlCatalogueTest, TabPagesAreTheKindNamesAndEveryParentExists) {
  const ControlDesign* tab = FindControl(kMainWindow, "选择夹");
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(tab->items.size(), static_cast<size_t>(engine::kKindCount));
  for (engine::Kind kind : engine::kAllKinds)
    EXPECT_EQ(tab->items[engine::IndexOf(kind)], engine::KindEntryOf(kind).name);

  for (const WindowDesign& window : Windows()) {
    std::set<std::string_view> names;
    for (const ControlDesign& control : window.controls) {
      SCOPED_TRACE(std::string(control.name));
      // set::insert reports false in second for a name it has already seen.
      EXPECT_TRUE(names.insert(control.name).second) << "names are unique within a window";
      if (!control.parent.empty()) {
        EXPECT_NE(FindControl(window.name, control.parent), nullptr);
      }
      if (control.page >= 0) {
        // Every control with a page index is a direct child of the tab control.
        EXPECT_EQ(control.parent, "选择夹");
      }
    }
  }
  // The dialog and the main window both have a paste button, each its own.
  EXPECT_NE(FindControl(kMainWindow, "按钮粘贴"), nullptr);
  // Lookups take the window, so the same name resolves separately in each window.
  EXPECT_NE(FindControl(kTextInputWindow, "按钮粘贴"), nullptr);
}

TEST(ControlCatalogueTest, ControlsNamedByTheLogicExist) {
  const char* const names[] = {"选择框删除其他",
                               "单选框中到英",
                               "单选框英到中",
                               "编辑框测试内容",
                               "编辑框预览内容",
                               "按钮2",
                               "按钮3",
                               "按钮4",
                               "按钮5",
                               "按钮复制",
                               "图片框官网",
                               "时钟官网",
                               "链接软件主页",
                               "链接联络号",
                               "按钮批量处理",
                               "按钮批量处理文件夹",
                               "组合框输出编码",
                               "编辑框过滤",
                               "选择框随机一句改名",
                               "按钮输入关键词列表",
                               "标签8",
                               "标签16"};
  for (const char* name : names) EXPECT_NE(FindControl(kMainWindow, name), nullptr) << name;
  // Every help message's button must be on the main window.
  for (const HelpMessage& help : HelpMessages()) EXPECT_NE(FindControl(kMainWindow, help.button), nullptr);
  for (const ControlDesign& control : FindWindow(kMainWindow)->controls) {
    // Controls that carry enable rules must be tickable: check boxes or radio buttons.
    if (BearsEnableRules(control.name)) {
      EXPECT_TRUE(control.kind == ControlKind::CheckBox || control.kind == ControlKind::RadioButton)
          << control.name;
    }
  }
}

TEST(ControlCatalogueTest, DesignKeywordListHas333NumberedLines) {
  const std::string list = testing::G(DesignKeywordList());
  // The list is split on CRLF after conversion to GB18030, the program's internal text.
  const std::vector<std::string_view> lines = engine::SplitText(list, "\r\n");
  ASSERT_EQ(lines.size(), 333u);
  EXPECT_EQ(lines.front(), testing::G("【关键词1】"));
  // Index 98 is the 99th line, checking that the numbering stays in step midway.
  EXPECT_EQ(lines[98], testing::G("【关键词99】"));
  EXPECT_EQ(lines.back(), testing::G("【关键词333】"));
  // The list must end without a trailing CRLF.
  EXPECT_NE(list.substr(list.size() - 2), "\r\n");
  // The keyword button's tag holds the list unconverted.
  EXPECT_EQ(FindControl(kMainWindow, "按钮输入关键词列表")->tag, DesignKeywordList());
}

// The tab control is 760 x 168; its pages keep about 752 x 140 below the tabs.
TEST(ControlCatalogueTest, TabPageControlsFitTheirPageWithoutOverlapping) {
  const auto overlap = [](const Geometry& a, const Geometry& b) {
    // Edges that only touch do not overlap: a right edge of 100 and a left edge of 100 give a <
    // b.right() false, for example.
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
  };
  const std::span<const ControlDesign> controls = FindWindow(kMainWindow)->controls;
  for (const ControlDesign& a : controls) {
    if (a.page < 0) continue;
    SCOPED_TRACE(std::string(a.name));
    EXPECT_GE(a.geometry.left, 0);
    EXPECT_GE(a.geometry.top, 0);
    EXPECT_LE(a.geometry.right(), 752);
    EXPECT_LE(a.geometry.bottom(), 140);
    for (const ControlDesign& b : controls) {
      // Comparing addresses visits each pair once and skips a control paired with itself.
      if (&a >= &b || b.page != a.page) continue;
      // The digit-run box sits in the gap its check box's caption leaves.
      if (a.name == "选择框删除连续数字" && b.name == "编辑框连续数字量") continue;
      EXPECT_FALSE(overlap(a.geometry, b.geometry)) << b.name;
    }
  }
}

TEST(ControlCatalogueTest, WindowsHaveTheirDesignFrames) {
  const WindowDesign* main = FindWindow(kMainWindow);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->geometry, (Geometry{50, 50, 1000, 758}));
  EXPECT_EQ(main->title, "柘沐·多功能批量排版 v1.21 - 多功能一键排版的站长必备新型文本批处理工具");
  const WindowDesign* dialog = FindWindow(kTextInputWindow);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->geometry.width, 495);
  EXPECT_EQ(dialog->geometry.height, 393);
  EXPECT_EQ(FindControl(kTextInputWindow, "按钮文件名")->parent, "外形框");
  // This button is laid out hidden.
  EXPECT_FALSE(FindControl(kTextInputWindow, "按钮文件")->visible);
}

}  // namespace
}  // namespace paiban::ui
