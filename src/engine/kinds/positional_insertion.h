#pragma once

// 插入: one text inserted once, at a chosen place.

#include <string>

#include "engine/function_item.h"
#include "engine/workspace.h"

namespace paiban::engine::positional_insertion {

struct Prepared {
  PositionalInsertionBlock block;
};

Prepared Prepare(const PositionalInsertionBlock& block);
std::string Apply(const Prepared& step, std::string text, Workspace& work);

}  // namespace paiban::engine::positional_insertion
