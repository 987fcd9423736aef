#pragma once

#include <functional>

#include "engine/tag_protector.h"

namespace paiban::engine {

// What a run lends to a kind while it applies an item to a text.
struct KindContext {
  TagProtector& tags;                 // one per run
  const std::function<void()>& pump;  // lets the window handle its events in long loops
};

}  // namespace paiban::engine
