#pragma once

// 去重打乱: repeated data units removed, units shuffled.

#include <functional>
#include <string>
#include <string_view>

#include "engine/function_item.h"
#include "engine/kinds/kind_context.h"

namespace paiban::engine::dedup_shuffle {

void Prepare(FunctionItem& item);
// De-duplicates when asked, then shuffles when asked.
std::string Apply(FunctionItem& item, std::string text, KindContext& context);

// The units of the text between separators with only the last of equal units
// kept (bytes compared exactly), in the order of those last ones, joined by
// the separator. A final separator ends the last unit; an empty unit that
// would come first adds nothing. An empty separator, or a single unit, gives
// the text unchanged. `pump` runs now and then on long lists.
std::string Deduplicate(std::string_view text, std::string_view separator,
                        const std::function<void()>& pump = {});

// The units of the text between separators in a random order, each exactly
// once, joined by the separator; an empty separator stands for CR LF.
std::string Shuffle(std::string_view text, std::string_view separator,
                    const std::function<void()>& pump = {});

}  // namespace paiban::engine::dedup_shuffle
