#include "engine/kinds/blank_space_indent.h"

namespace paiban::engine::blank_space_indent {

void Prepare(FunctionItem&) {}

std::string Apply(FunctionItem&, std::string text, KindContext&) { return text; }

}  // namespace paiban::engine::blank_space_indent
