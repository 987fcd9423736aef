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

void SeedRandom(uint64_t seed) {
  Source().seed(seed);
}

uint64_t RandomBelow(uint64_t n) {
  if (n <= 1) return 0;
  // Rejecting the top partial block of 2^64 keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  uint64_t x;
  do {
    x = Source()();
  } while (x >= limit);
  return x % n;
}

int RandomBetween(int lo, int hi) {
  if (hi <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(RandomBelow(span)));
}

}  // namespace paiban::platform
