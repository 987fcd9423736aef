/*
 * Replaces the program's global new and delete so that, while a HeapMeter exists, each allocation
 * is counted, those at or above a chosen size are also counted as large, and the bytes held and
 * their peak are tracked. A meter can also make every allocation from a chosen size on fail. All
 * state is global: constructing a meter resets it and switches counting on last, and destroying it
 * switches counting off, so two meters alive at once would share and reset the same counters.
 */
#include "support/heap_meter.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace paiban::testing {
namespace {

// Block sizes are read back with malloc_usable_size, so that delete needs no
// header in front of the block and the sanitizers keep their own bookkeeping.
std::atomic<bool> g_on{false};
// Requests at or above this size count as large; the requested size is compared, not the usable
// size.
std::atomic<size_t> g_large_from{0};
std::atomic<size_t> g_allocations{0};
std::atomic<size_t> g_large{0};
std::atomic<long long> g_held{0};  // since the meter started; may go below 0
std::atomic<long long> g_peak{0};
std::atomic<size_t> g_fail_from{SIZE_MAX};

// An alignment of 0, the default, is below alignof(max_align_t) and takes the plain malloc path; a
// size of 0 is raised to 1 so a distinct non-null block comes back.
void* Allocate(size_t size, std::align_val_t align = std::align_val_t{0}) {
  // The refusal comes before any memory is taken and counts nothing, and it applies only while the
  // meter is on.
  if (g_on.load(std::memory_order_relaxed) && size >= g_fail_from.load(std::memory_order_relaxed))
    return nullptr;
  void* p = nullptr;
  const auto alignment = static_cast<size_t>(align);
  if (alignment > alignof(std::max_align_t)) {
    if (posix_memalign(&p, alignment, size == 0 ? 1 : size) != 0) p = nullptr;
  } else {
    p = std::malloc(size == 0 ? 1 : size);
  }
  if (!p) return nullptr;
  if (g_on.load(std::memory_order_relaxed)) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (size >= g_large_from.load(std::memory_order_relaxed)) g_large.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the total before the addition, so the block's size is added once more to
    // get the total after it.
    const long long held =
        g_held.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed) +
        static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads peak, so the loop ends once peak is at least held.
    while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
  }
  return p;
}

void Release(void* p) {
  if (!p) return;
  if (g_on.load(std::memory_order_relaxed)) {
    // Blocks taken before the meter started are subtracted too, which is how g_held can drop below
    // 0.
    g_held.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  }
  std::free(p);
}

void* AllocateOrThrow(size_t size, std::align_val_t align = std::align_val_t{0}) {
  if (void* p = Allocate(size, align)) return p;
  throw std::bad_alloc();
}

}  // namespace

HeapMeter::HeapMeter(size_t large) {
  g_large_from = large;
  g_allocations = 0;
  g_large = 0;
  g_held = 0;
  g_peak = 0;
  g_fail_from = SIZE_MAX;
  // Counting is switched on only after every counter is reset.
  g_on = true;
}

HeapMeter::~HeapMeter() {
  g_on = false;
  g_fail_from = SIZE_MAX;
}

void HeapMeter::FailAllocationsFrom(size_t bytes) {
  g_fail_from = bytes;
}

size_t HeapMeter::allocations() const {
  return g_allocations.load();
}
size_t HeapMeter::large_allocations() const {
  return g_large.load();
}
size_t HeapMeter::peak_bytes() const {
  // peak starts at 0 and only ever grows, so the cast never sees a negative value.
  return static_cast<size_t>(g_peak.load());
}

}  // namespace paiban::testing

// The replaceable allocation functions of the program that links this file.
using paiban::testing::AllocateOrThrow;
using paiban::testing::Release;

void* operator new(size_t size) {
  return AllocateOrThrow(size);
}
void* operator new[](size_t size) {
  return AllocateOrThrow(size);
}
void* operator new(size_t size, std::align_val_t align) {
  return AllocateOrThrow(size, align);
}
void* operator new[](size_t size, std::align_val_t align) {
  return AllocateOrThrow(size, align);
}
// The nothrow forms return null where the throwing forms raise std::bad_alloc.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return paiban::testing::Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return paiban::testing::Allocate(size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
// Sized and aligned deletes ignore their extra arguments, since malloc_usable_size and free need
// only the pointer.
void operator delete(void* p, size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, size_t) noexcept {
  Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  Release(p);
}
