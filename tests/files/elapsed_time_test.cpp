/*
 * Checks ElapsedTimeText against a table: the text names the largest unit the time reaches, from
 * milliseconds up to years of 360 days and months of 30, with at most two decimals and no trailing
 * zeros, so 1500 gives 1.5 秒 and 1234 gives 1.23 秒.
 */
#include "files/elapsed_time.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace paiban::files {
namespace {

TEST(ElapsedTimeTextTest, ShowsTheLargestUnitReachedRoundedToTwoDecimals) {
  struct Row {
    int64_t milliseconds;
    const char* text;
  };
  const Row rows[] = {
      {0, "0 毫秒"},
      {999, "999 毫秒"},
      {1000, "1 秒"},
      {1500, "1.5 秒"},
      {1234, "1.23 秒"},
      {59999, "60 秒"},  // 59.999 seconds stays below a minute, then rounds
      {60000, "1 分"},
      {90000, "1.5 分"},
      {3600000, "1 时"},
      {7200000, "2 时"},
      {86400000, "1 天"},
      {30LL * 86400000, "1 月"},
      {45LL * 86400000, "1.5 月"},
      {360LL * 86400000, "1 年"},
      {3600LL * 86400000, "10 年"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.milliseconds);
    EXPECT_EQ(testing::U(ElapsedTimeText(row.milliseconds)), row.text);
  }
}

}  // namespace
}  // namespace paiban::files
