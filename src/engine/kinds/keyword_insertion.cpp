#include "engine/kinds/keyword_insertion.h"

namespace paiban::engine::keyword_insertion {

void Prepare(FunctionItem&) {}

std::string Apply(FunctionItem&, std::string text, KindContext&) { return text; }

}  // namespace paiban::engine::keyword_insertion
