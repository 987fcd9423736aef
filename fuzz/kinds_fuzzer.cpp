// Every kind through the runner: one to three items, each of a kind and with
// parameters drawn from the input, then the rest of the input as the text.
// The random source is seeded from the input, so a finding repeats.

#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/runner.h"
#include "fuzz_support.h"
#include "platform/random.h"

using namespace paiban;
using engine::FunctionItem;
using engine::Kind;

namespace {

// Numbers as a user may type them: mostly small, sometimes anything at all.
int Number(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 40) : in.ConsumeIntegral<int>();
}

// A choice as a stored file may hold it: one of the known values, or any
// other number.
template <class Choice>
Choice Mode(FuzzedDataProvider& in) {
  return static_cast<Choice>(Number(in));
}

std::string Words(FuzzedDataProvider& in) {
  return in.ConsumeRandomLengthString(48);
}

FunctionItem DrawItem(FuzzedDataProvider& in) {
  FunctionItem item;
  item.enabled = in.ConsumeIntegralInRange(0, 7) != 0;
  const Kind kind = engine::kAllKinds[in.ConsumeIntegralInRange(0, engine::kKindCount - 1)];
  item.InUse(kind) = true;
  switch (kind) {
    case Kind::WebCleanup: {
      auto& b = item.web;
      b.delete_listed = in.ConsumeBool();
      b.listed_tags = Words(in);
      b.delete_elements = in.ConsumeBool();
      b.element_tags = Words(in);
      b.delete_all = in.ConsumeBool();
      b.keep_some = in.ConsumeBool();
      b.kept_tags = Words(in);
      b.decode_entities = in.ConsumeBool();
      break;
    }
    case Kind::TextReplacement: {
      auto& b = item.replace;
      b.find = Words(in);
      b.replace_with = Words(in);
      b.use_regex = in.ConsumeBool();
      b.ignore_case = in.ConsumeBool();
      b.max_count = Number(in);
      b.global = in.ConsumeBool();
      b.separator = in.ConsumeRandomLengthString(4);
      break;
    }
    case Kind::BlankSpaceIndent: {
      auto& b = item.layout;
      b.indent = in.ConsumeBool();
      b.indent_type = Mode<engine::IndentType>(in);
      b.indent_width = Number(in);
      b.full_width_indent = in.ConsumeBool();
      b.trim_blanks = in.ConsumeBool();
      b.blank_type = Mode<engine::BlankPlace>(in);
      b.blank_lines = in.ConsumeBool();
      b.blank_lines_type = Mode<engine::BlankLines>(in);
      b.join_lines = in.ConsumeBool();
      break;
    }
    case Kind::CharConversion: {
      auto& b = item.convert;
      b.script = Mode<engine::ScriptConversion>(in);
      b.letter_case = Mode<engine::LetterCase>(in);
      b.width = Mode<engine::WidthConversion>(in);
      break;
    }
    case Kind::LineInsertion: {
      auto& b = item.lines;
      b.head = Words(in);
      b.tail = Words(in);
      b.skip_blank_lines = in.ConsumeBool();
      b.first_line_only = in.ConsumeBool();
      break;
    }
    case Kind::Punctuation: {
      auto& b = item.punctuation;
      b.mode = Mode<engine::PunctuationMode>(in);
      b.more = Words(in);
      break;
    }
    case Kind::CharDeletion: {
      auto& b = item.deletion;
      b.urls = in.ConsumeBool();
      b.emails = in.ConsumeBool();
      b.digit_runs = in.ConsumeBool();
      b.run_length = Number(in);
      b.letters = in.ConsumeBool();
      b.digits = in.ConsumeBool();
      b.hanzi = in.ConsumeBool();
      b.others = in.ConsumeBool();
      b.links = in.ConsumeBool();
      break;
    }
    case Kind::DedupShuffle: {
      auto& b = item.dedup;
      b.separator = in.ConsumeRandomLengthString(4);
      b.dedup = in.ConsumeBool();
      b.shuffle = in.ConsumeBool();
      break;
    }
    case Kind::KeywordInsertion: {
      auto& b = item.keywords;
      b.keyword_data = Words(in);
      b.count_low = Number(in);
      b.count_high = Number(in);
      b.different_each = in.ConsumeBool();
      b.insertion_type = Mode<engine::InsertionSpread>(in);
      b.spacing = Number(in);
      b.call_order = Mode<engine::CallOrder>(in);
      b.wrap_template = in.ConsumeRandomLengthString(16);
      b.avoid_words = in.ConsumeBool();
      b.avoid_tags = in.ConsumeBool();
      break;
    }
    case Kind::PositionalInsertion: {
      auto& b = item.insert;
      b.where = Mode<engine::InsertPlace>(in);
      b.position = Number(in);
      b.anchor = Words(in);
      b.content = Words(in);
      break;
    }
  }
  return item;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WarmUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound bound(500, 20000);
  FuzzedDataProvider in(data, size);
  platform::SeedRandom(in.ConsumeIntegral<uint32_t>());
  std::vector<FunctionItem> items;
  const int count = in.ConsumeIntegralInRange(1, 3);
  for (int i = 0; i < count; ++i) items.push_back(DrawItem(in));
  const std::string text = in.ConsumeRemainingBytesAsString();

  engine::Runner runner;
  // A small ceiling, so that amplifying items reach it quickly.
  runner.SetMostTextBytes(size_t{16} << 20);
  runner.Prepare(items);
  // Two texts, so that state carried from one text to the next is used too.
  size_t handled = size;
  static const bool verbose = std::getenv("PAIBAN_FUZZ_VERBOSE") != nullptr;
  if (verbose) {
    for (const FunctionItem& item : items)
      std::fprintf(stderr, "item: kind %d enabled %d\n", static_cast<int>(*item.FirstKindInUse()),
                   item.enabled);
  }
  for (int round = 0; round < 2; ++round) {
    const auto started = std::chrono::steady_clock::now();
    const engine::AppliedText applied = runner.ApplyChecked(text);
    if (verbose) {
      std::fprintf(
          stderr, "text %zu bytes -> %zu bytes%s in %.1f ms\n", text.size(), applied.text.size(),
          applied.failure ? " (failed)" : "",
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    // A text that failed at the ceiling was built up to it first.
    handled += applied.failure ? runner.most_text_bytes() : applied.text.size();
  }
  (void)runner.TakeNewProblems();
  runner.End();
  bound.Check(handled, "the items");
  return 0;
}
