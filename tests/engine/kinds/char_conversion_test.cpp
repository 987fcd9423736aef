#include "engine/kinds/char_conversion.h"

#include <gtest/gtest.h>

#include "engine/runner.h"
#include "support/run_items.h"
#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;
using testing::U;

struct Options {
  int script = 0;       // 1 simplified to traditional, 2 back
  int letter_case = 0;  // 1 upper, 2 lower
  int width = 0;        // 1 full, 2 half
};

FunctionItem ConvertItem(const Options& o) {
  FunctionItem item;
  item.enabled = true;
  item.convert.in_use = true;
  item.convert.script = static_cast<ScriptConversion>(o.script);
  item.convert.letter_case = static_cast<LetterCase>(o.letter_case);
  item.convert.width = static_cast<WidthConversion>(o.width);
  return item;
}

struct Row {
  const char* name;
  Options options;
  const char* input;
  const char* expected;
};

TEST(CharConversionTest, ConvertsOutsideTagsOnly) {
  const Row rows[] = {
      {"full width, tag stays half width", {.width = 1}, "a1 <b>~}", "ａ１　<b>～｝"},
      {"upper case, tag names and attributes stay",
       {.letter_case = 1},
       "<P class=x>abc</P>",
       "<P class=x>ABC</P>"},
      {"lower case leaves tags too", {.letter_case = 2}, "<P>ABC</P>", "<P>abc</P>"},
      {"half width", {.width = 2}, "ＡＢＣ１２３！", "ABC123!"},
      {"half width of spaces, tildes and stars", {.width = 2}, "　～￣☆★", " ~~**"},
      {"upper case leaves full-width letters", {.letter_case = 1}, "ａｂｃ", "ａｂｃ"},
      {"simplified to traditional", {.script = 1}, "简体中文", "簡體中文"},
      {"traditional to simplified", {.script = 2}, "簡體中文", "简体中文"},
      {"script by phrases, attributes untouched",
       {.script = 1},
       "<a title=\"头发\">头发和皇后</a>",
       "<a title=\"头发\">頭髮和皇后</a>"},
      {"all three in order",
       {.script = 1, .letter_case = 1, .width = 1},
       "<i>头发</i> abc",
       "<i>頭髮</i>　ＡＢＣ"},
      {"the placeholder's own characters survive the script",
       {.script = 1},
       "【】【柘沐】【】头发",
       "【】【柘沐】【】頭髮"},
      // The text's own placeholder is filled as well: the tags go back into
      // the last placeholders of the text, counted from its end.
      {"the text holds the placeholder",
       {.width = 1},
       "<b>x</b>【】【柘沐】【】",
       "【】【柘沐】【】ｘ<b></b>"},
      {"unbalanced brackets are text", {.width = 1}, "a>b<c", "ａ＞ｂ＜ｃ"},
      // Regression: the placeholder begins as it ends, with "【】", so text
      // ending in its first six characters forms a second placeholder that
      // overlaps the real one; the tag goes back into the last.
      {"text that ends like the start of the placeholder",
       {.width = 1},
       "【】【柘沐】<b>",
       "【】【柘沐】<b>"},
      {"nothing to do", {}, "<b>Ab</b>", "<b>Ab</b>"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(U(RunPipeline({ConvertItem(r.options)}, G(r.input))), r.expected);
  }
}

TEST(CharConversionTest, FullThenHalfWidthInTwoItemsGivesTheTextBack) {
  const std::string ascii = " !\"#$%&'()*+,-./0123456789:;=?@ABCXYZ[\\]^_`abcxyz{|}~";
  EXPECT_EQ(RunPipeline({ConvertItem({.width = 1}), ConvertItem({.width = 2})}, ascii), ascii);
  EXPECT_EQ(
      U(RunPipeline({ConvertItem({.width = 1}), ConvertItem({.width = 2})}, G("中 ~<p class=\"a b\">"))),
      "中 ~<p class=\"a b\">");
}

TEST(CharConversionTest, KeepsTheByteLengthOfChineseText) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += G("<p class=\"后\">我们的头发，在皇后的后面。</p>\r\n");
  const std::string out = RunPipeline({ConvertItem({.script = 1})}, text);
  EXPECT_EQ(out.size(), text.size());
  EXPECT_EQ(U(out.substr(0, G("<p class=\"后\">我们的头发，在皇后的后面。</p>").size())),
            "<p class=\"后\">我們的頭髮，在皇后的後面。</p>");
}

}  // namespace
}  // namespace paiban::engine
