#pragma once

// 关键词插入: keywords scattered through the text.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/function_item.h"
#include "engine/kinds/kind_context.h"

namespace paiban::engine::keyword_insertion {

// Splits the keyword data into the keyword list and starts the call order
// afresh; with no keyword the item is switched off for the run.
void Prepare(FunctionItem& item);
// Inserts keywords; advances the item's sequence counter and keyword pool,
// which the run keeps for its next text.
std::string Apply(FunctionItem& item, std::string text, KindContext& context);

struct InsertOptions {
  bool avoid_words = false;  // move off English words onto a space, and add one
  bool avoid_tags = false;   // move out of HTML tags to the nearer side
  int interval = 0;          // insertion i goes after character interval * i; below 1, random positions
};

// Inserts each text of `list` in turn, or, when the list is empty, `single`
// `repeat` times (at least once). Positions count characters, CR LF being one;
// random positions of one call are all different until every position has
// been used. The k-th smallest position receives the k-th text. `pump` runs
// once per insertion.
std::string InsertKeywords(std::string_view text, const InsertOptions& options, std::string_view single,
                           int repeat, const std::vector<std::string_view>& list,
                           const std::function<void()>& pump = {});

}  // namespace paiban::engine::keyword_insertion
