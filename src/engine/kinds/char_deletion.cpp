#include "engine/kinds/char_deletion.h"

namespace paiban::engine::char_deletion {

void Prepare(FunctionItem&) {}

std::string Apply(FunctionItem&, std::string text, KindContext&) { return text; }

}  // namespace paiban::engine::char_deletion
