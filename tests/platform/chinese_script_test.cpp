#include "platform/chinese_script.h"

#include <gtest/gtest.h>

#include <string>

#include "plain_script_rule.h"
#include "support/test_support.h"

namespace paiban::platform {
namespace {
using testing::G;
using testing::U;

struct Case {
  const char* name;
  const char* input;  // UTF-8
  const char* expected;
};

TEST(ChineseScriptTest, OpenccDataIsThere) {
  EXPECT_TRUE(ChineseScriptAvailable(ChineseScript::SimplifiedToTraditional));
  EXPECT_TRUE(ChineseScriptAvailable(ChineseScript::TraditionalToSimplified));
}

TEST(ChineseScriptTest, SimplifiedToTraditionalKnowsPhrases) {
  const Case cases[] = {
      {"phrase picks 髮 for 发", "头发", "頭髮"},
      {"发 alone is 發", "发展", "發展"},
      {"皇后 keeps its 后", "皇后", "皇后"},
      {"后 alone is 後", "后来", "後來"},
      {"plain characters", "简体中文", "簡體中文"},
      {"markup, letters, digits and punctuation stay", "<p class=\"a\">头发abc 123，简体！</p>\r\n",
       "<p class=\"a\">頭髮abc 123，簡體！</p>\r\n"},
      {"characters that are the same in both scripts", "中文", "中文"},
      {"empty text", "", ""},
      {"no Chinese at all", "abc <b>x</b>", "abc <b>x</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U(ConvertChineseScript(G(c.input), ChineseScript::SimplifiedToTraditional)), c.expected);
  }
}

TEST(ChineseScriptTest, TraditionalToSimplified) {
  const Case cases[] = {
      {"plain characters", "簡體中文", "简体中文"},
      {"phrase", "頭髮", "头发"},
      {"後來", "後來", "后来"},
      {"markup stays", "<b title=\"簡\">簡</b>", "<b title=\"简\">简</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U(ConvertChineseScript(G(c.input), ChineseScript::TraditionalToSimplified)), c.expected);
  }
}

TEST(ChineseScriptTest, NeverChangesTheByteLength) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += G("我们的头发在皇后的后面，这里有简体中文和𠀀字。abc\r\n");
  text += "\x81";  // a lone lead byte at the end
  for (ChineseScript d : {ChineseScript::SimplifiedToTraditional, ChineseScript::TraditionalToSimplified}) {
    const std::string out = ConvertChineseScript(text, d);
    EXPECT_EQ(out.size(), text.size());
  }
  const std::string out = ConvertChineseScript(text, ChineseScript::SimplifiedToTraditional);
  EXPECT_EQ(U(out.substr(0, G("我们的头发在皇后的后面，").size())), "我們的頭髮在皇后的後面，");
  EXPECT_EQ(out.back(), '\x81');
}

// A table of characters alone: results longer or shorter than their input
// can be tried.
class TableConversion : public PlainScriptRule {
 public:
  explicit TableConversion(std::initializer_list<std::pair<std::string, std::string>> table)
      : PlainScriptRule(ScriptPairs(table)) {}
};

std::string ConvertWith(std::string_view utf8, TableConversion& table) {
  return U(ConvertChineseScriptWith(G(utf8), [&](std::string_view s) { return table(s); }));
}

TEST(ChineseScriptTest, TakesACharacterOnlyForACharacterOfTheSameByteLength) {
  // 㐀 and 㐁 are outside GBK: four bytes each in GB18030.
  TableConversion table({{"甲", "申"}, {"乙", "㐀"}, {"㐀", "㐁"}, {"㐂", "丙"}, {"丁", "a"}});
  const Case cases[] = {
      {"GBK for GBK", "甲", "申"},
      {"four-byte result for a GBK character: kept", "乙", "乙"},
      {"four bytes for four bytes", "㐀", "㐁"},
      {"GBK result for a four-byte character: kept", "㐂", "㐂"},
      {"ASCII result for a Chinese character: kept", "丁", "丁"},
      {"all in one text", "甲乙㐀㐂丁", "申乙㐁㐂丁"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConvertWith(c.input, table), c.expected);
  }
}

TEST(ChineseScriptTest, FallsBackToRunsThenCharactersWhenTheResultDoesNotLineUp) {
  const Case cases[] = {
      // 乙 grows into two characters: its run goes character by character, so
      // 甲 still converts; the other run converts whole.
      {"a character that grows", "甲乙，丙丁", "申乙，戊己"},
      // 庚 vanishes: the same, for a shrinking result.
      {"a character that vanishes", "甲庚。丙", "申庚。戊"},
      // The converter turns a comma into a full stop: the comma stays.
      {"a changed non-Chinese character", "甲，丙", "申，戊"},
      {"phrase that grows in one run only", "丙丁 辛辛 甲", "戊己 辛辛 申"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableConversion table(
        {{"甲", "申"}, {"乙", "乙乙"}, {"丙", "戊"}, {"丁", "己"}, {"庚", ""}, {"，", "。"}, {"辛", "辛辛"}});
    EXPECT_EQ(ConvertWith(c.input, table), c.expected);
  }
}

TEST(ChineseScriptTest, AFailingConversionLeavesTheTextAlone) {
  const std::string text = G("头发 简体");
  EXPECT_EQ(ConvertChineseScriptWith(text, [](std::string_view) { return std::nullopt; }), text);
  // Whole pieces fail to line up and every smaller piece fails outright.
  int calls = 0;
  const auto odd = [&](std::string_view s) -> std::optional<std::string> {
    if (++calls == 1) return std::string(s) + "x";
    return std::nullopt;
  };
  EXPECT_EQ(ConvertChineseScriptWith(text, odd), text);
}

TEST(ChineseScriptTest, StrayBytesAndNulSurvive) {
  TableConversion table({{"甲", "申"}});
  const std::string text =
      std::string("\xFF", 1) + G("甲") + std::string("\0", 1) + G("甲") + "\x80" + G("甲") + "\x81";
  const std::string expected =
      std::string("\xFF", 1) + G("申") + std::string("\0", 1) + G("申") + "\x80" + G("申") + "\x81";
  EXPECT_EQ(ConvertChineseScriptWith(text, [&](std::string_view s) { return table(s); }), expected);
}

// Regression: six characters beyond the BMP have two-byte codes (𠂇 is FE51).
// Their conversion was written two bytes too far on, over the characters that
// followed them, and the comma here was lost.
TEST(ChineseScriptTest, ACharacterBeyondTheBmpWithATwoByteCodeKeepsItsNeighboursInPlace) {
  ASSERT_EQ(G("𠂇").size(), 2u);
  EXPECT_EQ(U(ConvertChineseScript(G("𠂇头发，后来𠂇"), ChineseScript::SimplifiedToTraditional)),
            "𠂇頭髮，後來𠂇");
  TableConversion table({{"甲", "申"}});
  EXPECT_EQ(ConvertWith("𠂇甲，甲𠀀甲", table), "𠂇申，申𠀀申");
}

TEST(ChineseScriptTest, LongTextsGoInPiecesAndEveryCharacterIsReached) {
  TableConversion table({{"甲", "申"}});
  const Case texts[] = {
      {"lines of prose", "甲乙丙丁，甲。\r\n", "申乙丙丁，申。\r\n"},
      {"no ASCII at all", "甲乙丙丁甲", "申乙丙丁申"},
      {"a four-byte character at every step", "𠀀甲", "𠀀申"},
  };
  for (const Case& t : texts) {
    SCOPED_TRACE(t.name);
    std::string text, expected;
    while (text.size() < 300 * 1024) {
      text += G(t.input);
      expected += G(t.expected);
    }
    table.calls = 0;
    EXPECT_EQ(ConvertChineseScriptWith(text, [&](std::string_view s) { return table(s); }), expected);
    EXPECT_GT(table.calls, 3);  // in pieces, not in one call
  }
}

}  // namespace
}  // namespace paiban::platform
