#include "platform/script_table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "plain_script_rule.h"
#include "platform/gb18030.h"
#include "support/test_support.h"

namespace paiban::platform {
namespace {
using testing::G;
using testing::U;

using Pairs = ScriptPairs;

std::vector<ScriptEntry> Entries(const Pairs& pairs) {
  std::vector<ScriptEntry> out;
  for (const auto& [k, v] : pairs) {
    ScriptEntryResult made = MakeScriptEntry(k, v);
    EXPECT_EQ(made.fate, EntryFate::Kept) << k;
    out.push_back(made.entry);
  }
  return out;
}

// A small pair of dictionaries with what s2t's hold: phrases of two and three
// characters sharing a start, a key of one character among the phrases,
// characters beyond the BMP and outside GBK, and a value that GBK cannot
// hold for a GBK character.
const Pairs kPhrases = {
    {"头发", "頭髮"},     {"发展", "發展"}, {"皇后", "皇后"}, {"后来", "後來"},     {"甲乙", "子丑"},
    {"甲乙丙", "申酉戌"}, {"乙", "寅"},     {"𠀀甲", "𠀁申"}, {"张．三", "張．三"},  // a phrase may hold a
                                                                                     // character that is not
                                                                                     // Chinese, kept
};
const Pairs kCharacters = {
    {"发", "發"}, {"后", "後"}, {"头", "頭"}, {"乙", "卯"}, {"甲", "申"}, {"丙", "戊"},
    {"𠀀", "𠀂"}, {"㐀", "㐁"}, {"丁", "𠀃"}, {"张", "張"}, {"发", "髮"},  // a later value of the same key is
                                                                           // not taken
};

class ScriptTableTest : public ::testing::Test {
 protected:
  ScriptTableTest() {
    dictionary_.phrases = Entries(kPhrases);
    dictionary_.characters = Entries(kCharacters);
    table_ = ScriptTable::Build(dictionary_);
  }
  std::string Convert(std::string_view utf8) const { return U(table_->Convert(G(utf8))); }

  ScriptDictionary dictionary_;
  std::optional<ScriptTable> table_;
  PlainScriptRule rule_{kCharacters, kPhrases};
};

struct Case {
  const char* name;
  const char* input;  // UTF-8
  const char* expected;
};

TEST_F(ScriptTableTest, TakesTheLongestPhraseElseOneCharacter) {
  ASSERT_TRUE(table_);
  EXPECT_FALSE(table_->NeedsRedo());
  const Case cases[] = {
      {"phrase", "头发", "頭髮"},
      {"character by character", "发头", "發頭"},
      {"longest of three sharing a start", "甲乙丙丁", "申酉戌丁"},
      {"the shorter when the longer breaks off", "甲乙丁", "子丑丁"},
      {"a key of one character among the phrases wins over the characters", "乙", "寅"},
      {"greedy from the left: 头发 is taken before 发展 could be", "头发展", "頭髮展"},
      {"no phrase across ASCII", "头 发", "頭 發"},
      {"a phrase that keeps its characters changes nothing", "皇后", "皇后"},
      {"a non-Chinese character inside a phrase", "张．三", "張．三"},
      {"four bytes for four bytes, and a phrase that starts with them", "㐀𠀀𠀀甲", "㐁𠀂𠀁申"},
      {"a value GBK cannot hold stays as it was", "丁", "丁"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert(c.input), c.expected);
  }
}

TEST_F(ScriptTableTest, StrayBytesNulsAndCutCharactersStayAndSplitAsTheDecoderDoes) {
  const std::string nul(1, '\0');
  const struct {
    const char* name;
    std::string input, expected;
  } cases[] = {
      {"lone bytes", "\x80" + G("头") + "\xFF" + G("发"), "\x80" + G("頭") + "\xFF" + G("發")},
      {"NUL between the characters of a phrase", G("头") + nul + G("发"), G("頭") + nul + G("發")},
      {"a lead byte cut at the end", G("头发") + "\x81", G("頭髮") + "\x81"},
      {"a four-byte code cut short", G("头") + "\x81\x30\x81", G("頭") + "\x81\x30\x81"},
      // 95 32 90 31 is the four-byte form of 𠂇, which has the two-byte code
      // FE51: the decoder takes it as four stray bytes.
      {"a four-byte form the decoder refuses", "\x95\x32\x90\x31" + G("头"), "\x95\x32\x90\x31" + G("頭")},
      // 81 takes the first byte of 头 as its trail, and the rest no longer
      // spells the phrase.
      {"a lead byte before a phrase", "\x81" + G("头发"), "\x81" + G("头发")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(table_->Convert(c.input), c.expected);
    EXPECT_EQ(table_->Convert(c.input), ConvertChineseScriptWith(c.input, rule_));
  }
}

// Where a long run holds no ASCII, the converter's pieces end at a fixed
// length, and a phrase on that cut converts as two halves. The table keeps
// that, as users' saved results expect.
TEST_F(ScriptTableTest, APhraseOnThePieceCutOfALongRunWithoutAsciiConvertsAsTwoHalves) {
  const std::string filler = G("中");
  const size_t cut = 68 * 1024;
  for (const size_t start : {cut - 4, cut - 2}) {
    std::string text;
    while (text.size() < start) text += filler;
    text += G("头发") + std::string(100, 'x');
    const std::string out = table_->Convert(text);
    EXPECT_EQ(U(out.substr(start, 4)), start == cut - 2 ? "頭發" : "頭髮");
    EXPECT_EQ(out, ConvertChineseScriptWith(text, rule_));
  }
  // Cut before ASCII after 64 KB, no phrase is split.
  std::string text(64 * 1024 - 2, 'a');
  text += G("头发") + "a" + G("头发");
  EXPECT_EQ(U(table_->Convert(text).substr(text.size() - 9)), "頭髮a頭髮");
}

// Entries whose value cannot be read one for one (another length, a changed
// character that is not Chinese): the piece that meets one goes through the
// rule over the converter itself, and stays as it was without one.
TEST_F(ScriptTableTest, APieceMetByAnEntryThatDoesNotLineUpIsRedoneThroughTheConverter) {
  Pairs phrases = kPhrases;
  phrases.push_back({"庚辛", "庚辛壬"});
  phrases.push_back({"张，", "張。"});
  Pairs characters = kCharacters;
  characters.push_back({"癸", "癸癸"});
  ScriptDictionary dictionary{Entries(phrases), Entries(characters)};
  const std::optional<ScriptTable> table = ScriptTable::Build(dictionary);
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->NeedsRedo());
  const Utf8Conversion rule = PlainScriptRule(characters, phrases);
  const Case cases[] = {
      {"a phrase that grows: its run goes character by character", "头发庚辛，后来", "頭發庚辛，後來"},
      {"a character that grows", "头发癸", "頭發癸"},
      {"a phrase that changes a comma", "张，头发", "張，頭髮"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U(table->Convert(G(c.input), &rule)), c.expected);
    EXPECT_EQ(table->Convert(G(c.input), &rule), ConvertChineseScriptWith(G(c.input), rule));
    EXPECT_EQ(table->Convert(G(c.input)), G(c.input));
  }
  // Only the piece that meets such an entry is redone: the others keep their phrases.
  std::string text = G("头发") + std::string(70 * 1024, 'a') + G("癸头发");
  const std::string out = table->Convert(text, &rule);
  EXPECT_EQ(U(out.substr(0, 4)), "頭髮");
  EXPECT_EQ(U(out.substr(out.size() - 6)), "癸頭發");
  EXPECT_EQ(out, ConvertChineseScriptWith(text, rule));
}

TEST_F(ScriptTableTest, RandomTextsGiveWhatTheRuleOverTheConverterGives) {
  std::vector<std::string> pieces;
  for (const auto& [k, v] : kPhrases) pieces.push_back(G(k));
  for (const auto& [k, v] : kCharacters) pieces.push_back(G(k));
  for (const char* s :
       {"a", " ", "\r\n", "\x80", "\xFF", "\x81", "\x81\x30", "\x95\x32\x90\x31", "\xFE\x51"}) {
    pieces.emplace_back(s);
  }
  pieces.emplace_back(1, '\0');
  pieces.push_back(G("中．，𠀃"));
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
    ASSERT_EQ(table_->Convert(text), ConvertChineseScriptWith(text, rule_)) << U(text);
  }
}

TEST(ScriptEntryTest, AnEntryKeepsWhatTheOneForOneRuleWouldWrite) {
  const struct {
    const char* name;
    const char* key;
    const char* value;
    EntryFate fate;
    bool lines_up;
    const char* replacement;
  } cases[] = {
      {"every character converts", "头发", "頭髮", EntryFate::Kept, true, "頭髮"},
      {"a value outside GBK for a GBK character is not written", "丁乙", "𠀃寅", EntryFate::Kept, true,
       "丁寅"},
      {"a GBK value for a four-byte character is not written", "㐂", "丙", EntryFate::Kept, true, "㐂"},
      {"a longer value does not line up", "庚辛", "庚辛壬", EntryFate::Kept, false, "庚辛"},
      {"a changed character that is not Chinese does not line up", "张，", "張。", EntryFate::Kept, false,
       "张，"},
      {"a kept character that is not Chinese lines up", "张．三", "張．三", EntryFate::Kept, true, "張．三"},
      {"ASCII in a key", "A股", "A股", EntryFate::Unsupported, true, ""},
      {"U+FFFD in a key", "\xEF\xBF\xBD", "x", EntryFate::Unsupported, true, ""},
      {"a key that is no UTF-8", "\xE4\xB8", "x", EntryFate::Unsupported, true, ""},
      {"the empty key", "", "x", EntryFate::NeverMet, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScriptEntryResult made = MakeScriptEntry(c.key, c.value);
    EXPECT_EQ(made.fate, c.fate);
    if (made.fate != EntryFate::Kept) continue;
    EXPECT_EQ(made.entry.key, G(c.key));
    EXPECT_EQ(made.entry.lines_up, c.lines_up);
    EXPECT_EQ(made.entry.replacement, G(c.replacement));
  }
}

// The table splits the text into characters itself; it must split exactly
// as the crossing to Unicode does, for every two-byte and four-byte code.
TEST(ScriptTableCharacters, SplitAsTheDecoderDoesForEveryCode) {
  auto decoder_length = [](const std::string& text) {
    size_t k = 1;
    while (k < text.size() && !StartsCharacter(text, 0, k)) ++k;
    return k;
  };
  std::string text;
  int differences = 0;
  for (unsigned b0 = 0x80; b0 <= 0xFF; ++b0) {
    for (unsigned b1 = 0; b1 <= 0xFF; ++b1) {
      text = {static_cast<char>(b0), static_cast<char>(b1), 'a', 'a'};
      if (ScriptTable::CharacterLength(text, 0) != decoder_length(text) && ++differences < 10) {
        ADD_FAILURE() << std::hex << b0 << ' ' << b1;
      }
    }
  }
  for (unsigned b0 = 0x81; b0 <= 0xFE; ++b0) {
    for (unsigned b1 = 0x30; b1 <= 0x39; ++b1) {
      for (unsigned b2 = 0x81; b2 <= 0xFE; ++b2) {
        for (unsigned b3 = 0x30; b3 <= 0x39; ++b3) {
          text = {static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3),
                  'a'};
          if (ScriptTable::CharacterLength(text, 0) != decoder_length(text) && ++differences < 10) {
            ADD_FAILURE() << std::hex << b0 << ' ' << b1 << ' ' << b2 << ' ' << b3;
          }
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace paiban::platform
