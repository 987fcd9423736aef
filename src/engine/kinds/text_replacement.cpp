/*
 * Prepares and applies a text-replacement block. Prepare compiles `find` into a pattern only in
 * pattern mode. Apply either runs that pattern with the block's template, or hands the literal
 * pairs, separator and count limit to ReplacePairs. Either result then goes through WithinCeiling
 * with the same workspace.
 */
#include "engine/kinds/text_replacement.h"

#include "engine/replace_pairs.h"

namespace paiban::engine::text_replacement {

Prepared Prepare(const TextReplacementBlock& b) {
  // The block is copied whole, so Apply reads every setting from the prepared step; in literal
  // mode the pattern stays value-initialized and is never used.
  Prepared p{b, {}};
  // The whole of `find` is one pattern; it is not split at the separator.
  if (b.use_regex) {
    p.regex = platform::Pattern(b.find,
                                {.ignore_case = b.ignore_case, .global = b.global, .whole_characters = true});
  }
  return p;
}

std::string Apply(const Prepared& p, std::string text, Workspace& work) {
  const TextReplacementBlock& b = p.block;
  if (b.use_regex) {
    return WithinCeiling(p.regex.Replace(text, b.replace_with, work.match, nullptr, work.most_bytes), work);
  }
  return WithinCeiling(ReplacePairs(std::move(text), b.find, b.replace_with,
                                    {.letter_case = b.ignore_case ? Case::Insensitive : Case::Sensitive,
                                     .fill = FillTargets::WithFirst,
                                     .separator = b.separator,
                                     .max_count = b.max_count,
                                     .most_bytes = work.most_bytes}),
                       work);
}

}  // namespace paiban::engine::text_replacement
