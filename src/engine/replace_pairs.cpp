#include "engine/replace_pairs.h"

#include <vector>

namespace paiban::engine {

std::string ReplacePairs(std::string_view text, std::string_view sources, std::string_view targets,
                         const PairOptions& options) {
  const std::string_view separator = options.separator.empty() ? "|" : options.separator;
  const std::vector<std::string_view> from = SplitText(sources, separator);
  const std::vector<std::string_view> to = SplitText(targets, separator);
  const std::string_view first_target = to.empty() ? std::string_view() : to.front();
  std::string result(text);
  for (size_t i = 0; i < from.size(); ++i) {
    if (from[i].empty() || !FindText(result, from[i], options.letter_case)) continue;
    std::string_view target = i < to.size() ? to[i] : std::string_view();
    if (target.empty() && options.fill == FillTargets::WithFirst) target = first_target;
    result = ReplaceText(result, from[i], target, options.max_count, options.letter_case);
  }
  return result;
}

}  // namespace paiban::engine
