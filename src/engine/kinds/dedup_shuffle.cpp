#include "engine/kinds/dedup_shuffle.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/number_pool.h"
#include "engine/text.h"

namespace paiban::engine::dedup_shuffle {
namespace {

// Units between two calls of the pump on long lists.
constexpr size_t kPumpEvery = 1 << 16;

// Appends a unit, after the separator unless nothing has been written yet.
void AppendUnit(std::string& out, std::string_view unit, std::string_view separator) {
  if (!out.empty()) out.append(separator);
  out.append(unit);
}

}  // namespace

std::string Deduplicate(std::string_view text, std::string_view separator,
                        const std::function<void()>& pump) {
  const std::vector<std::string_view> units = SplitText(text, separator);
  const size_t n = units.size();
  if (n <= 1) return std::string(text);

  // An open-addressing table from each distinct unit to the index of its
  // latest occurrence so far; a unit stays exactly when it is that latest
  // one at the end. Expected linear time, with no allocation per unit.
  // Eight-byte slots (the high half of the hash and the unit's index) keep
  // the table small for the cache; a list of four billion units would not
  // fit in memory in the first place.
  struct Slot {
    uint32_t tag = 0;
    uint32_t index = UINT32_MAX;  // none
  };
  const size_t capacity = std::bit_ceil(n * 2);
  const size_t mask = capacity - 1;
  std::vector<Slot> slots(capacity);
  const std::hash<std::string_view> hash;
  for (size_t i = 0; i < n; ++i) {
    if (pump && i % kPumpEvery == 0) pump();
    const uint64_t h = hash(units[i]);
    const auto tag = static_cast<uint32_t>(h >> 32);
    size_t at = static_cast<size_t>(h) & mask;
    while (slots[at].index != UINT32_MAX && !(slots[at].tag == tag && units[slots[at].index] == units[i])) {
      at = (at + 1) & mask;
    }
    slots[at] = {tag, static_cast<uint32_t>(i)};
  }
  std::vector<bool> keep(n, false);
  for (const Slot& slot : slots) {
    if (slot.index != UINT32_MAX) keep[slot.index] = true;
  }

  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < n; ++i) {
    if (keep[i]) AppendUnit(out, units[i], separator);
  }
  return out;
}

std::string Shuffle(std::string_view text, std::string_view separator, const std::function<void()>& pump,
                    platform::RandomSource& random) {
  if (separator.empty()) separator = "\r\n";
  const std::vector<std::string_view> units = SplitText(text, separator);
  const int n = static_cast<int>(units.size());
  std::string out;
  out.reserve(text.size());
  NumberPool order;
  for (int i = 0; i < n; ++i) {
    if (pump && i % kPumpEvery == 0) pump();
    if (i > 0) out.append(separator);
    out.append(units[static_cast<size_t>(order.Draw(1, n, random) - 1)]);
  }
  return out;
}

Prepared Prepare(const DedupShuffleBlock& block) {
  return {block};
}

std::string Apply(const Prepared& p, std::string text, Workspace& work) {
  const DedupShuffleBlock& b = p.block;
  if (b.dedup) text = Deduplicate(text, b.separator, work.pump);
  if (b.shuffle) text = Shuffle(text, b.separator, work.pump, *work.random);
  return text;
}

}  // namespace paiban::engine::dedup_shuffle
