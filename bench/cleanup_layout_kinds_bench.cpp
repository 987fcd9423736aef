// Throughput of the function kinds web-page clean-up, layout, character
// conversion, line and positional insertion and punctuation, on generated
// Chinese prose with HTML at 1 MB and 16 MB; and the simplified → traditional
// conversion beside the opencc command on the same text.
//
//   build/bench/cleanup_layout_kinds_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
//
// Linear growth shows as a 16 MB time about 16 times the 1 MB time. At 16 MB
// every result is a fresh mapping whose pages fault in, and 1 MB still fits
// in the cache, so the lightest kinds grow by more than 16;
//   GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432
// keeps results on the heap and leaves the work alone to measure.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "engine/runner.h"
#include "engine/text.h"
#include "platform/chinese_script.h"
#include "platform/gb18030.h"

namespace paiban {
namespace {

using engine::FunctionItem;

// Web text as it arrives: paragraphs of prose in markup, a head with a style,
// scripts, links, entities, decimals, quotes, blank lines, leading blanks and
// the odd run of repeated marks. UTF-8, generated from a fixed seed.
std::string ProseHtmlUtf8(size_t bytes) {
  // Besides Chinese words, the pool holds ASCII words, decimals, a year-like number, quotes,
  // brackets and a hyphen, so case, width and punctuation conversion have matching text to act on.
  static const char* const kWords[] = {
      "我们",        "的",   "头发",   "皇后",       "后来",   "发展", "简体中文", "网站", "内容", "管理",
      "系统",        "用户", "文章",   "今天",       "天气",   "非常", "时间",     "问题", "因为", "所以",
      "但是",        "这个", "那个",   "学习",       "工作",   "生活", "中国",     "北京", "技术", "开发",
      "软件",        "数据", "计算机", "网络",       "信息",   "标题", "图片",     "视频", "新闻", "经济",
      "历史",        "文化", "国家",   "城市",       "环境",   "研究", "结果",     "方面", "SEO",  "HTML",
      "version 2.5", "3.14", "2024",   "\"quoted\"", "(note)", "A-B"};
  // "，" is listed three times, so it is drawn three times as often as each other mark; the last
  // two are ASCII marks followed by a space.
  static const char* const kMarks[] = {"，", "，", "，", "。", "、", "；",
                                       "：", "！", "？", "……", ", ", ". "};
  // Entities, inline tags and a link placed inside paragraphs, for clean-up and entity decoding to
  // find.
  static const char* const kExtras[] = {"&nbsp;",
                                        "&amp;",
                                        "&lt;b&gt;",
                                        "！！！",
                                        "？？",
                                        "<br>",
                                        "<a href=\"http://www.example.com/page.html\">链接</a>",
                                        "<strong>重点</strong>",
                                        "&#20013;"};
  // A fixed seed makes the text the same on every run, and the 16 MB text begins with the same
  // paragraphs as the 1 MB one.
  std::mt19937 random(20240601);
  // Draws a uniform index over the whole array, so repeated entries weigh more.
  auto pick = [&](auto& list) {
    return list[std::uniform_int_distribution<size_t>(0, std::size(list) - 1)(random)];
  };
  // True with probability percent / 100, e.g. chance(30) in about 30 of 100 calls.
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };

  std::string out = "<html><head><title>示例</title><style>p{margin:0}</style></head><body>\r\n";
  // The size is checked only between paragraphs, so the result overshoots `bytes` by up to one
  // paragraph and the closing tags.
  while (out.size() < bytes) {
    if (chance(10)) out += "<h2>" + std::string(pick(kWords)) + pick(kWords) + "</h2>\r\n";
    if (chance(3)) out += "<script type=\"text/javascript\">var a = 1; if (a < 2) { a++; }</script>\r\n";
    if (chance(10)) out += "  \r\n";
    // About 30 in 100 paragraphs open with two full-width spaces and a class attribute, which the
    // layout kind's indentation and trimming meet.
    out += chance(30) ? "　　<p class=\"content\">" : "<p>";
    const int sentences = std::uniform_int_distribution<int>(2, 6)(random);
    for (int s = 0; s < sentences; ++s) {
      const int words = std::uniform_int_distribution<int>(6, 18)(random);
      for (int w = 0; w < words; ++w) {
        out += pick(kWords);
        if (w + 1 < words && chance(20)) out += pick(kMarks);
      }
      if (chance(15)) out += pick(kExtras);
      out += chance(80) ? "。" : pick(kMarks);
    }
    // About 30 in 100 paragraphs end with a trailing space and an extra blank line.
    out += chance(70) ? "</p>\r\n" : "</p> \r\n\r\n";
  }
  out += "</body></html>\r\n";
  return out;
}

// Generates each size once per process and keeps it; std::map never moves its nodes, so the
// returned reference stays valid as other sizes are added.
const std::string& ProseUtf8(int megabytes) {
  static std::map<int, std::string> texts;
  auto [it, fresh] = texts.try_emplace(megabytes);
  if (fresh) it->second = ProseHtmlUtf8(static_cast<size_t>(megabytes) << 20);
  return it->second;
}

// The same text converted once to internal GB18030, which is what the runner consumes.
const std::string& Prose(int megabytes) {
  static std::map<int, std::string> texts;
  auto [it, fresh] = texts.try_emplace(megabytes);
  if (fresh) it->second = platform::Gb(ProseUtf8(megabytes));
  return it->second;
}

// Sets the item enabled before the callback fills in its one block.
FunctionItem Item(const std::function<void(FunctionItem&)>& set) {
  FunctionItem item;
  item.enabled = true;
  set(item);
  return item;
}

// Prepare runs once outside the timed loop, so only Apply is measured; range(0) is the text size
// in MB.
void RunItem(benchmark::State& state, const FunctionItem& item) {
  const std::string& text = Prose(static_cast<int>(state.range(0)));
  engine::Runner runner;
  runner.Prepare({item});
  for (auto _ : state) {
    std::string out = runner.Apply(text);
    benchmark::DoNotOptimize(out.data());
  }
  // Counts the internal text's bytes per iteration, so MB/s reads directly against the size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void WebCleanup(benchmark::State& state) {
  RunItem(state, Item([](FunctionItem& i) {
            engine::WebCleanupBlock& b = i.web;
            // One chained assignment turns on all five removal and keeping switches.
            b.in_use = b.delete_listed = b.delete_elements = b.delete_all = b.keep_some = true;
            b.decode_entities = true;
            b.listed_tags = "br|h2";
            b.element_tags = "head|style|object|script";
            b.kept_tags = "p|br|img|embed|b|strong";
          }));
}

void BlankSpaceIndent(benchmark::State& state) {
  RunItem(state, Item([](FunctionItem& i) {
            engine::BlankSpaceIndentBlock& b = i.layout;
            b.in_use = b.indent = b.full_width_indent = b.trim_blanks = b.blank_lines = b.join_lines = true;
            b.indent_type = engine::IndentType::TwoSpaces;
            b.blank_type = engine::BlankPlace::BothEnds;
            b.blank_lines_type = engine::BlankLines::OneBetweenLines;
          }));
}

void CaseAndWidth(benchmark::State& state) {
  RunItem(state, Item([](FunctionItem& i) {
            i.convert.in_use = true;
            i.convert.letter_case = engine::LetterCase::ToUpper;
            i.convert.width = engine::WidthConversion::ToFullWidth;
          }));
}

void SimplifiedToTraditional(benchmark::State& state) {
  RunItem(state, Item([](FunctionItem& i) {
            i.convert.in_use = true;
            i.convert.script = engine::ScriptConversion::ToTraditional;
          }));
}

void LineInsertion(benchmark::State& state) {
  RunItem(state, Item([](FunctionItem& i) {
            i.lines.in_use = i.lines.skip_blank_lines = true;
            i.lines.head = "<p>";
            i.lines.tail = "</p>";
          }));
}

void PositionalInsertion(benchmark::State& state) {
  // The middle is counted in characters with CharCount, not bytes, and computed before any timing.
  const size_t middle = engine::CharCount(Prose(static_cast<int>(state.range(0)))) / 2;
  RunItem(state, Item([&](FunctionItem& i) {
            i.insert.in_use = true;
            i.insert.where = engine::InsertPlace::BeforeCharacter;
            i.insert.position = static_cast<int>(middle);
            i.insert.content = "<hr>";
          }));
}

void Punctuation(benchmark::State& state) {
  // The second argument, 0, 1 or 2 from ArgsProduct, is cast directly to PunctuationMode.
  const int mode = static_cast<int>(state.range(1));
  RunItem(state, Item([&](FunctionItem& i) {
            i.punctuation.in_use = true;
            i.punctuation.mode = static_cast<engine::PunctuationMode>(mode);
            i.punctuation.more = "[]-(){}";
          }));
}

// The opencc command on the same text in UTF-8, file to file, for scale.
void OpenccCommand(benchmark::State& state) {
  const std::string& text = ProseUtf8(static_cast<int>(state.range(0)));
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::filesystem::path in = dir / "paiban-bench-opencc-in.txt";
  const std::filesystem::path out = dir / "paiban-bench-opencc-out.txt";
  // The input file is written once, before the timed loop.
  std::ofstream(in, std::ios::binary) << text;
  const std::string command = "opencc -c s2t.json -i '" + in.string() + "' -o '" + out.string() + "'";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // A failing command marks the benchmark as errored and leaves the loop.
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the opencc command failed");
      break;
    }
    // Only the command's wall time counts, as UseManualTime below requires.
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // Counts the UTF-8 bytes opencc reads, while the other kinds count the GB18030 bytes of the same
  // text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  std::filesystem::remove(in);
  std::filesystem::remove(out);
}

// Each kind runs at 1 and 16 MB, matching the sizes that ProseUtf8 generates.
BENCHMARK(WebCleanup)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BlankSpaceIndent)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(CaseAndWidth)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(SimplifiedToTraditional)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenccCommand)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(LineInsertion)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(PositionalInsertion)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
// Two sizes by three punctuation modes give six runs.
BENCHMARK(Punctuation)->ArgsProduct({{1, 16}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paiban
