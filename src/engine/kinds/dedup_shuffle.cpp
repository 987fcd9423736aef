#include "engine/kinds/dedup_shuffle.h"

#include <unordered_map>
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

void Prepare(FunctionItem&) {}

std::string Deduplicate(std::string_view text, std::string_view separator,
                        const std::function<void()>& pump) {
  const std::vector<std::string_view> units = SplitText(text, separator);
  if (units.size() <= 1) return std::string(text);

  // Equal units share one entry holding the index of the last of them, so a
  // unit stays exactly when no later unit equals it.
  std::unordered_map<std::string_view, size_t> last;
  last.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    if (pump && i % kPumpEvery == 0) pump();
    last[units[i]] = i;
  }

  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < units.size(); ++i) {
    if (pump && i % kPumpEvery == 0) pump();
    if (last.find(units[i])->second == i) AppendUnit(out, units[i], separator);
  }
  return out;
}

std::string Shuffle(std::string_view text, std::string_view separator, const std::function<void()>& pump) {
  if (separator.empty()) separator = "\r\n";
  const std::vector<std::string_view> units = SplitText(text, separator);
  const int n = static_cast<int>(units.size());
  std::string out;
  out.reserve(text.size());
  NumberPool order;
  for (int i = 0; i < n; ++i) {
    if (pump && i % kPumpEvery == 0) pump();
    if (i > 0) out.append(separator);
    out.append(units[static_cast<size_t>(order.Draw(1, n) - 1)]);
  }
  return out;
}

std::string Apply(FunctionItem& item, std::string text, KindContext& context) {
  const DedupShuffleBlock& b = item.dedup;
  if (b.dedup) text = Deduplicate(text, b.separator, context.pump);
  if (b.shuffle) text = Shuffle(text, b.separator, context.pump);
  return text;
}

}  // namespace paiban::engine::dedup_shuffle
