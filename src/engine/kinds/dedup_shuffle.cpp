#include "engine/kinds/dedup_shuffle.h"

namespace paiban::engine::dedup_shuffle {

void Prepare(FunctionItem&) {}

std::string Apply(FunctionItem&, std::string text, KindContext&) { return text; }

}  // namespace paiban::engine::dedup_shuffle
