#pragma once

// A user pattern that matches nothing, and how the system tells of it.

#include <string>

#include "platform/regex.h"

namespace paiban::engine {

// A user pattern that matches nothing because it did not compile or gave up.
struct PatternProblem {
  int item = 0;           // 1-based position in the run's item list
  std::string kind_name;  // internal text
  std::string pattern;    // internal text
  platform::RegexError error;
};

enum class ProblemTelling {
  Warning,   // a message of its own before the files run: the item will do nothing
  Summary,   // a paragraph of the summary after a run: the item was skipped
  Terminal,  // one line of the command line's standard error, in both languages
};

// The problem told as internal text.
std::string PatternProblemText(const PatternProblem& problem, ProblemTelling telling);

}  // namespace paiban::engine
