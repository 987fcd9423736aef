#include "files/elapsed_time.h"

#include <cmath>
#include <cstdio>

#include "platform/gb18030.h"

namespace paiban::files {
namespace {

struct Unit {
  double divisor;  // from the unit before
  double limit;    // the value must stay below it to be shown in this unit
  const char* name;
};

constexpr Unit kUnits[] = {
    {1, 1000, " 毫秒"}, {1000, 60, " 秒"}, {60, 60, " 分"}, {60, 24, " 时"},
    {24, 30, " 天"},    {30, 12, " 月"},   {12, 0, " 年"},
};

// A value counts as having reached a limit when it is at most this far below
// it, so that a sum of floating-point steps does not fall just short.
constexpr double kReach = 0.0000001;

}  // namespace

std::string ElapsedTimeText(int64_t milliseconds) {
  double value = static_cast<double>(milliseconds);
  const Unit* unit = kUnits;
  for (const Unit& u : kUnits) {
    value /= u.divisor;
    unit = &u;
    if (u.limit == 0 || value < u.limit - kReach) break;
  }
  const double rounded = std::round(value * 100) / 100;
  char number[64];
  std::snprintf(number, sizeof number, "%.13g", rounded == 0 ? 0.0 : rounded);
  static const std::string names[] = {platform::Gb(kUnits[0].name), platform::Gb(kUnits[1].name),
                                      platform::Gb(kUnits[2].name), platform::Gb(kUnits[3].name),
                                      platform::Gb(kUnits[4].name), platform::Gb(kUnits[5].name),
                                      platform::Gb(kUnits[6].name)};
  return number + names[unit - kUnits];
}

}  // namespace paiban::files
