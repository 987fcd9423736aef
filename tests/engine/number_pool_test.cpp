/*
 * Tests a pool that gives each integer of a closed range once, in random order, and refills from
 * the bounds of the next call once it is empty. The cases check that values stay in range for wide
 * and extreme bounds, that new bounds are ignored while values remain, and that a fixed seed of
 * the shared platform random source repeats the order. They also check that the first and second
 * draws come out near-uniform.
 */
#include "engine/number_pool.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/random.h"

namespace paiban::engine {
namespace {

// Makes times draws with the same bounds and returns them in draw order; the bounds only matter on
// a call that finds the pool empty.
std::vector<int> DrawMany(NumberPool& pool, int lo, int hi, int times) {
  std::vector<int> values;
  for (int i = 0; i < times; ++i) values.push_back(pool.Draw(lo, hi));
  return values;
}

TEST(NumberPoolTest, EveryValueComesOnceThenThePoolRefills) {
  platform::SeedRandom(7);
  NumberPool pool;
  EXPECT_TRUE(pool.empty());
  for (int round = 0; round < 3; ++round) {
    const std::vector<int> values = DrawMany(pool, 1, 10, 10);
    EXPECT_EQ(std::set<int>(values.begin(), values.end()), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(pool.empty());
  }
}

TEST(NumberPoolTest, APoolThatHoldsValuesIgnoresNewBounds) {
  platform::SeedRandom(8);
  NumberPool pool;
  const int first = pool.Draw(1, 3);
  // The first draw filled the pool with 1..3, so these two draws still take the two values left
  // from it; only the next call refills from 100..200.
  const std::vector<int> rest = DrawMany(pool, 100, 200, 2);
  std::set<int> all(rest.begin(), rest.end());
  all.insert(first);
  EXPECT_EQ(all, (std::set<int>{1, 2, 3}));
  const int next = pool.Draw(100, 200);
  EXPECT_GE(next, 100);
  EXPECT_LE(next, 200);
}

TEST(NumberPoolTest, ReversedBoundsGiveTheLowBoundAndFillNothing) {
  NumberPool pool;
  // A low bound above the high bound returns the low bound; a one-value range such as -2..-2
  // returns its value, and neither leaves anything in the pool.
  EXPECT_EQ(pool.Draw(5, 1), 5);
  EXPECT_TRUE(pool.empty());
  EXPECT_EQ(pool.Draw(-2, -2), -2);
  EXPECT_TRUE(pool.empty());
}

TEST(NumberPoolTest, AWideRangeGivesDistinctValuesInRange) {
  platform::SeedRandom(9);
  NumberPool pool;
  const std::vector<int> values = DrawMany(pool, 1, 16 << 20, 1000);
  EXPECT_EQ(std::set<int>(values.begin(), values.end()).size(), values.size());
  for (int v : values) {
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 16 << 20);
  }
  NumberPool extreme;
  // INT_MIN..INT_MAX holds 2^32 values, more than an int can count.
  const std::vector<int> wide = DrawMany(extreme, INT_MIN, INT_MAX, 100);
  EXPECT_EQ(std::set<int>(wide.begin(), wide.end()).size(), wide.size());
}

// A wide pool keeps only the values that moved and turns into a plain array
// part way through; draining it must still give every value exactly once.
TEST(NumberPoolTest, DrainingAWideRangeGivesEveryValueOnce) {
  platform::SeedRandom(10);
  NumberPool pool;
  const int n = 100000;
  std::vector<char> seen(n + 1, 0);
  for (int i = 0; i < n; ++i) {
    // The range -5..n-6 holds exactly n values, and adding 6 maps them onto 1..n: -5 becomes 1 and
    // n-6 becomes n.
    const int v = pool.Draw(-5, n - 6) + 6;
    ASSERT_GE(v, 1);
    ASSERT_LE(v, n);
    ASSERT_EQ(seen[v], 0) << "value drawn twice: " << v - 6;
    seen[v] = 1;
  }
  EXPECT_TRUE(pool.empty());
}

TEST(NumberPoolTest, TheSameSeedGivesTheSameOrder) {
  auto order = [](int seed, int hi) {
    platform::SeedRandom(seed);
    NumberPool pool;
    return DrawMany(pool, 1, hi, 50);
  };
  EXPECT_EQ(order(11, 50), order(11, 50));
  EXPECT_EQ(order(11, 1 << 20), order(11, 1 << 20));
  EXPECT_NE(order(11, 50), order(12, 50));
}

TEST(NumberPoolTest, EachRemainingValueIsEquallyLikelyNext) {
  // The first and the second draw of fresh pools over 1..4 and over a range
  // wide enough to use the sparse form.
  platform::SeedRandom(13);
  const int trials = 8000;
  for (int hi : {4, 40000}) {
    SCOPED_TRACE(hi);
    int low_quarter_first = 0, low_quarter_second = 0;
    for (int t = 0; t < trials; ++t) {
      NumberPool pool;
      // For hi 4 this counts draws of 1, and for hi 40000 draws of 1..10000, a quarter either way.
      // The second draw of 1 from 1..4 also has chance 3/4 * 1/3 = 1/4, so both counts should sit
      // near 2000 of 8000.
      low_quarter_first += pool.Draw(1, hi) <= hi / 4;
      low_quarter_second += pool.Draw(1, hi) <= hi / 4;
    }
    EXPECT_NEAR(low_quarter_first, trials / 4, 250);
    EXPECT_NEAR(low_quarter_second, trials / 4, 250);
  }
}

}  // namespace
}  // namespace paiban::engine
