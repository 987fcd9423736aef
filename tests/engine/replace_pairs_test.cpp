#include "engine/replace_pairs.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;
using testing::U;

TEST(ReplacePairsTest, PairsRunInOrderOnEachOthersResults) {
  const PairOptions fill{.fill = FillTargets::WithFirst};
  const struct {
    const char* name;
    const char* text;
    const char* sources;
    const char* targets;
    PairOptions options;
    const char* expected;
  } cases[] = {
      {"defaults of the replacement page", "原标题1 原标题2 原标题3", "原标题1|原标题2|原标题3",
       "新标题1|新标题2|新标题3", fill, "新标题1 新标题2 新标题3"},
      {"empty targets take the first with filling", "abc", "a|b|c", "x", fill, "xxx"},
      {"missing targets are empty without filling", "abc", "a|b", "x", {}, "xc"},
      {"targets cycle to the first, not around", "abc", "a|b|c", "x|y", fill, "xyx"},
      {"empty target list deletes", "abc", "a|b", "", fill, "c"},
      {"a later pair sees an earlier pair's output", "a", "a|b", "b|c", fill, "c"},
      {"at most one per pair", "aaa bbb", "a|b", "x|y", {.max_count = 1}, "xaa ybb"},
      {"letter case ignored by default", "ABC abc", "abc", "x", {}, "x x"},
      {"case-sensitive when asked", "ABC abc", "abc", "x", {.letter_case = Case::Sensitive}, "ABC x"},
      {"own separator makes | ordinary", "x|y", "x,y", "1,2", {.separator = ","}, "1|2"},
      {"empty separator means |", "ab", "a|b", "1|2", {.separator = ""}, "12"},
      {"an empty source does nothing", "a|b", "a||b", "x|y|z", {}, "x|z"},
      {"extra targets are dropped", "a", "a", "x|y|z", {}, "x"},
      {"no sources", "abc", "", "x", {}, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U(ReplacePairs(G(c.text), G(c.sources), G(c.targets), c.options)), c.expected);
  }
}

}  // namespace
}  // namespace paiban::engine
