#pragma once

// 标点转换: ASCII and full-width punctuation, repeated marks.

#include <string>
#include <string_view>

#include "engine/function_item.h"
#include "engine/kinds/kind_context.h"

namespace paiban::engine::punctuation {

void Prepare(FunctionItem& item);
std::string Apply(FunctionItem& item, std::string text, KindContext& context);

// What the quote expressions ("([^"]+)" and '([^']+)') do with a template
// `open`$1`close`, found without the pattern engine: each quoted stretch that
// is not empty, from the left, is put between `open` and `close` in place of
// its two quotes. `quote` is '"' or '\''.
std::string CurlQuotes(std::string_view text, char quote, std::string_view open, std::string_view close);

}  // namespace paiban::engine::punctuation
