/*
 * Tests positional insertion, which puts `content` into a text once. The place is the start, the
 * end, before the character at `position`, or before or after the first match of `anchor`, where
 * the match ignores letter case. Characters are counted with CR LF, a lone CR or LF, and a
 * four-byte character as one each. A position below 1 counts as 1, and one past the end puts the
 * content at the end. A missing anchor, or a place value the code does not know, leaves the text
 * unchanged. The content is inserted literally and is not read as a template.
 */
#include "engine/kinds/positional_insertion.h"

#include <gtest/gtest.h>

#include "engine/runner.h"
#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;
using testing::U;

// One table row: the place code, the position and anchor, the input, and the exact output
// expected.
struct Row {
  const char* name;
  int where;  // 0 start, 1 end, 2 before character `position`, 3 before `anchor`, 4 after it
  int position;
  const char* anchor;
  const char* input;
  const char* expected;  // "X" is the content
};

TEST(PositionalInsertionTest, InsertsOnceWhereTheItemSays) {
  const Row rows[] = {
      {"start", 0, 0, "", "abc", "Xabc"},
      {"end", 1, 0, "", "abc", "abcX"},
      {"start of an empty text", 0, 0, "", "", "X"},
      {"before the second character", 2, 2, "", "中文ab", "中X文ab"},
      {"before the first", 2, 1, "", "中文ab", "X中文ab"},
      {"0 counts as 1", 2, 0, "", "中文ab", "X中文ab"},
      {"below 0 counts as 1", 2, -5, "", "ab", "Xab"},
      {"just past the end", 2, 4, "", "abc", "abcX"},
      {"far past the end", 2, 10, "", "abc", "abcX"},
      {"CR LF is one character", 2, 2, "", "\r\nab", "\r\nXab"},
      {"lone CRs are one each", 2, 3, "", "\r\rab", "\r\rXab"},
      {"a CR LF pair in the middle", 2, 3, "", "a\r\nb", "a\r\nXb"},
      {"a lone LF before a CR", 2, 3, "", "\n\rb", "\n\rXb"},
      {"a four-byte character is one", 2, 2, "", "𠀀a", "𠀀Xa"},
      {"a position in an empty text", 2, 5, "", "", "X"},
      {"before a text, letter case ignored", 3, 0, "B", "abcb", "aXbcb"},
      {"after a text", 4, 0, "B", "abcb", "abXcb"},
      {"after a Chinese text", 4, 0, "中", "a中文中", "a中X文中"},
      {"never inside a double-byte character", 3, 0, "@", "丂@", "丂X@"},
      {"a text that is not there", 3, 0, "z", "abc", "abc"},
      {"an empty text is found at the start", 4, 0, "", "abc", "Xabc"},
      {"but not in an empty text", 4, 0, "", "", ""},
      {"a place that does not exist", 7, 0, "", "abc", "abc"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FunctionItem item;
    item.enabled = true;
    PositionalInsertionBlock& b = item.insert;
    b.in_use = true;
    b.where = static_cast<InsertPlace>(r.where);  // as stored, unknown places included
    b.position = r.position;
    b.anchor = G(r.anchor);
    // The content "X" is plain ASCII, so it needs no conversion.
    b.content = "X";
    Runner runner;
    runner.Prepare({item});
    EXPECT_EQ(U(runner.Apply(G(r.input))), r.expected);
  }
}

TEST(PositionalInsertionTest, ContentIsNoTemplate) {
  FunctionItem item;
  item.enabled = true;
  item.insert.in_use = true;
  item.insert.where = InsertPlace::BeforeCharacter;
  item.insert.position = 2;
  // "$1" and "$&" would be group references in a template, but here the content is inserted as
  // written between "a" and "b".
  item.insert.content = "$1$&";
  Runner runner;
  runner.Prepare({item});
  EXPECT_EQ(runner.Apply("ab"), "a$1$&b");
}

}  // namespace
}  // namespace paiban::engine
