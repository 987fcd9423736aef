#pragma once

// Runs a text through items as one run does: prepared once, applied, ended.

#include <string>
#include <string_view>
#include <vector>

#include "engine/runner.h"

namespace paiban::engine {

inline std::string RunPipeline(std::vector<FunctionItem> items, std::string_view text) {
  Runner runner;
  runner.Prepare(std::move(items));
  std::string out = runner.Apply(std::string(text));
  runner.End();
  return out;
}

}  // namespace paiban::engine
