// Typed values: the stored forms of texts, numbers and flags, and their round
// trip through a settings file, side files and check boxes.

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>

#include "settings/settings_file.h"
#include "settings/stored_forms.h"
#include "settings/write_lock.h"
#include "support/recording_host.h"
#include "support/test_support.h"

namespace paiban::settings {
namespace {

using testing::G;
using testing::U;

// StoredText replaces each CR LF with the mark and TextFromStored turns each mark back into CR LF,
// so every row must round-trip in both directions.
TEST(StoredFormsTest, TextsKeepLineBreaksAsTheMark) {
  struct Row {
    const char* name;
    const char* text;
    const char* stored;
  };
  const Row rows[] = {
      {"two lines", "a\r\nb", "a┊*┊b"},
      {"line breaks at both ends", "\r\nab\r\n", "┊*┊ab┊*┊"},
      {"LF and CR alone are no line breaks", "a\nb\rc", "a\nb\rc"},
      {"pairs are taken from the left", "\r\r\n\n", "\r┊*┊\n"},
      {"Chinese text", "第一行\r\n第二行", "第一行┊*┊第二行"},
      {"empty", "", ""},
  };
  // In the row of pairs, the first CR has no LF after it, the CR LF that follows becomes the mark,
  // and the last LF stays.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(U(StoredText(G(row.text))), row.stored);
    EXPECT_EQ(U(TextFromStored(G(row.stored))), row.text);
  }
  // A mark the user typed comes back as a line break.
  EXPECT_EQ(U(TextFromStored(G("用┊*┊分隔"))), "用\r\n分隔");
  // "癌" ends in the byte A9 that starts "┊"; followed by the rest of the mark's
  // bytes, the mark appears one byte off the character starts and is no mark.
  const std::string shifted = G("癌") + G("┊*┊").substr(1);
  // A plain byte search does find the mark, one byte into the first character.
  ASSERT_EQ(shifted.find(G("┊*┊")), 1u);
  // TextFromStored steps through whole characters, so the shifted bytes are not taken as a mark
  // and nothing is replaced.
  EXPECT_EQ(TextFromStored(shifted), shifted);
}

// Thirteen significant digits: 1/3 keeps thirteen 3s, and the fifteen-digit 123456789012345 needs
// the exponent form.
TEST(StoredFormsTest, NumbersAreWrittenAsPercentPoint13g) {
  struct Row {
    double number;
    const char* stored;
  };
  const Row rows[] = {
      {2, "2"},
      {0.1, "0.1"},
      {3, "3"},
      {-1, "-1"},
      {0.5, "0.5"},
      {1e20, "1e+20"},
      {1e-5, "1e-05"},
      {1.0 / 3, "0.3333333333333"},
      {123456789012345, "1.234567890123e+14"},
      {0, "0"},
      {-2.5, "-2.5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    EXPECT_EQ(StoredNumber(row.number), row.stored);
  }
  // A fixed seed makes the 2000 random cases the same on every run.
  std::mt19937_64 random(7);
  for (int i = 0; i < 2000; ++i) {
    // ldexp scales a value in (-1, 1) by 2 to a power from -60 to 60, so both plain and exponent
    // forms come up.
    const double number = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                     std::uniform_int_distribution<int>(-60, 60)(random));
    char expected[64];
    // snprintf with the same format is the reference each result must equal.
    std::snprintf(expected, sizeof expected, "%.13g", number);
    ASSERT_EQ(StoredNumber(number), expected);
  }
}

// The rows show full-width characters read like half-width ones, leading blanks and one sign
// taken, an e counted only with digits after it, and reading stopped at the first other character.
// No digits gives 0, inf and nan give 0, hex gives only its leading 0, and out-of-range input
// gives DBL_MAX, -DBL_MAX or 0.
TEST(StoredFormsTest, NumbersAreReadFromTheLeadingNumberAfterHalfWidth) {
  struct Row {
    const char* stored;
    double number;
  };
  const Row rows[] = {
      {"2", 2},
      {"0.1", 0.1},
      {"1e+20", 1e20},
      {"  -1.5abc", -1.5},
      {"\t+7", 7},
      {".5", 0.5},
      {"5.", 5},
      {"1e", 1},
      {"2e+", 2},
      {"1,5", 1},
      {"１２．５", 12.5},  // full width
      {"－３", -3},
      {"３ｅ２", 300},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {".", 0},
      {"inf", 0},
      {"nan", 0},
      {"0x10", 0},
      {"1e400", DBL_MAX},
      {"-1e400", -DBL_MAX},
      {"1e-400", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    EXPECT_EQ(NumberFromStored(G(row.stored)), row.number);
  }
}

// Only the exact stored true mark is true; spaces around it, a doubled mark and words such as true
// or 1 all read as false.
TEST(StoredFormsTest, OnlyTheTrueMarkReadsAsTrue) {
  EXPECT_EQ(U(StoredFlag(true)), "真");
  EXPECT_EQ(U(StoredFlag(false)), "假");
  EXPECT_TRUE(FlagFromStored(G("真")));
  for (const char* stored : {"假", "1", "true", "True", "", "真 ", " 真", "真真"}) {
    SCOPED_TRACE(stored);
    EXPECT_FALSE(FlagFromStored(G(stored)));
  }
}

// The file name holds non-ASCII characters, so every path step must handle them.
class TypedValuesTest : public ::testing::Test {
 protected:
  // Closes and opens the file again, so that reads see only what the disk holds.
  void Reopen() { ASSERT_TRUE(file_.Open(path_)); }
  std::string Ini() { return U(testing::FileContent(path_)); }

  testing::ScratchDir dir_;
  std::filesystem::path path_ = dir_.path() / "柘沐·多功能批量排版.ini";
  RecordingHost host_;
  SettingsFile file_{&host_};
};

// SetSection picks the section for the typed calls that follow it.
TEST_F(TypedValuesTest, ValuesComeBackAfterReopeningAndStandAsStoredForms) {
  Reopen();
  file_.SetSection("主界面");
  EXPECT_TRUE(file_.WriteText("文件过滤", G("第一行\r\n第二行")));
  EXPECT_TRUE(file_.WriteNumber("输出编码", 2));
  EXPECT_TRUE(file_.WriteNumber("比例", 0.1));
  EXPECT_TRUE(file_.WriteFlag("启用", true));
  EXPECT_TRUE(file_.WriteFlag("停用", false));
  file_.SetSection("功能组");
  EXPECT_TRUE(file_.WriteText("1_欲替换", G("a=b[c]")));
  // Keys stand newest first, the line break is stored as the mark, and = and brackets are kept as
  // they are inside a value.
  EXPECT_EQ(Ini(),
            "[主界面]\r\n停用=假\r\n启用=真\r\n比例=0.1\r\n输出编码=2\r\n文件过滤=第一行┊*┊第二行"
            "\r\n[功能组]\r\n1_欲替换=a=b[c]");

  // Reopening makes these reads come from the disk alone.
  Reopen();
  file_.SetSection("主界面");
  EXPECT_EQ(U(file_.ReadText("文件过滤", "")), "第一行\r\n第二行");
  EXPECT_EQ(file_.ReadNumber("输出编码", -1), 2);
  EXPECT_EQ(file_.ReadNumber("比例", -1), 0.1);
  EXPECT_TRUE(file_.ReadFlag("启用", false));
  EXPECT_FALSE(file_.ReadFlag("停用", true));
  file_.SetSection("功能组");
  EXPECT_EQ(U(file_.ReadText("1_欲替换", "")), "a=b[c]");
  EXPECT_TRUE(host_.notices().empty());
}

TEST_F(TypedValuesTest, MissingKeysGiveTheDefaultThroughItsStoredForm) {
  std::ofstream(path_, std::ios::binary) << G("[空]\r\n文本=\r\n数字=\r\n标志=");
  Reopen();
  // This section was never written, so every key here is missing and each read gives its default.
  file_.SetSection("从未写过");
  EXPECT_EQ(U(file_.ReadText("文本", G("两\r\n行"))), "两\r\n行");
  EXPECT_EQ(file_.ReadNumber("数字", 42), 42);
  // The default goes through its stored form and back, which rounds it.
  EXPECT_EQ(file_.ReadNumber("数字", 0.12345678901234567), 0.1234567890123);  // 13 digits
  EXPECT_TRUE(file_.ReadFlag("标志", true));
  EXPECT_FALSE(file_.ReadFlag("标志", false));
  // Present but empty: the empty text, 0 and false.
  file_.SetSection("空");
  EXPECT_EQ(file_.ReadText("文本", "default"), "");
  // An empty stored number holds no digits, so it reads as 0, not as the default.
  EXPECT_EQ(file_.ReadNumber("数字", 42), 0);
  EXPECT_FALSE(file_.ReadFlag("标志", true));
}

TEST_F(TypedValuesTest, ByteBlocksLiveInSideFilesBesideTheIni) {
  Reopen();
  file_.SetSection("主界面");
  // Side files go in an inibin folder beside the INI file, named after the section and the key.
  const std::filesystem::path side = dir_.path() / "inibin" / "主界面-测试内容.ibn";
  EXPECT_EQ(file_.SideFilePath("测试内容"), side);
  // The folder is made only by the first side-file write.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "inibin"));
  EXPECT_EQ(file_.ReadSideFile("测试内容", "default"), "default");

  // Giving the length 7 keeps the NUL and the bytes after it in the string.
  const std::string bytes = G("<p>测试\r\n") + std::string("\0\xFF\x80=[x]", 7);
  EXPECT_TRUE(file_.WriteSideFile("测试内容", bytes));
  EXPECT_EQ(testing::FileContent(side), bytes);
  EXPECT_EQ(Ini(), "");  // nothing of it in the INI file
  Reopen();
  file_.SetSection("主界面");
  EXPECT_EQ(file_.ReadSideFile("测试内容", "default"), bytes);

  // An empty block is an empty side file, which reads as missing.
  EXPECT_TRUE(file_.WriteSideFile("测试内容", ""));
  EXPECT_EQ(testing::FileContent(side), "");
  EXPECT_EQ(file_.ReadSideFile("测试内容", "default"), "default");

  // Names that would lead out of the folder are refused.
  file_.SetSection("../up");
  EXPECT_FALSE(file_.WriteSideFile("k", "x"));
  EXPECT_EQ(file_.ReadSideFile("k", "default"), "default");
  file_.SetSection("s");
  EXPECT_FALSE(file_.WriteSideFile("a/b", "x"));
  // The first entry of the folder is still the earlier side file, so the refused writes created
  // nothing there.
  EXPECT_EQ(std::filesystem::directory_iterator(dir_.path() / "inibin")->path(), side);
  EXPECT_TRUE(host_.notices().empty());
}

TEST_F(TypedValuesTest, ASettingsFileThatCannotBeWrittenWritesNoSideFiles) {
  Reopen();
  RecordingHost host;
  SettingsFile second(&host);  // the first object holds the file
  EXPECT_FALSE(second.Open(path_));
  second.SetSection("主界面");
  EXPECT_FALSE(second.WriteSideFile("测试内容", "x"));
  EXPECT_FALSE(second.WriteText("文件过滤", "x"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "inibin"));
  // Exactly one notice in all for the failed open and the refused writes that followed it.
  EXPECT_EQ(host.notices().size(), 1u);
}

TEST_F(TypedValuesTest, AWriterWhoseWriteHadToWaitAnswersFalseButIsStillCarriedOut) {
  Reopen();
  file_.SetSection("s");
  std::vector<bool> answers;
  host_.SetEventHandler([&] {
    // This nested flag write is queued, which the bool form reports as false.
    if (answers.empty()) answers.push_back(file_.WriteFlag("later", true));
  });
  EXPECT_TRUE(file_.WriteNumber("first", 1));
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(file_.ReadFlag("later", false));
  // The queued key was written after first, so it stands above it.
  EXPECT_EQ(Ini(), "[s]\r\nlater=真\r\nfirst=1");
}

}  // namespace
}  // namespace paiban::settings
