#include "engine/kinds/char_conversion.h"

namespace paiban::engine::char_conversion {

void Prepare(FunctionItem&) {}

std::string Apply(FunctionItem&, std::string text, KindContext&) { return text; }

}  // namespace paiban::engine::char_conversion
