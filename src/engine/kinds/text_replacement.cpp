#include "engine/kinds/text_replacement.h"

#include "engine/replace_pairs.h"

namespace paiban::engine::text_replacement {

void Prepare(FunctionItem& item) {
  TextReplacementBlock& b = item.replace;
  // The whole of `find` is one pattern; it is not split at the separator.
  if (b.use_regex) {
    b.regex.SetPattern(b.find, {.ignore_case = b.ignore_case, .global = b.global, .whole_characters = true});
  }
}

std::string Apply(FunctionItem& item, std::string text, KindContext&) {
  TextReplacementBlock& b = item.replace;
  if (b.use_regex) return b.regex.Replace(text, b.replace_with);
  return ReplacePairs(std::move(text), b.find, b.replace_with,
                      {.letter_case = b.ignore_case ? Case::Insensitive : Case::Sensitive,
                       .fill = FillTargets::WithFirst,
                       .separator = b.separator,
                       .max_count = b.max_count});
}

}  // namespace paiban::engine::text_replacement
