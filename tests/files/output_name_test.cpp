/*
 * Tests how output file names are made. CleanFileName swaps the eight characters a name cannot
 * hold for their full-width forms and drops double quotes, line breaks and tabs. OutputFileName
 * and RandomOutputFileName apply it to an input path's name or to a generated name. FitFileName
 * cuts a name to 255 bytes and puts any suffix before the extension.
 */
#include "files/output_name.h"

#include <gtest/gtest.h>

#include "files/file_bytes.h"
#include "support/test_support.h"

namespace paiban::files {
namespace {

using testing::G;

// A GBK character whose second byte is the given ASCII character.
std::string GbkCharEndingIn(char second) {
  // Builds each code point's three-byte UTF-8 by hand: c >> 12 goes into the lead byte, then come
  // two six-bit continuation bytes, so U+4E2D gives E4 B8 AD.
  for (char32_t c = 0x4E00; c < 0x9FA6; ++c) {
    std::string utf8;
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
    const std::string gb = G(utf8);
    // The first code point, in order, whose result is two bytes ending in the given character
    // wins.
    if (gb.size() == 2 && gb[1] == second) return gb;
  }
  ADD_FAILURE() << "no GBK character ends in " << second;
  return "";
}

TEST(CleanFileNameTest, MakesAnyNameFitForAFile) {
  struct Row {
    const char* name;
    std::string input;
    std::string expected;
  };
  // Such characters check that cleaning skips the second byte of a double-byte character; only the
  // lone backslash at the end is replaced.
  const std::string backslash_trail = GbkCharEndingIn('\\');
  const std::string bar_trail = GbkCharEndingIn('|');
  const Row rows[] = {
      {"the eight characters", G("a\\b/c:d*e?f|g<h>i"), G("a＼b／c：d＊e？f｜g＜h＞i")},
      {"double quotes go", G("say \"hi\".txt"), G("say hi.txt")},
      {"line breaks and tabs go", G("一\r\n二\r三\n四\t五.txt"), G("一二三四五.txt")},
      {"Chinese stays", G("中文：标题？.htm"), G("中文：标题？.htm")},
      {"second bytes of double-byte characters stay", backslash_trail + bar_trail + "\\",
       backslash_trail + bar_trail + G("＼")},
      {"empty", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(testing::U(CleanFileName(row.input)), testing::U(row.expected));
    EXPECT_EQ(CleanFileName(row.input), row.expected);
  }
}

// A name that is no UTF-8 passes through as its bytes; a generated name drops a dot with nothing
// after it, and a name that is all extension stays as it is.
TEST(OutputFileNameTest, IsTheInputNameOrTheGeneratedNameCleaned) {
  EXPECT_EQ(OutputFileName("/data/in/a.txt"), "a.txt");
  EXPECT_EQ(OutputFileName("/data/in/问:答?.htm"), "问：答？.htm");
  EXPECT_EQ(OutputFileName("/data/in/tab\there"), "tabhere");
  // A name that is no UTF-8 keeps its bytes.
  const std::string gbk_name = testing::In("GBK", "中文.txt");
  EXPECT_EQ(OutputFileName(std::filesystem::path("/data") / gbk_name).native(), gbk_name);

  EXPECT_EQ(RandomOutputFileName(G("你好?\r\n世界.htm")), "你好？世界.htm");
  EXPECT_EQ(RandomOutputFileName(G("无后缀.")), "无后缀");
  EXPECT_EQ(RandomOutputFileName(G("a:b.gz")), "a：b.gz");
  EXPECT_EQ(RandomOutputFileName(G(".htm")), ".htm");
}

TEST(FitFileNameTest, ANameLongerThanLinuxAllowsLosesTheEndOfItsStem) {
  auto repeat = [](std::string_view piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
  };
  struct Row {
    const char* what;
    std::string name;
    std::string suffix;
    std::string expected;
  };
  // Worked sizes: 83 three-byte characters are 249 bytes, so with .htmab the name is exactly 255;
  // with " (12)" only 82 remain, as 246 + 5 + 4 = 255; in the last row 8 bytes go to suffix and
  // extension, which leaves 247 for the stem, 123 pairs and one lone byte.
  const Row rows[] = {
      {"a name that fits stays", "短句.htm", "", "短句.htm"},
      {"the suffix goes before the extension", "短句.htm", " (2)", "短句 (2).htm"},
      {"exactly 255 bytes stays", repeat("中", 83) + ".htm" + "ab", "", repeat("中", 83) + ".htmab"},
      // 100 three-byte characters are 300 bytes: 83 of them and ".htm" fit.
      {"cut at a character boundary", repeat("中", 100) + ".htm", "", repeat("中", 83) + ".htm"},
      {"room made for the suffix", repeat("中", 100) + ".htm", " (12)", repeat("中", 82) + " (12).htm"},
      {"an absurd extension is cut with the rest", "a." + repeat("x", 300), "", "a." + repeat("x", 253)},
      // GBK bytes are no UTF-8: runs of 0x80..0xBF are no continuations.
      {"a name that is no UTF-8 keeps its stem", repeat("\xB0\xA1", 127) + ".txt", " (2)",
       repeat("\xB0\xA1", 123) + "\xB0 (2).txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string fitted = FitFileName(row.name, row.suffix).native();
    EXPECT_EQ(fitted, row.expected);
    EXPECT_LE(fitted.size(), 255u);
  }
}

}  // namespace
}  // namespace paiban::files
