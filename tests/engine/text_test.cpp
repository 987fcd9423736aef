/*
 * Tests the character-aware text primitives: counting and cutting by characters, searching,
 * replacing, splitting, case and width changes, and reading a leading integer. Most cases pass
 * their input through G and compare the result after U, so expectations can be written as readable
 * literals. The randomised tests check FindText and FindBytePair against simple reference scans
 * built from NextChar and plain byte comparisons. A page-guarded buffer checks that a search stops
 * reading close to the match it finds.
 */
#include "engine/text.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <random>

#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;
using testing::U;

// Runs SplitText on the G forms of both text and separator and returns each piece through U, so
// split expectations can be written as vectors of literals; each piece is converted before the
// function returns.
std::vector<std::string> Utf8Pieces(std::string_view text, std::string_view sep) {
  const std::string gb_text = G(text), gb_sep = G(sep);
  std::vector<std::string> out;
  for (std::string_view p : SplitText(gb_text, gb_sep)) out.push_back(U(p));
  return out;
}

// Each case pins what CharCount treats as one character: a double-byte pair, a four-byte sequence,
// a CR LF pair, a trailing lead byte with nothing after it, and an embedded NUL, which is built
// with an explicit length so std::string keeps it.
TEST(CharactersTest, CountDoubleByteFourByteAndCrLfAsOne) {
  const struct {
    const char* name;
    std::string text;
    size_t count;
  } cases[] = {
      {"double-byte and ASCII", G("中a"), 2},
      {"CR LF is one", "a\r\nb", 3},
      {"lone CR and LF are one each", "a\rb\n", 4},
      {"four-byte character is one", G("a𠀀b"), 3},
      {"lone lead byte at the end", "a\xB1", 2},
      {"empty", "", 0},
      {"NUL is a character", std::string("a\0b", 3), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CharCount(c.text), c.count);
  }
}

// A negative count means all but that many characters, taken from the other end: LeftChars("abc",
// -1) drops one on the right to give "ab", and a count past the length returns the whole text.
// MidChars takes a 1-based start, as MidChars(..., 2, 1) returning the second of three characters
// shows; a start of 0 behaves like 1, and a start past the end gives empty.
TEST(CharactersTest, LeftRightAndMiddleCutOnlyAtCharacterBoundaries) {
  EXPECT_EQ(U(LeftChars(G("中文"), 1)), "中");
  EXPECT_EQ(LeftChars("abc", -1), "ab");
  EXPECT_EQ(LeftChars("a", -1), "");
  EXPECT_EQ(LeftChars("abc", 0), "");
  EXPECT_EQ(LeftChars("abc", 9), "abc");
  EXPECT_EQ(LeftChars("a\r\nb", 2), "a\r\n");
  EXPECT_EQ(RightChars("a\r\nb", 2), "\r\nb");
  EXPECT_EQ(U(RightChars(G("a𠀀b"), 2)), "𠀀b");
  EXPECT_EQ(RightChars("abc", -1), "bc");
  EXPECT_EQ(RightChars("abc", 5), "abc");
  EXPECT_EQ(MidChars("abc", 0, 2), "ab");
  EXPECT_EQ(MidChars("abc", 4, 1), "");
  EXPECT_EQ(MidChars("abc", 2, 9), "bc");
  EXPECT_EQ(U(MidChars(G("中文字"), 2, 1)), "文");
  EXPECT_EQ(MidChars("abc", 1, 0), "");
}

TEST(PrimitivesTest, FindNeverStartsOnTheSecondByteOfACharacter) {
  // "乗" is 81 5C in GBK: its second byte is a backslash.
  const std::string text = G("乗\\");
  // The size check makes sure the text is the two bytes of the character plus the backslash, so
  // the expected position 2 is the standalone backslash and not the trail byte at 1.
  ASSERT_EQ(text.size(), 3u);
  EXPECT_EQ(FindText(text, "\\", Case::Sensitive), 2u);
  EXPECT_EQ(FindText(G("乗"), "\\", Case::Sensitive), std::nullopt);
  // "亅" is 81 7C: its second byte is "|".
  EXPECT_EQ(Utf8Pieces("亅|亅", "|"), (std::vector<std::string>{"亅", "亅"}));
  // A four-byte character holding digits is never split by a digit search.
  EXPECT_EQ(FindText(G("𠀀"), "0", Case::Sensitive), std::nullopt);
}

// FindText skips ahead with memchr and resynchronises near the candidate; it
// must agree with the plain scan that tries every character start in turn.
TEST(PrimitivesTest, FindAgreesWithACharacterByCharacterScan) {
  // The alphabet mixes ASCII letters of both cases, a digit, non-ASCII bytes that can start or
  // continue multi-byte characters, and CR and LF, so random texts often cross character
  // boundaries.
  const char alphabet[] = {'a', 'A', '&', '0', '\x81', '\x30', '\xFE', '\xA1', '\x40', '\r', '\n'};
  std::mt19937 random(3);
  auto pick = [&] { return alphabet[std::uniform_int_distribution<int>(0, sizeof alphabet - 1)(random)]; };
  for (int n = 0; n < 20000; ++n) {
    std::string text(std::uniform_int_distribution<int>(0, 90)(random), ' ');
    for (char& c : text) c = pick();
    // The part is one to three bytes long, cycling with n, so short parts that straddle a
    // character boundary are tried too.
    std::string part(1 + n % 3, ' ');
    for (char& c : part) c = pick();
    const Case letter_case = n % 2 ? Case::Sensitive : Case::Insensitive;
    // A byte of the part may differ in letter case only where it is an ASCII
    // character of its own.
    std::vector<bool> single(part.size(), false);
    // single[i] is true when the character starting at byte i of the part is one byte long; bytes
    // inside a multi-byte character stay false and so only ever match exactly.
    for (size_t i = 0; i < part.size(); i = NextChar(part, i)) single[i] = NextChar(part, i) == i + 1;
    std::optional<size_t> expected;
    // The reference scan tries only the positions that NextChar lands on and takes the first where
    // every byte matches; setting bit 0x20 folds ASCII case, and it is applied only when the
    // part's byte is an alphabetic single-byte character.
    for (size_t pos = 0; pos < text.size(); pos = NextChar(text, pos)) {
      // A candidate too close to the end to hold the whole part is no match.
      bool same = pos + part.size() <= text.size();
      for (size_t i = 0; same && i < part.size(); ++i) {
        const char a = text[pos + i], b = part[i];
        same = a == b || (letter_case == Case::Insensitive && single[i] &&
                          std::isalpha(static_cast<unsigned char>(b)) && (a | 0x20) == (b | 0x20));
      }
      if (same) {
        expected = pos;
        break;
      }
    }
    ASSERT_EQ(FindText(text, part, letter_case), expected)
        << n << " " << ::testing::PrintToString(text) << " / " << ::testing::PrintToString(part);
  }
}

// The reference checks every byte offset from `from` onward, ignoring character boundaries, so
// FindBytePair is expected to act as a plain byte-pair search; a byte compares without case only
// when it is alphabetic and Case::Insensitive is given.
TEST(PrimitivesTest, FindBytePairAgreesWithAByteByByteScan) {
  std::mt19937 random(43);
  const char bytes[] = {'<', 'h', 'H', 'a', '/', '\xA3', '\xAE', '\x81'};
  std::uniform_int_distribution<size_t> pick(0, std::size(bytes) - 1);
  auto same = [](char a, char b, Case c) {
    return a == b ||
           (c == Case::Insensitive && std::isalpha(static_cast<unsigned char>(a)) &&
            std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)));
  };
  for (int n = 0; n < 5000; ++n) {
    std::string text;
    for (int k = n % 70; k > 0; --k) text += bytes[pick(random)];
    const char first = bytes[pick(random)], second = bytes[pick(random)];
    const Case letter_case = n % 2 ? Case::Sensitive : Case::Insensitive;
    // `from` always lies inside the text; an empty text searches from 0 and expects npos.
    const size_t from = text.empty() ? 0 : n % text.size();
    size_t expected = std::string_view::npos;
    for (size_t i = from; i + 1 < text.size(); ++i) {
      if (same(text[i], first, letter_case) && same(text[i + 1], second, letter_case)) {
        expected = i;
        break;
      }
    }
    ASSERT_EQ(FindBytePair(text, from, first, second, letter_case), expected) << text;
  }
}

// An empty part matches at 0 in a non-empty text but not in an empty one. Full-width letters are
// never folded to ASCII, so the insensitive match lands at byte 6, past three double-byte letters.
// The last case starts at byte 2 and so skips the match at 1.
TEST(PrimitivesTest, FindComparesAsciiLettersWithoutCaseOnlyWhenAsked) {
  EXPECT_EQ(FindText("xABC", "abc", Case::Insensitive), 1u);
  EXPECT_EQ(FindText("xABC", "abc", Case::Sensitive), std::nullopt);
  EXPECT_EQ(FindText(G("ＡＢＣabc"), "abc", Case::Insensitive), 6u);
  EXPECT_EQ(FindText("abc", "", Case::Sensitive), 0u);
  EXPECT_EQ(FindText("", "", Case::Sensitive), std::nullopt);
  EXPECT_EQ(FindText("ab", "abc", Case::Sensitive), std::nullopt);
  EXPECT_EQ(FindText("abcabc", "bc", Case::Sensitive, 2), 4u);
}

// Bytes right before memory that may not be read: a function that reads
// further than it should stops the test there.
class TextBeforeAFence {
 public:
  // The mapping is the text rounded up to whole pages plus one more page. The last page is made
  // unreadable and the bytes are copied to end exactly where it starts. For 4129 bytes on
  // 4096-byte pages, size_ is 2 * 4096 + 4096 = 12288, and the text starts 4129 bytes before the
  // fence.
  explicit TextBeforeAFence(std::string_view bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_ = (bytes.size() + page - 1) / page * page + page;
    void* map = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) std::abort();
    base_ = static_cast<char*>(map);
    char* const fence = base_ + size_ - page;
    mprotect(fence, page, PROT_NONE);
    std::memcpy(fence - bytes.size(), bytes.data(), bytes.size());
    // The view runs on into the fence, as a longer text would.
    view_ = std::string_view(fence - bytes.size(), bytes.size() + page);
  }
  // Releases the whole mapping, fence page included.
  ~TextBeforeAFence() { munmap(base_, size_); }
  std::string_view view() const { return view_; }

 private:
  char* base_ = nullptr;
  size_t size_ = 0;
  std::string_view view_;
};

// A search for a letter in either case once looked for each case in turn
// through the whole rest of the text, at every call: replacing "z" in a text
// of "Z" took time quadratic in its size. A search reads no further than the
// match it finds (beyond a few bytes read together).
TEST(PrimitivesTest, FindReadsNoFurtherThanTheMatch) {
  // The text is 4096 bytes of Z, one "a" at byte 4096 and 32 dashes, then the fence. Every search
  // below finds its match at `from` or at byte 4095, so a search that read on to the end of the
  // view would fault.
  const TextBeforeAFence fenced(std::string(4096, 'Z') + "a" + std::string(32, '-'));
  const std::string_view text = fenced.view();
  for (const size_t from : {size_t{0}, size_t{1000}, size_t{4000}}) {
    SCOPED_TRACE(from);
    EXPECT_EQ(FindText(text, "z", Case::Insensitive, from), from);
    EXPECT_EQ(FindText(text, "zz", Case::Insensitive, from), from);
    EXPECT_EQ(FindText(text, "Z", Case::Sensitive, from), from);
    EXPECT_EQ(FindText(text, "za", Case::Insensitive, from), 4095u);
  }
}

// most counts replacements from the left, and both -1 and 0 replace every occurrence. Matches
// never overlap: "aaa" with "aa" gives "ba". Full-width letters survive a case-insensitive
// replacement of their ASCII look-alikes.
TEST(PrimitivesTest, ReplaceTextCountsFromTheLeftAndKeepsFullWidthLetters) {
  const struct {
    const char* name;
    const char* text;
    const char* part;
    const char* replacement;
    int most;
    Case letter_case;
    const char* expected;
  } cases[] = {
      {"all occurrences", "aXa", "a", "b", -1, Case::Sensitive, "bXb"},
      {"at most two", "aaaa", "a", "b", 2, Case::Sensitive, "bbaa"},
      {"ignore case", "ABC abc ＡＢＣ", "abc", "x", 0, Case::Insensitive, "x x ＡＢＣ"},
      {"no overlap", "aaa", "aa", "b", 0, Case::Sensitive, "ba"},
      {"empty part", "abc", "", "x", 0, Case::Sensitive, "abc"},
      {"empty text", "", "a", "x", 0, Case::Sensitive, ""},
      {"CR LF pairs", "a\r\nb\r\n", "\r\n", "\r\n\r\n", 0, Case::Sensitive, "a\r\n\r\nb\r\n\r\n"},
      {"double-byte neighbours", "中a文a", "a", "", 0, Case::Sensitive, "中文"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U(ReplaceText(G(c.text), G(c.part), G(c.replacement), c.most, c.letter_case)), c.expected);
  }
}

// An empty text gives no pieces, a lone separator gives one empty piece, and an empty separator
// leaves the text whole; a CR LF separator is matched only as the pair.
TEST(PrimitivesTest, SplitKeepsInnerEmptyPiecesButNotATrailingOne) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Utf8Pieces("a||b|", "|"), (V{"a", "", "b"}));
  EXPECT_EQ(Utf8Pieces("", "|"), V{});
  EXPECT_EQ(Utf8Pieces("|a", "|"), (V{"", "a"}));
  EXPECT_EQ(Utf8Pieces("|", "|"), (V{""}));
  EXPECT_EQ(Utf8Pieces("a|b", ""), (V{"a|b"}));
  EXPECT_EQ(Utf8Pieces("a\r\n\r\nb\r\n", "\r\n"), (V{"a", "", "b"}));
  EXPECT_EQ(Utf8Pieces("中。文。", "。"), (V{"中", "文"}));
}

TEST(PrimitivesTest, CaseChangesTouchAsciiLettersOnly) {
  EXPECT_EQ(U(ToUpper(G("abc中文ａｂ"))), "ABC中文ａｂ");
  EXPECT_EQ(U(ToLower(G("ABC中文"))), "abc中文");
  // The second byte of "丄" (81 41) is "A"; it is no letter of its own.
  EXPECT_EQ(U(ToLower(G("丄"))), "丄");
}

// FullWidth turns printable ASCII, space included, into its full-width form and leaves tab, CR, LF
// and double-byte characters alone. HalfWidth also maps some symbols, such as the stars, to ASCII
// characters, and a round trip through both gives back "~ ".
TEST(PrimitivesTest, WidthConversionsFollowTheByteRules) {
  EXPECT_EQ(U(FullWidth(G("a1 !~}"))), "ａ１　！～｝");
  EXPECT_EQ(U(FullWidth("\t\r\n")), "\t\r\n");
  EXPECT_EQ(U(FullWidth(G("中"))), "中");
  EXPECT_EQ(U(HalfWidth(G("ＡＢＣ１２３！　～☆★￣"))), "ABC123! ~**~");
  EXPECT_EQ(U(HalfWidth(FullWidth(G("~ ")))), "~ ");
  EXPECT_EQ(U(HalfWidth(G("中文"))), "中文");
}

// Occurrences are counted without overlap and, as "a|B|b" giving 2 shows, without regard to ASCII
// case; an empty part counts none. Each pair of apostrophes becomes one double quote, so three in
// a row become a quote and an apostrophe.
TEST(PrimitivesTest, CountOccurrencesAndQuotesFromApostrophes) {
  EXPECT_EQ(CountOccurrences("a|B|b", "b"), 2u);
  EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2u);
  EXPECT_EQ(CountOccurrences("abc", ""), 0u);
  EXPECT_EQ(QuotesFromApostrophes("a''b'''c"), "a\"b\"'c");
}

// LeadingInt skips leading spaces, takes an optional sign and the digits after it, full-width
// digits included, and stops at the first other character. No digits give 0, and values beyond the
// int range clamp to INT_MAX or INT_MIN.
TEST(PrimitivesTest, LeadingIntReadsEditBoxNumbers) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"", 0},
      {"12", 12},
      {"１２", 12},
      {"  -3x", -3},
      {"+7", 7},
      {"x5", 0},
      {"-", 0},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingInt(G(c.text)), c.value);
  }
}

}  // namespace
}  // namespace paiban::engine
