#include "engine/kinds/web_cleanup.h"

namespace paiban::engine::web_cleanup {

void Prepare(FunctionItem&) {}

std::string Apply(FunctionItem&, std::string text, KindContext&) { return text; }

}  // namespace paiban::engine::web_cleanup
