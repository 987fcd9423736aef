#include "platform/random.h"

#include <chrono>
#include <random>

namespace paiban::platform {
namespace {
std::mt19937_64& Source() {
  static std::mt19937_64 source(
      static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return source;
}
}  // namespace

void SeedRandom(uint64_t seed) { Source().seed(seed); }

int RandomBetween(int lo, int hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi)(Source());
}

}  // namespace paiban::platform
