/*
 * Tests Deduplicate and Shuffle, which split a text into units at a separator, and the item that
 * runs them through the pipeline. Deduplicate keeps the last of equal units; it is checked against
 * a case table and against a pairwise reference on random lists. Shuffle is checked through the
 * sorted units, the byte length, and the number of distinct orders across seeds. The item tests
 * show that deduplication runs before shuffling, and that an empty separator means line breaks for
 * shuffling but turns deduplication off. Random tests seed the shared generator so that runs
 * repeat.
 */
#include "engine/kinds/dedup_shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/text.h"
#include "platform/random.h"
#include "support/run_items.h"
#include "support/test_support.h"

namespace paiban::engine::dedup_shuffle {
namespace {
using testing::G;
using testing::U;

struct DedupCase {
  const char* name;
  const char* text;
  const char* separator;
  const char* expected;
};

TEST(DeduplicateTest, KeepsTheLastOfEqualUnits) {
  // "only the last blank line stays": the units are a, "", b, "", c; the first "" has a later
  // equal and goes, giving "a\r\nb\r\n\r\nc".
  const DedupCase cases[] = {
      {"the last one stays", "a\r\nb\r\na", "\r\n", "b\r\na"},
      {"a final separator goes", "a\r\nb\r\n", "\r\n", "a\r\nb"},
      {"a leading empty line is lost", "\r\na\r\nb", "\r\n", "a\r\nb"},
      {"only the last blank line stays", "a\r\n\r\nb\r\n\r\nc", "\r\n", "a\r\nb\r\n\r\nc"},
      {"letter case counts", "A\r\na", "\r\n", "A\r\na"},
      {"blanks count", "a \r\na", "\r\n", "a \r\na"},
      {"another separator", "x,y,x", ",", "y,x"},
      {"a separator of several characters", "x||y||x||z", "||", "y||x||z"},
      {"Chinese separator and units", "甲。乙。甲。丙", "。", "乙。甲。丙"},
      // The second byte of 亅 is "|": it must not be taken for a separator.
      {"the separator is found by characters", "亅a|b|亅a", "|", "b|亅a"},
      {"an empty separator changes nothing", "a\r\na", "", "a\r\na"},
      {"one unit is left as it is", "a\r\n", "\r\n", "a\r\n"},
      {"the empty text", "", "\r\n", ""},
      {"only separators", "\r\n\r\n\r\n", "\r\n", ""},
      {"all equal", "a\r\na\r\na", "\r\n", "a"},
      {"a LF alone is not the separator", "a\nb\r\na\nb", "\r\n", "a\nb"},
  };
  for (const DedupCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U(Deduplicate(G(c.text), G(c.separator))), c.expected);
  }
}

// The rule as written: a unit stays when no later unit equals it, compared
// pair by pair.
std::string DeduplicateByPairs(std::string_view text, std::string_view separator) {
  const std::vector<std::string_view> units = SplitText(text, separator);
  // With no unit or one unit the text comes back untouched, a final separator included, as in the
  // "a\r\n" case.
  if (units.size() <= 1) return std::string(text);
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    bool later = false;
    // Quadratic, and stops at the first later unit that is equal.
    for (size_t j = i + 1; j < units.size() && !later; ++j) later = units[j] == units[i];
    if (later) continue;
    // A separator goes in only once out holds something, so an empty first unit leaves no trace:
    // "\r\na\r\nb" gives "a\r\nb".
    if (!out.empty()) out.append(separator);
    out.append(units[i]);
  }
  return out;
}

TEST(DeduplicateTest, AgreesWithPairwiseComparisonOnRandomLists) {
  platform::SeedRandom(31);
  // "a,b" holds the "," separator, and the separator "ab" occurs inside "ab" and "a,b", so the
  // unit boundaries differ from the pieces joined.
  const char* pieces[] = {"", "a", "b", "A", " a", "ab", "中", "a,b"};
  for (const char* separator : {"\r\n", ",", "ab"}) {
    for (int trial = 0; trial < 200; ++trial) {
      std::string text;
      const int n = platform::RandomBetween(0, 30);
      for (int i = 0; i < n; ++i) {
        text += G(pieces[platform::RandomBetween(0, 7)]);
        // The last unit gets a trailing separator only at random, so texts with and without one
        // are both tried.
        if (i + 1 < n || platform::RandomBetween(0, 1)) text += separator;
      }
      SCOPED_TRACE(U(text));
      ASSERT_EQ(Deduplicate(text, separator), DeduplicateByPairs(text, separator));
    }
  }
}

// The pieces of a text between separators, an empty one after a final
// separator included, sorted to compare content regardless of order.
std::vector<std::string> SortedUnits(std::string_view text, std::string_view separator) {
  std::vector<std::string> units;
  // SplitText leaves out the empty piece after a final separator, so one more separator and "end"
  // are added and then popped, which keeps that empty piece in the count.
  const std::string closed = std::string(text) + std::string(separator) + "end";
  for (std::string_view u : SplitText(closed, separator)) units.emplace_back(u);
  units.pop_back();
  std::sort(units.begin(), units.end());
  return units;
}

TEST(ShuffleTest, EveryUnitComesExactlyOnce) {
  const DedupCase cases[] = {
      {"lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8", "\r\n", ""},
      {"repeated and empty units", "a\r\n\r\na\r\nb\r\n\r\nc", "\r\n", ""},
      {"Chinese separator", "甲。乙。丙。丁", "。", ""},
      {"separator of several characters", "x--y--z--w", "--", ""},
  };
  for (const DedupCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<std::string> orders;
    for (int seed = 0; seed < 30; ++seed) {
      platform::SeedRandom(seed);
      const std::string out = Shuffle(G(c.text), G(c.separator));
      EXPECT_EQ(SortedUnits(out, G(c.separator)), SortedUnits(G(c.text), G(c.separator)));
      // The size stays the same because the same units come back joined by the same number of
      // separators.
      EXPECT_EQ(out.size(), G(c.text).size());
      orders.insert(out);
    }
    // More than five distinct orders out of thirty seeds.
    EXPECT_GT(orders.size(), 5u);  // the order really changes
  }
}

TEST(ShuffleTest, FinalSeparatorGoesAndEmptySeparatorMeansLineBreak) {
  std::set<std::string> results;
  for (int seed = 0; seed < 30; ++seed) {
    platform::SeedRandom(seed);
    results.insert(Shuffle("a\r\nb\r\n", "\r\n"));
  }
  EXPECT_EQ(results, (std::set<std::string>{"a\r\nb", "b\r\na"}));

  results.clear();
  for (int seed = 0; seed < 30; ++seed) {
    platform::SeedRandom(seed);
    results.insert(Shuffle("a\r\nb", ""));
  }
  EXPECT_EQ(results, (std::set<std::string>{"a\r\nb", "b\r\na"}));

  // "\r\n\r\n" splits into two empty units, the piece after the final separator being dropped, and
  // joining them gives one separator.
  EXPECT_EQ(Shuffle("", "\r\n"), "");
  EXPECT_EQ(Shuffle("\r\n\r\n", "\r\n"), "\r\n");  // two empty units
  EXPECT_EQ(Shuffle("abc", ","), "abc");
}

TEST(ShuffleTest, TheSameSeedGivesTheSameOrder) {
  std::string text;
  // Five thousand distinct lines, so the two shuffles match only if the seed fixes the order.
  for (int i = 0; i < 5000; ++i) text += (i ? "\r\n" : "") + std::to_string(i);
  platform::SeedRandom(5);
  const std::string first = Shuffle(text, "\r\n");
  platform::SeedRandom(5);
  EXPECT_EQ(Shuffle(text, "\r\n"), first);
  EXPECT_EQ(SortedUnits(first, "\r\n"), SortedUnits(text, "\r\n"));
}

// Runs the block as the only item in the pipeline, with enabled and in_use set.
std::string ApplyOnce(const DedupShuffleBlock& block, const std::string& text) {
  FunctionItem item;
  item.enabled = true;
  item.dedup = block;
  item.dedup.in_use = true;
  return RunPipeline({item}, text);
}

TEST(DedupShuffleTest, DeduplicatesFirstThenShuffles) {
  const std::string text = "a\r\nb\r\na\r\nc\r\nb\r\nd\r\n";
  for (int seed = 0; seed < 20; ++seed) {
    SCOPED_TRACE(seed);
    platform::SeedRandom(seed);
    const std::string out = ApplyOnce({.separator = "\r\n", .dedup = true, .shuffle = true}, text);
    EXPECT_EQ(SortedUnits(out, "\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Four units joined without a final separator: ten bytes.
    EXPECT_EQ(out.size(), std::string("a\r\nb\r\nc\r\nd").size());
  }
  // Deduplication alone keeps the last a and the last b: a, c, b, d, and the final separator is
  // dropped.
  EXPECT_EQ(ApplyOnce({.separator = "\r\n", .dedup = true}, text), "a\r\nc\r\nb\r\nd");
  EXPECT_EQ(ApplyOnce({.separator = "\r\n"}, text), text);
}

TEST(DedupShuffleTest, AnEmptySeparatorShufflesLinesButDeduplicatesNothing) {
  const std::string text = "x\r\nx\r\ny";
  EXPECT_EQ(ApplyOnce({.separator = "", .dedup = true}, text), text);
  for (int seed = 0; seed < 10; ++seed) {
    platform::SeedRandom(seed);
    EXPECT_EQ(SortedUnits(ApplyOnce({.separator = "", .dedup = true, .shuffle = true}, text), "\r\n"),
              (std::vector<std::string>{"x", "x", "y"}));
  }
}

TEST(DedupShuffleTest, ALongListIsPumpedNowAndThen) {
  std::string text;
  // 200000 lines over 1000 distinct values, so the last thousand are 0 to 999 in order and the
  // output starts "0\r\n1\r".
  for (int i = 0; i < 200000; ++i) text += std::to_string(i % 1000) + "\r\n";
  int pumps = 0;
  // The pump only counts its calls; the test asks that a list this long calls it at least once.
  const std::function<void()> pump = [&] { ++pumps; };
  const std::string out = Deduplicate(text, "\r\n", pump);
  EXPECT_GT(pumps, 0);
  EXPECT_EQ(SplitText(out, "\r\n").size(), 1000u);
  EXPECT_EQ(out.substr(0, 5), "0\r\n1\r");  // the last thousand, in order
}

}  // namespace
}  // namespace paiban::engine::dedup_shuffle
