#include "engine/number_pool.h"

#include <cstddef>

namespace paiban::engine {
namespace {
// Ranges up to this size are kept as an array from the start.
constexpr int64_t kDenseUpTo = 4096;
// A sparse pool turns dense once one slot in this many has changed, so the
// array is built at most once per fill and costs a constant per draw.
constexpr int64_t kDenseRatio = 16;
}  // namespace

int NumberPool::ValueAt(int64_t slot) const {
  if (dense_form_) return dense_[static_cast<std::size_t>(slot)];
  const auto it = moved_.find(slot);
  return it != moved_.end() ? it->second : static_cast<int>(lo_ + slot);
}

void NumberPool::MakeDense() {
  dense_.resize(static_cast<std::size_t>(remaining_));
  for (int64_t k = 0; k < remaining_; ++k) dense_[static_cast<std::size_t>(k)] = static_cast<int>(lo_ + k);
  for (const auto& [slot, value] : moved_) {
    if (slot < remaining_) dense_[static_cast<std::size_t>(slot)] = value;
  }
  moved_.clear();
  dense_form_ = true;
}

int NumberPool::Draw(int lo, int hi, platform::RandomSource& random) {
  if (remaining_ == 0) {
    if (hi < lo) return lo;
    lo_ = lo;
    remaining_ = static_cast<int64_t>(hi) - lo + 1;
    dense_form_ = false;
    dense_.clear();
    moved_.clear();
    if (remaining_ <= kDenseUpTo) MakeDense();
  }
  const auto k = static_cast<int64_t>(random.Below(static_cast<uint64_t>(remaining_)));
  const int64_t last = remaining_ - 1;
  const int value = ValueAt(k);
  if (dense_form_) {
    dense_[static_cast<std::size_t>(k)] = dense_[static_cast<std::size_t>(last)];
    dense_.pop_back();
  } else {
    if (k != last) moved_[k] = ValueAt(last);
    moved_.erase(last);
  }
  remaining_ = last;
  if (!dense_form_ && remaining_ > 0 && static_cast<int64_t>(moved_.size()) * kDenseRatio > remaining_) {
    MakeDense();
  }
  return value;
}

}  // namespace paiban::engine
