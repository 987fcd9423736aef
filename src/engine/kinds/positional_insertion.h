#pragma once

// 插入: one text inserted once, at a chosen place.

#include <string>

#include "engine/function_item.h"
#include "engine/kinds/kind_context.h"

namespace paiban::engine::positional_insertion {

void Prepare(FunctionItem& item);
std::string Apply(FunctionItem& item, std::string text, KindContext& context);

}  // namespace paiban::engine::positional_insertion
