/*
 * Checks the two-way mapping between the screen's pages and engine::FunctionItem.
 * BuildItemFromScreen, BuildCurrentPageItem and BuildAllPagesItem read controls into an item;
 * ShowItemOnScreen writes an item's values back into controls. The tests reach each parameter
 * through the kind's entry table, engine::KindEntryOf(kind).params, using each entry's get, set
 * and screen source. This way every parameter of every kind is covered without naming item fields,
 * and the round trip test changes each value away from the design-time screen before showing it
 * and building it back. A fresh ScriptedControls starts on the design-time screen.
 */
#include "ui/item_screen.h"

#include <gtest/gtest.h>

#include "support/scripted_controls.h"
#include "support/test_support.h"
#include "ui/control_catalogue.h"
#include "ui/headless_controls.h"

namespace paiban::ui {
namespace {

using engine::BlankLines;
using engine::BlankPlace;
using engine::CallOrder;
using engine::FunctionItem;
using engine::IndentType;
using engine::InsertionSpread;
using engine::InsertPlace;
using engine::Kind;
using engine::LetterCase;
using engine::ParamValue;
using engine::ScriptConversion;
using engine::WidthConversion;
using testing::G;

// Finds a parameter by key with a linear scan; a missing key records a failure and returns the
// kind's first entry, so the caller still gets a reference and the test goes on.
const engine::ParamEntry& Param(Kind kind, std::string_view key) {
  for (const engine::ParamEntry& param : engine::KindEntryOf(kind).params) {
    if (param.key == key) return param;
  }
  ADD_FAILURE() << "no parameter " << key;
  return engine::KindEntryOf(kind).params[0];
}

// Reads the value through the parameter's own getter, which returns a ParamValue variant.
ParamValue Value(const FunctionItem& item, Kind kind, std::string_view key) {
  return Param(kind, key).get(item);
}

struct DesignRow {
  Kind kind;
  std::string_view key;
  ParamValue expected;
};

// Each row names a kind, a parameter key and the value that the untouched design-time screen gives
// it.
TEST(ItemScreenTest, DesignTimePagesBuildTheirDefaultItems) {
  const DesignRow rows[] = {
      {Kind::WebCleanup, "指定的标签", G("br|p")},
      {Kind::WebCleanup, "删除指定标签", false},
      {Kind::WebCleanup, "保留标签", true},
      {Kind::WebCleanup, "要删除区间的标签", G("head|style|object|script")},
      {Kind::WebCleanup, "保留的标签", G("p|br|img|embed|b|strong")},
      {Kind::WebCleanup, "转换网页转义符", true},
      {Kind::TextReplacement, "欲替换", G("原标题1|原标题2|原标题3")},
      {Kind::TextReplacement, "替换次数", -1},
      {Kind::TextReplacement, "分隔符号", G("|")},
      {Kind::TextReplacement, "忽略字母大小写", true},
      {Kind::TextReplacement, "全局匹配", true},
      {Kind::BlankSpaceIndent, "空行处理类型", 2},
      {Kind::BlankSpaceIndent, "空格处理类型", 2},
      {Kind::BlankSpaceIndent, "缩进处理类型", 1},
      {Kind::BlankSpaceIndent, "空格数", 8},
      {Kind::BlankSpaceIndent, "全角空格", true},
      {Kind::CharConversion, "转换字母", 0},
      {Kind::CharConversion, "转换汉字", 0},
      {Kind::CharConversion, "转换字节", 0},
      {Kind::LineInsertion, "行首", G("<p>")},
      {Kind::LineInsertion, "行尾", G("</p>")},
      {Kind::LineInsertion, "仅限非空行", true},
      {Kind::Punctuation, "转换类型", 0},
      {Kind::Punctuation, "更多标点", G("[]-(){}")},
      {Kind::CharDeletion, "连续数字量", 5},
      {Kind::CharDeletion, "删除其他", false},
      {Kind::DedupShuffle, "数据分割符", G("\r\n")},
      {Kind::KeywordInsertion, "关键词数据", G(DesignKeywordList())},
      {Kind::KeywordInsertion, "插入次数1", 3},
      {Kind::KeywordInsertion, "插入次数2", 4},
      {Kind::KeywordInsertion, "调用方式", 0},
      {Kind::KeywordInsertion, "插入类型", 0},
      {Kind::KeywordInsertion, "每隔字数", 100},
      {Kind::KeywordInsertion, "再组合词", G("<b>*</b>")},
      {Kind::KeywordInsertion, "自动避开单词", true},
      {Kind::KeywordInsertion, "自动避开标签", false},
      {Kind::PositionalInsertion, "插入位置", 0},
      {Kind::PositionalInsertion, "指定位置", 5},
      {Kind::PositionalInsertion, "指定字符", G("指定字符")},
      {Kind::PositionalInsertion, "插入内容", G("要插入的内容")},
  };
  // The screen is never changed in the loop, so every build reads the design-time controls;
  // SCOPED_TRACE names the failing key.
  ScriptedControls screen;
  for (const DesignRow& row : rows) {
    SCOPED_TRACE(std::string(row.key));
    // EnabledFrom::One makes the built item enabled.
    const FunctionItem item = BuildItemFromScreen(screen, row.kind, EnabledFrom::One);
    EXPECT_EQ(Value(item, row.kind, row.key), row.expected);
  }
}

TEST(ItemScreenTest, BuiltItemHasOneBlockInUseTheKindNameAndItsEnabledSource) {
  ScriptedControls screen;
  // Page 9 builds the 插入 item, with only the positional insertion block in use.
  screen.SetCurrentIndex(kTabControl, 9);
  FunctionItem item = BuildCurrentPageItem(screen, EnabledFrom::One);
  EXPECT_EQ(item.name, G("插入"));
  EXPECT_TRUE(item.enabled);
  for (Kind kind : engine::kAllKinds) EXPECT_EQ(item.InUse(kind), kind == Kind::PositionalInsertion);

  // From the list: the current entry's check mark, whatever the page shows.
  screen.AddEntry(kFunctionList, G("网页处理"));
  screen.SetCurrentIndex(kFunctionList, 0);
  // The new entry starts unchecked, so ListCheck gives a disabled item.
  EXPECT_FALSE(BuildCurrentPageItem(screen, EnabledFrom::ListCheck).enabled);
  screen.SetEntryChecked(kFunctionList, 0, true);
  EXPECT_TRUE(BuildCurrentPageItem(screen, EnabledFrom::ListCheck).enabled);

  // BuildAllPagesItem marks every kind in use; FirstKindInUse reports WebCleanup, the kind of page
  // 0, and page 8's design count 4 is read as well.
  const FunctionItem all = BuildAllPagesItem(screen, EnabledFrom::One);
  for (Kind kind : engine::kAllKinds) EXPECT_TRUE(all.InUse(kind));
  EXPECT_EQ(all.FirstKindInUse(), Kind::WebCleanup);
  EXPECT_EQ(Value(all, Kind::KeywordInsertion, "插入次数2"), ParamValue(4));
}

// Rows show that full-width digits "１２" read as 12, leading blanks and a sign are taken ("  -7位"
// gives -7 and the trailing text is ignored), and empty text or text without digits gives 0.
TEST(ItemScreenTest, NumbersAreReadAsTheLeadingIntegerOfHalfWidthText) {
  const struct {
    const char* name;
    const char* text;
    int expected;
  } rows[] = {
      {"empty", "", 0},
      {"full width", "１２", 12},
      {"sign and blanks", "  -7位", -7},
      {"no number", "abc", 0},
  };
  ScriptedControls screen;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    screen.SetText("编辑框替换次数", G(row.text));
    EXPECT_EQ(Value(BuildItemFromScreen(screen, Kind::TextReplacement, EnabledFrom::One),
                    Kind::TextReplacement, "替换次数"),
              ParamValue(row.expected));
  }
}

TEST(ItemScreenTest, RadioGroupsGiveTheFirstSelectedOrTheFallback) {
  ScriptedControls screen;
  // None of a group selected: the value named for that case.
  screen.SetTicked("单选框间隔一行", false);
  screen.SetTicked("单选框行首尾空", false);
  screen.SetTicked("单选框2空格", false);
  FunctionItem item = BuildItemFromScreen(screen, Kind::BlankSpaceIndent, EnabledFrom::One);
  EXPECT_EQ(item.layout.blank_lines_type, BlankLines::OneBetweenLines);
  EXPECT_EQ(item.layout.blank_type, BlankPlace::Everywhere);
  EXPECT_EQ(item.layout.indent_type, IndentType::Width);
  // Unticking 单选框文件头部 leaves the place group empty, which reads as Start.
  screen.SetTicked("单选框文件头部", false);
  EXPECT_EQ(BuildItemFromScreen(screen, Kind::PositionalInsertion, EnabledFrom::One).insert.where,
            InsertPlace::Start);
  // Ticking 单选框指定字符后 selects AfterAnchor.
  screen.SetTicked("单选框指定字符后", true);
  EXPECT_EQ(BuildItemFromScreen(screen, Kind::PositionalInsertion, EnabledFrom::One).insert.where,
            InsertPlace::AfterAnchor);
  // The keyword spread group has two buttons, so unticking 单选框全文随机 reads as EverySpacing.
  screen.SetTicked("单选框全文随机", false);
  EXPECT_EQ(BuildItemFromScreen(screen, Kind::KeywordInsertion, EnabledFrom::One).keywords.insertion_type,
            InsertionSpread::EverySpacing);
}

// A conversion row reads as None while its checkbox is unticked, even with a radio button of that
// row ticked.
TEST(ItemScreenTest, ConversionRowsAreZeroWhileUntickedWhateverTheRadioButtons) {
  ScriptedControls screen;
  screen.SetTicked("单选框繁到简", true);
  screen.SetTicked("单选框大到小", true);
  EXPECT_EQ(BuildItemFromScreen(screen, Kind::CharConversion, EnabledFrom::One).convert.script,
            ScriptConversion::None);
  screen.SetTicked("选择框转换汉字", true);
  screen.SetTicked("选择框转换字母", true);
  screen.SetTicked("选择框转换字节", true);
  const FunctionItem item = BuildItemFromScreen(screen, Kind::CharConversion, EnabledFrom::One);
  // The script row is stored under 转换字母 and the case row under 转换汉字.
  EXPECT_EQ(item.convert.script, ScriptConversion::ToSimplified);
  // ToSimplified is read back as 2 under that key.
  EXPECT_EQ(Value(item, Kind::CharConversion, "转换字母"), ParamValue(2));
  EXPECT_EQ(item.convert.letter_case, LetterCase::ToLower);
  EXPECT_EQ(item.convert.width, WidthConversion::ToFullWidth);
}

// While 单选框换行 is ticked the separator is "\r\n" whatever the box holds; ticking 单选框自己输入 makes the
// box text the separator.
TEST(ItemScreenTest, SeparatorIsALineBreakUnderTheLineBreakButtonEvenWithTextInTheBox) {
  ScriptedControls screen;
  screen.SetText("编辑框分割符", G("，"));
  EXPECT_EQ(BuildItemFromScreen(screen, Kind::DedupShuffle, EnabledFrom::One).dedup.separator, "\r\n");
  screen.SetTicked("单选框自己输入", true);
  EXPECT_EQ(BuildItemFromScreen(screen, Kind::DedupShuffle, EnabledFrom::One).dedup.separator, G("，"));
}

// A value for every parameter that differs from the design-time screen and
// that the screen can hold.
ParamValue OtherValue(const engine::ParamEntry& param, const ParamValue& design) {
  using Way = engine::ScreenSource::Way;
  // Each value differs from the design value: ticks flip, text names its key and spans two lines,
  // numbers add 37, radios take the last button's value, and separators use a full-width comma so
  // the typed-separator path is used; std::get throws if the design value holds another
  // alternative.
  switch (param.screen.way) {
    case Way::Tick: return !std::get<bool>(design);
    case Way::Text: return G("值：") + std::string(param.key) + "\r\n" + G("第二行");
    case Way::Number: return std::get<int>(design) + 37;
    case Way::Radio: return param.screen.radios.back().value;
    case Way::GatedRadio: return 2;
    case Way::Separator: return G("，");
    case Way::Tag: return G("甲\r\n乙");
    case Way::ComboIndex: return 2;
  }
  // Reached only for a Way outside the enumerators handled above.
  return 0;
}

TEST(ItemScreenTest, ShowingAnItemAndBuildingItBackGivesTheSameParameters) {
  // Each kind gets a fresh screen, so values shown for one kind cannot leak into another.
  for (Kind kind : engine::kAllKinds) {
    SCOPED_TRACE(std::string(engine::KindEntryOf(kind).name));
    ScriptedControls screen;
    FunctionItem item = BuildItemFromScreen(screen, kind, EnabledFrom::One);
    for (const engine::ParamEntry& param : engine::KindEntryOf(kind).params) {
      param.set(item, OtherValue(param, param.get(item)));
    }
    // SwitchPage::Yes moves the tab control to the kind's page, IndexOf(kind).
    ShowItemOnScreen(screen, item, SwitchPage::Yes);
    EXPECT_EQ(screen.CurrentIndex(kTabControl), engine::IndexOf(kind));
    const FunctionItem back = BuildItemFromScreen(screen, kind, EnabledFrom::One);
    for (const engine::ParamEntry& param : engine::KindEntryOf(kind).params) {
      SCOPED_TRACE(std::string(param.key));
      EXPECT_EQ(param.get(back), param.get(item));
    }
  }
}

TEST(ItemScreenTest, ShowHandlesTheSpecialPages) {
  ScriptedControls screen;
  FunctionItem item = BuildItemFromScreen(screen, Kind::DedupShuffle, EnabledFrom::One);

  screen.SetTicked("单选框自己输入", true);
  screen.SetText("编辑框分割符", G("。"));
  // A "\r\n" separator ticks 单选框换行 and empties the box, even though 单选框自己输入 and "。" were set
  // before.
  item.dedup.separator = "\r\n";
  ShowItemOnScreen(screen, item, SwitchPage::No);
  EXPECT_TRUE(screen.Ticked("单选框换行"));
  EXPECT_FALSE(screen.Ticked("单选框自己输入"));
  EXPECT_EQ(screen.Text("编辑框分割符"), "");
  EXPECT_EQ(screen.CurrentIndex(kTabControl), 0) << "the page stays";

  // Any other separator ticks 单选框自己输入 and is written into the box.
  item.dedup.separator = ",";
  ShowItemOnScreen(screen, item, SwitchPage::No);
  EXPECT_FALSE(screen.Ticked("单选框换行"));
  EXPECT_TRUE(screen.Ticked("单选框自己输入"));
  EXPECT_EQ(screen.Text("编辑框分割符"), ",");

  // Conversion rows: 0 clears only the tick; 1 and 2 pick the radio button.
  FunctionItem convert = BuildItemFromScreen(screen, Kind::CharConversion, EnabledFrom::One);
  screen.SetTicked("单选框繁到简", true);
  convert.convert = {.in_use = true,
                     .script = ScriptConversion::None,
                     .letter_case = LetterCase::ToLower,
                     .width = WidthConversion::ToFullWidth};
  // Script None unticks 选择框转换汉字 but leaves its radio 单选框繁到简 ticked; ToLower ticks 单选框大到小, and
  // ToFullWidth ticks 单选框半到全.
  ShowItemOnScreen(screen, convert, SwitchPage::No);
  EXPECT_FALSE(screen.Ticked("选择框转换汉字"));
  EXPECT_TRUE(screen.Ticked("单选框繁到简"));
  EXPECT_TRUE(screen.Ticked("选择框转换字母"));
  EXPECT_TRUE(screen.Ticked("单选框大到小"));
  EXPECT_FALSE(screen.Ticked("单选框小到大"));
  EXPECT_TRUE(screen.Ticked("单选框半到全"));

  // Keyword page: the second button is selected exactly when the first is not.
  FunctionItem keywords = BuildItemFromScreen(screen, Kind::KeywordInsertion, EnabledFrom::One);
  // Type 7 has no button of its own, yet like 1 it selects the second button.
  for (int type : {1, 7}) {
    keywords.keywords.insertion_type = static_cast<InsertionSpread>(type);
    ShowItemOnScreen(screen, keywords, SwitchPage::No);
    EXPECT_FALSE(screen.Ticked("单选框全文随机"));
    EXPECT_TRUE(screen.Ticked("单选框每隔字数"));
  }
}

TEST(ItemScreenTest, ShowLeavesOutOfRangeValuesDefined) {
  ScriptedControls screen;
  FunctionItem item = BuildItemFromScreen(screen, Kind::BlankSpaceIndent, EnabledFrom::One);
  item.layout.indent_type =
      static_cast<IndentType>(9);  // no button has it: the group is cleared and reads as its fallback
  ShowItemOnScreen(screen, item, SwitchPage::No);
  // Every button of the indent group is unticked for the value 9.
  for (const char* radio : {"单选框tab符", "单选框2空格", "单选框4空格", "单选框n空格"})
    EXPECT_FALSE(screen.Ticked(radio));
  // The empty group reads back as the fallback Width, so a round trip turns 9 into Width.
  EXPECT_EQ(BuildItemFromScreen(screen, Kind::BlankSpaceIndent, EnabledFrom::One).layout.indent_type,
            IndentType::Width);

  FunctionItem keywords = BuildItemFromScreen(screen, Kind::KeywordInsertion, EnabledFrom::One);
  keywords.keywords.call_order = CallOrder::Natural;
  // Natural puts the drop-down on index 1; the later value 12 matches no entry and leaves it
  // there.
  ShowItemOnScreen(screen, keywords, SwitchPage::No);
  keywords.keywords.call_order = static_cast<CallOrder>(12);  // no such entry: the drop-down keeps its choice
  ShowItemOnScreen(screen, keywords, SwitchPage::No);
  EXPECT_EQ(screen.CurrentIndex("组合框调用方式"), 1);
}

// With no block in use, nothing on the screen changes: the tab stays on page 4 even under
// SwitchPage::Yes, and 编辑框行首 keeps "<p>".
TEST(ItemScreenTest, AnItemWithNoBlockInUseChangesNothing) {
  ScriptedControls screen;
  FunctionItem blank;
  blank.name = G("未知功能");
  screen.SetCurrentIndex(kTabControl, 4);
  ShowItemOnScreen(screen, blank, SwitchPage::Yes);
  EXPECT_EQ(screen.CurrentIndex(kTabControl), 4);
  EXPECT_EQ(screen.Text("编辑框行首"), "<p>");
}

}  // namespace
}  // namespace paiban::ui
