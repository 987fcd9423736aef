#pragma once

#include <cstdint>
#include <string>

namespace paiban::files {

// A duration in milliseconds as the batch summary shows it: the number in the
// largest unit it reaches (毫秒, 秒, 分, 时, 天, 月 of 30 days, 年 of 12
// months), rounded to two decimals without trailing zeros, then a space and
// the unit, as internal text: 999 gives "999 毫秒", 1500 "1.5 秒", and 59999
// "60 秒", since it stays below a minute.
std::string ElapsedTimeText(int64_t milliseconds);

}  // namespace paiban::files
