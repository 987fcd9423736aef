#include "engine/number_pool.h"

#include <cstddef>

#include "platform/random.h"

namespace paiban::engine {

int NumberPool::Draw(int lo, int hi) {
  if (values_.empty()) {
    if (hi < lo) return lo;
    values_.reserve(static_cast<std::size_t>(hi) - lo + 1);
    for (long v = lo; v <= hi; ++v) values_.push_back(static_cast<int>(v));
  }
  // Taking the k-th entry out with a swap keeps each draw constant time; which
  // values remain, and that each is equally likely next, is all that matters.
  const int k = platform::RandomBetween(0, static_cast<int>(values_.size()) - 1);
  const int value = values_[k];
  values_[k] = values_.back();
  values_.pop_back();
  return value;
}

}  // namespace paiban::engine
