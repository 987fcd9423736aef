#pragma once

// 空行空格缩进: blank lines, blanks and indentation.

#include <string>
#include <string_view>
#include <vector>

#include "engine/function_item.h"
#include "engine/workspace.h"
#include "platform/regex.h"

namespace paiban::engine::blank_space_indent {

struct Prepared {
  BlankSpaceIndentBlock block;
  platform::Pattern blanks;  // the blanks of the chosen place
  platform::Pattern lines;   // every line that is not empty, for the indent
  std::string indent;        // what goes before each line
  platform::Pattern joins;   // line breaks inside sentences

  std::vector<const platform::Pattern*> Patterns() const { return {&blanks, &lines, &joins}; }
};

Prepared Prepare(const BlankSpaceIndentBlock& block);
std::string Apply(const Prepared& step, std::string text, Workspace& work);

// What the blank-line expression "^[ 　\t]*$\r\n" deletes, found without
// the pattern engine: every line that holds only blanks and ends in CR LF,
// where a line starts at the start of the text or after any CR or LF. A text
// without such lines comes back as it was.
std::string DeleteBlankLines(std::string text);

}  // namespace paiban::engine::blank_space_indent
