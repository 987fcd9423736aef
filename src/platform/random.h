#pragma once

// The process-wide random source. Every draw of the system (pools, counts,
// random characters, shuffles, random names) goes through it, so seeding it
// makes a whole run repeat exactly.

#include <cstdint>

namespace paiban::platform {

// Seeds the source; until this is called it is seeded from the clock.
void SeedRandom(uint64_t seed);

// A uniformly drawn integer from lo to hi inclusive; lo when hi < lo.
int RandomBetween(int lo, int hi);

}  // namespace paiban::platform
