#pragma once

// 去重打乱: repeated data units removed, units shuffled.

#include <string>

#include "engine/function_item.h"
#include "engine/kinds/kind_context.h"

namespace paiban::engine::dedup_shuffle {

void Prepare(FunctionItem& item);
std::string Apply(FunctionItem& item, std::string text, KindContext& context);

}  // namespace paiban::engine::dedup_shuffle
