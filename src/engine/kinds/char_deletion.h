#pragma once

// 删除字符: addresses, digits, letters, Chinese characters, links.

#include <string>

#include "engine/function_item.h"
#include "engine/kinds/kind_context.h"

namespace paiban::engine::char_deletion {

// Builds and compiles the deletion pattern and the link pattern, and chooses
// the marker that stands in for tags while deleting.
void Prepare(FunctionItem& item);
// Deletes the chosen classes outside tags, then the link tags when asked.
std::string Apply(FunctionItem& item, std::string text, KindContext& context);

// The deletion pattern of a block's options: the chosen classes in a fixed
// order (web addresses, e-mail addresses, digit runs, letters, Chinese
// characters, digits, everything else) joined by "|"; empty when none is on.
std::string DeletionPattern(const CharDeletionBlock& block);

}  // namespace paiban::engine::char_deletion
