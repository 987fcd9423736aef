#pragma once

// 关键词插入: keywords scattered through the text.

#include <string>

#include "engine/function_item.h"
#include "engine/kinds/kind_context.h"

namespace paiban::engine::keyword_insertion {

void Prepare(FunctionItem& item);
std::string Apply(FunctionItem& item, std::string text, KindContext& context);

}  // namespace paiban::engine::keyword_insertion
