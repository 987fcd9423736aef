/*
 * Checks the seeded draws of RandomBetween and RandomBelow: inclusive bounds, reversed or equal
 * bounds, the full int range, repeatability for a seed and rough uniformity. Each test that
 * compares draws seeds first, so its results do not depend on the tests run before it.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace paiban::platform {
namespace {

TEST(RandomTest, DrawsStayWithinInclusiveBoundsAndReachBothEnds) {
  SeedRandom(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = RandomBetween(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    seen.insert(v);
  }
  // 2000 draws over seven values must hit every one, both ends included.
  EXPECT_EQ(seen.size(), 7u);
}

TEST(RandomTest, ReversedOrEqualBoundsGiveTheLowBound) {
  EXPECT_EQ(RandomBetween(5, 1), 5);
  EXPECT_EQ(RandomBetween(7, 7), 7);
  EXPECT_EQ(RandomBelow(0), 0u);
  EXPECT_EQ(RandomBelow(1), 0u);
}

TEST(RandomTest, TheWholeIntRangeIsDrawnWithoutOverflow) {
  SeedRandom(2);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    // The span from INT_MIN to INT_MAX does not fit in an int, so this must not overflow.
    const int v = RandomBetween(INT_MIN, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative);
  EXPECT_TRUE(positive);
  for (int i = 0; i < 50; ++i) EXPECT_GE(RandomBetween(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST(RandomTest, TheSameSeedRepeatsTheSameDraws) {
  auto draws = [] {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(RandomBetween(1, 1000));
    return v;
  };
  SeedRandom(42);
  const std::vector<int> first = draws();
  SeedRandom(42);
  EXPECT_EQ(draws(), first);
  SeedRandom(43);
  EXPECT_NE(draws(), first);
}

TEST(RandomTest, DrawsAreRoughlyUniform) {
  SeedRandom(3);
  int counts[6] = {};
  // Each face expects 10000 draws, with a standard deviation of about 91.
  const int n = 60000;
  for (int i = 0; i < n; ++i) ++counts[RandomBetween(0, 5)];
  for (int c : counts) {
    EXPECT_GT(c, n / 6 - 600);  // about six standard deviations
    EXPECT_LT(c, n / 6 + 600);
  }
}

}  // namespace
}  // namespace paiban::platform
