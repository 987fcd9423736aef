#include "engine/runner.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(pipeline[0].replace.regex.GetPattern(), "");  // the pipeline's item was never prepared
  runner.End();
  EXPECT_TRUE(runner.items().empty());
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

}  // namespace
}  // namespace paiban::engine
