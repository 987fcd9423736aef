// The pattern wrapper: a pattern, a replacement template, a subject and the
// options, all from the input. Nothing a user types may crash, hang or run
// out of bounds; a pattern that fails only matches nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/regex.h"

using namespace paiban;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Patterns may backtrack up to the engine's limits, which take about a
  // second each: the allowance is larger here.
  const fuzz::TimeBound bound(3000, 20000);
  FuzzedDataProvider in(data, size);
  platform::RegexOptions options;
  options.ignore_case = in.ConsumeBool();
  options.multiline = in.ConsumeBool();
  options.global = in.ConsumeBool();
  options.whole_characters = in.ConsumeBool();
  const std::string pattern = in.ConsumeRandomLengthString(256);
  const std::string replacement = in.ConsumeRandomLengthString(64);
  const std::string subject = in.ConsumeRemainingBytesAsString();

  platform::RegexWrapper regex;
  regex.SetPattern(pattern, options);
  size_t handled = size;
  const int count = regex.Execute(subject);
  for (int i = 1; i <= count; ++i) handled += regex.MatchText(i).size();
  handled += regex.Replace(subject, replacement).size();
  (void)regex.Error();
  bound.Check(handled, "a pattern");
  return 0;
}
