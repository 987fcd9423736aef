/*
 * Tests reading text files and the charset search behind it. ReadTextFile and DecodeFileContent
 * pick an encoding from a byte-order mark, from an HTML charset declaration that the bytes bear
 * out, or from UTF-8 validity, and otherwise fall back to ANSI. They cut the text at the first NUL
 * and count replacement characters. The KeepBytes modes are checked against EncodeForFile as the
 * reference, and FindHtmlCharset against a step-by-step search built on TextBetweenMarkers and
 * ContainsAnyOf.
 */
#include "files/reader.h"

#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/text.h"
#include "files/file_bytes.h"
#include "files/html_charset.h"
#include "files/writer.h"
#include "support/test_support.h"

namespace paiban::files {
namespace {

namespace fs = std::filesystem;
using testing::G;
using testing::In;
using testing::Mark;

const std::string kSimplified = "简体中文，标点。ok";
const std::string kTraditional = "繁體中文，標點。ok";
const std::string kReplacement = G("\uFFFD");

// One detection case: the file's bytes, the encoding and text expected from reading them, whether
// a NUL cut the text, and how many replacement characters went in.
struct Row {
  const char* name;
  std::string bytes;
  EncodingCode encoding;
  std::string text;
  bool cut_at_nul = false;
  size_t substitutions = 0;
};

// Shared by the reading test and the kept-bytes test, so every row must hold for both.
std::vector<Row> DetectionRows() {
  // Every byte value from 1 to 255 once, so the file's one NUL is the byte placed between the two
  // copies.
  std::string binary;
  for (int i = 1; i < 256; ++i) binary += static_cast<char>(i);
  const std::string utf8_zhong = In("UTF-8", "中");
  const std::string big5_page = "<html><head><meta charset=big5></head><body>" + kTraditional;
  const std::string gbk_page = "<head><meta charset=\"UTF-8\"></head>" + kSimplified;
  // Rows fall to ANSI when no mark or usable declaration applies and the bytes are not whole
  // UTF-8, as in the row cut short at the end. A declaration is dropped when the bytes do not
  // decode in it. UTF-16 without a mark stops after "a" because the zero byte beside it is a NUL.
  // A marked file with bad bytes gets one replacement per byte: four for the four GBK bytes of 中文
  // after a UTF-8 mark.
  return {
      {"an empty file", "", EncodingCode::Ansi, ""},
      {"ASCII", "plain text\r\n", EncodingCode::Ansi, "plain text\r\n"},
      {"GBK Chinese", In("GBK", kSimplified), EncodingCode::Ansi, G(kSimplified)},
      {"UTF-8 without a mark", kSimplified, EncodingCode::Utf8, G(kSimplified)},
      // Cyrillic and four-byte characters are as long in GB18030 as in UTF-8
      // or longer; they are UTF-8 all the same, and go back out as UTF-8.
      {"UTF-8 Cyrillic without a mark", "Привет, мир", EncodingCode::Utf8, G("Привет, мир")},
      {"UTF-8 four-byte characters without a mark", "😀𠀀", EncodingCode::Utf8, G("😀𠀀")},
      {"UTF-8 with a mark", Mark("UTF-8") + kSimplified, EncodingCode::Utf8, G(kSimplified)},
      {"only a UTF-8 mark", Mark("UTF-8"), EncodingCode::Utf8, ""},
      {"UTF-16LE with a mark", Mark("UTF-16LE") + In("UTF-16LE", kSimplified + "𠀀"), EncodingCode::Utf16Le,
       G(kSimplified + "𠀀")},
      {"UTF-16BE with a mark", Mark("UTF-16BE") + In("UTF-16BE", kSimplified + "𠀀"), EncodingCode::Utf16Be,
       G(kSimplified + "𠀀")},
      {"only a UTF-16LE mark", Mark("UTF-16LE"), EncodingCode::Utf16Le, ""},
      {"only a UTF-16BE mark", Mark("UTF-16BE"), EncodingCode::Utf16Be, ""},
      {"a Big5 page", In("BIG5", big5_page), EncodingCode::Big5, G(big5_page)},
      {"a Big5-HKSCS page, quoted",
       In("BIG5-HKSCS", "<head><meta charset=\"Big5-HKSCS\"></head>" + kTraditional), EncodingCode::Big5Hkscs,
       G("<head><meta charset=\"Big5-HKSCS\"></head>" + kTraditional)},
      {"a Big5-HKSCS page, unquoted and in lower case", In("BIG5-HKSCS", "<meta charset=big5-hkscs>㗎"),
       EncodingCode::Big5Hkscs, G("<meta charset=big5-hkscs>㗎")},
      {"an upper-case META declaring utf-8",
       "<HEAD><META HTTP-EQUIV=Content-Type CONTENT='text/html; charset=utf-8'></HEAD>" + kSimplified,
       EncodingCode::Utf8,
       G("<HEAD><META HTTP-EQUIV=Content-Type CONTENT='text/html; charset=utf-8'></HEAD>" + kSimplified)},
      {"a declaration without a head", In("BIG5", "<meta charset='Big5'>" + kTraditional), EncodingCode::Big5,
       G("<meta charset='Big5'>" + kTraditional)},
      // A page that declares UTF-8 but was saved in GBK keeps its GBK text.
      {"a page declaring UTF-8 stored in GBK", In("GBK", gbk_page), EncodingCode::Ansi, G(gbk_page)},
      {"a page declaring Big5 stored in GBK", In("GBK", "<meta charset=big5>丂丄" + kSimplified),
       EncodingCode::Ansi, G("<meta charset=big5>丂丄" + kSimplified)},
      {"a page declaring GB2312", In("GBK", "<head><meta charset=gb2312></head>" + kSimplified),
       EncodingCode::Ansi, G("<head><meta charset=gb2312></head>" + kSimplified)},
      // Detection goes on from a declaration it cannot use to UTF-8.
      {"a UTF-8 page declaring Big5", "<meta charset=big5>" + std::string("丂"), EncodingCode::Utf8,
       G("<meta charset=big5>丂")},
      {"a declaration after the head",
       In("BIG5", "<head><title>t</title></head><meta charset=big5>" + kTraditional), EncodingCode::Ansi,
       In("BIG5", "<head><title>t</title></head><meta charset=big5>" + kTraditional)},
      {"an empty meta tag ends the search",
       In("BIG5", "<head><meta><meta charset=big5></head>" + kTraditional), EncodingCode::Ansi,
       In("BIG5", "<head><meta><meta charset=big5></head>" + kTraditional)},
      {"UTF-16 without a mark", In("UTF-16LE", "ab中"), EncodingCode::Ansi, "a", true},
      {"a NUL in the middle", std::string("abc\0def", 7), EncodingCode::Ansi, "abc", true},
      {"valid UTF-8 after a NUL", std::string("abc\0", 4) + utf8_zhong, EncodingCode::Utf8, "abc", true},
      {"UTF-8 cut short at the end", kSimplified + utf8_zhong.substr(0, 2), EncodingCode::Ansi,
       kSimplified + utf8_zhong.substr(0, 2)},
      {"a UTF-8 mark before GBK text", Mark("UTF-8") + In("GBK", "中文"), EncodingCode::Utf8,
       kReplacement + kReplacement + kReplacement + kReplacement, false, 4},
      {"a UTF-16LE mark and an odd byte count", Mark("UTF-16LE") + In("UTF-16LE", "ab") + "c",
       EncodingCode::Utf16Le, "ab" + kReplacement, false, 1},
      {"a binary file", binary + std::string(1, '\0') + binary, EncodingCode::Ansi, binary, true},
  };
}

TEST(ReadTextFileTest, DetectsTheEncodingAndNeverChangesTheFile) {
  testing::ScratchDir dir;
  for (const Row& row : DetectionRows()) {
    SCOPED_TRACE(row.name);
    const fs::path path = dir.path() / "input";
    testing::PutFile(path, row.bytes);
    // Setting the time an hour back means any write during reading would change it, and the last
    // check would catch that.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const fs::file_time_type written = fs::last_write_time(path);

    const ReadResult result = ReadTextFile(path);
    EXPECT_EQ(result.status, ReadStatus::Ok);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.content.encoding, row.encoding);
    EXPECT_EQ(testing::U(result.content.text), testing::U(row.text));
    EXPECT_EQ(result.content.text, row.text);
    EXPECT_EQ(result.content.cut_at_nul, row.cut_at_nul);
    EXPECT_EQ(result.content.substitutions, row.substitutions);

    EXPECT_EQ(testing::FileContent(path), row.bytes);
    EXPECT_EQ(fs::last_write_time(path), written);
  }
}

// Writing an unchanged text as the bytes it was read from must give what
// converting it back gives; the conversion is the reference.
TEST(ReadTextFileTest, TheBytesKeptForAnUnchangedTextAreWhatWritingItBackGives) {
  // DecodeFileContent with KeepBytes::IfSame may return the file's bytes in same_bytes; whenever
  // it does, EncodeForFile of the decoded text must give exactly those bytes, and the text must
  // match a plain decode.
  std::vector<Row> rows = DetectionRows();
  const std::string nul("\0", 1);
  rows.push_back({"UTF-8 with a mark and a NUL", Mark("UTF-8") + "ab" + nul + "cd", EncodingCode::Utf8, "ab", true});
  rows.push_back({"UTF-16LE with a mark and a NUL", Mark("UTF-16LE") + In("UTF-16LE", "中" + nul + "文"),
                  EncodingCode::Utf16Le, G("中"), true});
  // Ā is U+0100, whose big-endian bytes are 01 00: a zero byte that is no NUL character and must
  // not cut the text.
  rows.push_back({"UTF-16BE, a NUL byte that is no NUL character", Mark("UTF-16BE") + In("UTF-16BE", "Ā中"),
                  EncodingCode::Utf16Be, G("Ā中")});
  // Characters whose GB18030 codes are special: two-byte codes of
  // supplementary characters, four-byte codes in and beyond the BMP.
  rows.push_back({"special codes", "\xF0\xA0\x82\x87 \xC2\x80 \xEF\xBF\xBF 😀", EncodingCode::Utf8,
                  G("\xF0\xA0\x82\x87 \xC2\x80 \xEF\xBF\xBF 😀")});
  int kept = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const DecodedText decoded = DecodeFileContent(row.bytes, KeepBytes::IfSame);
    EXPECT_EQ(decoded.text, DecodeFileContent(row.bytes).text);
    if (!decoded.same_bytes) continue;
    ++kept;
    const EncodedText written = EncodeForFile(decoded.text, decoded.encoding);
    // written.bytes leaves out the mark, so same_bytes stands for the encoded bytes after any
    // mark.
    EXPECT_EQ(written.bytes, decoded.same_bytes->content());
  }
  // Kept instead of the text, they are the same bytes, and all else is as
  // the conversion tells it.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const DecodedText plain = DecodeFileContent(row.bytes);
    // With InsteadOfText the text may be left empty when the bytes are kept; the encoding, the NUL
    // cut and the substitution count must still match a plain decode.
    const DecodedText instead = DecodeFileContent(row.bytes, KeepBytes::InsteadOfText);
    EXPECT_EQ(instead.encoding, plain.encoding);
    EXPECT_EQ(instead.cut_at_nul, plain.cut_at_nul);
    EXPECT_EQ(instead.substitutions, plain.substitutions);
    if (!instead.same_bytes) {
      EXPECT_EQ(instead.text, plain.text);
      continue;
    }
    EXPECT_TRUE(instead.text.empty() || instead.text == plain.text);
    EXPECT_EQ(EncodeForFile(plain.text, plain.encoding).bytes, instead.same_bytes->content());
  }
  // At least 12 rows must keep their bytes, so the equality checks are not passed only by rows
  // that skip them.
  EXPECT_GE(kept, 12);
}

// A file that cannot be opened gives CannotOpen with an error set and empty text, while an empty
// file reads as Ok; the cases tried are a missing file, a folder, and a path through a file.
TEST(ReadTextFileTest, AFileThatCannotBeOpenedIsToldApartFromAnEmptyOne) {
  testing::ScratchDir dir;
  testing::PutFile(dir.path() / "empty.txt", "");
  const ReadResult empty = ReadTextFile(dir.path() / "empty.txt");
  EXPECT_EQ(empty.status, ReadStatus::Ok);
  EXPECT_EQ(empty.content.text, "");

  for (const fs::path& path : {dir.path() / "missing.txt", dir.path(), dir.path() / "empty.txt" / "x"}) {
    SCOPED_TRACE(path.native());
    const ReadResult result = ReadTextFile(path);
    EXPECT_EQ(result.status, ReadStatus::CannotOpen);
    EXPECT_TRUE(result.error);
    EXPECT_EQ(result.content.text, "");
  }
  if (::geteuid() != 0) {  // root reads every file
    testing::PutFile(dir.path() / "secret.txt", "abc");
    // With no permissions at all, opening fails even for the file's owner.
    fs::permissions(dir.path() / "secret.txt", fs::perms::none);
    EXPECT_EQ(ReadTextFile(dir.path() / "secret.txt").status, ReadStatus::CannotOpen);
  }
}

// The name is GBK bytes made by iconv and placed in the path as raw bytes, and the file must still
// open.
TEST(ReadTextFileTest, ReadsAFileWhoseNameIsNoUtf8) {
  testing::ScratchDir dir;
  const fs::path path = dir.path() / In("GBK", "中文.txt");
  testing::PutFile(path, kSimplified);
  const ReadResult result = ReadTextFile(path);
  EXPECT_EQ(result.status, ReadStatus::Ok);
  EXPECT_EQ(result.content.text, G(kSimplified));
}

// The search as the steps say it, the reference for the one-pass search:
// the head's region if there is one, then meta tag after meta tag.
std::optional<EncodingCode> FindHtmlCharsetStepByStep(std::string_view text) {
  // Big5-HKSCS is tried before Big5 because charset=Big5 is also found inside charset=Big5-HKSCS;
  // [fg] separates the forms within a list, as the ContainsAnyOf test shows.
  const std::pair<std::string, EncodingCode> lists[] = {
      {engine::QuotesFromApostrophes("charset=UTF-8[fg]charset=''UTF-8''[fg]charset='UTF-8'"), EncodingCode::Utf8},
      {engine::QuotesFromApostrophes("charset=Big5-HKSCS[fg]charset=''Big5-HKSCS''[fg]charset='Big5-HKSCS'"),
       EncodingCode::Big5Hkscs},
      {engine::QuotesFromApostrophes("charset=Big5[fg]charset=''Big5''[fg]charset='Big5'"), EncodingCode::Big5},
  };
  size_t pos = 0;
  // The region is the inside of the head when both markers are found, else the whole text; pos is
  // reset so that the meta search starts at the region's beginning.
  const std::string_view region = TextBetweenMarkers(text, "<head>", "</head>", pos).value_or(text);
  pos = 0;
  for (;;) {
    const std::optional<std::string_view> body = TextBetweenMarkers(region, "<meta", ">", pos);
    // A missing or empty meta tag ends the search, even if a later tag declares a charset.
    if (!body || body->empty()) return std::nullopt;
    for (const auto& [forms, code] : lists) {
      // The first meta tag holding any form decides, and within it the lists count in order.
      if (ContainsAnyOf(*body, forms)) return code;
    }
  }
}

TEST(HtmlCharsetTest, TheOnePassSearchFindsWhatTheStepsFind) {
  const std::string pieces[] = {"<head>", "</head>", "<HEAD>", "</HeAd>", "<meta charset=utf-8>", "<META charset=Big5>",
                                "<meta charset=\"big5-hkscs\">", "<meta>", "<meta name=x>", "<h1>", "<m", "<", ">",
                                "a", "\xB0\xA1", "<hea", "<Meta charset=gb2312>"};
  std::mt19937 random(61);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  int found = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    // n % 16 gives 0 to 15 pieces, and the fixed seed makes every run draw the same 20000 texts,
    // so a failure repeats.
    for (int k = n % 16; k > 0; --k) text += pieces[pick(random)];
    const std::optional<EncodingCode> expected = FindHtmlCharsetStepByStep(text);
    ASSERT_EQ(FindHtmlCharset(text), expected) << text;
    found += expected.has_value();
  }
  // More than 2000 hits make sure the comparison covers found charsets and not only misses.
  EXPECT_GT(found, 2000);
}

TEST(HtmlCharsetTest, TextBetweenMarkersIgnoresLetterCaseAndMovesOn) {
  const std::string_view text = "x<META a>y<meta b><Meta>";
  size_t pos = 0;
  EXPECT_EQ(TextBetweenMarkers(text, "<meta", ">", pos), " a");
  // 9 is just past the first >, since "x<META a>" fills indexes 0 to 8; a failed search leaves pos
  // where it was.
  EXPECT_EQ(pos, 9u);
  EXPECT_EQ(TextBetweenMarkers(text, "<meta", ">", pos), " b");
  // <Meta> has an empty body, which comes back as an empty view rather than nullopt.
  EXPECT_EQ(TextBetweenMarkers(text, "<meta", ">", pos), "");
  const size_t end = pos;
  EXPECT_EQ(TextBetweenMarkers(text, "<meta", ">", pos), std::nullopt);
  EXPECT_EQ(pos, end);
  pos = 0;
  EXPECT_EQ(TextBetweenMarkers("<meta no end", "<meta", ">", pos), std::nullopt);
  EXPECT_EQ(pos, 0u);
}

TEST(HtmlCharsetTest, ContainsAnyOfMatchesEachListedFormInEitherCase) {
  EXPECT_TRUE(ContainsAnyOf("content='text/html; CHARSET=Big5'", "charset=Big5[fg]charset=\"Big5\""));
  EXPECT_TRUE(ContainsAnyOf("charset=\"big5\"", "charset=Big5[fg]charset=\"Big5\""));
  // Forms match as written apart from letter case, so spaces around = break the match, and an
  // empty list matches nothing.
  EXPECT_FALSE(ContainsAnyOf("charset = big5", "charset=Big5[fg]charset=\"Big5\""));
  EXPECT_FALSE(ContainsAnyOf("anything", ""));
}

TEST(HtmlCharsetTest, FindsTheFirstDeclarationInListOrder) {
  struct Case {
    const char* text;
    std::optional<EncodingCode> code;
  };
  // gbk is on no list, so the search moves on to the next meta tag and finds UTF-8.
  const Case cases[] = {
      {"<meta charset=utf-8>", EncodingCode::Utf8},
      {"<meta charset=\"UTF-8\">", EncodingCode::Utf8},
      {"<meta charset=big5-hkscs>", EncodingCode::Big5Hkscs},  // not taken for Big5
      {"<meta charset='big5'>", EncodingCode::Big5},
      {"<meta name=x><meta charset=big5>", EncodingCode::Big5},
      {"<meta charset=gbk><meta charset=utf-8>", EncodingCode::Utf8},
      {"<meta charset=gb2312>", std::nullopt},
      {"<head></head><meta charset=big5>", std::nullopt},  // an empty head holds no declaration
      {"<head><meta charset=big5>", EncodingCode::Big5},   // no "</head>": the whole text
      {"charset=big5", std::nullopt},                      // not in a meta tag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FindHtmlCharset(c.text), c.code);
  }
}

}  // namespace
}  // namespace paiban::files
