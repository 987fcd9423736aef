/*
 * Tests writing text files. EncodeForFile gives a mark and bytes for each encoding, writes
 * characters Big5 lacks as numeric references and stray bytes as replacement characters, and
 * counts both. EncodingFor and OutputEncodingAt turn the output choice into an encoding.
 * WriteTextFile must give back the exact bytes ReadTextFile read; on failure it must report the
 * error, leave the old file as it was and leave no other file behind.
 */
#include "files/writer.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "engine/entities.h"
#include "files/file_bytes.h"
#include "files/reader.h"
#include "platform/codec.h"
#include "platform/file_io.h"
#include "support/test_support.h"

namespace paiban::files {
namespace {

namespace fs = std::filesystem;
using testing::G;
using testing::In;
using testing::Mark;

const std::string kSimplified = "简体中文，标点。ok";
const std::string kTraditional = "繁體中文，標點。ok";

// The file as written: the mark, possibly empty, then the encoded bytes.
std::string Written(const EncodedText& encoded) {
  return std::string(encoded.mark) + encoded.bytes;
}

TEST(EncodeForFileTest, GivesTheBytesOfEachEncodingWithItsMark) {
  struct Row {
    const char* name;
    std::string text;
    EncodingCode encoding;
    std::string bytes;
  };
  // 𠀀 lies outside GBK; GB18030 holds it in four bytes.
  const std::string wide = kSimplified + " 𠀀";
  // In these rows UTF-8 and both UTF-16 forms get a mark even for empty text, while ANSI and Big5
  // get none; ANSI bytes pass through as they are.
  const Row rows[] = {
      {"ANSI: the bytes as they are", G(kSimplified), EncodingCode::Ansi, In("GBK", kSimplified)},
      {"UTF-8", G(wide), EncodingCode::Utf8, Mark("UTF-8") + In("UTF-8", wide)},
      {"UTF-16LE", G(wide), EncodingCode::Utf16Le, Mark("UTF-16LE") + In("UTF-16LE", wide)},
      {"UTF-16BE", G(wide), EncodingCode::Utf16Be, Mark("UTF-16BE") + In("UTF-16BE", wide)},
      {"Big5", G(kTraditional), EncodingCode::Big5, In("BIG5", kTraditional)},
      {"Big5-HKSCS", G(kTraditional + "㗎"), EncodingCode::Big5Hkscs, In("BIG5-HKSCS", kTraditional + "㗎")},
      {"empty as ANSI", "", EncodingCode::Ansi, ""},
      {"empty as UTF-8", "", EncodingCode::Utf8, Mark("UTF-8")},
      {"empty as UTF-16LE", "", EncodingCode::Utf16Le, Mark("UTF-16LE")},
      {"empty as UTF-16BE", "", EncodingCode::Utf16Be, Mark("UTF-16BE")},
      {"empty as Big5", "", EncodingCode::Big5, ""},
      {"a NUL ends the text", std::string("ab\0cd", 5), EncodingCode::Utf8, Mark("UTF-8") + "ab"},
      {"a NUL ends the text in ANSI too", std::string("ab\0cd", 5), EncodingCode::Ansi, "ab"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const EncodedText encoded = EncodeForFile(row.text, row.encoding);
    // Regression: an empty mark had no storage, and the command line handed
    // it to fwrite, which must never get a null buffer.
    EXPECT_NE(encoded.mark.data(), nullptr);
    EXPECT_EQ(Written(encoded), row.bytes);
    // Every character here fits its encoding, so no reference or replacement is counted.
    EXPECT_EQ(encoded.references, 0u);
    EXPECT_EQ(encoded.substitutions, 0u);
  }
}

TEST(EncodeForFileTest, CharactersBig5LacksAreWrittenAsReferencesTheCleanUpDecodes) {
  // A Big5 file whose result gained simplified characters stays Big5.
  const std::string text = G("繁體 这个 簡单 ok");
  const EncodedText encoded = EncodeForFile(text, EncodingCode::Big5);
  EXPECT_EQ(encoded.mark, "");
  // Each missing character becomes its code point in decimal: 这 is U+8FD9, 36825; 个 is U+4E2A,
  // 20010; 单 is U+5355, 21333; 簡 is in Big5 and stays.
  EXPECT_EQ(encoded.bytes, In("BIG5", "繁體 &#36825;&#20010; 簡&#21333; ok"));
  EXPECT_EQ(encoded.references, 3u);
  const std::string back = *platform::DecodeStrict(platform::Charset::Big5, encoded.bytes);
  // Decoding the Big5 bytes strictly and then the references must give back the original text.
  EXPECT_EQ(testing::U(engine::DecodeEntities(back)), testing::U(text));

  const EncodedText hkscs = EncodeForFile(G("㗎 😀"), EncodingCode::Big5Hkscs);
  // 😀 is U+1F600 and is written as the single reference &#128512;.
  EXPECT_EQ(hkscs.bytes, In("BIG5-HKSCS", "㗎 &#128512;"));
  EXPECT_EQ(hkscs.references, 1u);
}

TEST(EncodeForFileTest, BytesThatAreNoCharacterBecomeReplacementCharacters) {
  // Raw text read from a broken GBK file: a lead byte before a space.
  const std::string text = G("中") + G("中").substr(0, 1) + " z";
  const EncodedText utf8 = EncodeForFile(text, EncodingCode::Utf8);
  // The lone byte becomes one U+FFFD in UTF-8 and UTF-16 and is counted once, while ANSI writes
  // the bytes unchanged with nothing counted.
  EXPECT_EQ(Written(utf8), Mark("UTF-8") + In("UTF-8", "中\uFFFD z"));
  EXPECT_EQ(utf8.substitutions, 1u);
  const EncodedText le = EncodeForFile(text, EncodingCode::Utf16Le);
  EXPECT_EQ(Written(le), Mark("UTF-16LE") + In("UTF-16LE", "中\uFFFD z"));
  const EncodedText ansi = EncodeForFile(text, EncodingCode::Ansi);
  EXPECT_EQ(ansi.bytes, text);
  EXPECT_EQ(ansi.substitutions, 0u);
}

TEST(WriteTextFileTest, ReadingAndWritingBackInTheOwnEncodingGivesTheSameBytes) {
  const std::string big5_page = "<html><head><meta charset=\"big5\"></head><body>" + kTraditional + "</body>";
  const std::string hkscs_page = "<html><head><meta charset=Big5-HKSCS></head>" + kTraditional + "㗎";
  struct Row {
    const char* name;
    std::string bytes;
    EncodingCode encoding;
  };
  const Row rows[] = {
      {"ANSI", In("GBK", kSimplified + "\r\n"), EncodingCode::Ansi},
      {"UTF-8", Mark("UTF-8") + kSimplified + "\r\n😀", EncodingCode::Utf8},
      {"UTF-16LE", Mark("UTF-16LE") + In("UTF-16LE", kSimplified + "\r\n😀"), EncodingCode::Utf16Le},
      {"UTF-16BE", Mark("UTF-16BE") + In("UTF-16BE", kSimplified + "\r\n😀"), EncodingCode::Utf16Be},
      {"Big5", In("BIG5", big5_page), EncodingCode::Big5},
      {"Big5-HKSCS", In("BIG5-HKSCS", hkscs_page), EncodingCode::Big5Hkscs},
  };
  testing::ScratchDir dir;
  fs::create_directory(dir.path() / "out");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path input = dir.path() / "input";
    const fs::path output = dir.path() / "out" / "output";
    testing::PutFile(input, row.bytes);
    const ReadResult read = ReadTextFile(input);
    // A wrong detection would make the byte comparisons meaningless, so the row stops there.
    ASSERT_EQ(read.content.encoding, row.encoding);
    const WriteResult written = WriteTextFile(output, read.content.text,
                                              EncodingFor(OutputEncoding::Original, read.content.encoding));
    EXPECT_TRUE(written.ok);
    EXPECT_EQ(testing::FileContent(output), row.bytes);
    // Reading and writing must leave the input file untouched.
    EXPECT_EQ(testing::FileContent(input), row.bytes);
  }

  // UTF-8 without a mark comes back with one.
  testing::PutFile(dir.path() / "input", kSimplified);
  // Unmarked UTF-8 is read as UTF-8 and written with a mark, so here the written bytes differ from
  // the input.
  const ReadResult read = ReadTextFile(dir.path() / "input");
  EXPECT_TRUE(WriteTextFile(dir.path() / "out" / "output", read.content.text, read.content.encoding).ok);
  EXPECT_EQ(testing::FileContent(dir.path() / "out" / "output"), Mark("UTF-8") + kSimplified);
}

TEST(WriteTextFileTest, OutputChoicesOneToFourFixTheEncoding) {
  EXPECT_EQ(EncodingFor(OutputEncoding::Original, EncodingCode::Big5), EncodingCode::Big5);
  EXPECT_EQ(EncodingFor(OutputEncoding::Ansi, EncodingCode::Big5), EncodingCode::Ansi);
  EXPECT_EQ(EncodingFor(OutputEncoding::Utf8, EncodingCode::Ansi), EncodingCode::Utf8);
  EXPECT_EQ(EncodingFor(OutputEncoding::Utf16Le, EncodingCode::Ansi), EncodingCode::Utf16Le);
  EXPECT_EQ(EncodingFor(OutputEncoding::Utf16Be, EncodingCode::Ansi), EncodingCode::Utf16Be);
  // Indexes 0 to 4 map to the choices with the same numeric value; anything outside that range
  // gives nullopt.
  for (int index = 0; index <= 4; ++index) EXPECT_EQ(static_cast<int>(*OutputEncodingAt(index)), index);
  EXPECT_EQ(OutputEncodingAt(-1), std::nullopt);
  EXPECT_EQ(OutputEncodingAt(5), std::nullopt);
}

TEST(WriteTextFileTest, AnswersHonestlyAndLeavesNoHalfWrittenFile) {
  testing::ScratchDir dir;
  const fs::path existing = dir.path() / "a.txt";
  testing::PutFile(existing, "old");
  // An existing file is replaced in full.
  WriteResult replaced = WriteTextFile(existing, G("新的"), EncodingCode::Utf8);
  EXPECT_TRUE(replaced.ok);
  EXPECT_EQ(testing::FileContent(existing), Mark("UTF-8") + "新的");

  const fs::path read_only = dir.path() / "read-only.txt";
  testing::PutFile(read_only, "keep");
  fs::permissions(read_only, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const WriteResult refused = WriteTextFile(read_only, "x", EncodingCode::Ansi);
  EXPECT_FALSE(refused.ok);
  // The refusal comes back as permission_denied, and the read-only file keeps its bytes.
  EXPECT_EQ(refused.error, std::errc::permission_denied);
  EXPECT_EQ(testing::FileContent(read_only), "keep");

  // A missing folder, and a folder where the file should be, both make the write fail.
  EXPECT_FALSE(WriteTextFile(dir.path() / "no such folder" / "a.txt", "x", EncodingCode::Ansi).ok);
  fs::create_directory(dir.path() / "a folder");
  EXPECT_FALSE(WriteTextFile(dir.path() / "a folder", "x", EncodingCode::Utf8).ok);

  const WriteResult full = [&] {
    // While a DiskThatFillsUp object lives, the UTF-16 write fails with no_space_on_device, and
    // the file keeps the text written earlier.
    testing::DiskThatFillsUp disk(4);
    return WriteTextFile(existing, G("一个放不下的结果"), EncodingCode::Utf16Le);
  }();
  EXPECT_FALSE(full.ok);
  EXPECT_EQ(full.error, std::errc::no_space_on_device);
  EXPECT_EQ(testing::FileContent(existing), Mark("UTF-8") + "新的");

  // Only the three entries the test made remain, so no partial or side file was left behind.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a folder", "a.txt", "read-only.txt"}));
}

}  // namespace
}  // namespace paiban::files
