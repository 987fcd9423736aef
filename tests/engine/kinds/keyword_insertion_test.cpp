/*
 * Tests the keyword-insertion kind on two levels. The first is InsertKeywords, which places one
 * text, or the texts of a list, into a string after every `interval` characters or at random
 * positions, and can move each insertion off a word or out of a tag. The second is the kind's
 * Prepare and Apply, alone or through a Runner: they split the keyword data, choose how many
 * insertions to make and which keywords to use, and carry the keyword order from one text of a run
 * to the next. Positions count a CR LF pair, a lone CR or LF, and a multibyte character as one
 * character each. Every random case seeds platform::SeedRandom first, so each seed gives one fixed
 * result.
 */
#include "engine/kinds/keyword_insertion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/runner.h"
#include "platform/random.h"
#include "support/test_support.h"

namespace paiban::engine::keyword_insertion {
namespace {
using testing::G;
using testing::U;

// One table row: the text, the options, the count passed as the repeat argument, and the exact
// output expected.
struct InsertCase {
  const char* name;
  const char* text;
  InsertOptions options;
  int repeat;
  const char* expected;
};

// Insertions every `interval` characters are placed without chance, which
// makes the position rules visible one by one.
TEST(InsertKeywordsTest, PlacesEveryIntervalInCharacters) {
  // In the first row, interval 3 on "abcdefg" puts insertions after 3 and 6 characters, giving
  // "abc#def#g". The last row shows that a repeat of -4 still makes one insertion.
  const InsertCase cases[] = {
      {"two intervals", "abcdefg", {.interval = 3}, 2, "abc#def#g"},
      {"past the end goes at the end", "abc", {.interval = 5}, 1, "abc#"},
      {"several past the end stay in order", "ab", {.interval = 2}, 3, "ab###"},
      {"CR LF is one character", "a\r\nbc", {.interval = 2}, 1, "a\r\n#bc"},
      {"a lone CR or LF is one character", "a\rb\nc", {.interval = 1}, 4, "a#\r#b#\n#c"},
      {"Chinese characters are one character", "中文字", {.interval = 1}, 2, "中#文#字"},
      {"four-byte characters are one character", "𠀀a", {.interval = 1}, 1, "𠀀#a"},
      {"empty text stays empty", "", {.interval = 1}, 3, ""},
      {"a repeat below one inserts once", "abc", {.interval = 1}, -4, "a#bc"},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The empty list as the last argument makes "#" the text for every insertion.
    EXPECT_EQ(U(InsertKeywords(G(c.text), c.options, "#", c.repeat, {})), c.expected);
  }
}

TEST(InsertKeywordsTest, WordAvoidanceMovesOffLettersOntoTheNearerSpace) {
  // at(p) sets the insertion point after p characters and turns word avoidance on. Each row makes
  // one insertion, so each row shows one rule. When the point moves onto a space, the expected
  // output has a space on each side of the keyword.
  auto at = [](int p) { return InsertOptions{.avoid_words = true, .interval = p}; };
  const InsertCase cases[] = {
      {"letter with a space only after", "hello world", at(3), 1, "hello KW world"},
      {"on the space itself", "hello world", at(6), 1, "hello KW world"},
      {"letter with a space only before", "hello world", at(9), 1, "hello KW world"},
      {"the nearer space before", "ab cd ef", at(4), 1, "ab KW cd ef"},
      {"a tie goes to the space after", "a bcd e", at(4), 1, "a bcd KW e"},
      {"upper case letters count", "HELLO WORLD", at(3), 1, "HELLO KW WORLD"},
      {"no space anywhere: stays, with a space added", "abc", at(2), 1, "abKW c"},
      {"digits do not trigger", "12 34", at(1), 1, "1KW2 34"},
      {"Chinese characters do not trigger", "中 文", at(1), 1, "中KW 文"},
      {"punctuation does not trigger", "a, b", at(2), 1, "a,KW b"},
      {"tabs are not spaces", "ab\tcd ef", at(4), 1, "ab\tcd KW ef"},
      {"past the end nothing is looked at", "ab", at(5), 1, "abKW"},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U(InsertKeywords(G(c.text), c.options, "KW", c.repeat, {})), c.expected);
  }
}

TEST(InsertKeywordsTest, TagAvoidanceMovesOutOfTagsToTheNearerSide) {
  // at(p) turns tag avoidance on. A point inside "<...>" moves before the "<" or after the ">",
  // whichever is nearer. In "ab<a href=\"x\">cd", p = 5 lies near the start of the tag, so the
  // keyword goes before it.
  auto at = [](int p) { return InsertOptions{.avoid_tags = true, .interval = p}; };
  const InsertCase cases[] = {
      {"nearer the start", "ab<a href=\"x\">cd", at(5), 1, "abKW<a href=\"x\">cd"},
      {"nearer the end", "ab<a href=\"x\">cd", at(12), 1, "ab<a href=\"x\">KWcd"},
      {"a tie goes after the tag", "a<bcd>e", at(4), 1, "a<bcd>KWe"},
      {"right after the <", "a<bcd>e", at(2), 1, "aKW<bcd>e"},
      {"right after the > is outside", "a<bcd>e", at(6), 1, "a<bcd>KWe"},
      {"a tag at the very start", "<b>x", at(1), 1, "KW<b>x"},
      {"a > without < is text", "a>b", at(1), 1, "aKW>b"},
      {"a < without > is text", "a<bc", at(3), 1, "a<bKWc"},
      {"a second < before the > : not a tag yet", "<a <b>", at(2), 1, "<aKW <b>"},
      {"inside the inner tag, a tie", "<a <b>", at(5), 1, "<a <b>KW"},
      {"at the inner <", "<a <b>", at(4), 1, "<a KW<b>"},
      {"both insertions leave the tag", "<abcdef>", at(3), 2, "KW<abcdef>KW"},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U(InsertKeywords(G(c.text), c.options, "KW", c.repeat, {})), c.expected);
  }
}

TEST(InsertKeywordsTest, TagAvoidanceAfterWordAvoidanceDropsTheAddedSpace) {
  // "h" lies in a word inside the tag; the nearest space is still inside it.
  const InsertOptions both{.avoid_words = true, .avoid_tags = true, .interval = 4};
  // Interval 4 lands inside "href". The expected output has the keyword before "<" with no space
  // added, even though word avoidance alone would have added one.
  EXPECT_EQ(InsertKeywords("<a href=x>", both, "KW", 1, {}), "KW<a href=x>");
}

TEST(InsertKeywordsTest, RandomPositionsAreAllDifferentUntilEveryOneIsUsed) {
  for (int seed = 0; seed < 20; ++seed) {
    SCOPED_TRACE(seed);
    platform::SeedRandom(seed);
    // With no interval, the positions are the ends of the characters. Three insertions into three
    // characters fill each end once, and four into "ab" fill each end twice. The output is
    // therefore the same for every seed, although positions are drawn at random.
    EXPECT_EQ(InsertKeywords("abc", {}, "#", 3, {}), "a#b#c#");
    EXPECT_EQ(InsertKeywords("ab", {}, "#", 4, {}), "a##b##");
    EXPECT_EQ(U(InsertKeywords(G("中\r\n𠀀"), {}, "#", 3, {})), "中#\r\n#𠀀#");
  }
}

TEST(InsertKeywordsTest, ListTextsGoToPositionsInAscendingOrder) {
  const std::vector<std::string_view> list = {"1", "2", "3", "4"};
  for (int seed = 0; seed < 30; ++seed) {
    SCOPED_TRACE(seed);
    platform::SeedRandom(seed);
    // The repeat is 0 and the single text is empty, yet the four list texts all appear. The loop
    // below splits out the digits and checks they keep list order and that the letters around them
    // are untouched.
    const std::string out = InsertKeywords("abcdefghij", {}, "", 0, list);
    std::string digits, rest;
    for (char c : out) (c >= '0' && c <= '9' ? digits : rest) += c;
    EXPECT_EQ(digits, "1234");
    EXPECT_EQ(rest, "abcdefghij");
  }
}

// Tags of a text, in order: "<", no other bracket, ">".
std::vector<std::string> Tags(const std::string& text) {
  std::vector<std::string> tags;
  size_t open = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    // A later "<" restarts the tag, so "<a <b>" gives only "<b>". A ">" with no open "<" is
    // skipped.
    if (text[i] == '<') open = i;
    if (text[i] == '>' && open != std::string::npos) {
      tags.push_back(text.substr(open, i + 1 - open));
      open = std::string::npos;
    }
  }
  return tags;
}

TEST(InsertKeywordsTest, WithTagAvoidanceNoKeywordLandsInATag) {
  const std::string html =
      "<p class=\"intro\">Some text <a href=\"http://example.com/page\" title=\"x\">a link</a> and "
      "<img src=\"a.png\" alt=\"picture\"/> more <b>bold</b> words.</p><div id=\"z\"><span>end</span></div>";
  const std::vector<std::string> tags = Tags(html);
  for (int seed = 0; seed < 50; ++seed) {
    SCOPED_TRACE(seed);
    platform::SeedRandom(seed);
    const std::string out = InsertKeywords(html, {.avoid_tags = true}, "KW", 40, {});
    // Any keyword landing inside a tag would change that tag's text, so an equal tag list shows
    // that none did. The count below uses non-overlapping finds to show all 40 insertions were
    // made.
    EXPECT_EQ(Tags(out), tags);
    size_t count = 0;
    for (size_t at = out.find("KW"); at != std::string::npos; at = out.find("KW", at + 2)) ++count;
    EXPECT_EQ(count, 40u);
  }
}

TEST(InsertKeywordsTest, WithWordAvoidanceNoWordIsSplit) {
  const std::string text = "the quick brown fox jumps over the lazy dog and keeps on running far away";
  std::vector<std::string> words;
  // Splits at single spaces. min() turns npos into the text's end for the last word. Because
  // `start <= size` is the loop test, a trailing space would add one empty word.
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find(' ', start), text.size());
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  for (int seed = 0; seed < 50; ++seed) {
    SCOPED_TRACE(seed);
    platform::SeedRandom(seed);
    const std::string out = InsertKeywords(text, {.avoid_words = true}, "KW", 12, {});
    std::vector<std::string> kept;
    int keywords = 0;
    for (size_t start = 0; start <= out.size();) {
      const size_t end = std::min(out.find(' ', start), out.size());
      const std::string word = out.substr(start, end - start);
      if (word == "KW") {
        ++keywords;
      } else {
        kept.push_back(word);
      }
      start = end + 1;
    }
    // Each keyword comes with spaces around it, so it splits out as its own "KW" word. The
    // remaining words must equal the original ones, which shows no word was split.
    EXPECT_EQ(kept, words) << out;
    EXPECT_EQ(keywords, 12);
  }
}

// Two runs from seed 77 over mixed Chinese, Latin, tags and CR LF text, with both avoidances on,
// must produce identical output.
TEST(InsertKeywordsTest, TheSameSeedGivesTheSameText) {
  const std::string text = G("<p>今天 weather is fine，明天 also。</p>\r\n<a href=x>link</a> end");
  const InsertOptions both{.avoid_words = true, .avoid_tags = true};
  platform::SeedRandom(77);
  const std::string first = InsertKeywords(text, both, "KW", 5, {});
  platform::SeedRandom(77);
  EXPECT_EQ(InsertKeywords(text, both, "KW", 5, {}), first);
}

// --- The kind: preparation and application ---

FunctionItem KeywordItem(const char* keywords_utf8) {
  FunctionItem item;
  item.enabled = true;
  KeywordInsertionBlock& b = item.keywords;
  b.in_use = true;
  b.keyword_data = G(keywords_utf8);
  b.count_low = 1;
  b.count_high = 1;
  // count_low = count_high = 1 gives exactly one insertion. The spacing of 100 matters only for
  // EverySpacing.
  b.spacing = 100;
  return item;
}

// One text through the kind, as the first text of a run.
std::string ApplyOnce(const FunctionItem& item, const std::string& text) {
  // An empty keyword list makes Prepare return nothing, and the text then comes back unchanged.
  // The new Workspace and Carried hold no state from any earlier text, which is why this counts as
  // the run's first text.
  const std::optional<Prepared> prepared = Prepare(item.keywords);
  if (!prepared) return text;
  Workspace work;
  Carried carried;
  return Apply(*prepared, text, work, carried);
}

// The keywords K1, K2, ... in the order they appear in a text.
std::vector<std::string> KeywordsIn(const std::string& text) {
  std::vector<std::string> found;
  // Expects each keyword to be "K" plus one digit, and records those two-character pieces in text
  // order.
  for (size_t at = text.find('K'); at != std::string::npos; at = text.find('K', at + 1)) {
    if (at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9')
      found.push_back(text.substr(at, 2));
  }
  return found;
}

TEST(KeywordInsertionTest, PreparationSplitsTheListAtLineBreaks) {
  struct Case {
    const char* name;
    const char* data;
    std::vector<std::string> keywords;
    bool in_use;
  } cases[] = {
      {"one per line, final break adds none", "K1\r\nK2\r\n", {"K1", "K2"}, true},
      {"an empty line is an empty keyword", "K1\r\n\r\nK2", {"K1", "", "K2"}, true},
      {"a lone LF does not split", "K1\nK2", {"K1\nK2"}, true},
      {"no keyword switches the item off", "", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Prepared> prepared = Prepare(KeywordItem(c.data).keywords);
    ASSERT_EQ(prepared.has_value(), c.in_use);
    if (prepared) {
      EXPECT_EQ(prepared->keywords, c.keywords);
    }
  }
}

TEST(KeywordInsertionTest, AnEmptyListLeavesTheTextAlone) {
  Runner runner;
  runner.Prepare({KeywordItem("")});
  EXPECT_EQ(runner.Apply("some text"), "some text");
}

TEST(KeywordInsertionTest, EveryNCharactersCountsInsertionsFromTheLength) {
  FunctionItem item = KeywordItem("K");
  item.keywords.insertion_type = InsertionSpread::EverySpacing;
  const std::string x100(100, 'x');
  // With spacing 100, 250 characters get two insertions, after 100 and after 200. Fifty characters
  // get one, placed at the end, and an empty text gets none.
  EXPECT_EQ(ApplyOnce(item, std::string(250, 'x')), x100 + "K" + x100 + "K" + std::string(50, 'x'));
  EXPECT_EQ(ApplyOnce(item, std::string(50, 'x')), std::string(50, 'x') + "K");
  EXPECT_EQ(ApplyOnce(item, ""), "");
  item.keywords.spacing = 2;
  // With spacing 2, the three characters of "a\r\nbc" get one insertion after two characters and
  // one at the end.
  EXPECT_EQ(ApplyOnce(item, "a\r\nbc"), "a\r\nKbcK");
}

TEST(KeywordInsertionTest, ASpacingOfZeroOrLessInsertsOnceAtRandom) {
  for (int spacing : {0, -5}) {
    SCOPED_TRACE(spacing);
    FunctionItem item = KeywordItem("K");
    item.keywords.insertion_type = InsertionSpread::EverySpacing;
    item.keywords.spacing = spacing;
    std::set<std::string> results;
    for (int seed = 0; seed < 40; ++seed) {
      platform::SeedRandom(seed);
      const std::string out = ApplyOnce(item, "abcd");
      EXPECT_EQ(std::count(out.begin(), out.end(), 'K'), 1);
      results.insert(out);
    }
    // Over 40 seeds, each of the four character ends is chosen at least once, and the position
    // before the first character never is.
    EXPECT_EQ(results, (std::set<std::string>{"aKbcd", "abKcd", "abcKd", "abcdK"}));
  }
}

TEST(KeywordInsertionTest, RandomCountsTakeBoundsInEitherOrderAndAtLeastOne) {
  struct Case {
    const char* name;
    int low, high;
    std::set<long> counts;  // every count seen over many seeds
  } cases[] = {
      {"in order", 1, 3, {1, 2, 3}},   {"reversed", 3, 1, {1, 2, 3}},
      {"both zero", 0, 0, {1}},        {"negative bounds count as zero", -5, -1, {1}},
      {"one negative", -3, 2, {1, 2}}, {"never more than the characters", 1000000, 2000000000, {20}},
  };
  const std::string text = "abcdefghij0123456789";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FunctionItem item = KeywordItem("K");
    item.keywords.count_low = c.low;
    item.keywords.count_high = c.high;
    std::set<long> counts;
    for (int seed = 0; seed < 60; ++seed) {
      platform::SeedRandom(seed);
      const std::string out = ApplyOnce(item, text);
      counts.insert(std::count(out.begin(), out.end(), 'K'));
    }
    EXPECT_EQ(counts, c.counts);
  }
}

TEST(KeywordInsertionTest, SequenceOrderCarriesOverToTheNextTextOfTheRun) {
  FunctionItem item = KeywordItem("K1\r\nK2\r\nK3");
  KeywordInsertionBlock& b = item.keywords;
  b.call_order = CallOrder::Sequence;
  b.different_each = true;
  b.count_low = b.count_high = 2;
  Runner runner;
  runner.Prepare({item});
  // In Sequence order with different_each, each insertion takes the next keyword. The second text
  // therefore goes on from K3 and wraps round to K1.
  EXPECT_EQ(KeywordsIn(runner.Apply("abcdefgh")), (std::vector<std::string>{"K1", "K2"}));
  EXPECT_EQ(KeywordsIn(runner.Apply("abcdefgh")), (std::vector<std::string>{"K3", "K1"}));
  runner.End();
  // End followed by a new Prepare starts the sequence again from K1.
  runner.Prepare({item});  // a new run starts again
  EXPECT_EQ(KeywordsIn(runner.Apply("abcdefgh")), (std::vector<std::string>{"K1", "K2"}));
}

TEST(KeywordInsertionTest, NoRepeatRandomUsesEveryKeywordOnceBeforeAnyAgain) {
  FunctionItem item = KeywordItem("K1\r\nK2\r\nK3");
  KeywordInsertionBlock& b = item.keywords;
  b.call_order = CallOrder::NoRepeat;
  b.different_each = true;
  b.count_low = b.count_high = 2;
  const std::set<std::string> all = {"K1", "K2", "K3"};
  for (int seed = 0; seed < 20; ++seed) {
    SCOPED_TRACE(seed);
    platform::SeedRandom(seed);
    Runner runner;
    runner.Prepare({item});
    // Six draws over three texts: two full rounds of the pool.
    std::vector<std::string> drawn;
    for (int t = 0; t < 3; ++t) {
      const std::vector<std::string> found = KeywordsIn(runner.Apply("abcdefgh"));
      drawn.insert(drawn.end(), found.begin(), found.end());
    }
    ASSERT_EQ(drawn.size(), 6u);
    // In NoRepeat order, the first three draws cover all three keywords, and so do the last three.
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.begin() + 3), all);
    EXPECT_EQ(std::set<std::string>(drawn.begin() + 3, drawn.end()), all);
  }
}

TEST(KeywordInsertionTest, NaturalRandomDrawsFromTheWholeList) {
  FunctionItem item = KeywordItem("K1\r\nK2\r\nK3");
  item.keywords.call_order = CallOrder::Natural;
  item.keywords.different_each = true;
  item.keywords.count_low = item.keywords.count_high = 5;
  std::set<std::string> seen;
  for (int seed = 0; seed < 20; ++seed) {
    platform::SeedRandom(seed);
    for (const std::string& k : KeywordsIn(ApplyOnce(item, "abcdefghij"))) seen.insert(k);
  }
  // In Natural order, over 20 seeds of five insertions each, every keyword in the list turns up.
  EXPECT_EQ(seen, (std::set<std::string>{"K1", "K2", "K3"}));
}

TEST(KeywordInsertionTest, WithoutDifferentEachOneKeywordIsInsertedEveryTime) {
  FunctionItem item = KeywordItem("K1\r\nK2\r\nK3");
  item.keywords.call_order = CallOrder::Natural;
  item.keywords.count_low = item.keywords.count_high = 5;
  for (int seed = 0; seed < 20; ++seed) {
    platform::SeedRandom(seed);
    const std::vector<std::string> found = KeywordsIn(ApplyOnce(item, "abcdefghij"));
    ASSERT_EQ(found.size(), 5u);
    // Without different_each, a single keyword is chosen for each text and used in all five
    // places.
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()).size(), 1u);
  }
}

TEST(KeywordInsertionTest, TheTemplateWrapsTheKeywordWhenItHoldsAStar) {
  struct Case {
    const char* name;
    const char* wrap;
    const char* keyword;
    const char* expected;
  } cases[] = {
      {"bold", "<b>*</b>", "seo", "xy<b>seo</b>"},
      {"every star", "[*|*]", "seo", "xy[seo|seo]"},
      {"no star: the bare keyword", "<b></b>", "seo", "xyseo"},
      {"empty template", "", "seo", "xyseo"},
      {"stars and dollars in the keyword stay as they are", "<b>*</b>", "a*$1$&", "xy<b>a*$1$&</b>"},
      {"Chinese keyword", "【*】", "关键词", "xy【关键词】"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FunctionItem item = KeywordItem(c.keyword);
    item.keywords.wrap_template = G(c.wrap);
    item.keywords.insertion_type = InsertionSpread::EverySpacing;
    // Spacing 2 on the two characters "xy" puts the one insertion after "y".
    item.keywords.spacing = 2;
    EXPECT_EQ(U(ApplyOnce(item, "xy")), c.expected);
  }
}

TEST(KeywordInsertionTest, TheSameSeedGivesTheSameResult) {
  FunctionItem item = KeywordItem("K1\r\nK2\r\nK3");
  item.keywords.different_each = true;
  item.keywords.count_low = 3;
  item.keywords.count_high = 9;
  item.keywords.avoid_words = item.keywords.avoid_tags = true;
  const std::string text = G("<p>Hello world，你好世界。</p>\r\n<a href=\"x\">more text here</a>");
  // Each call reseeds and builds a new Runner, so two calls must agree on both texts, including
  // the state carried from the first text to the second.
  auto run = [&] {
    platform::SeedRandom(2024);
    Runner runner;
    runner.Prepare({item});
    return runner.Apply(text) + "|" + runner.Apply(text);
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace paiban::engine::keyword_insertion
