#pragma once

// 标点转换: ASCII and full-width punctuation, repeated marks.

#include <string>
#include <string_view>
#include <vector>

#include "engine/function_item.h"
#include "engine/kinds/kind_context.h"

namespace paiban::engine::punctuation {

void Prepare(FunctionItem& item);
std::string Apply(FunctionItem& item, std::string text, KindContext& context);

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
