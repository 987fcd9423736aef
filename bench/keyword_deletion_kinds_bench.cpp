// Throughput of keyword insertion, de-duplication and shuffling, character
// deletion and sentence picking on 1 MB and 16 MB texts, to show that each
// grows linearly with the text: the 16 MB time should be about sixteen times
// the 1 MB time.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/function_item.h"
#include "engine/kinds/char_deletion.h"
#include "engine/kinds/dedup_shuffle.h"
#include "engine/kinds/keyword_insertion.h"
#include "engine/random_text.h"
#include "engine/tag_protector.h"
#include "platform/gb18030.h"
#include "platform/random.h"

namespace paiban::engine {
namespace {

// Arguments are megabytes: Arg(16) gives a 16,777,216-byte text.
constexpr int64_t kMB = 1 << 20;

// A web page of Chinese text with English words, numbers, addresses, e-mail
// addresses, tags and CR LF lines, repeated to `bytes` bytes.
std::string WebText(int64_t bytes) {
  // Static, so the pieces are built and converted with platform::Gb once and reused on every call.
  static const std::string pieces[] = {
      platform::Gb("今天的天气很好，我们一起去公园散步。"),
      platform::Gb("这是一个关于文本处理的例子，包含中文、English words 和数字 2024 年。"),
      "<p class=\"intro\">",
      "</p>\r\n",
      "<a href=\"http://www.example.com/page?id=12345\">",
      "</a>",
      platform::Gb("请访问 http://www.example.com/news/2024/index.html 了解更多，"),
      platform::Gb("联系邮箱 editor.news@example.com 或电话 13800138000。"),
      "The quick brown fox jumps over the lazy dog. ",
      "<img src=\"a.png\" alt=\"picture\"/>",
      platform::Gb("数据显示，第三季度增长了 12.5%，高于预期！"),
      "\r\n",
  };
  std::string text;
  // The loop stops only after the append that reaches `bytes`, so the text can run past it by part
  // of one piece; the extra 256 bytes leave room for that.
  text.reserve(static_cast<size_t>(bytes) + 256);
  // A fixed starting state makes every call with the same size produce the same text.
  uint32_t state = 12345;
  while (static_cast<int64_t>(text.size()) < bytes) {
    // Unsigned arithmetic wraps modulo 2^32; the low bits of such a state repeat quickly, so the
    // pick below uses bits 16 and up, modulo the 12 pieces.
    state = state * 1103515245u + 12345u;
    text += pieces[(state >> 16) % (sizeof pieces / sizeof pieces[0])];
  }
  return text;
}

// `lines` lines of about a dozen bytes, half of them repeats.
std::string KeywordLines(int64_t lines) {
  std::string text;
  // A size hint only: lines with longer numbers exceed 14 bytes and the string grows past it.
  text.reserve(static_cast<size_t>(lines) * 14);
  uint32_t state = 54321;
  for (int64_t i = 0; i < lines; ++i) {
    state = state * 1103515245u + 12345u;
    text += "keyword-";
    // Numbers fall in 0..lines/2, so 62,500 lines hold at most 31,251 distinct keywords and the
    // rest repeat some of them.
    text += std::to_string((state >> 8) % static_cast<uint32_t>(lines / 2 + 1));
    text += "\r\n";
  }
  return text;
}

// Both count bounds are 1000, so the count range has a single value.
void BM_KeywordInsertion1000(benchmark::State& state) {
  const std::string text = WebText(state.range(0) * kMB);
  FunctionItem item;
  KeywordInsertionBlock& b = item.keywords;
  b.in_use = true;
  b.keyword_data = platform::Gb("关键词一\r\n关键词二\r\nkeyword three\r\n关键词四\r\n关键词五");
  b.count_low = b.count_high = 1000;
  b.different_each = true;
  b.wrap_template = "<b>*</b>";
  b.avoid_words = b.avoid_tags = true;
  // Prepare runs once, outside the timed loop, so only Apply is measured.
  const keyword_insertion::Prepared prepared = *keyword_insertion::Prepare(b);
  // Seeded once before the loop, so each iteration continues the same random stream and the whole
  // run repeats exactly.
  platform::SeedRandom(1);
  Workspace work;
  // The workspace and the carried state are reused across iterations, as they would be between
  // successive texts.
  keyword_insertion::Carried carried;
  for (auto _ : state) {
    benchmark::DoNotOptimize(keyword_insertion::Apply(prepared, text, work, carried));
  }
  // Bytes per iteration equal the input size, so MB/s at 1 and 16 MB show directly whether the
  // cost grows linearly.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_KeywordInsertion1000)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_KeywordEvery100Characters(benchmark::State& state) {
  const std::string text = WebText(state.range(0) * kMB);
  FunctionItem item;
  KeywordInsertionBlock& b = item.keywords;
  b.in_use = true;
  b.keyword_data = platform::Gb("关键词一\r\n关键词二\r\n关键词三");
  b.insertion_type = engine::InsertionSpread::EverySpacing;
  b.spacing = 100;
  b.call_order = engine::CallOrder::Sequence;
  b.avoid_words = b.avoid_tags = true;
  const keyword_insertion::Prepared prepared = *keyword_insertion::Prepare(b);
  Workspace work;
  keyword_insertion::Carried carried;
  for (auto _ : state) {
    benchmark::DoNotOptimize(keyword_insertion::Apply(prepared, text, work, carried));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_KeywordEvery100Characters)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_Deduplicate(benchmark::State& state) {
  // Here the argument is a line count, and each size is four times the one before it.
  const std::string text = KeywordLines(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(dedup_shuffle::Deduplicate(text, "\r\n"));
  }
  // The figure is lines per second, not bytes.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Deduplicate)
    ->Arg(62'500)
    ->Arg(250'000)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->Unit(benchmark::kMillisecond);

void BM_Shuffle(benchmark::State& state) {
  const std::string text = KeywordLines(state.range(0));
  platform::SeedRandom(2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(dedup_shuffle::Shuffle(text, "\r\n"));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Shuffle)
    ->Arg(62'500)
    ->Arg(250'000)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->Unit(benchmark::kMillisecond);

// Shared by both deletion benchmarks; `others` is the only setting in which they differ.
void RunDeletion(benchmark::State& state, bool others) {
  const std::string text = WebText(state.range(0) * kMB);
  FunctionItem item;
  CharDeletionBlock& b = item.deletion;
  b.in_use = true;
  // Chained assignment sets all seven flags to true.
  b.urls = b.emails = b.digit_runs = b.letters = b.digits = b.hanzi = b.links = true;
  b.others = others;
  b.run_length = 5;
  // Built once before timing, like the keyword blocks above.
  const char_deletion::Prepared prepared = char_deletion::Prepare(b);
  Workspace work;
  for (auto _ : state) {
    benchmark::DoNotOptimize(char_deletion::Apply(prepared, text, work));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// Every class and the links: nothing is left.
void BM_DeleteAllClasses(benchmark::State& state) {
  RunDeletion(state, true);
}
BENCHMARK(BM_DeleteAllClasses)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

// Every class but the other characters: the tags are hidden behind a marker
// and come back.
void BM_DeleteAllButOthers(benchmark::State& state) {
  RunDeletion(state, false);
}
BENCHMARK(BM_DeleteAllButOthers)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_RandomFileName(benchmark::State& state) {
  const std::string text = WebText(state.range(0) * kMB);
  // A fixed seed makes the picks repeat from run to run.
  platform::SeedRandom(3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(RandomFileName(text, "page.htm"));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RandomFileName)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paiban::engine
