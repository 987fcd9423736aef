#pragma once

#include <vector>

namespace paiban::engine {

// Non-repeating random draws: each value of lo..hi once, in random order, then
// the pool refills. A pool that still holds values ignores changed bounds.
class NumberPool {
 public:
  int Draw(int lo, int hi);
  bool empty() const { return values_.empty(); }

 private:
  std::vector<int> values_;
};

}  // namespace paiban::engine
