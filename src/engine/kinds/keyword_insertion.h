#pragma once

// 关键词插入: keywords scattered through the text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/function_item.h"
#include "engine/number_pool.h"
#include "engine/workspace.h"
#include "platform/random.h"

namespace paiban::engine::keyword_insertion {

struct Prepared {
  KeywordInsertionBlock block;
  std::vector<std::string> keywords;  // the keyword data split at CR LF; never empty
};

// What the insertion hands from one text of a run to the next: where the
// sequence stands, and the keywords not drawn yet.
struct Carried {
  int sequence = 0;
  NumberPool pool;
};

// Splits the keyword data into the keyword list; none when it holds no
// keyword, and the item then does nothing in the run.
std::optional<Prepared> Prepare(const KeywordInsertionBlock& block);
// Inserts keywords, advancing what the run carries to its next text.
std::string Apply(const Prepared& step, std::string text, Workspace& work, Carried& carried);
// Whether the texts of a run must pass through the step in order: the
// sequence and the draws without repetition go on from text to text.
bool CarriesState(const Prepared& step);

struct InsertOptions {
  bool avoid_words = false;  // move off English words onto a space, and add one
  bool avoid_tags = false;   // move out of HTML tags to the nearer side
  int interval = 0;          // insertion i goes after character interval * i; below 1, random positions
  // A result larger than this is not built: ResultTooLarge is thrown instead.
  size_t most_bytes = SIZE_MAX;
};

// Inserts each text of `list` in turn, or, when the list is empty, `single`
// `repeat` times (at least once). Positions count characters, CR LF being one;
// random positions of one call are all different until every position has
// been used. The k-th smallest position receives the k-th text. `pump` runs
// once per insertion.
std::string InsertKeywords(std::string_view text, const InsertOptions& options, std::string_view single,
                           int repeat, const std::vector<std::string_view>& list,
                           const std::function<void()>& pump = {},
                           platform::RandomSource& random = platform::ProcessRandom());

}  // namespace paiban::engine::keyword_insertion
