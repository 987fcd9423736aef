#include "engine/kinds/positional_insertion.h"

namespace paiban::engine::positional_insertion {

void Prepare(FunctionItem&) {}

std::string Apply(FunctionItem&, std::string text, KindContext&) { return text; }

}  // namespace paiban::engine::positional_insertion
