#pragma once

// A stage is one item of a run made ready: the item's first block in use
// turned, once, into an immutable prepared value of its kind, which then
// passes text after text without ever changing. Stages are cheap to copy and
// safe to share between threads; what an application changes lives in the
// worker's Workspace, and what one text hands to the next in a CarriedState
// kept by whoever feeds the stage its texts in order.

#include <memory>
#include <optional>
#include <string>

#include "engine/function_item.h"
#include "engine/kinds/keyword_insertion.h"
#include "engine/pattern_problem.h"
#include "engine/workspace.h"
#include "platform/random.h"
#include "platform/regex.h"

namespace paiban::engine {

// What a stage hands from one text to the next. Only keyword insertion
// carries anything.
using CarriedState = keyword_insertion::Carried;

class Stage {
 public:
  // The stage of an item at `position` (1-based) in the run's list: its first
  // block in use, prepared. A keyword block without keywords does nothing and
  // gives way to the next block in use. None when no block is left. Random
  // draws of the preparation (deletion markers) come from `random`.
  static std::optional<Stage> Prepare(const FunctionItem& item, int position,
                                      platform::RandomSource& random = platform::ProcessRandom());

  int position() const { return position_; }
  Kind kind() const { return kind_; }
  bool enabled() const { return enabled_; }
  // Whether texts must pass through this stage in input order, because it
  // carries something from one to the next.
  bool CarriesState() const;
  // The first of the stage's patterns that did not compile.
  std::optional<PatternProblem> CompileProblem() const;
  // Passes one text through the stage. A pattern that gives up is told to
  // `work.match`.
  std::string Apply(std::string text, Workspace& work, CarriedState& carried) const;

 private:
  struct Prepared;
  Stage(std::shared_ptr<const Prepared> prepared, Kind kind, int position, bool enabled);

  std::shared_ptr<const Prepared> prepared_;
  Kind kind_;
  int position_;
  bool enabled_;
};

}  // namespace paiban::engine
