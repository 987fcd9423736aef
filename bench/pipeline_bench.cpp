// The typical pipeline of the end-to-end benchmark (web clean-up with entity
// decoding, three replacement pairs, blank-line deletion, punctuation to
// Chinese) through the runner on text in memory, whole and item by item, so
// that the engine's share of bench/e2e.sh can be measured without the disk.
//
//   build/bench/pipeline_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
//
// The text is generated web prose at 1 MB and 16 MB (16 MB costing about 16
// times 1 MB shows linear growth), and, when bench/e2e.sh has fetched it, the
// real Debian page bench/out/one1/a.htm (argument 0).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "engine/runner.h"
#include "files/reader.h"
#include "platform/gb18030.h"
#include "support/corpus.h"

#ifndef PAIBAN_SOURCE_DIR
#define PAIBAN_SOURCE_DIR "."
#endif

namespace paiban::bench {
namespace {

using engine::FunctionItem;

constexpr int64_t kMiB = 1 << 20;

// Argument 0 is the real page (empty when it has not been fetched); others are megabytes.
const std::string& Text(int64_t megabytes) {
  static std::map<int64_t, std::string> texts;
  auto [it, fresh] = texts.try_emplace(megabytes);
  if (fresh) {
    if (megabytes == 0) {
      std::ifstream in(std::filesystem::path(PAIBAN_SOURCE_DIR) / "bench/out/one1/a.htm", std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      it->second = files::DecodeFileContent(bytes.str()).text;
    } else {
      it->second = ChineseHtml(static_cast<size_t>(megabytes * kMiB));
    }
  }
  return it->second;
}

FunctionItem WebItem() {
  FunctionItem i;
  i.enabled = i.web.in_use = true;
  i.web.listed_tags = "br|p";
  i.web.delete_elements = true;
  i.web.element_tags = "head|style|script";
  i.web.delete_all = true;
  i.web.kept_tags = "p|br";
  i.web.decode_entities = true;
  return i;
}

FunctionItem ReplaceItem() {
  FunctionItem i;
  i.enabled = i.replace.in_use = true;
  i.replace.find = "Debian|" + platform::Gb("软件包") + "|http://";
  i.replace.replace_with = platform::Gb("德比安|套件|") + "https://";
  i.replace.max_count = -1;
  i.replace.separator = "|";
  i.replace.global = true;
  return i;
}

FunctionItem BlankLinesItem() {
  FunctionItem i;
  i.enabled = i.layout.in_use = i.layout.blank_lines = true;
  return i;
}

FunctionItem PunctuationItem() {
  FunctionItem i;
  i.enabled = i.punctuation.in_use = true;
  return i;
}

void Run(benchmark::State& state, std::vector<FunctionItem> items) {
  const std::string& text = Text(state.range(0));
  if (text.empty()) {
    state.SkipWithError("no bench/out/one1/a.htm: run bench/e2e.sh once");
    return;
  }
  engine::Runner runner;
  runner.Prepare(std::move(items));
  for (auto _ : state) {
    std::string out = runner.Apply(text);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void TypicalPipeline(benchmark::State& state) {
  Run(state, {WebItem(), ReplaceItem(), BlankLinesItem(), PunctuationItem()});
}
void WebCleanupItem(benchmark::State& state) { Run(state, {WebItem()}); }
void ReplacementItem(benchmark::State& state) { Run(state, {ReplaceItem()}); }
void BlankLineItem(benchmark::State& state) { Run(state, {BlankLinesItem()}); }
void PunctuationToChinese(benchmark::State& state) { Run(state, {PunctuationItem()}); }

#define ARGS ->Arg(0)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)
BENCHMARK(TypicalPipeline) ARGS;
BENCHMARK(WebCleanupItem) ARGS;
BENCHMARK(ReplacementItem) ARGS;
BENCHMARK(BlankLineItem) ARGS;
BENCHMARK(PunctuationToChinese) ARGS;

}  // namespace
}  // namespace paiban::bench
