#pragma once

// 文本替换: pairs of literal texts, or one pattern and template.

#include <string>
#include <vector>

#include "engine/function_item.h"
#include "engine/workspace.h"
#include "platform/regex.h"

namespace paiban::engine::text_replacement {

struct Prepared {
  TextReplacementBlock block;
  platform::Pattern regex;  // the whole of `find`, in pattern mode

  std::vector<const platform::Pattern*> Patterns() const { return {&regex}; }
};

Prepared Prepare(const TextReplacementBlock& block);
std::string Apply(const Prepared& step, std::string text, Workspace& work);

}  // namespace paiban::engine::text_replacement
