#pragma once

// Random sources. Every draw of the system (pools, counts, random characters,
// shuffles, random names) goes through one, so seeding it makes a run repeat
// exactly, on any machine and with any standard library: the generator is
// std::mt19937_64, whose output the language fixes, and the draws below are
// our own arithmetic on it. A source belongs to one thread at a time; the
// process has one for whoever has no source of their own.

#include <cstdint>
#include <random>
#include <string_view>

namespace paiban::platform {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed) : engine_(seed) {}

  void Seed(uint64_t seed) { engine_.seed(seed); }
  // A uniformly drawn integer from 0 to n - 1; 0 when n is 0.
  uint64_t Below(uint64_t n);
  // A uniformly drawn integer from lo to hi inclusive; lo when hi < lo.
  int Between(int lo, int hi);

 private:
  std::mt19937_64 engine_;
};

// The process-wide source, seeded from the clock until SeedRandom is called.
RandomSource& ProcessRandom();

// Seeds the process-wide source.
void SeedRandom(uint64_t seed);

// A seed of its own for each of many things (the files of a batch, by their
// paths): the same run seed and key give the same seed on every machine, and
// different keys unrelated ones.
uint64_t SeedFor(uint64_t run_seed, std::string_view key);

// Draws from the process-wide source.
inline int RandomBetween(int lo, int hi) {
  return ProcessRandom().Between(lo, hi);
}
inline uint64_t RandomBelow(uint64_t n) {
  return ProcessRandom().Below(n);
}

}  // namespace paiban::platform
