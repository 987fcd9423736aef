#pragma once

// The engine's entry point for one run (a batch or a preview): choose the
// items, prepare them once, pass every text through them in list order, end.

#include <functional>
#include <string>
#include <vector>

#include "engine/function_item.h"
#include "engine/tag_protector.h"
#include "platform/regex.h"

namespace paiban::engine {

enum class PipelineSwitch { Off, On };

// The items of a run: a copy of the pipeline when it is switched on and holds
// an item, otherwise the one item the caller builds for the current page.
std::vector<FunctionItem> ChooseRunItems(const std::vector<FunctionItem>& pipeline, PipelineSwitch use_pipeline,
                                         const std::function<FunctionItem()>& current_page_item);

// A user pattern that matches nothing because it did not compile or gave up.
struct PatternProblem {
  int item = 0;           // 1-based position in the run's item list
  std::string kind_name;  // internal text
  std::string pattern;    // internal text
  platform::RegexError error;
};

class Runner {
 public:
  // `pump` lets the window handle pending events; it runs before each item.
  explicit Runner(std::function<void()> pump = {});

  // Prepares the run's own copies once; the items passed in are not kept.
  void Prepare(std::vector<FunctionItem> items);
  // Passes one text through every enabled item, each on the previous result.
  std::string Apply(std::string text);
  // Releases the run's items and its tag protector.
  void End();

  // Problems found since the last call, each item reported once per run.
  std::vector<PatternProblem> TakeNewProblems();

  const std::vector<FunctionItem>& items() const { return items_; }

  // Whether Apply gives every text back as it came: no item is enabled with
  // a block in use.
  bool LeavesTextsAlone() const;

 private:
  void CollectProblems(size_t index);

  std::vector<FunctionItem> items_;
  TagProtector tags_;
  std::function<void()> pump_;
  std::vector<bool> reported_;
  std::vector<PatternProblem> problems_;
};

}  // namespace paiban::engine
