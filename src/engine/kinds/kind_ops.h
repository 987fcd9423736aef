#pragma once

// Each kind supplies a preparation (once per run, on the run's copy of an
// item) and an application (item and text in, text out). An application never
// changes an item's parameters; only keyword insertion advances the state it
// carries from one text of a run to the next.

#include <string>

#include "engine/function_item.h"
#include "engine/kinds/kind_context.h"

namespace paiban::engine {

struct KindOps {
  void (*prepare)(FunctionItem& item);
  std::string (*apply)(FunctionItem& item, std::string text, KindContext& context);
};

const KindOps& OpsFor(Kind kind);

}  // namespace paiban::engine
