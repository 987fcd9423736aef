#pragma once

// 去重打乱: repeated data units removed, units shuffled.

#include <functional>
#include <string>
#include <string_view>

#include "engine/function_item.h"
#include "engine/workspace.h"

namespace paiban::engine::dedup_shuffle {

struct Prepared {
  DedupShuffleBlock block;
};

Prepared Prepare(const DedupShuffleBlock& block);
// De-duplicates when asked, then shuffles when asked.
std::string Apply(const Prepared& step, std::string text, Workspace& work);

// The units of the text between separators with only the last of equal units
// kept (bytes compared exactly), in the order of those last ones, joined by
// the separator. A final separator ends the last unit; an empty unit that
// would come first adds nothing. An empty separator, or a single unit, gives
// the text unchanged. `pump` runs now and then on long lists.
std::string Deduplicate(std::string_view text, std::string_view separator,
                        const std::function<void()>& pump = {});

// The units of the text between separators in a random order, each exactly
// once, joined by the separator; an empty separator stands for CR LF.
std::string Shuffle(std::string_view text, std::string_view separator, const std::function<void()>& pump = {},
                    platform::RandomSource& random = platform::ProcessRandom());

}  // namespace paiban::engine::dedup_shuffle
