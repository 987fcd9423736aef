#include "engine/runner.h"

#include <utility>

#include "engine/catalogue.h"
#include "engine/kinds/kind_ops.h"
#include "platform/text_buffer.h"

namespace paiban::engine {

std::vector<FunctionItem> ChooseRunItems(const std::vector<FunctionItem>& pipeline, PipelineSwitch use_pipeline,
                                         const std::function<FunctionItem()>& current_page_item) {
  if (use_pipeline == PipelineSwitch::On && !pipeline.empty()) return pipeline;
  std::vector<FunctionItem> one;
  if (current_page_item) {
    one.push_back(current_page_item());
    one.back().enabled = true;
  }
  return one;
}

Runner::Runner(std::function<void()> pump) : pump_(std::move(pump)) {}

void Runner::Prepare(std::vector<FunctionItem> items) {
  items_ = std::move(items);
  tags_ = TagProtector();
  reported_.assign(items_.size(), false);
  problems_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    if (pump_) pump_();
    if (const std::optional<Kind> kind = items_[i].FirstKindInUse()) {
      OpsFor(*kind).prepare(items_[i]);
      CollectProblems(i);
    }
  }
}

std::string Runner::Apply(std::string text) {
  KindContext context{tags_, pump_};
  for (size_t i = 0; i < items_.size(); ++i) {
    if (pump_) pump_();
    FunctionItem& item = items_[i];
    if (!item.enabled) continue;
    const std::optional<Kind> kind = item.FirstKindInUse();
    if (!kind) continue;
    text = OpsFor(*kind).apply(item, std::move(text), context);
    CollectProblems(i);
  }
  return text;
}

bool Runner::LeavesTextsAlone() const {
  for (const FunctionItem& item : items_) {
    if (item.enabled && item.FirstKindInUse()) return false;
  }
  return true;
}

void Runner::End() {
  platform::ReleaseTextBuffer();
  items_.clear();
  tags_ = TagProtector();
  reported_.clear();
}

std::vector<PatternProblem> Runner::TakeNewProblems() { return std::exchange(problems_, {}); }

void Runner::CollectProblems(size_t index) {
  if (reported_[index]) return;
  const FunctionItem& item = items_[index];
  const std::optional<Kind> kind = item.FirstKindInUse();
  if (!kind) return;
  for (const platform::RegexWrapper* regex : item.Expressions(*kind)) {
    if (regex->Error()) {
      problems_.push_back({static_cast<int>(index) + 1, KindNameText(*kind), regex->GetPattern(), *regex->Error()});
      reported_[index] = true;
      return;
    }
  }
}

}  // namespace paiban::engine
