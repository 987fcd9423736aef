#include "engine/kinds/line_insertion.h"

namespace paiban::engine::line_insertion {

void Prepare(FunctionItem&) {}

std::string Apply(FunctionItem&, std::string text, KindContext&) { return text; }

}  // namespace paiban::engine::line_insertion
