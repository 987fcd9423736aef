#include "platform/random.h"

#include <chrono>

namespace paiban::platform {

RandomSource& ProcessRandom() {
  static RandomSource source(
      static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return source;
}

void SeedRandom(uint64_t seed) {
  ProcessRandom().Seed(seed);
}

uint64_t SeedFor(uint64_t run_seed, std::string_view key) {
  // FNV-1a over the key's bytes, then SplitMix64's finaliser over it and the
  // run seed, so that near keys ("a1", "a2") give far seeds.
  uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : key) h = (h ^ c) * 0x100000001B3ull;
  uint64_t z = h ^ (run_seed + 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t RandomSource::Below(uint64_t n) {
  if (n <= 1) return 0;
  // Rejecting the top partial block of 2^64 keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  uint64_t x;
  do {
    x = engine_();
  } while (x >= limit);
  return x % n;
}

int RandomSource::Between(int lo, int hi) {
  if (hi <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(Below(span)));
}

}  // namespace paiban::platform
