#pragma once

// 标点转换: ASCII and full-width punctuation, repeated marks.

#include <string>

#include "engine/function_item.h"
#include "engine/kinds/kind_context.h"

namespace paiban::engine::punctuation {

void Prepare(FunctionItem& item);
std::string Apply(FunctionItem& item, std::string text, KindContext& context);

}  // namespace paiban::engine::punctuation
