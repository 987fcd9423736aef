// The INI engine: layout of the file after each write, lookups, the refused
// inputs, the write queue and the failure when a section cannot be made.

#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include "settings/write_lock.h"
#include "support/recording_host.h"
#include "support/test_support.h"

namespace paiban::settings {
namespace {

using testing::G;
using testing::U;

using testing::PutFile;

// Gives the bytes on disk exactly as stored, with no conversion, so callers either compare them
// with content() or convert both sides the same way.
std::string FileBytes(const std::filesystem::path& path) {
  return testing::FileContent(path);
}

// Each test gets a new scratch folder holding the path settings.ini, a RecordingHost that keeps
// every notice it is given and runs whatever handler a test sets while events are processed, and
// one SettingsFile tied to that host.
class SettingsFileTest : public ::testing::Test {
 protected:
  // Opens the file after giving it these bytes.
  void OpenWith(std::string_view bytes) {
    // The same file_ object is opened again for each table row, so Open must drop whatever it held
    // and load these bytes afresh.
    PutFile(path_, bytes);
    // ASSERT_TRUE in a helper ends only the helper on failure; the calling test goes on with the
    // previous content.
    ASSERT_TRUE(file_.Open(path_));
  }
  // The content and the file's bytes, which must always agree.
  std::string Content() {
    // Called after each write, this checks that the write reached the disk in full, including when
    // a shorter value made the file smaller.
    EXPECT_EQ(U(FileBytes(path_)), U(file_.content()));
    return file_.content();
  }

  // Members are built in the order declared: path_ reads dir_, and file_ takes the address of
  // host_, so moving either of those before what it uses breaks construction.
  testing::ScratchDir dir_;
  std::filesystem::path path_ = dir_.path() / "settings.ini";
  RecordingHost host_;
  SettingsFile file_{&host_};
};

// The steps run in order on one file, each starting from the bytes the previous one left, so
// changing one step changes the expected text of every later one.
TEST_F(SettingsFileTest, EachWriteLeavesExactlyTheseBytesInContentAndFile) {
  struct Step {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    const char* expected;  // UTF-8; the file holds its GBK form
  };
  const Step steps[] = {
      {"a new file gets the header and the line, no final CR LF", "sec", "a", "1", "[sec]\r\na=1"},
      {"a new key is the first line under its header", "sec", "x", "1", "[sec]\r\nx=1\r\na=1"},
      {"keys written for the first time stand newest first", "sec", "y", "2", "[sec]\r\ny=2\r\nx=1\r\na=1"},
      {"", "sec", "z", "3", "[sec]\r\nz=3\r\ny=2\r\nx=1\r\na=1"},
      {"a new section is appended after CR LF", "sec2", "k", "v",
       "[sec]\r\nz=3\r\ny=2\r\nx=1\r\na=1\r\n[sec2]\r\nk=v"},
      {"a key of a later section is new in an earlier one", "sec", "k", "a rather long value",
       "[sec]\r\nk=a rather long value\r\nz=3\r\ny=2\r\nx=1\r\na=1\r\n[sec2]\r\nk=v"},
      {"a shorter value shrinks the file", "sec", "k", "s",
       "[sec]\r\nk=s\r\nz=3\r\ny=2\r\nx=1\r\na=1\r\n[sec2]\r\nk=v"},
      {"a value may hold = [ and ]", "sec", "a", "x=[y]=z",
       "[sec]\r\nk=s\r\nz=3\r\ny=2\r\nx=1\r\na=x=[y]=z\r\n[sec2]\r\nk=v"},
      {"an empty value keeps its key", "sec2", "k", "",
       "[sec]\r\nk=s\r\nz=3\r\ny=2\r\nx=1\r\na=x=[y]=z\r\n[sec2]\r\nk="},
      {"names and values are GBK", "主界面", "文件过滤", "*.htm|*.txt",
       "[sec]\r\nk=s\r\nz=3\r\ny=2\r\nx=1\r\na=x=[y]=z\r\n[sec2]\r\nk=\r\n[主界面]\r\n文件过滤=*.htm|*.txt"},
      {"keys with brackets are plain keys", "sec2", "[k]", "1",
       "[sec]\r\nk=s\r\nz=3\r\ny=2\r\nx=1\r\na=x=[y]=z\r\n[sec2]\r\n[k]=1\r\nk=\r\n[主界面]\r\n文件过滤=*."
       "htm|*.txt"},
  };
  // The path does not exist yet; opening it must still succeed, with empty content.
  ASSERT_TRUE(file_.Open(path_));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // The key is traced as well because one step has an empty name.
    SCOPED_TRACE(step.key);
    EXPECT_EQ(file_.WriteValue(G(step.section), G(step.key), G(step.value)), WriteResult::Stored);
    EXPECT_EQ(U(Content()), step.expected);
    // Reading back through the same names must give the value just written, never the default,
    // even when that value is empty.
    EXPECT_EQ(U(file_.ReadValue(G(step.section), G(step.key), "default")), step.value);
  }
  // None of these writes may raise a notice.
  EXPECT_TRUE(host_.notices().empty());
}

// Every row replaces the file's bytes and opens it again, so the rows do not depend on each other.
// The rows show a header found only at the start of a line, a line ended only by CR LF, a key
// matched only at a line start with = right after it, and the section ended by the next whole line
// that starts with [ and ends with ].
TEST_F(SettingsFileTest, ReadsFollowTheHeaderAndLineRules) {
  struct Row {
    const char* name;
    const char* file;  // UTF-8, stored as GBK
    const char* section;
    const char* key;
    const char* expected;  // "<default>" for the default
  };
  const Row rows[] = {
      {"a plain value", "[s]\r\na=1", "s", "a", "1"},
      {"a value holding = keeps it", "[s]\r\na=b=c", "s", "a", "b=c"},
      {"an empty value is not the default", "[s]\r\na=\r\nb=2", "s", "a", ""},
      {"the final CR LF is no part of the value", "[s]\r\na=1\r\n", "s", "a", "1"},
      {"a header in the middle of a line is none", "x=[s]\r\na=1", "s", "a", "<default>"},
      {"the same header at a line start is found after one that is not", "x=[s]\r\n[s]\r\na=1", "s", "a",
       "1"},
      {"a key of a later section is missing in an earlier one", "[s1]\r\nb=1\r\n[s2]\r\na=2", "s1", "a",
       "<default>"},
      {"... and found in its own", "[s1]\r\nb=1\r\n[s2]\r\na=2", "s2", "a", "2"},
      {"a key matches only at a line start", "[s]\r\nxa=1", "s", "a", "<default>"},
      {"a key matches only with = right after it", "[s]\r\na b=1\r\nab=2", "s", "a", "<default>"},
      {"letter case counts in sections", "[S]\r\na=1", "s", "a", "<default>"},
      {"letter case counts in keys", "[s]\r\nA=1", "s", "a", "<default>"},
      {"lines ended by LF alone are not lines", "; x\n[s]\na=1", "s", "a", "<default>"},
      {"LF alone under a header at the start", "[s]\na=1\nb=2", "s", "b", "<default>"},
      {"a header cut in the middle is none", "[s\r\na=1", "s", "a", "<default>"},
      {"a cut header does not hide the next one", "[s\r\n[s]\r\na=1", "s", "a", "1"},
      {"stray lines are passed over", "[s]\r\njunk\r\n=\r\na=1\r\n; note", "s", "a", "1"},
      {"a bracket line broken by CR LF is no header", "[s]\r\n[x\r\ny]\r\na=1", "s", "a", "1"},
      {"a header line ends the section", "[s]\r\n[t]\r\na=1", "s", "a", "<default>"},
      {"a section name may hold brackets", "[a]b]\r\nk=1", "a]b", "k", "1"},
      {"a key may look like a header", "[s]\r\n[k]=1\r\nz=2", "s", "[k]", "1"},
      {"a key line that looks like a header ends the section too", "[s]\r\n[k=v]\r\na=1", "s", "a",
       "<default>"},
      {"GBK names", "[主界面]\r\n输出编码=2", "主界面", "输出编码", "2"},
      {"a missing section gives the default", "[s]\r\na=1", "t", "a", "<default>"},
      {"an empty file gives the default", "", "s", "a", "<default>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenWith(G(row.file));
    // No file in the table holds the text <default>, so an empty result always means a key that
    // was found with an empty value.
    EXPECT_EQ(U(file_.ReadValue(G(row.section), G(row.key), "<default>")), row.expected);
  }
}

TEST_F(SettingsFileTest, FilesSavedByTextEditorsInUnicodeAreReadAndWrittenBackAsGbk) {
  const std::string utf8 = "[主界面]\r\n文件过滤=*.htm";
  // FF FE and FE FF are the UTF-16 byte order marks for little and big endian.
  std::string utf16le = "\xFF\xFE";
  std::string utf16be = "\xFE\xFF";
  // Each char16_t unit is split into its low and high byte; every character in this text fits in
  // one unit.
  for (const char16_t unit : std::u16string(u"[主界面]\r\n文件过滤=*.htm")) {
    utf16le += static_cast<char>(unit & 0xFF);
    utf16le += static_cast<char>(unit >> 8);
    utf16be += static_cast<char>(unit >> 8);
    utf16be += static_cast<char>(unit & 0xFF);
  }
  // UTF-8 with its EF BB BF mark, then the two UTF-16 forms, each loaded in turn into the same
  // file_.
  for (const std::string& bytes : {"\xEF\xBB\xBF" + utf8, utf16le, utf16be}) {
    // The first byte as a number (239, 255 or 254) tells the three rounds apart in a failure
    // message.
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(bytes[0])));
    OpenWith(bytes);
    EXPECT_EQ(U(file_.ReadValue(G("主界面"), G("文件过滤"), "")), "*.htm");
    EXPECT_EQ(file_.WriteValue(G("主界面"), G("输出编码"), "1"), WriteResult::Stored);
    // Content() also compares the disk bytes with content(), so after the write the file on disk
    // must match the converted text, with the byte order mark and UTF-16 gone.
    EXPECT_EQ(U(Content()), "[主界面]\r\n输出编码=1\r\n文件过滤=*.htm");
  }
}

// Each row starts from existing bytes; the expected text shows every byte the write does not
// replace staying in place. An appended section always gets CR LF before its header, so a file
// already ending in CR LF gains an empty line.
TEST_F(SettingsFileTest, WritesIntoLoadedFilesKeepWhatTheFileHeld) {
  struct Row {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    const char* value;
    const char* expected;
  };
  const Row rows[] = {
      {"an empty file", "", "s", "a", "1", "[s]\r\na=1"},
      {"a header in the middle of a line: the section is appended", "x=[s]", "s", "a", "1",
       "x=[s]\r\n[s]\r\na=1"},
      {"a key of a later section: a new line under the earlier header", "[s1]\r\nb=1\r\n[s2]\r\na=2", "s1",
       "a", "3", "[s1]\r\na=3\r\nb=1\r\n[s2]\r\na=2"},
      {"a final CR LF stays when a value changes", "[s]\r\na=1\r\n", "s", "a", "22", "[s]\r\na=22\r\n"},
      {"a final CR LF stays when a key is added", "[s]\r\na=1\r\n", "s", "b", "2", "[s]\r\nb=2\r\na=1\r\n"},
      {"a section after a final CR LF", "[s]\r\na=1\r\n", "t", "b", "2", "[s]\r\na=1\r\n\r\n[t]\r\nb=2"},
      {"LF-only lines stay and a section of CR LF lines follows", "; x\n[s]\na=1\n", "s", "a", "2",
       "; x\n[s]\na=1\n\r\n[s]\r\na=2"},
      // A new key line used to run to the next CR LF, so writing its value
      // threw away every LF-only line after the header.
      {"LF-only lines under a header at the start are kept", "[s]\na=1\nb=2", "s", "a", "9",
       "[s]\r\na=9\r\n\na=1\nb=2"},
      {"text after a header keeps a line of its own", "[s]junk\r\nb=1", "s", "a", "1",
       "[s]\r\na=1\r\njunk\r\nb=1"},
      {"a cut header at the end", "[se", "se", "k", "1", "[se\r\n[se]\r\nk=1"},
      {"the same value again changes nothing", "[s]\r\na=1", "s", "a", "1", "[s]\r\na=1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenWith(G(row.file));
    // Every row must report Stored, including the one that writes an unchanged value.
    EXPECT_EQ(file_.WriteValue(G(row.section), G(row.key), G(row.value)), WriteResult::Stored);
    EXPECT_EQ(U(Content()), row.expected);
    // Reading back proves the new line is the one lookups find, even where an older line with the
    // same key remains among LF-only lines.
    EXPECT_EQ(U(file_.ReadValue(G(row.section), G(row.key), "<default>")), row.value);
  }
}

// Each refused write must return Failed and leave both content() and the disk untouched, and no
// refusal raises a notice.
TEST_F(SettingsFileTest, NamesAndValuesThatWouldChangeTheLinesAreRefused) {
  struct Row {
    const char* name;
    std::string section;
    std::string key;
    std::string value;
    const char* read_back;  // what reading the key gives afterwards
  };
  // Each of these, if written, would make or hide a line or a header.
  const Row rows[] = {
      {"a key holding =, which the lookup of its first part would find", "s", "a=b", "1", "<default>"},
      {"a key holding CR LF", "s", "a\r\n[t]", "1", "<default>"},
      {"a key holding LF", "s", "a\nb", "1", "<default>"},
      {"a key holding CR", "s", "a\rb", "1", "<default>"},
      {"a section holding CR LF", "s]\r\n[t", "a", "1", "<default>"},
      {"a section holding LF", "s\n", "a", "1", "<default>"},
      {"a value holding CR LF", "s", "a", "1\r\nb=2", "0"},
  };
  // Key a already holds 0, so the row with the refused value reads back 0 rather than the default.
  OpenWith("[s]\r\na=0");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(file_.WriteValue(row.section, row.key, row.value), WriteResult::Failed);
    EXPECT_EQ(Content(), "[s]\r\na=0");
    // Reading with the refused names finds nothing: a=b would need a line starting with a=b=, and
    // names holding line breaks match no line or header.
    EXPECT_EQ(file_.ReadValue(row.section, row.key, "<default>"), row.read_back);
  }
  // A lone CR or LF in a value makes no line break; it is kept as it is.
  EXPECT_EQ(file_.WriteValue("s", "a", "\n1\r"), WriteResult::Stored);
  // The value is stored with its lone LF and CR as they are.
  EXPECT_EQ(Content(), "[s]\r\na=\n1\r");
  // A later write in the same section must still find the section and keep the line holding those
  // bytes intact.
  EXPECT_EQ(file_.WriteValue("s", "b", "2"), WriteResult::Stored);
  EXPECT_EQ(file_.ReadValue("s", "a", ""), "\n1\r");
  EXPECT_TRUE(host_.notices().empty());
}

TEST_F(SettingsFileTest, AValueOfSeveralMegabytesIsStoredReadAndShrunk) {
  OpenWith("[s]\r\nb=1");
  // 5 << 20 is 5,242,880 bytes.
  std::string big(5 << 20, 'x');
  // An = every 4099 bytes, the first at offset 0, checks that a value starting with or holding =
  // is read back whole.
  for (size_t i = 0; i < big.size(); i += 4099) big[i] = '=';
  EXPECT_EQ(file_.WriteValue("s", "a", big), WriteResult::Stored);
  EXPECT_EQ(file_.ReadValue("s", "a", ""), big);
  EXPECT_EQ(file_.ReadValue("s", "b", ""), "1");
  // The 12 bytes of layout: "[s]" with its CR LF is 5, "a=" is 2, the CR LF after the value 2 and
  // "b=1" 3.
  EXPECT_EQ(std::filesystem::file_size(path_), big.size() + 12);
  EXPECT_EQ(file_.WriteValue("s", "a", "short"), WriteResult::Stored);
  // The short value must shrink the disk file back to match content().
  EXPECT_EQ(Content(), "[s]\r\na=short\r\nb=1");
}

TEST_F(SettingsFileTest, AWriteRequestedDuringAnotherIsQueuedAndCarriedOutAfterIt) {
  ASSERT_TRUE(file_.Open(path_));
  std::vector<WriteResult> nested;
  // The handler runs while the outer write processes events, and the empty check lets it ask for
  // only one nested write.
  host_.SetEventHandler([&] {
    if (nested.empty()) nested.push_back(file_.WriteValue("s", "b", "2"));
  });
  // The outer call reports Stored after it has also carried out the queued write.
  EXPECT_EQ(file_.WriteValue("s", "a", "1"), WriteResult::Stored);
  ASSERT_EQ(nested.size(), 1u);
  EXPECT_EQ(nested[0], WriteResult::Queued);
  // The queued write ran after the first: its key is the newer one.
  EXPECT_EQ(Content(), "[s]\r\nb=2\r\na=1");
  EXPECT_EQ(file_.RunPendingWrites(), WriteResult::Failed);  // nothing left to do
}

TEST_F(SettingsFileTest, ReadsDuringAWriteSeeTheContentAsItIsThen) {
  OpenWith("[s]\r\na=0");
  std::vector<std::string> seen;
  bool inside = false;  // the read processes events too
  host_.SetEventHandler([&] {
    // ReadValue processes events itself, so without this flag the handler would call itself again
    // from inside its own read.
    if (inside) return;
    inside = true;
    seen.push_back(file_.ReadValue("s", "b", "<default>"));
    inside = false;
  });
  EXPECT_EQ(file_.WriteValue("s", "b", "1"), WriteResult::Stored);
  // The write looks once, inserts the key with an empty value, then looks again.
  EXPECT_EQ(seen, (std::vector<std::string>{"<default>", ""}));
}

// Makes every section header impossible to find, as the one way a write can
// fail to make its section.
class BlindSettingsFile : public SettingsFile {
 public:
  using SettingsFile::SettingsFile;

 protected:
  // Every header lookup reports none, so a write never finds the section it has just appended.
  std::optional<size_t> FindSectionHeader(std::string_view, size_t) const override { return std::nullopt; }
};

TEST(SettingsFileFailureTest, ASectionStillMissingAfterElevenAppendsEndsWithTwoMessages) {
  // Both an empty file and one holding another section are tried, since the first appended header
  // gets CR LF before it only in the second.
  for (const std::string before : {"", "[x]\r\nk=1"}) {
    SCOPED_TRACE(before);
    testing::ScratchDir dir;
    const std::filesystem::path path = dir.path() / "blind.ini";
    PutFile(path, before);
    RecordingHost host;
    BlindSettingsFile file(&host);
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.WriteValue("s", "a", "1"), WriteResult::Failed);

    std::string expected = before;
    // The write appends its header eleven times, each after CR LF unless the content is still
    // empty, and never writes a key line.
    for (int i = 0; i < 11; ++i) expected += (expected.empty() ? "" : "\r\n") + std::string("[s]");
    EXPECT_EQ(file.content(), expected);
    // Each append reached the disk too.
    EXPECT_EQ(FileBytes(path), expected);
    // The first notice is a warning; the second, plain one carries the whole content as it then
    // stands.
    ASSERT_EQ(host.notices().size(), 2u);
    EXPECT_EQ(U(host.notices()[0].title), "柘沐：");
    EXPECT_EQ(U(host.notices()[0].text), "配置模块出现意外，可能导致无法正常保存！详情请咨询柘沐。");
    EXPECT_EQ(host.notices()[0].severity, Severity::Warning);
    EXPECT_EQ(U(host.notices()[1].title), "信息：");
    // The text is compared as the stored bytes, with no conversion.
    EXPECT_EQ(host.notices()[1].text, expected);
    EXPECT_EQ(host.notices()[1].severity, Severity::Plain);
  }
}

// The rows show that [a] at offset 0 is not reported for the whole range, that the broken [x ...
// y] is passed over, that a range starting at [b] itself finds nothing, and that [c] at the very
// end is no header because no CR LF follows it.
TEST_F(SettingsFileTest, FindSectionHeaderBetweenGivesTheFirstWholeHeaderLine) {
  OpenWith("[a]\r\nk=1\r\n[x\r\ny]\r\n[b]\r\nm=2\r\n[c]");
  const std::string& c = file_.content();
  // b is the offset of the [ that opens [b].
  const size_t b = c.find("[b]");
  struct Row {
    const char* name;
    size_t from, to;
    std::optional<size_t> expected;
  };
  // With to at b+1 nothing is found; with to at b+2, the offset of the ], the header at b is.
  const Row rows[] = {
      {"the whole content", 0, c.size(), b},
      {"a header ending after the range is none", 0, b + 1, std::nullopt},
      {"a range ending at the header's ]", 0, b + 2, b},
      {"a range starting after the header", b, c.size(), std::nullopt},  // [c] has no CR LF after it
      {"an empty range", 4, 4, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(file_.FindSectionHeaderBetween(row.from, row.to), row.expected);
  }
}

}  // namespace
}  // namespace paiban::settings
