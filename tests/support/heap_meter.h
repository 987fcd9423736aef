#pragma once

// Measures what a piece of code asks of the heap through operator new: how
// many blocks, how many of them large, and the most bytes held at once. A
// test program that links paiban_heap_meter gets the counting operator new
// and delete; one meter at a time, from the thread it was made on (other
// threads' allocations are counted too).

#include <cstddef>

namespace paiban::testing {

class HeapMeter {
 public:
  // Starts measuring. An allocation of `large` bytes or more counts as large.
  explicit HeapMeter(size_t large = 0);
  ~HeapMeter();
  HeapMeter(const HeapMeter&) = delete;
  HeapMeter& operator=(const HeapMeter&) = delete;

  size_t allocations() const;
  size_t large_allocations() const;
  // The most bytes held at once since the meter started, beyond what was
  // held when it started.
  size_t peak_bytes() const;

  // From now on, while the meter lives, every allocation of `bytes` or more
  // fails (std::bad_alloc), as on a machine whose memory has run out.
  void FailAllocationsFrom(size_t bytes);
};

}  // namespace paiban::testing
