#pragma once

// 转换字符: Chinese script, letter case and character width.

#include <string>

#include "engine/function_item.h"
#include "engine/workspace.h"

namespace paiban::engine::char_conversion {

struct Prepared {
  CharConversionBlock block;
};

Prepared Prepare(const CharConversionBlock& block);
std::string Apply(const Prepared& step, std::string text, Workspace& work);

}  // namespace paiban::engine::char_conversion
