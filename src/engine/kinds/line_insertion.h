#pragma once

// 行首尾插入: a text before and after every line.

#include <string>
#include <vector>

#include "engine/function_item.h"
#include "engine/workspace.h"
#include "platform/regex.h"

namespace paiban::engine::line_insertion {

struct Prepared {
  bool skip_blank_lines = false;
  platform::Pattern blank_only_lines;  // lines of blanks, to be emptied first
  platform::Pattern lines;             // the lines that receive head and tail
  std::string line_template;           // head, "$1", tail

  std::vector<const platform::Pattern*> Patterns() const { return {&blank_only_lines, &lines}; }
};

Prepared Prepare(const LineInsertionBlock& block);
std::string Apply(const Prepared& step, std::string text, Workspace& work);

}  // namespace paiban::engine::line_insertion
