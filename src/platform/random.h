#pragma once

// The process-wide random source. Every draw of the system (pools, counts,
// random characters, shuffles, random names) goes through it, so seeding it
// makes a whole run repeat exactly, on any machine and with any standard
// library: the generator is std::mt19937_64, whose output the language fixes,
// and the draws below are our own arithmetic on it.

#include <cstdint>

namespace paiban::platform {

// Seeds the source; until this is called it is seeded from the clock.
void SeedRandom(uint64_t seed);

// A uniformly drawn integer from lo to hi inclusive; lo when hi < lo.
int RandomBetween(int lo, int hi);

// A uniformly drawn integer from 0 to n - 1; 0 when n is 0.
uint64_t RandomBelow(uint64_t n);

}  // namespace paiban::platform
