#pragma once

// 文本替换: pairs of literal texts, or one pattern and template.

#include <string>

#include "engine/function_item.h"
#include "engine/kinds/kind_context.h"

namespace paiban::engine::text_replacement {

void Prepare(FunctionItem& item);
std::string Apply(FunctionItem& item, std::string text, KindContext& context);

}  // namespace paiban::engine::text_replacement
