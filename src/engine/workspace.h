#pragma once

// What one worker lends the steps of a run while it passes texts through
// them: everything an application changes. The prepared steps themselves never
// change, so workers share them; a workspace belongs to one thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tag_protector.h"
#include "platform/random.h"
#include "platform/regex.h"

namespace paiban::engine {

struct Workspace {
  explicit Workspace(std::function<void()> pump_events = {},
                     platform::RandomSource& random_source = platform::ProcessRandom())
      : pump(std::move(pump_events)), random(&random_source) {}

  platform::MatchScratch match;    // the pattern engine's state, and what gave up
  TagProtector tags;               // tags hidden during one step
  std::function<void()> pump;      // lets the window handle its events in long loops
  platform::RandomSource* random;  // every draw of a step
  // The ceiling of a text: a step whose result would be larger stops building
  // it soon after it passes this size, and the text fails.
  size_t most_bytes = SIZE_MAX;
};

// How a step says that its result passed the ceiling. The runner catches it
// and fails the one text, as it does when memory runs out.
struct ResultTooLarge {};

// The result, when it is within the ceiling. The builders of results stop
// soon after they pass the ceiling, so a result longer than it is cut short.
inline std::string WithinCeiling(std::string result, const Workspace& work) {
  if (result.size() > work.most_bytes) throw ResultTooLarge{};
  return result;
}

}  // namespace paiban::engine
