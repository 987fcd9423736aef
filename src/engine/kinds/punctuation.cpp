#include "engine/kinds/punctuation.h"

namespace paiban::engine::punctuation {

void Prepare(FunctionItem&) {}

std::string Apply(FunctionItem&, std::string text, KindContext&) { return text; }

}  // namespace paiban::engine::punctuation
