#pragma once

// 标点转换: ASCII and full-width punctuation, repeated marks.

#include <string>
#include <string_view>
#include <vector>

#include "engine/function_item.h"
#include "engine/workspace.h"
#include "platform/regex.h"

namespace paiban::engine::punctuation {

struct Prepared {
  PunctuationMode mode = PunctuationMode::ToFullWidth;
  // The further marks and what each becomes, as "|" and one character per
  // entry: read by characters rather than split at "|", so that "|" itself
  // can be one of the marks without shifting every later pair.
  std::string extra_sources;
  std::string extra_targets;
  platform::Pattern repeats;  // runs of two or more marks

  std::vector<const platform::Pattern*> Patterns() const { return {&repeats}; }
};

Prepared Prepare(const PunctuationBlock& block);
std::string Apply(const Prepared& step, std::string text, Workspace& work);

// What the quote expressions ("([^"]+)" and '([^']+)') do with a template
// `open`$1`close`, found without the pattern engine: each quoted stretch that
// is not empty, from the left, is put between `open` and `close` in place of
// its two quotes. `quote` is '"' or '\''.
std::string CurlQuotes(std::string text, char quote, std::string_view open, std::string_view close);

// What "(\d+)M(\d+)" with the template "$1" `replacement` "$2" does, for a
// middle M that is one of `middles` (whole characters that begin with a byte
// of 0x80 or above, or a single byte below 0x30), found without the pattern
// engine: each maximal run of ASCII digits followed by a middle and more
// digits, from the left, gets `replacement` in place of its middle.
std::string ReplaceBetweenDigits(std::string text, const std::vector<std::string>& middles,
                                 std::string_view replacement);

}  // namespace paiban::engine::punctuation
