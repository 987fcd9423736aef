#pragma once

// What one worker lends the steps of a run while it passes texts through
// them: everything an application changes. The prepared steps themselves never
// change, so workers share them; a workspace belongs to one thread.

#include <functional>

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
};

}  // namespace paiban::engine
