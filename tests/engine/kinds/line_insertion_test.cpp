/*
 * Tests line insertion through a Runner, which puts `head` before and `tail` after each line that
 * is not empty. Lines end at a CR LF pair, a lone CR, or a lone LF. skip_blank_lines leaves alone
 * lines made only of blank characters, but only where they end in CR LF. first_line_only wraps
 * just the first line that is not empty. Head and tail act as a replacement template, in which $1
 * and $& stand for the line and $$ for one dollar.
 */
#include "engine/kinds/line_insertion.h"

#include <gtest/gtest.h>

#include "engine/runner.h"
#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;
using testing::U;

struct Row {
  const char* name;
  const char* head;
  const char* tail;
  bool skip_blank_lines;
  bool first_line_only;
  const char* input;
  const char* expected;
};

// Builds an item from one row and runs it through a new Runner, so no state passes between rows.
std::string Wrap(const Row& r) {
  FunctionItem item;
  item.enabled = true;
  LineInsertionBlock& b = item.lines;
  b.in_use = true;
  b.head = G(r.head);
  b.tail = G(r.tail);
  b.skip_blank_lines = r.skip_blank_lines;
  b.first_line_only = r.first_line_only;
  Runner runner;
  runner.Prepare({item});
  return runner.Apply(G(r.input));
}

TEST(LineInsertionTest, WrapsEveryLineThatIsNotEmpty) {
  const Row rows[] = {
      {"defaults", "<p>", "</p>", false, false, "a\r\n\r\nb", "<p>a</p>\r\n\r\n<p>b</p>"},
      {"only the first line that is not empty", "<p>", "</p>", false, true, "\r\na\r\nb",
       "\r\n<p>a</p>\r\nb"},
      {"a line of blanks counts as a line", "<p>", "</p>", false, false, "a\r\n \r\nb",
       "<p>a</p>\r\n<p> </p>\r\n<p>b</p>"},
      {"unless blank lines are skipped", "<p>", "</p>", true, false, "a\r\n \t　\r\nb",
       "<p>a</p>\r\n\r\n<p>b</p>"},
      {"skipping needs CR LF", "<p>", "</p>", true, false, "a\n \nb", "<p>a</p>\n<p> </p>\n<p>b</p>"},
      {"skipping with the first line only", "<p>", "</p>", true, true, " \r\na\r\nb", "\r\n<p>a</p>\r\nb"},
      {"lone CR and LF end lines too", "[", "]", false, false, "a\rb\nc", "[a]\r[b]\n[c]"},
      {"Chinese lines", "<p>", "</p>", false, false, "中文\r\n", "<p>中文</p>\r\n"},
      {"empty text", "<p>", "</p>", false, false, "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(U(Wrap(r)), r.expected);
  }
}

TEST(LineInsertionTest, HeadAndTailAreTemplates) {
  const Row rows[] = {
      {"$1 in the head is the line", "$1-", "", false, false, "ab\r\nc", "ab-ab\r\nc-c"},
      {"$$ is one dollar", "$$", "", false, false, "a", "$a"},
      {"$& is the line as well", "", "=$&", false, false, "a", "a=a"},
      // The head's last "$" and the "$" of the line join into "$$".
      {"a head ending in $", "a$", "", false, false, "x", "a$1"},
      {"a digit after the line is text", "<p>", "0", false, false, "x", "<p>x0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(U(Wrap(r)), r.expected);
  }
}

}  // namespace
}  // namespace paiban::engine
