/*
 * Tests ReplacePairs, which applies a list of source-target pairs split at a separator. It also
 * tests OnePassReplaces, which reports whether such a list may be applied in one scan rather than
 * one pass per pair. ReplacePairByPair below is the reference rule. Hand-written cases, a few hard
 * cases and 20000 random lists built from byte-overlapping pieces check that ReplacePairs gives
 * what the reference gives, for copied and moved text alike.
 */
#include "engine/replace_pairs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;
using testing::U;

TEST(ReplacePairsTest, PairsRunInOrderOnEachOthersResults) {
  // With WithFirst an empty or missing target takes the first target; so a|b|c with x|y maps c to
  // x, not back around by index.
  const PairOptions fill{.fill = FillTargets::WithFirst};
  // With max_count 1 each pair replaces only its first match: the first a and the first b of "aaa
  // bbb". The empty middle source of a||b takes target y and replaces nothing, so b still maps to
  // z.
  const struct {
    const char* name;
    const char* text;
    const char* sources;
    const char* targets;
    PairOptions options;
    const char* expected;
  } cases[] = {
      {"defaults of the replacement page", "原标题1 原标题2 原标题3", "原标题1|原标题2|原标题3",
       "新标题1|新标题2|新标题3", fill, "新标题1 新标题2 新标题3"},
      {"empty targets take the first with filling", "abc", "a|b|c", "x", fill, "xxx"},
      {"missing targets are empty without filling", "abc", "a|b", "x", {}, "xc"},
      {"targets cycle to the first, not around", "abc", "a|b|c", "x|y", fill, "xyx"},
      {"empty target list deletes", "abc", "a|b", "", fill, "c"},
      {"a later pair sees an earlier pair's output", "a", "a|b", "b|c", fill, "c"},
      {"at most one per pair", "aaa bbb", "a|b", "x|y", {.max_count = 1}, "xaa ybb"},
      {"letter case ignored by default", "ABC abc", "abc", "x", {}, "x x"},
      {"case-sensitive when asked", "ABC abc", "abc", "x", {.letter_case = Case::Sensitive}, "ABC x"},
      {"own separator makes | ordinary", "x|y", "x,y", "1,2", {.separator = ","}, "1|2"},
      {"empty separator means |", "ab", "a|b", "1|2", {.separator = ""}, "12"},
      {"an empty source does nothing", "a|b", "a||b", "x|y|z", {}, "x|z"},
      {"extra targets are dropped", "a", "a", "x|y|z", {}, "x"},
      {"no sources", "abc", "", "x", {}, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U(ReplacePairs(G(c.text), G(c.sources), G(c.targets), c.options)), c.expected);
  }
}

// The rule itself: one pass per pair over the whole text, each on the result
// of the one before. The reference for the single pass.
std::string ReplacePairByPair(std::string_view text, std::string_view sources, std::string_view targets,
                              const PairOptions& options) {
  // An empty separator falls back to "|", as in the table above.
  const std::string_view separator = options.separator.empty() ? "|" : options.separator;
  const std::vector<std::string_view> from = SplitText(sources, separator);
  const std::vector<std::string_view> to = SplitText(targets, separator);
  std::string result(text);
  for (size_t i = 0; i < from.size(); ++i) {
    // A source beyond the target list gets an empty target, which deletes its matches. With
    // WithFirst any empty target takes the first one, unless there are no targets at all.
    std::string_view target = i < to.size() ? to[i] : std::string_view();
    if (target.empty() && options.fill == FillTargets::WithFirst && !to.empty()) target = to.front();
    // Each pair runs over the whole previous result, so a target can be matched again by a later
    // source.
    result = ReplaceText(result, from[i], target, options.max_count, options.letter_case);
  }
  return result;
}

// Always splits at "|" and keeps empty sources; a source without a target is paired with an empty
// target.
std::vector<ReplacementPair> PairsOf(const std::string& sources, const std::string& targets) {
  std::vector<ReplacementPair> pairs;
  const std::vector<std::string_view> from = SplitText(sources, "|");
  const std::vector<std::string_view> to = SplitText(targets, "|");
  for (size_t i = 0; i < from.size(); ++i) pairs.push_back({from[i], i < to.size() ? to[i] : std::string_view()});
  return pairs;
}

// Lists that chain need one pass per pair. a→b then b→c turns a into c, and escaping < before &
// would escape the & of &lt; again. Overlapping sources compete for the same bytes, as do A and a
// when letter case is ignored.
TEST(ReplacePairsTest, OnePassServesTheListsTheKindsUseAndNotThoseThatChain) {
  const struct {
    const char* name;
    const char* sources;
    const char* targets;
    Case letter_case;
    bool one_pass;
  } cases[] = {
      {"line breaks before paragraph tags", "<p|</p>|<br>|</ br>|</br>",
       "\r\n<p|\r\n</p>|\r\n<br>|\r\n</ br>|\r\n</br>", Case::Insensitive, true},
      {"punctuation to Chinese", ",|.|;|:|?|!|．", "，|。|；|：|？|！|。", Case::Insensitive, true},
      {"punctuation to English", "，|。|；|：|？|！|‘|’|“|”", ",|.|;|:|?|!|'|'|\"|\"", Case::Insensitive, true},
      {"three words", "Debian|软件包|http://", "德比安|套件|https://", Case::Sensitive, true},
      {"a target holds a later source", "a|b", "b|c", Case::Sensitive, false},
      {"escaping brackets before ampersands", "<|>|&", "&lt;|&gt;|&amp;", Case::Sensitive, false},
      {"one source starts another", "<p|<pre", "x|y", Case::Sensitive, false},
      {"one source ends another", "ab|b", "x|y", Case::Sensitive, false},
      {"letter case joins two sources", "A|a", "x|y", Case::Insensitive, false},
      {"but not when it matters", "A|a", "x|y", Case::Sensitive, true},
      {"a deletion can close a gap for a later source", "x|ab", "|y", Case::Sensitive, false},
      {"a target ends as a later source begins", "a|bc", "xb|y", Case::Sensitive, false},
      {"a full stop inside another character's bytes", "。|．", "x|y", Case::Sensitive, true},
      {"a single pair", "a", "b", Case::Sensitive, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string sources = G(c.sources), targets = G(c.targets);
    EXPECT_EQ(OnePassReplaces(PairsOf(sources, targets), c.letter_case), c.one_pass);
  }
  // A lead byte with a digit after it may begin a four-byte character.
  EXPECT_FALSE(OnePassReplaces(PairsOf("\x81\x30|b", "x|y"), Case::Sensitive));
  // The same lead byte and digit in a target can join the text after it into one character.
  EXPECT_FALSE(OnePassReplaces(PairsOf("a|b", "\x81\x30|y"), Case::Sensitive));
}

TEST(ReplacePairsTest, OnePassGivesWhatOnePassPerPairGives) {
  // Texts and lists from a few pieces, so that sources, targets and texts meet
  // often: letters in both cases, tags, Chinese and full-width marks, line
  // breaks, four-byte characters, stray bytes and lead bytes before digits.
  const std::vector<std::string> pieces = {
      "a",  "A",      "b",      "<",      "p",    ">",      "/",    " ",  G("中"), G("文"), "\r\n", ",", ".",
      "1",  G("。"), G("．"), "\x81\x30", "\x81\x30\x81\x30", "\x80", "\xFF", "\xA3", G("软件包"), G("𠀀")};
  // A fixed seed for std::mt19937 makes the random lists the same on every run.
  std::mt19937 random(17);
  auto piece = [&] { return pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)]; };
  auto some = [&](int most) {
    std::string s;
    // Joins zero to most pieces, so a source or target may be empty.
    for (int k = std::uniform_int_distribution<int>(0, most)(random); k > 0; --k) s += piece();
    return s;
  };
  // Cases a random search meets rarely.
  const struct {
    std::string text, sources, targets;
  } hard[] = {
      // A deletion closes the gap around a later source.
      {"axb", "x|ab", "|y"},
      // A four-byte character put after a lead byte with a digit after it
      // makes the two one character, and the character starts after it move.
      {"\x81\x30x\x83\x30\x84\x30", "x|\x82\x30\x83\x30", "\x82\x30\x82\x30|Y"},
      {"\x81\x30x\x83\x30\x84\x30", "x|\x83\x30\x84\x30", "|Y"},
      // Sources that meet only without regard to case.
      {"aB", "B|ab", "x|y"},
  };
  for (const auto& h : hard) {
    // Each hard case runs both with and without regard to letter case.
    for (const Case letter_case : {Case::Sensitive, Case::Insensitive}) {
      SCOPED_TRACE(h.text + " / " + h.sources + " / " + h.targets);
      const PairOptions options{.letter_case = letter_case};
      EXPECT_EQ(ReplacePairs(h.text, h.sources, h.targets, options),
                ReplacePairByPair(h.text, h.sources, h.targets, options));
    }
  }
  int one_pass = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string sources, targets;
    // Two to five pairs, each source and target at most two pieces long.
    const int count = std::uniform_int_distribution<int>(2, 5)(random);
    for (int k = 0; k < count; ++k) {
      sources += (k ? "|" : "") + some(2);
      targets += (k ? "|" : "") + some(2);
    }
    // The options cycle with n: odd n is case-sensitive, n divisible by 3 fills targets, and every
    // fifth n limits each pair. For example, n 0 is insensitive, fills and allows 1; n 5 is
    // sensitive, does not fill and allows 3; n 10 allows 2.
    const PairOptions options{.letter_case = n % 2 ? Case::Sensitive : Case::Insensitive,
                              .fill = n % 3 ? FillTargets::No : FillTargets::WithFirst,
                              .max_count = n % 5 == 0 ? 1 + n % 3 : 0};
    std::string text;
    for (int k = std::uniform_int_distribution<int>(0, 30)(random); k > 0; --k) text += piece();
    SCOPED_TRACE(U(sources) + " -> " + U(targets) + " in " + U(text));
    const std::string expected = ReplacePairByPair(text, sources, targets, options);
    ASSERT_EQ(ReplacePairs(text, sources, targets, options), expected);
    ASSERT_EQ(ReplacePairs(std::string(text), sources, targets, options), expected);  // taking the text over
    std::vector<ReplacementPair> pairs;
    for (const ReplacementPair& p : PairsOf(sources, targets)) {
      // Pairs with an empty source are left out of the list asked about, as such a pair replaces
      // nothing.
      if (!p.from.empty()) pairs.push_back(p);
    }
    one_pass += OnePassReplaces(pairs, options.letter_case);
  }
  EXPECT_GT(one_pass, 2000);  // both ways are taken often
}

}  // namespace
}  // namespace paiban::engine
