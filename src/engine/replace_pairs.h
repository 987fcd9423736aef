#pragma once

#include <string>
#include <string_view>

#include "engine/text.h"

namespace paiban::engine {

enum class FillTargets { No, WithFirst };  // whether an empty target takes the first target

struct PairOptions {
  Case letter_case = Case::Insensitive;
  FillTargets fill = FillTargets::No;
  std::string_view separator = "|";  // the empty text means "|"
  int max_count = 0;                 // per pair; 0 or less means every occurrence
};

// Literal replacement driven by two lists: the i-th source becomes the i-th
// target, pair after pair, each on the result of the one before. Missing
// targets are empty, extra targets are dropped, empty sources do nothing.
std::string ReplacePairs(std::string_view text, std::string_view sources, std::string_view targets,
                         const PairOptions& options = {});

}  // namespace paiban::engine
