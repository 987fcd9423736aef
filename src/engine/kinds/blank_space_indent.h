#pragma once

// 空行空格缩进: blank lines, blanks and indentation.

#include <string>
#include <string_view>

#include "engine/function_item.h"
#include "engine/kinds/kind_context.h"

namespace paiban::engine::blank_space_indent {

void Prepare(FunctionItem& item);
std::string Apply(FunctionItem& item, std::string text, KindContext& context);

// What the blank-line expression "^[ 　\t]*$\r\n" deletes, found without
// the pattern engine: every line that holds only blanks and ends in CR LF,
// where a line starts at the start of the text or after any CR or LF. A text
// without such lines comes back as it was.
std::string DeleteBlankLines(std::string text);

}  // namespace paiban::engine::blank_space_indent
