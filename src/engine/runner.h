#pragma once

// The engine's entry point for one run (a batch or a preview): choose the
// items, prepare them once into stages, pass every text through the stages in
// list order, end.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/function_item.h"
#include "engine/stage.h"
#include "engine/workspace.h"

namespace paiban::engine {

enum class PipelineSwitch { Off, On };

// The items of a run: a copy of the pipeline when it is switched on and holds
// an item, otherwise the one item the caller builds for the current page.
std::vector<FunctionItem> ChooseRunItems(const std::vector<FunctionItem>& pipeline,
                                         PipelineSwitch use_pipeline,
                                         const std::function<FunctionItem()>& current_page_item);

// What became of a text at each stage it passed.
struct StageOutcome {
  int item = 0;          // the stage's 1-based position in the run's list
  bool changed = false;  // the stage gave back other bytes than it was given
  std::string text;      // the text after the stage, when the trace keeps texts
};

// The largest text a run takes in or gives out unless its caller says
// otherwise: far beyond any page or book a user formats, and small enough
// that the few copies of a text a step holds fit in a desktop's memory.
inline constexpr size_t kDefaultMostTextBytes = size_t{512} << 20;

// Why a text came out of a run as no text at all.
enum class TextFailure {
  TooLarge,     // the text, or what a step made of it, passed the ceiling
  OutOfMemory,  // memory ran out on the way
};

struct AppliedText {
  std::string text;  // empty when the text failed
  std::optional<TextFailure> failure;
};

enum class TraceTexts { No, Keep };

struct Trace {
  TraceTexts texts = TraceTexts::No;
  std::vector<StageOutcome> stages;  // the enabled stages, in order
};

// The stages that changed a text, by position, from a trace.
std::vector<int> ChangedItems(const Trace& trace);

// Passes one text through the enabled stages in order, each on the previous
// result; `carried` has one entry per stage. The pump of `work` runs before
// each stage. A pattern that gives up becomes a problem in `problems`. With a
// trace, each stage's outcome is recorded; without one nothing is compared.
// A text that is, or that a stage makes, larger than `work.most_bytes`
// throws ResultTooLarge, and memory running out throws std::bad_alloc: the
// caller fails that one text (Runner::ApplyChecked).
std::string ApplyStages(std::span<const Stage> stages, std::string text, Workspace& work,
                        std::span<CarriedState> carried, std::vector<PatternProblem>& problems,
                        Trace* trace = nullptr);
// The same, failing the one text instead.
AppliedText ApplyStagesChecked(std::span<const Stage> stages, std::string text, Workspace& work,
                               std::span<CarriedState> carried, std::vector<PatternProblem>& problems,
                               Trace* trace = nullptr);

// A run on one thread: its stages, a workspace, and what it carries from text
// to text. Callers that spread texts over threads share `stages()` and give
// each thread its own Workspace.
class Runner {
 public:
  // `pump` lets the window handle pending events; it runs before each stage.
  explicit Runner(std::function<void()> pump = {});

  // Prepares the stages of the items once; the items are not kept.
  void Prepare(const std::vector<FunctionItem>& items);
  // Passes one text through every enabled stage, each on the previous result.
  // A text above the ceiling, or one that a stage would make larger than it,
  // fails, and so does one whose processing runs out of memory; the run goes
  // on with the next text.
  AppliedText ApplyChecked(std::string text, Trace* trace = nullptr);
  // The same for callers that know their texts are small: a failed text
  // comes back empty.
  std::string Apply(std::string text, Trace* trace = nullptr) {
    return ApplyChecked(std::move(text), trace).text;
  }

  // The ceiling of every text of the run, in bytes.
  void SetMostTextBytes(size_t bytes) { work_.most_bytes = bytes; }
  size_t most_text_bytes() const { return work_.most_bytes; }
  // Releases the stages and the workspace's spare storage.
  void End();

  // Passes a text through the stages [first, last) on a worker's workspace,
  // for callers that spread texts over threads, as ApplyChecked does. Stages
  // that carry state must get their texts one at a time, in input order; the
  // others may run on several workspaces at once. Problems met go to `found`.
  // The workspace's ceiling is the caller's to set (`most_text_bytes()`).
  AppliedText ApplyRange(size_t first, size_t last, std::string text, Workspace& work,
                         std::vector<PatternProblem>& found, Trace* trace = nullptr);

  // Problems such a caller found, to be reported with the runner's own.
  void NoteProblems(std::vector<PatternProblem> found) { Note(std::move(found)); }

  // Problems found since the last call, each item reported once per run.
  std::vector<PatternProblem> TakeNewProblems();

  const std::vector<Stage>& stages() const { return stages_; }

  // Whether Apply gives every text back as it came: no stage is enabled.
  bool LeavesTextsAlone() const;

 private:
  void Note(std::vector<PatternProblem> found);

  std::vector<Stage> stages_;
  std::vector<CarriedState> carried_;
  Workspace work_;
  std::vector<int> reported_;  // items already reported in this run
  std::vector<PatternProblem> problems_;
};

}  // namespace paiban::engine
