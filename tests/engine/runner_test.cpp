#include "engine/runner.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/heap_meter.h"
#include "support/run_items.h"
#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;
using testing::U;

FunctionItem Replacement(std::string_view from, std::string_view to, bool enabled = true) {
  FunctionItem item;
  item.name = G("文本替换");
  item.enabled = enabled;
  item.replace.in_use = true;
  item.replace.find = G(from);
  item.replace.replace_with = G(to);
  item.replace.separator = "|";
  return item;
}

FunctionItem RegexReplacement(std::string_view pattern, std::string_view with) {
  FunctionItem item = Replacement(pattern, with);
  item.replace.use_regex = true;
  item.replace.global = true;
  return item;
}

std::string RunItems(std::vector<FunctionItem> items, std::string_view text) {
  return U(RunPipeline(std::move(items), G(text)));
}

TEST(ChooseRunItemsTest, ThePipelineWhenSwitchedOnAndNotEmptyElseTheCurrentPage) {
  const std::vector<FunctionItem> pipeline = {Replacement("a", "b", false), Replacement("c", "d")};
  const auto page = [] { return Replacement("x", "y", false); };
  std::vector<FunctionItem> items = ChooseRunItems(pipeline, PipelineSwitch::On, page);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_FALSE(items[0].enabled);  // disabled items are part of the run, and skipped later
  items = ChooseRunItems(pipeline, PipelineSwitch::Off, page);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].replace.find, "x");
  EXPECT_TRUE(items[0].enabled);
  items = ChooseRunItems({}, PipelineSwitch::On, page);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].replace.find, "x");
}

TEST(RunnerTest, ItemsRunInListOrderOnEachOthersResults) {
  EXPECT_EQ(RunItems({Replacement("a", "b"), Replacement("b", "c")}, "aab"), "ccc");
  EXPECT_EQ(RunItems({Replacement("b", "c"), Replacement("a", "b")}, "aab"), "bbc");
}

TEST(RunnerTest, DisabledItemsAndItemsWithoutABlockPassTheTextThrough) {
  EXPECT_EQ(RunItems({Replacement("a", "b", false), Replacement("c", "d", false)}, "ac"), "ac");
  FunctionItem nameless;
  nameless.enabled = true;
  EXPECT_EQ(RunItems({nameless, Replacement("a", "b")}, "a"), "b");
  EXPECT_EQ(RunItems({}, "a"), "a");
}

TEST(RunnerTest, AnItemWithEveryBlockInUseActsAsItsFirstKindOnly) {
  FunctionItem all = Replacement("a", "b");
  for (Kind kind : kAllKinds) all.InUse(kind) = true;  // web clean-up with nothing switched on
  EXPECT_EQ(RunItems({all}, "a<p>"), "a<p>");
}

TEST(RunnerTest, TheRunWorksOnCopiesAndPreparesOnce) {
  std::vector<FunctionItem> pipeline = {RegexReplacement("(\\d+)年", "$1-")};
  Runner runner;
  runner.Prepare(pipeline);
  EXPECT_EQ(U(runner.Apply(G("2014年"))), "2014-");
  EXPECT_EQ(U(runner.Apply(G("2015年和2016年"))), "2015-和2016-");
  runner.End();
  EXPECT_TRUE(runner.stages().empty());
}

TEST(RunnerTest, PendingEventsAreProcessedBeforeEachItem) {
  int pumped = 0;
  Runner runner([&] { ++pumped; });
  runner.Prepare({Replacement("a", "b"), Replacement("b", "c", false), Replacement("c", "d")});
  EXPECT_EQ(pumped, 3);
  runner.Apply("abc");
  EXPECT_EQ(pumped, 6);
}

TEST(RunnerTest, ABadPatternLeavesTheTextAloneAndIsReportedOncePerRun) {
  Runner runner;
  runner.Prepare({Replacement("q", "r"), RegexReplacement("(", "x"), RegexReplacement("(a+)+$", "y")});
  std::vector<PatternProblem> problems = runner.TakeNewProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].item, 2);
  EXPECT_EQ(U(problems[0].kind_name), "文本替换");
  EXPECT_EQ(problems[0].pattern, "(");
  EXPECT_GE(problems[0].error.offset, 0);

  const std::string long_a(3000, 'a');
  EXPECT_EQ(runner.Apply("c" + long_a + "c"), "c" + long_a + "c");
  problems = runner.TakeNewProblems();
  ASSERT_EQ(problems.size(), 1u);  // the third item gave up matching
  EXPECT_EQ(problems[0].item, 3);
  EXPECT_EQ(problems[0].error.offset, -1);
  runner.Apply("c" + long_a + "c");
  EXPECT_TRUE(runner.TakeNewProblems().empty());
  // The items after a failed one still run.
  EXPECT_EQ(runner.Apply("q"), "r");
}

TEST(RunnerTest, PreparingAndApplyingLeaveTheStoredItemsAsTheyWere) {
  // Items whose preparation turns lists into patterns, tokens and pools.
  FunctionItem web;
  web.enabled = web.web.in_use = web.web.delete_elements = web.web.delete_all = web.web.keep_some = true;
  web.web.element_tags = "script|style";
  web.web.kept_tags = "p|br";
  FunctionItem keywords;
  keywords.enabled = keywords.keywords.in_use = true;
  keywords.keywords.keyword_data = "K1\r\nK2";
  keywords.keywords.call_order = CallOrder::Sequence;
  FunctionItem punctuation;
  punctuation.enabled = punctuation.punctuation.in_use = true;
  punctuation.punctuation.more = "[]";
  const std::vector<FunctionItem> stored = {web, RegexReplacement("(\\d+)", "<$1>"), keywords, punctuation};

  const std::vector<FunctionItem> items = stored;
  Runner runner;
  runner.Prepare(items);
  runner.Apply("<p>12 [a]</p><script>x</script>");
  runner.Apply("34");
  EXPECT_EQ(items, stored);
}

TEST(RunnerTest, ATraceTellsWhichStagesChangedTheText) {
  Runner runner;
  runner.Prepare(
      {Replacement("a", "b"), Replacement("x", "y"), Replacement("q", "r", false), Replacement("b", "c")});
  Trace trace;
  trace.texts = TraceTexts::Keep;
  EXPECT_EQ(runner.Apply("ab", &trace), "cc");
  ASSERT_EQ(trace.stages.size(), 3u);  // the switched-off item is no stage of the text
  EXPECT_EQ(trace.stages[0].text, "bb");
  EXPECT_EQ(trace.stages[1].text, "bb");
  EXPECT_EQ(trace.stages[2].text, "cc");
  EXPECT_EQ(ChangedItems(trace), (std::vector<int>{1, 4}));

  // A stage that gives back what it was given is no change, even when it
  // replaced something by itself.
  runner.Prepare({Replacement("a", "a"), RegexReplacement("(b)", "$1")});
  Trace plain;
  EXPECT_EQ(runner.Apply("ab", &plain), "ab");
  EXPECT_TRUE(ChangedItems(plain).empty());
  EXPECT_TRUE(plain.stages[0].text.empty());  // texts are kept only when asked for
}

TEST(RunnerTest, ThreadsShareTheStagesEachWithItsOwnWorkspace) {
  FunctionItem web;
  web.enabled = web.web.in_use = web.web.delete_all = web.web.decode_entities = true;
  FunctionItem convert;
  convert.enabled = convert.convert.in_use = true;
  convert.convert.width = WidthConversion::ToFullWidth;
  FunctionItem emails;  // its pattern asks a gate that learns about each text
  emails.enabled = emails.deletion.in_use = emails.deletion.emails = true;
  Runner runner;
  runner.Prepare({web, emails, RegexReplacement("(\\d+)年", "$1-"), convert});

  std::vector<std::string> texts;
  for (int i = 0; i < 64; ++i) {
    const std::string n = std::to_string(1900 + i);
    texts.push_back(G("<p>" + n + "年 &amp; a" + n + "@b.cn ok " + std::string(i * 50, 'x') + "</p>"));
  }
  std::vector<std::string> alone;
  for (const std::string& text : texts) alone.push_back(runner.Apply(text));

  std::vector<std::string> shared(texts.size());
  auto work_through = [&](size_t first) {
    Workspace work;
    std::vector<CarriedState> carried(runner.stages().size());
    std::vector<PatternProblem> problems;
    for (size_t i = first; i < texts.size(); i += 4) {
      shared[i] = ApplyStages(runner.stages(), texts[i], work, carried, problems);
    }
  };
  std::vector<std::thread> threads;
  for (size_t t = 0; t < 4; ++t) threads.emplace_back(work_through, t);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(shared, alone);
}

// Items that multiply a text: each would make a megabyte of input hundreds
// of megabytes or more.
std::vector<std::pair<const char*, FunctionItem>> Amplifiers() {
  std::vector<std::pair<const char*, FunctionItem>> items;
  items.emplace_back("a pattern replaced by what follows each match", RegexReplacement("a", "$'"));
  items.emplace_back("a list pair with a long target", Replacement("a", std::string(1000, 'b')));
  FunctionItem lines;
  lines.enabled = lines.lines.in_use = true;
  lines.lines.head = std::string(1000, '>');
  items.emplace_back("a long head on every line", lines);
  FunctionItem indent;
  indent.enabled = indent.layout.in_use = indent.layout.indent = true;
  indent.layout.indent_type = IndentType::Width;
  indent.layout.indent_width = 1000;
  items.emplace_back("a thousand spaces of indent", indent);
  FunctionItem keywords;
  keywords.enabled = keywords.keywords.in_use = true;
  keywords.keywords.keyword_data = "k";
  keywords.keywords.count_low = keywords.keywords.count_high = 2000000000;
  keywords.keywords.wrap_template = std::string(1000, '*');
  items.emplace_back("a count of 10^30 with a template of a thousand stars", keywords);
  return items;
}

// Some valid settings make a result without limit: a keyword count typed as
// 10^30 with a long template made 850 MB of 1.7 MB and used 16 GB on the way,
// and under a memory limit the process was killed. Now such a text fails when
// its result passes the ceiling, the memory used stays within a small
// multiple of the ceiling, and the run goes on with the next text.
TEST(RunnerTest, AResultAboveTheCeilingFailsThatTextAndNoMore) {
  constexpr size_t kCeiling = 4 << 20;
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "a a\r\n";
  for (auto& [name, item] : Amplifiers()) {
    SCOPED_TRACE(name);
    Runner runner;
    runner.SetMostTextBytes(kCeiling);
    runner.Prepare({item});
    testing::HeapMeter meter;
    AppliedText applied = runner.ApplyChecked(text);
    EXPECT_EQ(applied.failure, TextFailure::TooLarge);
    EXPECT_TRUE(applied.text.empty());
    EXPECT_LE(meter.peak_bytes(), 4 * kCeiling + 4 * text.size());
    // The next, small text of the same run comes through.
    applied = runner.ApplyChecked("xyz");
    EXPECT_EQ(applied.failure, std::nullopt);
    EXPECT_GE(applied.text.size(), 3u);
  }
}

TEST(RunnerTest, ATextAboveTheCeilingFailsBeforeAnyItem) {
  Runner runner;
  runner.SetMostTextBytes(10);
  runner.Prepare({Replacement("a", "b")});
  EXPECT_EQ(runner.ApplyChecked(std::string(11, 'a')).failure, TextFailure::TooLarge);
  EXPECT_EQ(runner.ApplyChecked(std::string(10, 'a')).text, std::string(10, 'b'));
}

// An allocation that fails anywhere in a text's processing fails that text;
// the process and the run go on.
TEST(RunnerTest, MemoryRunningOutFailsTheTextNotTheRun) {
  const std::string text(1 << 20, 'a');
  Runner runner;
  runner.Prepare({RegexReplacement("a", "bb"), Replacement("b", "c")});
  {
    testing::HeapMeter meter;
    meter.FailAllocationsFrom(text.size() + 2);  // the text itself may still be copied
    EXPECT_EQ(runner.ApplyChecked(text).failure, TextFailure::OutOfMemory);
  }
  EXPECT_EQ(runner.ApplyChecked("ab").text, "ccc");
}

}  // namespace
}  // namespace paiban::engine
