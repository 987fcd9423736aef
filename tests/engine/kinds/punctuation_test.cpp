/*
 * Checks the punctuation step in three ways. Quote curling and between-digit marking are compared
 * with the regular expressions they must agree with on random texts. Prepare is checked for the
 * extra source and target lists and the repeat pattern it builds. The text each mode yields is
 * checked through RunPipeline. Each Row names a case, and CheckRows runs its input through a
 * one-item pipeline built by PunctuationItem, so a mode number and a further-marks string are all
 * a case needs. Mode 0 converts to full-width marks while protecting decimals, tags and quotes,
 * mode 1 converts back everywhere, mode 2 collapses runs of marks, and any other number leaves the
 * text as it is.
 */
#include "engine/kinds/punctuation.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/runner.h"
#include "engine/text.h"
#include "platform/regex.h"
#include "support/run_items.h"
#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;
using testing::U;

// Builds an enabled item with only the punctuation block in use. The default further marks are the
// ones the default-marks row converts; a row passes its own string, which may be empty, to replace
// them.
FunctionItem PunctuationItem(int mode, std::string_view more_utf8 = "[]-(){}") {
  FunctionItem item;
  item.enabled = true;
  item.punctuation.in_use = true;
  // AnUnknownModeLeavesTheText relies on this cast passing 3 through unchanged.
  item.punctuation.mode = static_cast<PunctuationMode>(mode);  // as stored, unknown modes included
  item.punctuation.more = G(more_utf8);
  return item;
}

// One named case: more is the further-marks string, and input and expected are the text before and
// after the step.
struct Row {
  const char* name;
  const char* more;
  const char* input;
  const char* expected;
};

template <size_t N>
void CheckRows(int mode, const Row (&rows)[N]) {
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(U(RunPipeline({PunctuationItem(mode, r.more)}, G(r.input))), r.expected);
  }
}

TEST(PunctuationTest, QuotesCurlAsTheQuoteExpressionsWouldCurlThem) {
  // The expressions themselves, the reference for the curling that does without them.
  platform::RegexWrapper double_quotes, single_quotes;
  // [^"]+ needs at least one character, so an empty pair is never curled. In "" a " the match
  // starts at the second quote, giving "“a”.
  double_quotes.SetPattern("\"([^\"]+)\"");
  single_quotes.SetPattern("'([^']+)'");
  // The pieces include empty quote pairs, lone bytes, line breaks and a literal $1, so unmatched
  // quotes, empty pairs and text that looks like a template are all compared.
  const std::string pieces[] = {"\"", "'", "\"\"", "a", G("中"), "\r\n", "\x81", "\xFF", G("𠀀"), " ", "$1"};
  std::mt19937 random(29);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  // Each text has n % 30 pieces, so lengths 0 to 29 recur. The fixed seed gives the same 20000
  // texts on every run, and ASSERT_EQ stops at the first text that differs.
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    for (int k = n % 30; k > 0; --k) text += pieces[pick(random)];
    SCOPED_TRACE(U(text));
    ASSERT_EQ(punctuation::CurlQuotes(text, '"', G("“"), G("”")), double_quotes.Replace(text, G("“$1”")));
    ASSERT_EQ(punctuation::CurlQuotes(text, '\'', G("‘"), G("’")), single_quotes.Replace(text, G("‘$1’")));
  }
}

TEST(PunctuationTest, DecimalPointsAreMarkedAsTheDigitExpressionsWouldMarkThem) {
  // The expressions themselves, the reference for the marking that does without them.
  platform::RegexWrapper digit_dot, digit_mark;
  // \d+ is greedy and a match consumes its second number. In 1.2.3 the first match takes 1.2, and
  // the point after 2 has no unconsumed digit before it, so the text becomes 1⊥2.3.
  digit_dot.SetPattern(G("(\\d+)([\\.．])(\\d+)"));
  digit_mark.SetPattern(G("(\\d+)⊥(\\d+)"));
  // The first call replaces either point between digits with ⊥; the second reverses it, turning ⊥
  // between digits into an ASCII point.
  const std::vector<std::string> points = {".", G("．")}, marks = {G("⊥")};
  // Digits next to four-byte characters (whose second and fourth bytes are
  // digits), and the bytes of the middles on their own.
  const std::string pieces[] = {"1",
                                "23",
                                "456",
                                ".",
                                G("．"),
                                G("⊥"),
                                G("中"),
                                "a",
                                " ",
                                G("。"),
                                "\x81\x30\x81\x30",
                                G("𠀀"),
                                "\x81",
                                "\xA3",
                                "\xA1",
                                "\xCD",
                                "\xAE",
                                "\x81\x35",
                                "\x95\x32\x82",
                                G("\u00A0"),
                                "\x84\x32",
                                "\x81\x30\x84"};
  std::mt19937 random(41);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  for (int n = 0; n < 30000; ++n) {
    std::string text;
    for (int k = n % 30; k > 0; --k) text += pieces[pick(random)];
    SCOPED_TRACE(U(text));
    // Both directions are checked on the same text, so a piece that holds a point and a piece that
    // holds ⊥ are each met by the matching call.
    ASSERT_EQ(punctuation::ReplaceBetweenDigits(text, points, G("⊥")), digit_dot.Replace(text, G("$1⊥$3")));
    ASSERT_EQ(punctuation::ReplaceBetweenDigits(text, marks, "."), digit_mark.Replace(text, "$1.$2"));
  }
}

TEST(PunctuationTest, BuildsTheExtraListsFromFurtherMarks) {
  // Every list entry is preceded by a bar, so the seven default marks give seven entries on each
  // side, matched by position.
  const punctuation::Prepared to_full = punctuation::Prepare(PunctuationItem(0).punctuation);
  // In mode 1, further marks map from full width to ASCII: only ［ changes, while a and the line
  // break map to themselves as whole entries.
  const punctuation::Prepared to_ascii = punctuation::Prepare(PunctuationItem(1, "［a\r\n").punctuation);
  // Mode 2 builds no lists, only a repeat pattern of its fixed marks with {2,}.
  const punctuation::Prepared collapse = punctuation::Prepare(PunctuationItem(2).punctuation);
  EXPECT_EQ(U(to_full.extra_sources), "|[|]|-|(|)|{|}");
  EXPECT_EQ(U(to_full.extra_targets), "|［|］|－|（|）|｛|｝");
  EXPECT_EQ(U(to_ascii.extra_sources), "|［|a|\r\n");
  EXPECT_EQ(U(to_ascii.extra_targets), "|[|a|\r\n");
  EXPECT_EQ(collapse.extra_sources, "");
  EXPECT_EQ(U(collapse.repeats.text()), "[!\\?,。！？，；;]{2,}");
}

TEST(PunctuationTest, EnglishToChineseProtectsDecimalsTagsAndQuotes) {
  // A reference such as &nbsp; is plain text in mode 0, so its semicolon converts while tag
  // contents and a lone quote stay.
  const Row rows[] = {
      {"sentence marks", "", "Hello, world. Yes; no: why? wow!", "Hello， world。 Yes； no： why？ wow！"},
      {"a decimal point stays", "", "3.14", "3.14"},
      {"a full-width point between digits becomes ASCII", "", "3．5", "3.5"},
      {"a full-width stop elsewhere becomes 。", "", "a．", "a。"},
      {"the middle digit is taken by the first number", "", "1.2.3", "1.2。3"},
      {"tags are untouched", "", "<a href=\"x.htm\">x.</a>", "<a href=\"x.htm\">x。</a>"},
      {"double quotes pair up", "", "he said \"yes\".", "he said “yes”。"},
      {"an unpaired double quote stays", "", "a \"b", "a \"b"},
      {"single quotes pair up", "", "'a' and 'b", "‘a’ and 'b"},
      {"quotes around a tag", "", "\"a<b>c\"", "“a<b>c”"},
      {"further marks", "[]", "[a]", "［a］"},
      {"the default further marks", "[]-(){}", "(a-b){c}", "（a－b）｛c｝"},
      {"no further marks", "", "(a)", "(a)"},
      {"a reference's semicolon outside tags", "", "a&nbsp;b", "a&nbsp；b"},
      {"a text's own ⊥ between digits becomes a point", "", "3⊥5", "3.5"},
      // Tags go back into the last placeholders; the text's own comes first.
      {"the text holds the tag placeholder", "", "tag标签占位符tag<b>x.</b>", "tag标签占位符tag<b>x。</b>"},
      // "|" separates the lists; as a further mark it converts like any other
      // and does not shift the marks after it.
      {"a bar among the further marks", "|[", "a|[b]", "a｜［b]"},
      // A letter of the tag placeholder converts in the text and leaves the
      // hidden tags alone.
      {"a letter among the further marks", "a", "<a href=\"x\">Aa</a>", "<a href=\"x\">ａａ</a>"},
  };
  // Mode 0 is the conversion toward full-width marks.
  CheckRows(0, rows);
}

// Mode 1 converts inside tags as well, as the title row shows. A further mark already given in
// half width has no full-width form to convert from, so ［a］ stays.
TEST(PunctuationTest, ChineseToEnglishConvertsEverywhere) {
  const Row rows[] = {
      {"marks and curly quotes", "", "你好，“世界”。", "你好,\"世界\"."},
      {"single curly quotes and the rest", "", "‘a’；：？！", "'a';:?!"},
      {"further marks in full width", "［］", "［a］", "[a]"},
      {"further marks in half width change nothing", "[]", "［a］", "［a］"},
      {"tags are not protected", "", "<a title=\"，\">，</a>", "<a title=\",\">,</a>"},
      {"a full-width bar becomes a bar", "｜", "a｜b", "a|b"},
  };
  CheckRows(1, rows);
}

TEST(PunctuationTest, CollapsesRepeatedMarks) {
  // Each run keeps only its first mark, so ？！ becomes ？. ASCII periods and 、 are outside the
  // repeat class, and further marks never enter it.
  const Row rows[] = {
      {"runs of one mark", "", "好！！！吗？？", "好！吗？"},
      {"a mixed run keeps its first", "", "？！", "？"},
      {"a single mark stays", "", "!", "!"},
      {"ASCII periods and 、 are no repeats", "", "...、、", "...、、"},
      {"tags are not protected", "", "<a title=\"!!\">", "<a title=\"!\">"},
      {"the same run twice", "", "!!a!!", "!a!"},
      {"a run that starts a longer one later", "", "!?x!?!?", "!x!"},
      {"every listed mark", "", "，；;,。", "，"},
      {"further marks play no part", "~~", "~~", "~~"},
  };
  CheckRows(2, rows);
}

// Half-width conversion runs first, and the punctuation step then works on its output. 3.5 keeps
// an ASCII point, a.b inside the title is untouched, and the quotes curl. The wrap item adds its
// head to both lines.
TEST(PunctuationTest, FollowsAWidthConversionInOnePipeline) {
  FunctionItem half_width;
  half_width.enabled = true;
  half_width.convert.in_use = true;
  half_width.convert.width = WidthConversion::ToHalfWidth;
  FunctionItem wrap;
  wrap.enabled = true;
  wrap.lines.in_use = true;
  wrap.lines.head = G("　　");
  const std::string page = G("<p title=\"a.b\">ＨＥＬＬＯ，ｗｏｒｌｄ．＂ｈｉ＂</p>\r\n<p>３．５</p>");
  EXPECT_EQ(U(RunPipeline({half_width, PunctuationItem(0), wrap}, page)),
            "　　<p title=\"a.b\">HELLO，world。“hi”</p>\r\n　　<p>3.5</p>");
}

TEST(PunctuationTest, AnUnknownModeLeavesTheText) {
  // Mode 3 matches none of the three modes, so the repeated commas, which mode 2 would collapse,
  // come back as they were.
  EXPECT_EQ(RunPipeline({PunctuationItem(3)}, "a,,b"), "a,,b");
}

// The collapse as it reads: for each run the pattern finds, replace the first
// occurrence of that run in the text as it stands by its first character.
std::string CollapseLiterally(std::string text) {
  platform::RegexWrapper repeat;
  repeat.SetPattern(G("[!\\?,。！？，；;]{2,}"));
  // Matches are read from 1 to n. For !?x!?!? the runs are !? and !?!?. The first replacement
  // gives !x!?!?, and the second replaces the first !?!? in that text, giving !x!.
  const int n = repeat.Execute(text);
  for (int i = 1; i <= n; ++i) {
    const std::string run = repeat.MatchText(i);
    // Only one occurrence is replaced per run, case-sensitively, and the run becomes its first
    // character as LeftChars counts it.
    text = ReplaceText(text, run, LeftChars(run, 1), 1, Case::Sensitive);
  }
  return text;
}

// Random texts of whole characters, marks and others, runs of every length.
TEST(PunctuationTest, CollapseMatchesTheRunByRunReplacement) {
  // The pieces include marks inside and outside the class (. and 、), plain letters, a line break
  // and a four-byte character, so runs start, stop and mix at every boundary.
  const std::string pieces[] = {"!",     "?", ",", ";",     G("。"), G("！"), G("？"), G("，"),
                                G("；"), "a", ".", G("中"), G("、"), "\r\n",  G("𠀀")};
  std::mt19937 random(20240601);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  // Lengths run from 0 to 24 pieces, so the empty text and long mixed runs are both drawn.
  std::uniform_int_distribution<int> length(0, 24);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
    SCOPED_TRACE(U(text));
    ASSERT_EQ(RunPipeline({PunctuationItem(2)}, text), CollapseLiterally(text));
  }
}

// 100000 copies hold 200000 runs. Each copy shrinks from 好！！吗？？ to 好！吗？, so the expected text is
// built from the shrunk copy.
TEST(PunctuationTest, CollapseTakesOnePassOverManyRuns) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += G("好！！吗？？");
  std::string expected;
  for (int i = 0; i < 100000; ++i) expected += G("好！吗？");
  EXPECT_EQ(RunPipeline({PunctuationItem(2)}, text), expected);
}

}  // namespace
}  // namespace paiban::engine
