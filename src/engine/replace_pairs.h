#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/text.h"
#include "platform/text_buffer.h"

namespace paiban::engine {

enum class FillTargets { No, WithFirst };  // whether an empty target takes the first target

struct PairOptions {
  Case letter_case = Case::Insensitive;
  FillTargets fill = FillTargets::No;
  std::string_view separator = "|";  // the empty text means "|"
  int max_count = 0;                 // per pair; 0 or less means every occurrence
  // The result stops growing soon after it passes this size: a result longer
  // than it is cut short.
  size_t most_bytes = SIZE_MAX;
};

// Literal replacement driven by two lists: the i-th source becomes the i-th
// target, pair after pair, each on the result of the one before. Missing
// targets are empty, extra targets are dropped, empty sources do nothing.
//
// When the pairs cannot see each other's work (no two sources can share a
// byte of a text, no later source can be found in or across what an earlier
// pair puts in, and every source and target means the same characters
// wherever it stands), one pass from the left over all pairs gives the same
// text, and that is what runs.
std::string ReplacePairs(std::string_view text, std::string_view sources, std::string_view targets,
                         const PairOptions& options = {});

// The replaced text; none when no pair found anything to replace.
std::optional<std::string> ReplacePairsIfAny(std::string_view text, std::string_view sources,
                                             std::string_view targets, const PairOptions& options = {});

// The same, taking over a text its caller no longer needs: a text that no
// pair changes comes back as it was, uncopied.
template <class Text, std::enable_if_t<std::is_same_v<Text, std::string>, int> = 0>
std::string ReplacePairs(Text&& text, std::string_view sources, std::string_view targets,
                         const PairOptions& options = {}) {
  std::optional<std::string> replaced = ReplacePairsIfAny(text, sources, targets, options);
  if (!replaced) return std::move(text);
  platform::GiveBackTextBuffer(std::move(text));
  return std::move(*replaced);
}

struct ReplacementPair {
  std::string_view from;
  std::string_view to;
};

// Whether one pass from the left over the pairs, the first pair in list order
// winning at each character start, gives what one pass per pair gives on
// every text, as long as no replacement meets a lead byte with a digit after
// it (ReplacePairs sees to that as it goes).
bool OnePassReplaces(const std::vector<ReplacementPair>& pairs, Case letter_case);

}  // namespace paiban::engine
