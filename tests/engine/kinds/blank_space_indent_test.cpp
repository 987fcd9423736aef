/*
 * Tests the layout step, which deletes or adds blank lines, trims blanks, indents lines and joins
 * lines that do not end a sentence. LayoutItem turns a compact Options value into a FunctionItem
 * with only this block in use, and CheckRows runs each row through RunPipeline. Further tests
 * compare blank-line deletion with the regular expression it stands for, push very long
 * near-matches through, and bound the buffers deletion takes on many leading blank lines.
 */
#include "engine/kinds/blank_space_indent.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/runner.h"
#include "platform/regex.h"
#include "support/heap_meter.h"
#include "support/run_items.h"
#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;
using testing::U;

// The type field still receives -100 cast to its enum; only the on/off flag beside it marks the
// option as off.
constexpr int kOff = -100;  // a type that leaves its option switched off

struct Options {
  int blank_lines = kOff;  // 0 delete, 1 insert, 2 one between
  int blanks = kOff;       // 0 starts, 1 ends, 2 both, 3 everywhere
  int indent = kOff;       // 0 tab, 1 two, 2 four, 3 `width`
  int width = 0;
  bool full_width = false;
  bool join = false;
};

// Each option is switched on exactly when its number differs from kOff. The number is cast to its
// enum without any check, so rows can give out-of-range types such as 7 or 9.
FunctionItem LayoutItem(const Options& o) {
  FunctionItem item;
  item.enabled = true;
  BlankSpaceIndentBlock& b = item.layout;
  b.in_use = true;
  b.blank_lines = o.blank_lines != kOff;
  // The tables give the types as stored numbers, unknown ones included.
  b.blank_lines_type = static_cast<BlankLines>(o.blank_lines);
  b.trim_blanks = o.blanks != kOff;
  b.blank_type = static_cast<BlankPlace>(o.blanks);
  b.indent = o.indent != kOff;
  b.indent_type = static_cast<IndentType>(o.indent);
  b.indent_width = o.width;
  b.full_width_indent = o.full_width;
  b.join_lines = o.join;
  return item;
}

struct Row {
  const char* name;
  Options options;
  const char* input;
  const char* expected;
};

template <size_t N>
void CheckRows(const Row (&rows)[N]) {
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(U(RunPipeline({LayoutItem(r.options)}, G(r.input))), r.expected);
  }
}

TEST(BlankSpaceIndentTest, DeletesDoublesOrNormalisesBlankLines) {
  // Deletion removes only lines that end in CR LF and hold nothing but spaces, tabs or full-width
  // spaces. A last line without a break and lines ending in LF are kept. Insertion doubles each CR
  // LF, so two breaks become four.
  const Row rows[] = {
      {"delete: empty lines and lines of blanks", {.blank_lines = 0}, "a\r\n  \r\n\r\nb", "a\r\nb"},
      {"delete: full-width space and tab are blanks", {.blank_lines = 0}, "a\r\n　\t\r\nb", "a\r\nb"},
      {"delete: a last line of blanks without a break stays", {.blank_lines = 0}, "a\r\n  ", "a\r\n  "},
      {"delete: lines ending in LF only stay", {.blank_lines = 0}, "a\n\n\nb", "a\n\n\nb"},
      {"delete: an empty CR LF line after a lone LF", {.blank_lines = 0}, "a\n\r\nb", "a\nb"},
      {"delete: an empty CR LF line after a lone CR", {.blank_lines = 0}, "a\r\r\nb", "a\rb"},
      {"insert: every break doubles", {.blank_lines = 1}, "a\r\n\r\nb", "a\r\n\r\n\r\n\r\nb"},
      {"insert: LF only stays", {.blank_lines = 1}, "a\nb", "a\nb"},
      {"one between: the last break doubles too",
       {.blank_lines = 2},
       "a\r\n\r\n\r\nb\r\n",
       "a\r\n\r\nb\r\n\r\n"},
  };
  CheckRows(rows);
}

TEST(BlankSpaceIndentTest, BlankLinesGoAsTheExpressionWouldDeleteThem) {
  // The expression itself, the reference for the deletion that does without it.
  platform::RegexWrapper expression;
  // A line start, any blanks, the line end, then CR LF: this is exactly what deletion must remove.
  expression.SetPattern(G("^[ 　\\t]*$\\r\\n"));
  // Blanks, line breaks of every kind, and bytes that look like a full-width
  // space without being one: A1 as the second byte of a character, lone A1.
  const std::string pieces[] = {" ",
                                "\t",
                                G("　"),
                                "\r",
                                "\n",
                                "\r\n",
                                "a",
                                G("中"),
                                "\xA1",
                                "\xB0\xA1",
                                "\xA1\xA1\xA1",
                                "\x81",
                                "\xFF",
                                G("　　"),
                                "  ",
                                std::string(17, ' '),
                                std::string(9, ' ') + "\t\t\t\t\t\t\t\t"};
  std::mt19937 random(23);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  // 20000 texts of 0 to 39 pieces (n % 40) each, drawn with a fixed seed so that any mismatch
  // reproduces.
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    for (int k = n % 40; k > 0; --k) text += pieces[pick(random)];
    SCOPED_TRACE(U(text));
    ASSERT_EQ(blank_space_indent::DeleteBlankLines(text), expression.Replace(text, ""));
  }
}

TEST(BlankSpaceIndentTest, DeletesBlanksWhereTheTypeSays) {
  // Type 3 removes blanks inside lines as well. Type 7 is none of the four types and turns
  // trimming off. A line of blanks trimmed at its start becomes empty but is kept.
  const Row rows[] = {
      {"line starts", {.blanks = 0}, " 　\ta b \r\n  c", "a b \r\nc"},
      {"line ends", {.blanks = 1}, "a b \t\r\nc　", "a b\r\nc"},
      {"line ends before a lone CR or LF", {.blanks = 1}, "a  \rb \nc", "a\rb\nc"},
      {"both", {.blanks = 2}, "  a b  \r\n  c  ", "a b\r\nc"},
      {"everywhere, between words too", {.blanks = 3}, "a b\tc　d", "abcd"},
      {"a type out of range switches the option off", {.blanks = 7}, "  a  ", "  a  "},
      {"a line of blanks only", {.blanks = 0}, "a\r\n   \r\nb", "a\r\n\r\nb"},
      {"no line breaks at all", {.blanks = 1}, "a    b    ", "a    b"},
  };
  CheckRows(rows);
}

TEST(BlankSpaceIndentTest, IndentsEveryLineThatIsNotEmpty) {
  // Full width swaps spaces for full-width spaces but leaves the tab. A width of 0 or less adds
  // nothing, and a type beyond 3 gives a tab. Lines after CR, LF or CR LF are all indented, but an
  // empty line is not.
  const Row rows[] = {
      {"tab", {.indent = 0}, "a\r\n\r\nb", "\ta\r\n\r\n\tb"},
      {"tab ignores full width", {.indent = 0, .full_width = true}, "a", "\ta"},
      {"two spaces", {.indent = 1}, "a", "  a"},
      {"four full-width spaces", {.indent = 2, .full_width = true}, "a\r\nb", "　　　　a\r\n　　　　b"},
      {"n spaces", {.indent = 3, .width = 3}, "a", "   a"},
      {"n of 0 leaves lines as they are", {.indent = 3, .width = 0}, "a", "a"},
      {"n below 0 too", {.indent = 3, .width = -2}, "a", "a"},
      {"a type out of range is a tab", {.indent = 9}, "a", "\ta"},
      {"a line of blanks is indented too", {.indent = 1}, " \r\nb", "   \r\n  b"},
      {"LF and CR lines", {.indent = 1}, "a\nb\rc", "  a\n  b\r  c"},
  };
  CheckRows(rows);
}

TEST(BlankSpaceIndentTest, AHugeWidthIsCapped) {
  // A width of 100000000 is capped at 1024 spaces per line.
  const std::string out = RunPipeline({LayoutItem({.indent = 3, .width = 100000000})}, "a\r\nb");
  EXPECT_EQ(out, std::string(1024, ' ') + "a\r\n" + std::string(1024, ' ') + "b");
}

TEST(BlankSpaceIndentTest, JoinsLinesThatDoNotEndASentence) {
  // A break stays after ., ?, 。 and ！, and at an empty line. In a run of lines, the joins give
  // "a\r\nb\r\nc\r\nd" as "ab\r\ncd": the break after b stays.
  const Row rows[] = {
      {"every second break in one run", {.join = true}, "a\r\nb\r\nc\r\nd", "ab\r\ncd"},
      {"after a full stop the break stays", {.join = true}, "一句。\r\n下句", "一句。\r\n下句"},
      {"after ?, !, and their full-width forms", {.join = true}, "a?\r\nb！\nc.\rd", "a?\r\nb！\nc.\rd"},
      {"the full-width full stop is no sentence end", {.join = true}, "a．\r\nb", "a．b"},
      {"an empty line stops it", {.join = true}, "a\r\n\r\nb", "a\r\n\r\nb"},
      {"lone LF and lone CR", {.join = true}, "a\nb\rc\nd", "ab\rcd"},
      {"double-byte characters", {.join = true}, "中\r\n文", "中文"},
  };
  CheckRows(rows);
}

TEST(BlankSpaceIndentTest, StepsRunInTheirFixedOrder) {
  // The rows fix the order: blank lines, then blanks, then indent, then join. In the last row,
  // deleting the empty line, trimming both ends and tabbing give "\ta", "\tb", "\tc。" and "\td".
  // Joining then removes the breaks after a and b but keeps the one after 。.
  const Row rows[] = {
      {"blanks go before the indent comes", {.blanks = 0, .indent = 1}, "  a\r\n\tb", "  a\r\n  b"},
      {"a joined line keeps its indent inside",
       {.indent = 1, .full_width = true, .join = true},
       "a\r\nb",
       "　　a　　b"},
      {"blank lines before the indent", {.blank_lines = 2, .indent = 0}, "a\r\n \r\nb", "\ta\r\n\r\n\tb"},
      {"all four",
       {.blank_lines = 0, .blanks = 2, .indent = 0, .join = true},
       "a\r\n\r\n  b \r\nc。\r\nd",
       "\ta\tb\tc。\r\n\td"},
  };
  CheckRows(rows);
}

TEST(BlankSpaceIndentTest, LongRunsThatAlmostMatchComeThrough) {
  // Long runs that almost match: blanks that do not end a line, lines of
  // blanks without a CR LF, one line with no break at all. The results are
  // what the patterns say; what matters is that they arrive.
  std::string text(200000, ' ');
  text += "x";
  text += std::string(200000, '\t') + "\n";
  const std::string out =
      RunPipeline({LayoutItem({.blank_lines = 0, .blanks = 1, .indent = 0, .join = true})}, text);
  EXPECT_EQ(out, "\t" + std::string(200000, ' ') + "x\n");
}

// A text that began with thousands of blank lines once took a new buffer the
// size of the whole text for every one of them: 40 MB of CR LF took minutes.
TEST(BlankSpaceIndentTest, LeadingBlankLinesTakeOneBufferNotOnePerLine) {
  const std::string blanks[] = {"\r\n", "  \r\n", G("　\t\r\n")};
  for (const std::string& line : blanks) {
    SCOPED_TRACE(U(line));
    std::string text;
    for (int i = 0; i < 5000; ++i) text += line;
    text += "x\r\n\r\ny";
    // 5000 leading blank lines of each form come before a short text. The meter is given the
    // text's size, and deletion may make at most two of its large allocations.
    testing::HeapMeter meter(text.size());
    const std::string out = blank_space_indent::DeleteBlankLines(text);
    // All 5000 lines and the empty line between x and y are removed, leaving "x\r\ny".
    EXPECT_EQ(out, "x\r\ny");
    EXPECT_LE(meter.large_allocations(), 2u);
  }
}

}  // namespace
}  // namespace paiban::engine
