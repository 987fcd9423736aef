/*
 * Runs a prepared list of stages over texts. ChooseRunItems picks the items: the pipeline, or the
 * current page's item alone. Runner::Prepare turns those items into stages and gives each stage
 * one carried state. ApplyStagesChecked passes a text through the stages in order, and turns a
 * result past the ceiling or a lack of memory into a TextFailure. Pattern problems are gathered on
 * each call and handed to Note, which keeps only the first one for each item until TakeNewProblems
 * passes them on.
 */
#include "engine/runner.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "engine/catalogue.h"
#include "platform/text_buffer.h"

namespace paiban::engine {

std::vector<FunctionItem> ChooseRunItems(const std::vector<FunctionItem>& pipeline,
                                         PipelineSwitch use_pipeline,
                                         const std::function<FunctionItem()>& current_page_item) {
  // The pipeline wins only when it is switched on and not empty. Otherwise the page item is used,
  // forced to enabled, or no item at all when there is no callback.
  if (use_pipeline == PipelineSwitch::On && !pipeline.empty()) return pipeline;
  std::vector<FunctionItem> one;
  if (current_page_item) {
    one.push_back(current_page_item());
    one.back().enabled = true;
  }
  return one;
}

std::vector<int> ChangedItems(const Trace& trace) {
  std::vector<int> items;
  for (const StageOutcome& outcome : trace.stages) {
    if (outcome.changed) items.push_back(outcome.item);
  }
  return items;
}

std::string ApplyStages(std::span<const Stage> stages, std::string text, Workspace& work,
                        std::span<CarriedState> carried, std::vector<PatternProblem>& problems,
                        Trace* trace) {
  // This is checked before any stage runs, so a text already over the ceiling fails as TooLarge
  // without running anything.
  if (text.size() > work.most_bytes) throw ResultTooLarge{};
  for (size_t i = 0; i < stages.size(); ++i) {
    // The pump runs once for every stage, disabled stages included.
    if (work.pump) work.pump();
    const Stage& stage = stages[i];
    if (!stage.enabled()) continue;
    if (!trace) {
      text = WithinCeiling(stage.Apply(std::move(text), work, carried[i]), work);
    } else {
      // Only a trace pays for keeping the text a stage was given.
      const std::string before = text;
      text = WithinCeiling(stage.Apply(std::move(text), work, carried[i]), work);
      StageOutcome& outcome = trace->stages.emplace_back();
      outcome.item = stage.position();
      outcome.changed = text != before;
      if (trace->texts == TraceTexts::Keep) outcome.text = text;
    }
    // A pattern that gave up during this stage is taken here, so it is reported under this stage's
    // position.
    if (std::optional<platform::GiveUp> give_up = work.match.TakeGiveUp()) {
      problems.push_back({stage.position(), KindNameText(stage.kind()), std::move(give_up->pattern),
                          std::move(give_up->error)});
    }
  }
  return text;
}

Runner::Runner(std::function<void()> pump) : work_(std::move(pump)) {
  work_.most_bytes = kDefaultMostTextBytes;
}

void Runner::Prepare(const std::vector<FunctionItem>& items) {
  stages_.clear();
  reported_.clear();
  problems_.clear();
  std::vector<PatternProblem> found;
  for (size_t i = 0; i < items.size(); ++i) {
    if (work_.pump) work_.pump();
    // Positions are one-based and follow the item list, not stages_. An item that gives no stage
    // still uses up its number, so with three items where the second is dropped, the stages are 1
    // and 3.
    std::optional<Stage> stage = Stage::Prepare(items[i], static_cast<int>(i) + 1);
    if (!stage) continue;
    if (std::optional<PatternProblem> problem = stage->CompileProblem()) found.push_back(std::move(*problem));
    stages_.push_back(std::move(*stage));
  }
  // There is one carried state per stage, matched by index in ApplyStages and ApplyRange.
  carried_.assign(stages_.size(), CarriedState());
  work_.tags = TagProtector();
  Note(std::move(found));
}

AppliedText ApplyStagesChecked(std::span<const Stage> stages, std::string text, Workspace& work,
                               std::span<CarriedState> carried, std::vector<PatternProblem>& problems,
                               Trace* trace) {
  std::optional<TextFailure> failure;
  // A stage that runs out of memory, or whose result would pass the ceiling,
  // abandons the text wherever it stands. Nothing of the text is kept; of
  // what the workspace holds only the tags a stage hid can be left half done,
  // and they are reset.
  try {
    text = ApplyStages(stages, std::move(text), work, carried, problems, trace);
    return {std::move(text), std::nullopt};
  } catch (const ResultTooLarge&) {
    failure = TextFailure::TooLarge;
  } catch (const std::length_error&) {  // a string asked to pass its largest size
    failure = TextFailure::TooLarge;
  } catch (const std::bad_alloc&) {
    failure = TextFailure::OutOfMemory;
  }
  // Swapping with an empty string frees the text's memory, not only its contents.
  std::string().swap(text);
  work.tags = TagProtector();
  work.match.TakeGiveUp();
  platform::ReleaseTextBuffer();
  return {std::string(), failure};
}

AppliedText Runner::ApplyChecked(std::string text, Trace* trace) {
  std::vector<PatternProblem> found;
  AppliedText applied = ApplyStagesChecked(stages_, std::move(text), work_, carried_, found, trace);
  Note(std::move(found));
  return applied;
}

AppliedText Runner::ApplyRange(size_t first, size_t last, std::string text, Workspace& work,
                               std::vector<PatternProblem>& found, Trace* trace) {
  // The range from first to last is half-open: first 2 and last 5 run stages 2, 3 and 4 with their
  // own carried states. It uses the given workspace, not work_, and leaves noting problems to the
  // caller.
  const std::span<const Stage> stages = std::span<const Stage>(stages_).subspan(first, last - first);
  const std::span<CarriedState> carried = std::span<CarriedState>(carried_).subspan(first, last - first);
  return ApplyStagesChecked(stages, std::move(text), work, carried, found, trace);
}

void Runner::Note(std::vector<PatternProblem> found) {
  for (PatternProblem& problem : found) {
    // reported_ is kept across TakeNewProblems, so each item is reported once per Prepare, however
    // many texts meet the problem.
    if (std::find(reported_.begin(), reported_.end(), problem.item) != reported_.end()) continue;
    reported_.push_back(problem.item);
    problems_.push_back(std::move(problem));
  }
}

bool Runner::LeavesTextsAlone() const {
  return std::none_of(stages_.begin(), stages_.end(), [](const Stage& stage) { return stage.enabled(); });
}

// problems_ is not cleared here, so problems not yet taken can still be taken after End.
void Runner::End() {
  platform::ReleaseTextBuffer();
  stages_.clear();
  carried_.clear();
  work_.tags = TagProtector();
  reported_.clear();
}

std::vector<PatternProblem> Runner::TakeNewProblems() {
  // Hands over the gathered problems and leaves an empty list behind.
  return std::exchange(problems_, {});
}

}  // namespace paiban::engine
