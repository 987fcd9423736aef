/*
 * Checks the text replacement step through a Runner prepared with one item, in list mode and in
 * regular expression mode. List builds a block whose find and replace_with are lists split at a
 * separator, with ASCII-only case folding by default. Pattern turns the same block into a single
 * expression whose template takes $n groups. Each Case row gets a fresh Runner, so Prepare then
 * Apply run once per row and nothing carries between rows.
 */
#include "engine/kinds/text_replacement.h"

#include <gtest/gtest.h>

#include "engine/runner.h"
#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;
using testing::U;

struct Case {
  const char* name;
  TextReplacementBlock block;
  const char* text;
  const char* expected;
};

// As the rows show, -1 and 0 replace every occurrence, while a positive count replaces that many
// from the left. An empty separator behaves as |.
TextReplacementBlock List(const char* find, const char* with, int max_count = -1, bool ignore_case = true,
                          const char* separator = "|") {
  TextReplacementBlock b;
  b.find = G(find);
  b.replace_with = G(with);
  b.max_count = max_count;
  b.ignore_case = ignore_case;
  b.separator = G(separator);
  return b;
}

// use_regex makes find one pattern that is not split at the separator, so a|b is an alternation.
TextReplacementBlock Pattern(const char* find, const char* with, bool global = true, bool ignore_case = true) {
  TextReplacementBlock b = List(find, with);
  b.use_regex = true;
  b.global = global;
  b.ignore_case = ignore_case;
  return b;
}

TEST(TextReplacementTest, ListAndPatternModes) {
  // A shorter target list wraps to its first entry: a|b|c with x|y gives xyx. Pairs apply in
  // order, so a becomes b and that b then becomes c.
  const Case cases[] = {
      {"page defaults", List("原标题1|原标题2|原标题3", "新标题1|新标题2|新标题3"), "原标题2，原标题3",
       "新标题2，新标题3"},
      {"empty targets take the first", List("a|b|c", "x"), "abc", "xxx"},
      {"two targets for three sources", List("a|b|c", "x|y"), "abc", "xyx"},
      {"empty target list deletes", List("a|b", ""), "abc", "c"},
      {"chained pairs", List("a|b", "b|c"), "a", "c"},
      {"count 2 from the left", List("a", "b", 2), "aaaa", "bbaa"},
      {"count 0 means all", List("a", "b", 0), "aaaa", "bbbb"},
      {"ignore ASCII case only", List("abc", "x"), "ABC abc ＡＢＣ", "x x ＡＢＣ"},
      {"case-sensitive", List("abc", "x", -1, false), "ABC abc", "ABC x"},
      {"own separator", List("x,y", "1,2", -1, true, ","), "x|y", "1|2"},
      {"empty separator is |", List("x|y", "1|2", -1, true, ""), "xy", "12"},
      {"empty piece does nothing", List("a||b", "x|y|z"), "ab", "xz"},
      {"empty find", List("", "x"), "abc", "abc"},
      {"groups in the template", Pattern("(\\d+)年", "$1-"), "2014年和2015年", "2014-和2015-"},
      {"global off: first match only", Pattern("(\\d+)年", "$1-", false), "2014年和2015年", "2014-和2015年"},
      {"whole pattern, not split at |", Pattern("a|b", "x"), "abc", "xxc"},
      {"caret per line", Pattern("^", "　　"), "a\r\nb", "　　a\r\n　　b"},
      {"case-sensitive pattern", Pattern("a", "x", true, false), "aA", "xA"},
      {"bad pattern leaves the text", Pattern("[", "x"), "a[b", "a[b"},
      {"a user's pattern never parts a character beyond the BMP", Pattern("(.)", "$1 "), "张𠀀三",
       "张 𠀀 三 "},
      // Beyond ECMAScript: kept as an extension.
      {"lookbehind", Pattern("(?<=第)\\d+", "N"), "第12章12", "第N章12"},
      {"negative lookbehind", Pattern("(?<!第)\\d+", "N"), "第12章12", "第1N章N"},
      {"named group", Pattern("(?<year>\\d+)年", "$1-"), "2014年", "2014-"},
      {"possessive quantifier", Pattern("a++a", "x"), "aaa", "aaa"},
      {"\\K keeps what came before", Pattern("章\\K\\d", "N"), "章1", "章N"},
      {"a line starts after a final break", Pattern("^", "> "), "a\n", "> a\n> "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FunctionItem item;
    item.enabled = true;
    item.replace = c.block;
    // in_use is set after the copy, since assigning the block would overwrite it with the block's
    // own value.
    item.replace.in_use = true;
    Runner runner;
    runner.Prepare({item});
    // Apply's result depends only on the prepared item and the text, so each row's expectation
    // stands alone.
    EXPECT_EQ(U(runner.Apply(G(c.text))), c.expected);
  }
}

}  // namespace
}  // namespace paiban::engine
