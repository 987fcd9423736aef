#include "platform/codec.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "support/test_support.h"

namespace paiban::platform {
namespace {

using testing::G;

// The C library's own conversion: the reference, and the maker of test bytes.
std::optional<std::string> Iconv(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
  if (rc != static_cast<size_t>(-1)) rc = iconv(cd, nullptr, nullptr, &dst, &dst_left);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}

// Bytes of a UTF-8 text in a charset; the test fails when it cannot hold them.
std::string In(const char* charset, std::string_view utf8) {
  std::optional<std::string> bytes = Iconv(charset, "UTF-8", utf8);
  EXPECT_TRUE(bytes.has_value()) << charset << ": " << utf8;
  return bytes.value_or("");
}

const std::string kReplacement = In("GB18030", "\uFFFD");

TEST(CodecTest, StrictConversionsGiveWhatIconvGives) {
  struct Row {
    Charset charset;
    std::string utf8;
  };
  const Row rows[] = {
      {Charset::Utf8, "plain ASCII\r\n中文，標點。 𠀀😀 Ωé"},
      {Charset::Utf16Le, "plain ASCII\r\n中文，標點。 𠀀😀 Ωé"},
      {Charset::Utf16Be, "plain ASCII\r\n中文，標點。 𠀀😀 Ωé"},
      {Charset::Big5, "繁體中文，標點。 abc"},
      {Charset::Big5Hkscs, "繁體中文，標點。 abc 㗎"},
      {Charset::Cp950, "繁體中文，標點。 abc"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(IconvName(row.charset));
    const std::string bytes = In(IconvName(row.charset), row.utf8);
    const std::string text = G(row.utf8);
    EXPECT_EQ(DecodeStrict(row.charset, bytes), text);
    EXPECT_EQ(EncodeStrict(row.charset, text), bytes);
    EXPECT_EQ(ConvertStrict(IconvName(row.charset), "GB18030", bytes), text);
  }
}

TEST(CodecTest, StrictConversionsFailAsAWhole) {
  // A character Big5 lacks (a simplified form), and one Big5-HKSCS lacks.
  ASSERT_FALSE(Iconv("BIG5", "UTF-8", "这").has_value());
  ASSERT_FALSE(Iconv("BIG5-HKSCS", "UTF-8", "😀").has_value());
  EXPECT_FALSE(EncodeStrict(Charset::Big5, G("繁體 这 abc")).has_value());
  EXPECT_FALSE(EncodeStrict(Charset::Big5Hkscs, G("繁體 😀 abc")).has_value());
  // Text that is no character at its end: the rest converts, but not the whole.
  const std::string broken = G("中文") + G("中").substr(0, 1);
  EXPECT_FALSE(EncodeStrict(Charset::Utf8, broken).has_value());
  EXPECT_FALSE(EncodeStrict(Charset::Utf16Le, broken).has_value());
  const std::string utf8 = In("UTF-8", "中文");
  EXPECT_FALSE(DecodeStrict(Charset::Utf8, utf8 + utf8.substr(0, 2)).has_value());
  EXPECT_FALSE(DecodeStrict(Charset::Utf16Le, In("UTF-16LE", "中文") + "a").has_value());
  // GBK and Big5 share most byte pairs; a GBK lead byte below A1 is no Big5 lead.
  const std::string gbk = In("GBK", "丂");
  ASSERT_FALSE(Iconv("GB18030", "BIG5", gbk).has_value());
  EXPECT_FALSE(DecodeStrict(Charset::Big5, In("BIG5", "繁體") + gbk).has_value());
  EXPECT_FALSE(ConvertStrict("NO-SUCH-CHARSET", "GB18030", "abc").has_value());
}

TEST(CodecTest, LenientDecodingReplacesEachRefusedSequenceOnce) {
  struct Row {
    const char* name;
    Charset charset;
    std::string bytes;
    std::string text;
    size_t substitutions;
  };
  const std::string zhong8 = In("UTF-8", "中");
  const std::string zhong16 = In("UTF-16LE", "中");
  const std::string high_surrogate = In("UTF-16LE", "😀").substr(0, 2);
  const Row rows[] = {
      {"valid UTF-8", Charset::Utf8, In("UTF-8", "中文 abc"), G("中文 abc"), 0},
      {"UTF-8 with a stray continuation byte", Charset::Utf8, "a" + zhong8.substr(1, 1) + "b",
       "a" + kReplacement + "b", 1},
      {"UTF-8 cut short at the end", Charset::Utf8, zhong8 + zhong8.substr(0, 2), G("中") + kReplacement, 1},
      {"UTF-8 that GB18030 cannot hold", Charset::Utf8, In("UTF-8", "a\uE816b"), "a" + kReplacement + "b", 1},
      {"UTF-16 with an odd byte count", Charset::Utf16Le, zhong16 + "a", G("中") + kReplacement, 1},
      {"UTF-16 with a lone surrogate", Charset::Utf16Le, high_surrogate + zhong16, kReplacement + G("中"), 1},
      {"UTF-16 big-endian", Charset::Utf16Be, In("UTF-16BE", "中文𠀀"), G("中文𠀀"), 0},
      {"code page 950 with a lead byte and no trail byte", Charset::Cp950,
       In("CP950", "繁體") + In("CP950", "體").substr(0, 1) + " z", G("繁體") + kReplacement + " z", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const LenientResult result = DecodeLenient(row.charset, row.bytes);
    EXPECT_EQ(testing::U(result.bytes), testing::U(row.text));
    EXPECT_EQ(result.bytes, row.text);
    EXPECT_EQ(result.substitutions, row.substitutions);
  }
}

TEST(CodecTest, LenientEncodingReplacesBytesThatAreNoCharacter) {
  // A lead byte followed by a space, and one at the very end.
  const std::string lone_lead = G("中").substr(0, 1);
  const std::string text = G("中") + lone_lead + " a" + G("文") + lone_lead;
  LenientResult utf8 = EncodeLenient(Charset::Utf8, text);
  EXPECT_EQ(utf8.bytes, In("UTF-8", "中\uFFFD a文\uFFFD"));
  EXPECT_EQ(utf8.substitutions, 2u);
  LenientResult le = EncodeLenient(Charset::Utf16Le, text);
  EXPECT_EQ(le.bytes, In("UTF-16LE", "中\uFFFD a文\uFFFD"));
  LenientResult be = EncodeLenient(Charset::Utf16Be, G("𠀀") + text);
  EXPECT_EQ(be.bytes, In("UTF-16BE", "𠀀中\uFFFD a文\uFFFD"));
  EXPECT_EQ(EncodeLenient(Charset::Utf8, "").bytes, "");
}

TEST(CodecTest, GbksEuroByteLeavesAsTheEuroSign) {
  // 0x80 alone is the euro sign in GBK as Windows writes it; as the trail of
  // a two-byte code it is part of that character.
  const std::string text = G("价") + "\x80" + "5 \x81\x80" + "\x80";
  const std::string expected = "价€5 亐€";
  const LenientResult utf8 = EncodeLenient(Charset::Utf8, text);
  EXPECT_EQ(utf8.bytes, In("UTF-8", expected));
  EXPECT_EQ(utf8.substitutions, 0u);
  EXPECT_EQ(EncodeLenient(Charset::Utf16Be, text).bytes, In("UTF-16BE", expected));
  // glibc's Big5 holds the euro sign; its Big5-HKSCS does not.
  const ReferencedResult big5 = EncodeWithReferences(Charset::Big5, G("價") + "\x80");
  EXPECT_EQ(big5.bytes, In("BIG5", "價€"));
  EXPECT_EQ(big5.references, 0u);
  const ReferencedResult hkscs = EncodeWithReferences(Charset::Big5Hkscs, G("價") + "\x80");
  EXPECT_EQ(hkscs.bytes, In("BIG5-HKSCS", "價&#8364;"));
  EXPECT_EQ(hkscs.references, 1u);
}

TEST(CodecTest, CharactersBig5LacksBecomeNumericReferences) {
  struct Row {
    const char* name;
    Charset charset;
    std::string text;
    std::string expected;  // UTF-8 of what the bytes say
    size_t references;
  };
  const Row rows[] = {
      {"Big5 that holds everything", Charset::Big5, G("繁體 abc"), "繁體 abc", 0},
      {"simplified characters in Big5", Charset::Big5, G("繁體这个abc"), "繁體&#36825;&#20010;abc", 2},
      {"a character beyond the BMP", Charset::Big5, G("a😀b"), "a&#128512;b", 1},
      {"Big5-HKSCS", Charset::Big5Hkscs, G("㗎😀x"), "㗎&#128512;x", 1},
      // The encoder holds Ê back to see whether a combining mark follows; it
      // must still come out before the reference.
      {"a held-back character before a reference", Charset::Big5Hkscs, G("Ê😀x"), "Ê&#128512;x", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ReferencedResult result = EncodeWithReferences(row.charset, row.text);
    EXPECT_EQ(result.bytes, In(IconvName(row.charset), row.expected));
    EXPECT_EQ(result.references, row.references);
    EXPECT_EQ(result.substitutions, 0u);
  }
  const ReferencedResult broken = EncodeWithReferences(Charset::Big5, G("體") + G("中").substr(0, 1) + " z");
  EXPECT_EQ(broken.bytes, In("BIG5", "體&#65533; z"));
  EXPECT_EQ(broken.substitutions, 1u);
  EXPECT_EQ(broken.references, 0u);
}

}  // namespace
}  // namespace paiban::platform
