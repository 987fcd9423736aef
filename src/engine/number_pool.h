#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/random.h"

namespace paiban::engine {

// Non-repeating random draws: each value of lo..hi once, in random order, then
// the pool refills. A pool that still holds values ignores changed bounds.
class NumberPool {
 public:
  // A value not drawn since the pool was last filled; an empty pool first
  // fills itself with lo..hi. When hi < lo there is nothing to fill: lo.
  int Draw(int lo, int hi, platform::RandomSource& random = platform::ProcessRandom());
  bool empty() const { return remaining_ == 0; }

 private:
  int ValueAt(int64_t slot) const;
  void MakeDense();

  // The values still to draw sit in slots 0..remaining_ - 1, and a draw swaps
  // the last slot into the one it empties. Slot k starts out holding lo + k,
  // so a pool over a wide range keeps only the slots that have changed
  // (`moved_`) until so many have that a plain array is cheaper (`dense_`).
  // Both forms give the same values for the same random numbers.
  int64_t lo_ = 0;
  int64_t remaining_ = 0;
  bool dense_form_ = false;
  std::vector<int> dense_;
  std::unordered_map<int64_t, int> moved_;
};

}  // namespace paiban::engine
