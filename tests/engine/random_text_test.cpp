/*
 * Tests the random text helpers, which use the seeded platform random source. One builds
 * alphanumeric strings from the character classes an exclusion mask leaves in. Another draws
 * Chinese text two bytes at a time from a fixed table of common characters. PickSentence chooses
 * one long-enough fragment of a text split at punctuation and line breaks. RandomFileName joins
 * such a fragment to the extension of a source path.
 */
#include "engine/random_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/text.h"
#include "platform/gb18030.h"
#include "platform/random.h"
#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;
using testing::U;

struct AlnumCase {
  const char* name;
  Exclude exclude;
  bool lower, upper, digit;  // the classes that may and, over many draws, do appear
};

TEST(RandomAlnumTest, DrawsOnlyFromTheClassesLeftIn) {
  // The last row shows that leaving out all three classes still gives upper case letters, not an
  // empty alphabet.
  const AlnumCase cases[] = {
      {"nothing left out", Exclude::None, true, true, true},
      {"no digits", Exclude::Digits, true, true, false},
      {"no lower case", Exclude::Lowercase, false, true, true},
      {"no upper case", Exclude::Uppercase, true, false, true},
      {"no digits, no lower case", Exclude::Digits | Exclude::Lowercase, false, true, false},
      {"no digits, no upper case", Exclude::Digits | Exclude::Uppercase, true, false, false},
      {"letters left out: digits", Exclude::Lowercase | Exclude::Uppercase, false, false, true},
      {"all left out: upper case", Exclude::Digits | Exclude::Lowercase | Exclude::Uppercase, false, true,
       false},
  };
  platform::SeedRandom(21);
  for (const AlnumCase& c : cases) {
    SCOPED_TRACE(c.name);
    // 300 characters is long enough that each class left in is expected to appear at least once.
    const std::string s = RandomAlnum(300, c.exclude);
    ASSERT_EQ(s.size(), 300u);
    bool lower = false, upper = false, digit = false;
    for (char ch : s) {
      lower |= ch >= 'a' && ch <= 'z';
      upper |= ch >= 'A' && ch <= 'Z';
      digit |= ch >= '0' && ch <= '9';
      // The cast to unsigned char keeps a negative char out of std::isalnum, where it would be
      // undefined.
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << ch;
    }
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(upper, c.upper);
    EXPECT_EQ(digit, c.digit);
  }
}

TEST(RandomAlnumTest, ACountOfZeroOrLessMeansEight) {
  EXPECT_EQ(RandomAlnum(0).size(), 8u);
  EXPECT_EQ(RandomAlnum(-3, Exclude::Digits).size(), 8u);
  // A count of 1 gives 1, so only zero and negative counts fall back to 8.
  EXPECT_EQ(RandomAlnum(1).size(), 1u);
}

TEST(RandomHanziTest, TheTableHolds498CommonCharactersInOrder) {
  const std::string& table = CommonHanzi();
  // 996 bytes at two bytes per character make 498 characters, each a distinct single UTF-16 unit
  // in 0x4E00..0x9FA5.
  ASSERT_EQ(table.size(), 996u);
  const std::u16string units = platform::Gb18030ToUtf16(table);
  ASSERT_EQ(units.size(), 498u);
  EXPECT_EQ(std::set<char16_t>(units.begin(), units.end()).size(), 498u);
  for (char16_t u : units) {
    EXPECT_GE(u, 0x4E00);
    EXPECT_LE(u, 0x9FA5);
  }
  // The first 8 bytes are four characters and the last 6 bytes three.
  EXPECT_EQ(U(table.substr(0, 8)), "的一是在");
  EXPECT_EQ(U(table.substr(table.size() - 6)), "铁价严");
}

TEST(RandomHanziTest, DrawsWholeCharactersFromTheTable) {
  platform::SeedRandom(22);
  const std::string& table = CommonHanzi();
  std::set<std::string> characters;
  for (size_t i = 0; i < table.size(); i += 2) characters.insert(table.substr(i, 2));
  const std::string s = RandomHanzi(2000);
  // 2000 characters at two bytes each give 4000 bytes; stepping by two checks that every pair of
  // bytes is a whole table character.
  ASSERT_EQ(s.size(), 4000u);
  std::set<std::string> seen;
  for (size_t i = 0; i < s.size(); i += 2) {
    const std::string c = s.substr(i, 2);
    EXPECT_TRUE(characters.count(c)) << U(c);
    seen.insert(c);
  }
  EXPECT_GT(seen.size(), 450u);  // 2000 draws reach nearly every character
  // A count of zero gives 16 bytes, that is 8 characters.
  EXPECT_EQ(RandomHanzi(0).size(), 16u);
}

TEST(PickSentenceTest, TheSplitPatternIsThePunctuationClassThenLineBreaksThenPeriodSpace) {
  // The line-break alternatives come after the punctuation class, and \r\n comes before \r and \n
  // so a CRLF is one break. The class holds a lone period, so ". " is split at the period and the
  // space stays with the next fragment.
  EXPECT_EQ(U(SentenceSplitPattern()),
            R"([,，。！!？.?;；<>/:：\(\)\='\{\}《》（）、‘’\"“”]|\r\n|\r|\n|\. )");
}

// Every fragment PickSentence can give, over many seeds.
std::set<std::string> Picks(std::string_view text, int min_chars, WhenNone when_none) {
  // Sixty seeds gather every fragment the picker gives, so a case that expects a single fragment
  // proves it is the only one ever chosen.
  std::set<std::string> picks;
  for (int seed = 0; seed < 60; ++seed) {
    platform::SeedRandom(seed);
    picks.insert(U(PickSentence(G(text), min_chars, when_none)));
  }
  return picks;
}

struct PickCase {
  const char* name;
  const char* text;
  int min_chars;
  WhenNone when_none;
  std::set<std::string> expected;
};

TEST(PickSentenceTest, PicksAFragmentLongEnough) {
  // With 10 as the minimum only the 11-character middle sentence qualifies, and 20 leaves none, so
  // Empty gives "". Lengths count characters, not bytes: 中文字符 is 4 characters in 8 bytes and
  // passes 4. Tags are removed without a break, so 短 joins the following sentence. With
  // AnyFragment, ab,,cd may also yield the empty fragment between the commas.
  const PickCase cases[] = {
      {"the only long sentence",
       "你好，这是第一句比较长的句子。短句！",
       10,
       WhenNone::Empty,
       {"这是第一句比较长的句子"}},
      {"none long enough", "你好，这是第一句比较长的句子。短句！", 20, WhenNone::Empty, {""}},
      {"any non-empty fragment",
       "你好，这是第一句比较长的句子。短句！",
       0,
       WhenNone::Empty,
       {"你好", "这是第一句比较长的句子", "短句"}},
      {"a period is a separator", "version 1.5 is out", 0, WhenNone::Empty, {"version 1", "5 is out"}},
      {"the class takes a period before a space", "end. Next", 0, WhenNone::Empty, {"end", " Next"}},
      {"empty fragments are passed over", "，，，abc，，", 1, WhenNone::Empty, {"abc"}},
      {"tags go without leaving a break",
       "<p>短</p><b>这是一个很长的句子</b>",
       5,
       WhenNone::Empty,
       {"短这是一个很长的句子"}},
      {"only tags", "<p></p><br/>", 0, WhenNone::AnyFragment, {""}},
      {"blank lines and line edges go",
       "  \t甲乙丙　\r\n　 \r\n 丁戊 ",
       0,
       WhenNone::Empty,
       {"甲乙丙", "丁戊"}},
      {"line breaks of every kind", "一\r二\n三\r\n四", 0, WhenNone::Empty, {"一", "二", "三", "四"}},
      {"any fragment when none is long enough", "ab,,cd", 5, WhenNone::AnyFragment, {"ab", "", "cd"}},
      {"characters, not bytes", "中文字符,abcd", 4, WhenNone::Empty, {"中文字符", "abcd"}},
      {"four-byte characters count once", "𠀀𠀀,abc", 2, WhenNone::Empty, {"𠀀𠀀", "abc"}},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Picks(c.text, c.min_chars, c.when_none), c.expected);
  }
}

TEST(PickSentenceTest, NoTextOrOnlySeparatorsGiveEmptyText) {
  // Even AnyFragment gives empty text when there is no non-separator content.
  EXPECT_EQ(PickSentence("", 0, WhenNone::AnyFragment), "");
  EXPECT_EQ(PickSentence(G("，。！"), 0, WhenNone::AnyFragment), "");
}

TEST(PickSentenceTest, PumpsOncePerFragmentVisited) {
  int pumps = 0;
  const std::function<void()> pump = [&] { ++pumps; };
  // a,b,c,d splits into four fragments, none 5 characters long, so nothing is picked and the pump
  // runs once for each.
  EXPECT_EQ(PickSentence(G("a,b,c,d"), 5, WhenNone::Empty, pump), "");
  EXPECT_EQ(pumps, 4);
}

struct NameCase {
  const char* name;
  const char* text;
  const char* source;
  const char* expected;
};

TEST(RandomFileNameTest, ASentenceThenTheSourceExtension) {
  // The name is the picked sentence, a dot, then the text after the last dot of the source's final
  // path part. Without such a dot the name ends in a bare dot, and with no sentence it is the dot
  // and extension alone.
  const NameCase cases[] = {
      {"short sentence from the second pick", "今天天气很好", "news.htm", "今天天气很好.htm"},
      {"no extension", "今天天气很好", "news", "今天天气很好."},
      {"extension of the name, not of a folder", "今天天气很好", "/in/a.b/news", "今天天气很好."},
      {"last dot of the name", "今天天气很好", "/in/x.tar.gz", "今天天气很好.gz"},
      {"a long sentence wins", "短句。这是一个足够长的句子啊啊", "a.txt", "这是一个足够长的句子啊啊.txt"},
      {"spaces and ideographic spaces trimmed", "好，　 这是一个足够长的句子啊 　，", "a.txt",
       "这是一个足够长的句子啊.txt"},
      {"nothing but tags", "<p></p><br>", "a.htm", ".htm"},
      {"nothing long enough: any fragment", "ab", "a.txt", "ab.txt"},
  };
  platform::SeedRandom(5);
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U(RandomFileName(G(c.text), G(c.source))), c.expected);
  }
}

TEST(RandomFileNameTest, TheSameSeedGivesTheSameName) {
  const std::string text = G("第一个句子很长很长很长，第二个句子也很长很长很长。第三个句子同样很长很长！");
  // Reseeding with the same value before each call must give the same pick of the three long
  // sentences.
  platform::SeedRandom(99);
  const std::string first = RandomFileName(text, "a.txt");
  platform::SeedRandom(99);
  EXPECT_EQ(RandomFileName(text, "a.txt"), first);
}

}  // namespace
}  // namespace paiban::engine
