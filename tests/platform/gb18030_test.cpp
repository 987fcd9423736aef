#include "platform/gb18030.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <random>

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

TEST(Gb18030Test, BytesThatAreNoCharacterBecomeLoneSurrogates) {
  EXPECT_EQ(Gb18030ToUtf16("a\x81"), u"a\xDC81");
  EXPECT_EQ(Gb18030ToUtf16("\x80" "b"), u"\xDC80" "b");
  EXPECT_EQ(Utf16ToGb18030(u"\xD800x"), "?x");  // a lone high surrogate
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

}  // namespace
}  // namespace paiban::platform
