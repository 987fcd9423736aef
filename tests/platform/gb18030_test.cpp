#include "platform/gb18030.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace paiban::platform {
namespace {

// The C library's own conversion, the reference for ours.
std::optional<std::string> Iconv(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  std::string out(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  const size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}

std::string AsBytes(std::u16string_view s) {
  return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2);
}

TEST(Gb18030Test, EveryBmpCharacterCrossesAsTheCLibraryConvertsIt) {
  // The C library refuses a few private-use characters that GB18030-2022 no
  // longer maps; no GB18030 text decodes to them, and they encode to "?".
  std::u16string all;
  std::string reference;
  int refused = 0;
  for (char32_t c = 1; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::u16string one(1, static_cast<char16_t>(c));
    const std::optional<std::string> bytes = Iconv("GB18030", "UTF-16LE", AsBytes(one));
    if (!bytes) {
      ++refused;
      EXPECT_EQ(Utf16ToGb18030(one), "?");
      continue;
    }
    all += one;
    reference += *bytes;
  }
  EXPECT_LT(refused, 100);
  EXPECT_EQ(Utf16ToGb18030(all), reference);
  EXPECT_EQ(Gb18030ToUtf16(reference), all);
}

TEST(Gb18030Test, SupplementaryCharactersAreFourBytesAsTheCLibraryHasThem) {
  for (char32_t c : {0x10000u, 0x20000u, 0x2A6D6u, 0x1F600u, 0x10FFFFu}) {
    SCOPED_TRACE(static_cast<uint32_t>(c));
    std::u16string s;
    s += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    s += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    const std::optional<std::string> reference = Iconv("GB18030", "UTF-16LE", AsBytes(s));
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(Utf16ToGb18030(s), *reference);
    EXPECT_EQ(CodePointToGb18030(c), *reference);
    EXPECT_EQ(Gb18030ToUtf16(*reference), s);
  }
}

// GB18030-2022 gives six former private-use two-byte codes to supplementary
// characters (FE51 is U+20087); the C library decodes them so and writes those
// characters as the two-byte codes. Every two-byte code must agree with it.
TEST(Gb18030Test, EveryTwoByteCodeDecodesAsTheCLibraryDecodesIt) {
  int supplementary = 0;
  for (int b0 = 0x81; b0 <= 0xFE; ++b0) {
    for (int b1 = 0x40; b1 <= 0xFE; ++b1) {
      if (b1 == 0x7F) continue;
      const std::string code = {static_cast<char>(b0), static_cast<char>(b1)};
      const std::optional<std::string> utf8 = Iconv("UTF-8", "GB18030", code);
      if (!utf8) continue;
      ASSERT_EQ(Gb18030ToUtf8(code), *utf8) << std::hex << b0 << b1;
      ASSERT_EQ(Utf8ToGb18030(*utf8), code) << std::hex << b0 << b1;
      std::string strict;
      ASSERT_TRUE(TryGb18030ToUtf8(code, strict));
      EXPECT_EQ(strict, *utf8);
      if (utf8->size() == 4) ++supplementary;
    }
  }
  EXPECT_EQ(supplementary, 6);
  // The older four-byte form of U+20087 is kept as it is, not rewritten as FE51.
  const std::string old_form = "\x95\x32\x90\x31";
  ASSERT_EQ(Iconv("UTF-8", "GB18030", old_form), Iconv("UTF-8", "GB18030", "\xFE\x51"));
  EXPECT_EQ(Utf16ToGb18030(Gb18030ToUtf16(old_form)), old_form);
}

TEST(Gb18030Test, AnyByteStringSurvivesTheRoundTripThroughUtf16) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int n = 0; n < 2000; ++n) {
    std::string bytes(1 + n % 23, '\0');
    for (char& b : bytes) b = static_cast<char>(byte(random));
    ASSERT_EQ(Utf16ToGb18030(Gb18030ToUtf16(bytes)), bytes);
  }
  for (std::string_view odd : {"\x81", "a\xFE", "\x80", "\xFF\xFF", "\x81\x30", "\x81\x30\x81", "\x84\x31\xA5\x30"}) {
    EXPECT_EQ(Utf16ToGb18030(Gb18030ToUtf16(odd)), odd);
  }
}

// Random byte strings built from characters and from bytes that are none:
// ASCII, two-byte codes, four-byte codes in and beyond the BMP, stray bytes.
std::string RandomInternalText(std::mt19937& random, size_t pieces) {
  static const char* const kPieces[] = {"a", "\r\n", "\xD6\xD0", "\xCE\xC4", "\x81\x30\x81\x30",
                                        "\x95\x32\x82\x36", "\x80", "\xFF", "\x81", "\x81\x30", "\xFE\x51",
                                        "0123456789abcdef"};
  std::uniform_int_distribution<size_t> pick(0, std::size(kPieces) - 1);
  std::string text;
  for (size_t k = 0; k < pieces; ++k) text += kPieces[pick(random)];
  return text;
}

TEST(Gb18030Test, LongTextsSurviveTheRoundTripThroughUtf16) {
  std::mt19937 random(3);
  for (size_t pieces : {300u, 1500u, 5000u}) {  // past the chunks in which units cross back
    const std::string text = RandomInternalText(random, pieces);
    ASSERT_EQ(Utf16ToGb18030(Gb18030ToUtf16(text)), text);
  }
  // A surrogate pair on either side of a chunk's end.
  for (size_t at : {1022u, 1023u, 1024u}) {
    std::u16string units(at, u'a');
    units += u"\xD840\xDC00" u"b";
    EXPECT_EQ(Utf16ToGb18030(units), std::string(at, 'a') + "\x95\x32\x82\x36" + "b");
  }
}

// Unit position u starts a character at byte b exactly when the units before
// u cross back to the bytes before b and the units from u on to the rest.
std::optional<size_t> ReferenceByteAt(std::string_view text, std::u16string_view units, size_t u) {
  const std::string before = Utf16ToGb18030(units.substr(0, u));
  if (text.substr(0, before.size()) != before) return std::nullopt;
  if (Utf16ToGb18030(units.substr(u)) != text.substr(before.size())) return std::nullopt;
  return before.size();
}

TEST(Gb18030Test, ACrossingFindsTheByteOfEveryUnitThatStartsACharacter) {
  std::mt19937 random(5);
  Utf16Crossing crossing;
  for (size_t pieces : {0u, 1u, 7u, 40u, 400u}) {
    for (int n = 0; n < 5; ++n) {
      const std::string text = RandomInternalText(random, pieces);
      const std::u16string_view units = crossing.Assign(text);
      ASSERT_EQ(units, Gb18030ToUtf16(text));
      // In order, backwards and at random, as replacements and group references ask.
      std::vector<size_t> order(units.size() + 1);
      for (size_t u = 0; u < order.size(); ++u) order[u] = u;
      std::vector<size_t> queries = order;
      queries.insert(queries.end(), order.rbegin(), order.rend());
      std::shuffle(order.begin(), order.end(), random);
      queries.insert(queries.end(), order.begin(), order.end());
      for (size_t u : queries) {
        SCOPED_TRACE(u);
        ASSERT_EQ(crossing.ByteAt(u), ReferenceByteAt(text, units, u));
      }
    }
  }
  // A shorter text after a longer one reuses the storage.
  EXPECT_EQ(crossing.Assign("ab"), u"ab");
  EXPECT_EQ(crossing.ByteAt(2), 2u);
  EXPECT_EQ(crossing.ByteAt(3), std::nullopt);
}

TEST(Gb18030Test, BytesThatAreNoCharacterBecomeLoneSurrogates) {
  EXPECT_EQ(Gb18030ToUtf16("a\x81"), u"a\xDC81");
  EXPECT_EQ(Gb18030ToUtf16("\x80" "b"), u"\xDC80" "b");
  EXPECT_EQ(Utf16ToGb18030(u"\xD800x"), "?x");  // a lone high surrogate
}

// The check without conversion answers as the conversion does.
TEST(Gb18030StrictTest, TheUtf8CheckAgreesWithTheCrossing) {
  // Every character class the crossing tells apart: ASCII, two, three and
  // four bytes, the private-use characters the C library has no code for,
  // and malformed sequences.
  const std::string pieces[] = {"a", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xEE\x9E\x8D",
                                "\xEE\xA0\x96", "\xEE\x80\x80", "\xC0\xAF", "\xED\xA0\x80", "\x80",
                                "\xE4\xB8", "0123456789abcdef"};
  std::mt19937 random(59);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  int crossing = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string utf8;
    for (int k = n % 12; k > 0; --k) utf8 += n % 4 ? pieces[pick(random) % 7] : pieces[pick(random)];
    std::string out;
    bool malformed = false, checked_malformed = false;
    const bool crosses = TryUtf8ToGb18030(utf8, out, &malformed);
    ASSERT_EQ(Utf8CrossesToGb18030(utf8, &checked_malformed), crosses) << testing::PrintToString(utf8);
    ASSERT_EQ(checked_malformed, malformed) << testing::PrintToString(utf8);
    crossing += crosses;
  }
  EXPECT_GT(crossing, 2000);
  EXPECT_LT(crossing, 18000);
}

// Characters of two UTF-8 bytes that take four in GB18030 make the text
// longer than its UTF-8; runs of them must grow the output as they go.
TEST(Gb18030StrictTest, TextsThatGrowCrossAsTheCLibraryCrossesThem) {
  const std::string pieces[] = {"\xC2\xA1", "\xC3\xBF", "a", "\xE4\xB8\xAD", "\xC3\xA9", "\xF0\x9F\x98\x80"};
  std::mt19937 random(53);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  for (int n = 0; n < 300; ++n) {
    std::string utf8;
    for (int k = n; k > 0; --k) utf8 += n % 3 ? pieces[pick(random)] : pieces[0];
    std::string out;
    ASSERT_TRUE(TryUtf8ToGb18030(utf8, out));
    ASSERT_EQ(out, Iconv("GB18030", "UTF-8", utf8));
  }
}

// Regression: the lenient crossings sized their output for valid text and
// wrote past its end when most of the input was replaced.
TEST(Gb18030Test, InputThatIsAllReplacementFitsItsOutput) {
  const std::string stray(40, '\xFF');  // no GB18030 character: U+FFFD each
  std::string utf8;
  for (int i = 0; i < 40; ++i) utf8 += "\xEF\xBF\xBD";
  EXPECT_EQ(Gb18030ToUtf8(stray), utf8);
  const std::string invalid(40, '\x80');  // no UTF-8: U+FFFD each, 84 31 A4 37
  std::string gb;
  for (int i = 0; i < 40; ++i) gb += "\x84\x31\xA4\x37";
  EXPECT_EQ(Utf8ToGb18030(invalid), gb);
}

TEST(Gb18030Test, Utf8CrossingsAgreeWithTheCLibraryAndSubstituteInvalidInput) {
  const std::string utf8 = "中文 abc 𠀀 ä";
  const std::optional<std::string> gb = Iconv("GB18030", "UTF-8", utf8);
  ASSERT_TRUE(gb.has_value());
  EXPECT_EQ(Utf8ToGb18030(utf8), *gb);
  EXPECT_EQ(Gb18030ToUtf8(*gb), utf8);
  EXPECT_EQ(Gb18030ToUtf8("a\x81"), "a\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToGb18030("a\xC3"), "a" + *Iconv("GB18030", "UTF-8", "\xEF\xBF\xBD"));
  EXPECT_EQ(CodePointToGb18030(0), "");
  EXPECT_EQ(CodePointToGb18030(0xD800), "");
  EXPECT_EQ(CodePointToGb18030(0x110000), "");
}

// The C library's converter with one descriptor for many calls, for the
// exhaustive comparisons below.
class Reference {
 public:
  Reference(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Reference() { iconv_close(cd_); }
  std::optional<std::string> operator()(std::string_view in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char* dst = out.data();
    size_t dst_left = out.size();
    if (iconv(cd_, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) return std::nullopt;
    out.resize(out.size() - dst_left);
    return out;
  }

 private:
  iconv_t cd_;
};

std::string Utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Swapped(std::string bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return bytes;
}

TEST(Gb18030StrictTest, EveryCodePointEncodesAsTheCLibraryHasItOrNotAtAll) {
  Reference from_utf8("GB18030", "UTF-8");
  Reference to_utf16("UTF-16LE", "UTF-8");
  std::string out;
  int refused = 0;
  for (char32_t c = 1; c <= 0x10FFFF; c += c < 0x10000 ? 1 : 61) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string utf8 = Utf8Of(c);
    const std::string le = *to_utf16(utf8);
    const std::optional<std::string> reference = from_utf8(utf8);
    if (!reference) {
      ++refused;
      EXPECT_FALSE(TryUtf8ToGb18030(utf8, out)) << std::hex << static_cast<uint32_t>(c);
      EXPECT_FALSE(TryUtf16ToGb18030(le, ByteOrder::LittleEndian, out));
      continue;
    }
    ASSERT_TRUE(TryUtf8ToGb18030(utf8, out)) << std::hex << static_cast<uint32_t>(c);
    ASSERT_EQ(out, *reference);
    ASSERT_TRUE(TryUtf16ToGb18030(le, ByteOrder::LittleEndian, out));
    ASSERT_EQ(out, *reference);
    ASSERT_TRUE(TryUtf16ToGb18030(Swapped(le), ByteOrder::BigEndian, out));
    ASSERT_EQ(out, *reference);
  }
  EXPECT_LT(refused, 100);
}

TEST(Gb18030StrictTest, EveryCodeDecodesAsTheCLibraryHasItOrStepsAside) {
  Reference to_utf8("UTF-8", "GB18030");
  Reference to_utf16("UTF-16LE", "GB18030");
  std::vector<std::string> codes;
  for (int b0 = 0x80; b0 <= 0xFF; ++b0) {
    codes.push_back(std::string(1, static_cast<char>(b0)));
    for (int b1 = 0x30; b1 <= 0xFF; ++b1) {
      if (b1 < 0x40 && b1 > 0x39) continue;
      codes.push_back({static_cast<char>(b0), static_cast<char>(b1)});
    }
  }
  // Every four-byte code of the Basic Multilingual Plane, then a sample of
  // the rest (the supplementary planes and the codes beyond them).
  for (int b0 = 0x81; b0 <= 0xFE; ++b0) {
    for (int b1 = 0x30; b1 <= 0x39; ++b1) {
      for (int b2 = 0x81; b2 <= 0xFE; ++b2) {
        for (int b3 = 0x30; b3 <= 0x39; ++b3) {
          if (b0 > 0x84 && (b1 + b2 + b3) % 13 != 0) continue;
          codes.push_back(
              {static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3)});
        }
      }
    }
  }
  std::string out;
  int stepped_aside = 0;
  for (const std::string& code : codes) {
    const std::optional<std::string> reference = to_utf8(code);
    if (TryGb18030ToUtf8(code, out)) {
      ASSERT_TRUE(reference.has_value());
      ASSERT_EQ(out, *reference);
      ASSERT_TRUE(TryGb18030ToUtf16(code, ByteOrder::LittleEndian, out));
      ASSERT_EQ(out, *to_utf16(code));
      ASSERT_TRUE(TryGb18030ToUtf16(code, ByteOrder::BigEndian, out));
      ASSERT_EQ(out, Swapped(*to_utf16(code)));
    } else if (reference) {
      ++stepped_aside;  // iconv, asked next, gives the answer
    }
  }
  // The six two-byte codes the C library decodes to supplementary characters
  // whose own codes are four bytes long.
  EXPECT_LE(stepped_aside, 6);
}

// Input called malformed is refused by iconv as well, so iconv need not be asked.
TEST(Gb18030StrictTest, MalformedUtf8IsWhatTheCLibraryRefusesToo) {
  std::mt19937 random(37);
  // Bytes around the edges of UTF-8: leads of every length, continuation
  // bytes, the leads of overlong forms, surrogates and values past U+10FFFF.
  const unsigned char bytes[] = {'a',  0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF,
                                 0xE0, 0xE4, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF8, 0xFE, 0xFF};
  std::uniform_int_distribution<size_t> pick(0, std::size(bytes) - 1);
  int malformed_count = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string utf8;
    for (int k = 1 + n % 6; k > 0; --k) utf8 += static_cast<char>(bytes[pick(random)]);
    std::string out;
    bool malformed = false;
    if (!TryUtf8ToGb18030(utf8, out, &malformed) && malformed) {
      ++malformed_count;
      ASSERT_FALSE(Iconv("GB18030", "UTF-8", utf8).has_value()) << testing::PrintToString(utf8);
    }
  }
  EXPECT_GT(malformed_count, 1000);
}

// Invalid sequences cannot come out of a converter, so they are spelled out.
TEST(Gb18030StrictTest, InvalidInputIsRefused) {
  struct Row {
    const char* name;
    std::string_view bytes;
  };
  std::string out;
  const Row utf8[] = {
      {"truncated at the end", "a\xE4\xB8"}, {"overlong slash", "\xC0\xAF"},
      {"encoded surrogate", "\xED\xA0\x80"}, {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
      {"lone continuation byte", "a\x80"},
  };
  for (const Row& row : utf8) {
    SCOPED_TRACE(row.name);
    bool malformed = false;
    EXPECT_FALSE(TryUtf8ToGb18030(row.bytes, out, &malformed));
    EXPECT_TRUE(malformed);
    EXPECT_FALSE(Iconv("GB18030", "UTF-8", row.bytes).has_value());
  }
  const Row utf16[] = {
      {"odd byte count", std::string_view("a\0b", 3)},
      {"lone high surrogate at the end", std::string_view("a\0\x3D\xD8", 4)},
      {"lone low surrogate", std::string_view("\x00\xDC"
                                              "a\0",
                                              4)},
  };
  for (const Row& row : utf16) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(TryUtf16ToGb18030(row.bytes, ByteOrder::LittleEndian, out));
    EXPECT_FALSE(Iconv("GB18030", "UTF-16LE", row.bytes).has_value());
  }
  const Row gb[] = {
      {"lone lead byte at the end", "a\x81"},
      {"0x80", "\x80"},
      {"0xFF", "\xFF"},
      {"truncated four-byte code", "\x81\x30\x81"},
      {"bad trail byte", "\x81\x20"},
  };
  for (const Row& row : gb) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(TryGb18030ToUtf8(row.bytes, out));
    EXPECT_FALSE(TryGb18030ToUtf16(row.bytes, ByteOrder::BigEndian, out));
    EXPECT_FALSE(Iconv("UTF-8", "GB18030", row.bytes).has_value());
  }
}

}  // namespace
}  // namespace paiban::platform
