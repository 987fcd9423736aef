// The engine's core operations on 1 MB and 16 MB of generated text: each must
// grow linearly (16 MB costing about 16 times 1 MB).

#include <benchmark/benchmark.h>

#include "engine/entities.h"
#include "engine/replace_pairs.h"
#include "engine/tag_protector.h"
#include "engine/text.h"
#include "platform/gb18030.h"
#include "platform/regex.h"
#include "support/corpus.h"

namespace paiban::bench {
namespace {

// One mebibyte, 1 << 20; benchmark arguments are sizes in bytes.
constexpr int64_t kMiB = 1 << 20;

// Both sizes are generated together on the first call. Any size other than kMiB returns the 16 MiB
// text.
const std::string& Prose(int64_t bytes) {
  static std::string small = ChineseProse(kMiB), large = ChineseProse(16 * kMiB);
  return bytes == kMiB ? small : large;
}
const std::string& Html(int64_t bytes) {
  static std::string small = ChineseHtml(kMiB), large = ChineseHtml(16 * kMiB);
  return bytes == kMiB ? small : large;
}

// Reports throughput as the bytes of one pass times the iteration count.
void Finish(benchmark::State& state, int64_t bytes) { state.SetBytesProcessed(state.iterations() * bytes); }

void BM_CharCount(benchmark::State& state) {
  const std::string& text = Prose(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(engine::CharCount(text));
  Finish(state, state.range(0));
}

void BM_ReplaceText(benchmark::State& state) {
  const std::string& text = Prose(state.range(0));
  // Search and replacement are converted to internal text once, outside the timed loop.
  const std::string part = platform::Gb("网站"), with = platform::Gb("站点");
  for (auto _ : state) benchmark::DoNotOptimize(engine::ReplaceText(text, part, with, 0, engine::Case::Sensitive));
  Finish(state, state.range(0));
}

void BM_ReplaceTextIgnoringCase(benchmark::State& state) {
  const std::string& text = Prose(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(engine::ReplaceText(text, "linux", "Debian", 0, engine::Case::Insensitive));
  Finish(state, state.range(0));
}

void BM_SplitText(benchmark::State& state) {
  const std::string& text = Prose(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(engine::SplitText(text, "\r\n"));
  Finish(state, state.range(0));
}

void BM_ReplacePairsEntityTable(benchmark::State& state) {
  const std::string& text = Html(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::ReplacePairs(text, engine::EntityNames(), engine::EntityCharacters()));
  }
  Finish(state, state.range(0));
}

void BM_DecodeEntities(benchmark::State& state) {
  const std::string& text = Html(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(engine::DecodeEntities(text));
  Finish(state, state.range(0));
}

void BM_HideAndRestoreTags(benchmark::State& state) {
  const std::string& text = Html(state.range(0));
  // The placeholder is converted once. Each iteration uses a fresh protector, so tags hidden in
  // one pass never reach the next.
  const std::string placeholder = platform::Gb("【】【柘沐】【】");
  for (auto _ : state) {
    engine::TagProtector protector;
    const std::string hidden = protector.HideTags(text, placeholder, engine::TagFate::Keep);
    benchmark::DoNotOptimize(protector.RestoreTags(hidden));
  }
  Finish(state, state.range(0));
}

void BM_RegexReplace(benchmark::State& state) {
  const std::string& text = Html(state.range(0));
  platform::RegexWrapper regex;
  // Matches opening and closing anchor tags; replacing them with "" removes the links while
  // keeping their text.
  regex.SetPattern("<a[^<>]+?>|</a>");
  for (auto _ : state) benchmark::DoNotOptimize(regex.Replace(text, ""));
  Finish(state, state.range(0));
}

// The system's own reading, and the whole-character reading of a user's
// pattern.
template <bool kWholeCharacters>
void BM_RegexReplaceLines(benchmark::State& state) {
  const std::string& text = Prose(state.range(0));
  platform::RegexWrapper regex;
  // The template argument sets whole_characters, so both readings run on the same pattern and
  // text.
  regex.SetPattern("([^\r\n]+)", {.whole_characters = kWholeCharacters});
  for (auto _ : state) benchmark::DoNotOptimize(regex.Replace(text, "<p>$1</p>"));
  Finish(state, state.range(0));
}

// A user's pattern whose lookahead gives the first unit that every match
// also ends in: it runs without the engine's start optimisations.
void BM_RegexReplaceAfterLookahead(benchmark::State& state) {
  const std::string& text = Prose(state.range(0));
  platform::RegexWrapper regex;
  regex.SetPattern(platform::Gb("(?=，)[^。]*?，"), {.whole_characters = true});
  const std::string with = platform::Gb("、");
  for (auto _ : state) benchmark::DoNotOptimize(regex.Replace(text, with));
  Finish(state, state.range(0));
}

void BM_CrossToUtf16AndBack(benchmark::State& state) {
  const std::string& text = Prose(state.range(0));
  // A full round trip, GB18030 to UTF-16 and back, in each iteration.
  for (auto _ : state) benchmark::DoNotOptimize(platform::Utf16ToGb18030(platform::Gb18030ToUtf16(text)));
  Finish(state, state.range(0));
}

// Every benchmark below runs at 1 MiB and 16 MiB, reports in milliseconds and runs for at least
// 0.5 s per size.
#define SIZES ->Arg(kMiB)->Arg(16 * kMiB)->Unit(benchmark::kMillisecond)->MinTime(0.5)
BENCHMARK(BM_CharCount) SIZES;
BENCHMARK(BM_ReplaceText) SIZES;
BENCHMARK(BM_ReplaceTextIgnoringCase) SIZES;
BENCHMARK(BM_SplitText) SIZES;
BENCHMARK(BM_ReplacePairsEntityTable) SIZES;
BENCHMARK(BM_DecodeEntities) SIZES;
BENCHMARK(BM_HideAndRestoreTags) SIZES;
BENCHMARK(BM_RegexReplace) SIZES;
// Registers both readings of the line pattern: false, then true.
BENCHMARK_TEMPLATE(BM_RegexReplaceLines, false) SIZES;
BENCHMARK_TEMPLATE(BM_RegexReplaceLines, true) SIZES;
BENCHMARK(BM_RegexReplaceAfterLookahead) SIZES;
BENCHMARK(BM_CrossToUtf16AndBack) SIZES;

}  // namespace
}  // namespace paiban::bench
