/*
 * Keeps controls on the tab pages consistent with one another through a table of rules. Each rule
 * belongs to one page; it reads the tick or enabled setting of some controls and, from that,
 * enables, hides, shows or focuses others. ApplyEnableRules runs every rule, or only those of the
 * tab control's current page, and ApplyEnableRulesOfPage runs one page. Rules run in table order
 * and each one reads the state that earlier rules left, so a rule may test a control that an
 * earlier rule has just disabled. BearsEnableRules reports whether a name is in a fixed list of
 * controls.
 */
#include "ui/enable_rules.h"

#include <span>

#include "ui/item_screen.h"

namespace paiban::ui {
namespace {

// Each test reads the control's own setting, not its parents'.
enum class Test { Ticked, Unticked, Disabled, Enabled };

struct Term {
  std::string_view control;
  Test test;
};

enum class Combine { Any, All };

// Any holds when at least one term holds, All when every term holds; a condition with no terms
// never holds.
struct Condition {
  Combine combine;
  std::span<const Term> terms;
};

// Each run sets its controls both ways: disabled or hidden while the condition holds, enabled or
// shown again once it stops. The focus is only ever given, never taken away.
struct Rule {
  int page;
  Condition condition;
  std::span<const std::string_view> disable;  // disabled while the condition holds
  std::span<const std::string_view> hide;     // hidden while it holds
  std::span<const std::string_view> show;     // shown only while it holds
  std::string_view focus = {};                // receives the focus while `focus_when` holds
  // The default has no terms, so it never holds and a rule without `focus` moves no focus.
  Condition focus_when = {Combine::All, {}};
};

using T = Test;
using C = Combine;

// Page 0.
constexpr Term kElementsOff[] = {{"选择框删除标签区间", T::Unticked}};
constexpr std::string_view kElementsBox[] = {"编辑框要删除区间的标签"};
constexpr Term kListedOff[] = {{"选择框删除指定标签", T::Unticked}};
constexpr std::string_view kListedBox[] = {"编辑框指定标签"};
constexpr Term kAllTagsOff[] = {{"选择框删除所有标签", T::Unticked}};
constexpr std::string_view kKeepCheck[] = {"选择框保留标签"};
// The keep check box is disabled by the rule before this one whenever deleting all tags is
// unticked, so here the keep box is disabled when the check box is unticked or is itself disabled.
constexpr Term kKeepOff[] = {{"选择框保留标签", T::Disabled}, {"选择框保留标签", T::Unticked}};
constexpr std::string_view kKeepBox[] = {"编辑框保留的标签"};
// Page 1.
constexpr Term kRegexOn[] = {{"选择框使用正则替换", T::Ticked}};
constexpr std::string_view kListModeOnly[] = {"标签8", "编辑框替换次数", "标签16", "编辑框多组替换分隔符"};
constexpr std::string_view kRegexModeOnly[] = {"选择框全局匹配"};
// Page 2.
constexpr Term kBlankLinesOff[] = {{"选择框空行处理", T::Unticked}};
constexpr std::string_view kBlankLineRadios[] = {"单选框删除空行", "单选框插入空行", "单选框间隔一行"};
constexpr Term kBlanksOff[] = {{"选择框空格处理", T::Unticked}};
constexpr std::string_view kBlankRadios[] = {"单选框行首空", "单选框行尾空", "单选框行首尾空",
                                             "单选框全部空"};
constexpr Term kIndentOff[] = {{"选择框缩进处理", T::Unticked}};
constexpr std::string_view kIndentRadios[] = {"单选框tab符", "单选框2空格", "单选框4空格", "单选框n空格"};
// The n-spaces radio is among the indent radios, so the earlier indent rule can disable it;
// counting it as off then also disables the width box.
constexpr Term kNoWidthIndent[] = {{"单选框n空格", T::Unticked}, {"单选框n空格", T::Disabled}};
constexpr Term kWidthIndent[] = {{"单选框n空格", T::Ticked}, {"单选框n空格", T::Enabled}};
constexpr std::string_view kWidthBox[] = {"编辑框空格数"};
// The full-width check box is disabled while tab indenting is chosen or indenting is off.
constexpr Term kTabOrIndentOff[] = {{"单选框tab符", T::Ticked}, {"选择框缩进处理", T::Unticked}};
constexpr std::string_view kFullWidthCheck[] = {"选择框全角空格"};
// Page 3.
constexpr Term kScriptOff[] = {{"选择框转换汉字", T::Unticked}};
constexpr std::string_view kScriptRadios[] = {"单选框简到繁", "单选框繁到简"};
constexpr Term kCaseOff[] = {{"选择框转换字母", T::Unticked}};
constexpr std::string_view kCaseRadios[] = {"单选框小到大", "单选框大到小"};
constexpr Term kWidthOff[] = {{"选择框转换字节", T::Unticked}};
constexpr std::string_view kWidthRadios[] = {"单选框半到全", "单选框全到半"};
// Page 5.
constexpr Term kCollapse[] = {{"单选框删除多余标点", T::Ticked}};
constexpr std::string_view kMorePunctuation[] = {"编辑框更多标点", "按钮标点帮助"};
// Page 6.
constexpr Term kDigitsOn[] = {{"选择框删除数字", T::Ticked}};
constexpr std::string_view kDigitRunCheck[] = {"选择框删除连续数字"};
// This relies on the rule before it disabling the run check box when deleting digits is unticked.
constexpr Term kDigitRunsOff[] = {{"选择框删除连续数字", T::Unticked}, {"选择框删除连续数字", T::Disabled}};
constexpr std::string_view kRunLengthBox[] = {"编辑框连续数字量"};
// Page 7.
constexpr Term kLineSeparator[] = {{"单选框换行", T::Ticked}};
constexpr Term kOwnSeparator[] = {{"单选框自己输入", T::Ticked}};
constexpr std::string_view kSeparatorBox[] = {"编辑框分割符"};
// Page 8.
constexpr Term kRandomPlaces[] = {{"单选框全文随机", T::Ticked}};
constexpr std::string_view kSpacingBox[] = {"编辑框每隔字数"};
constexpr Term kEverySpacing[] = {{"单选框每隔字数", T::Ticked}};
constexpr std::string_view kCountBoxes[] = {"编辑框插入次数1", "编辑框插入次数2"};
// Page 9.
constexpr Term kNotAtPosition[] = {{"单选框指定位置", T::Unticked}};
constexpr std::string_view kPositionBox[] = {"编辑框指定位置"};
// Used with All: the anchor box stays enabled while either anchor radio is ticked.
constexpr Term kNotAtAnchor[] = {{"单选框指定字符前", T::Unticked}, {"单选框指定字符后", T::Unticked}};
constexpr std::string_view kAnchorBox[] = {"编辑框指定字符"};

// Rules of one page run in this order; on page 0 the keep check box is set
// before the rule that reads whether it is disabled.
constexpr Rule kRules[] = {
    {0, {C::Any, kElementsOff}, kElementsBox, {}, {}},
    {0, {C::Any, kListedOff}, kListedBox, {}, {}},
    {0, {C::Any, kAllTagsOff}, kKeepCheck, {}, {}},
    {0, {C::Any, kKeepOff}, kKeepBox, {}, {}},
    {1, {C::Any, kRegexOn}, {}, kListModeOnly, kRegexModeOnly},
    {2, {C::Any, kBlankLinesOff}, kBlankLineRadios, {}, {}},
    {2, {C::Any, kBlanksOff}, kBlankRadios, {}, {}},
    {2, {C::Any, kIndentOff}, kIndentRadios, {}, {}},
    {2, {C::Any, kNoWidthIndent}, kWidthBox, {}, {}, "编辑框空格数", {C::All, kWidthIndent}},
    {2, {C::Any, kTabOrIndentOff}, kFullWidthCheck, {}, {}},
    {3, {C::Any, kScriptOff}, kScriptRadios, {}, {}},
    {3, {C::Any, kCaseOff}, kCaseRadios, {}, {}},
    {3, {C::Any, kWidthOff}, kWidthRadios, {}, {}},
    {5, {C::Any, kCollapse}, kMorePunctuation, {}, {}},
    {6, {C::Any, kDigitsOn}, kDigitRunCheck, {}, {}},
    {6, {C::Any, kDigitRunsOff}, kRunLengthBox, {}, {}},
    {7, {C::Any, kLineSeparator}, kSeparatorBox, {}, {}, "编辑框分割符", {C::Any, kOwnSeparator}},
    {8, {C::Any, kRandomPlaces}, kSpacingBox, {}, {}},
    {8, {C::Any, kEverySpacing}, kCountBoxes, {}, {}},
    {9, {C::Any, kNotAtPosition}, kPositionBox, {}, {}},
    {9, {C::All, kNotAtAnchor}, kAnchorBox, {}, {}},
};

constexpr std::string_view kRuleBearers[] = {
    "选择框删除指定标签", "选择框删除所有标签", "选择框保留标签",   "选择框删除标签区间",
    "选择框使用正则替换", "选择框空行处理",     "选择框空格处理",   "选择框缩进处理",
    "单选框tab符",        "单选框2空格",        "单选框4空格",      "单选框n空格",
    "选择框转换汉字",     "选择框转换字母",     "选择框转换字节",   "单选框删除多余标点",
    "选择框删除数字",     "选择框删除连续数字", "选择框删除其他",   "单选框换行",
    "单选框自己输入",     "单选框全文随机",     "单选框每隔字数",   "单选框文件头部",
    "单选框文件尾部",     "单选框指定位置",     "单选框指定字符前", "单选框指定字符后",
};

bool Holds(const Controls& controls, const Term& term) {
  switch (term.test) {
    case T::Ticked: return controls.Ticked(term.control);
    case T::Unticked: return !controls.Ticked(term.control);
    case T::Disabled: return !controls.Enabled(term.control);
    case T::Enabled: return controls.Enabled(term.control);
  }
  // Reached only for a value outside the enumerators.
  return false;
}

bool Holds(const Controls& controls, const Condition& condition) {
  if (condition.terms.empty()) return false;
  for (const Term& term : condition.terms) {
    const bool holds = Holds(controls, term);
    // Any stops at the first term that holds; All stops at the first that fails.
    if (condition.combine == C::Any && holds) return true;
    if (condition.combine == C::All && !holds) return false;
  }
  // All terms were read: for All every one held, for Any none did.
  return condition.combine == C::All;
}

void Apply(Controls& controls, const Rule& rule) {
  // The condition is read once, before any setter runs. Setters raise no events, so changing this
  // rule's controls starts no further rules.
  const bool holds = Holds(controls, rule.condition);
  for (std::string_view name : rule.disable) controls.SetEnabled(name, !holds);
  for (std::string_view name : rule.hide) controls.SetVisible(name, !holds);
  for (std::string_view name : rule.show) controls.SetVisible(name, holds);
  // For example, the page 7 rule disables the separator box while the line-break radio is ticked,
  // and gives it the focus while the own-separator radio is ticked.
  if (!rule.focus.empty() && Holds(controls, rule.focus_when)) controls.SetFocus(rule.focus);
}

}  // namespace

// A page with no rules in the table, such as 4 or -1, changes nothing.
void ApplyEnableRulesOfPage(Controls& controls, int page) {
  for (const Rule& rule : kRules) {
    if (rule.page == page) Apply(controls, rule);
  }
}

// With Pages::All every rule runs, in table order, whatever page is shown.
void ApplyEnableRules(Controls& controls, Pages pages) {
  if (pages == Pages::All) {
    for (const Rule& rule : kRules) Apply(controls, rule);
    return;
  }
  ApplyEnableRulesOfPage(controls, controls.CurrentIndex(kTabControl));
}

// An exact comparison with each name of the list; a name that is not there gives false.
bool BearsEnableRules(std::string_view control) {
  for (std::string_view name : kRuleBearers) {
    if (name == control) return true;
  }
  return false;
}

}  // namespace paiban::ui
