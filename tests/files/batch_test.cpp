/*
 * Tests RunBatch end to end on real files in a scratch folder: each input is read, run through a
 * prepared engine::Runner, and written into a result folder beside the first input, either in its
 * own encoding or in a fixed one. A Host records the names of finished files and can ask for a
 * stop. RunFiles wraps the Prepare, RunBatch and End sequence that a runner needs. The tests cover
 * failures at each step, the size ceiling, stale temporaries, clashing output names, random names
 * taken from the text, and identical results, names and summaries for any number of workers under
 * a fixed seed.
 */
#include "files/batch.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>

#include "files/reader.h"
#include "files/writer.h"
#include "platform/random.h"
#include "support/test_support.h"

namespace paiban::files {
namespace {
namespace fs = std::filesystem;
using testing::FileContent;
using testing::G;
using testing::PutFile;
using testing::ScratchDir;
using testing::U;

// Builds one enabled replace step from the G forms of the two strings.
engine::FunctionItem Replacement(std::string_view from, std::string_view to) {
  engine::FunctionItem item;
  item.enabled = true;
  item.replace.in_use = true;
  item.replace.find = G(from);
  item.replace.replace_with = G(to);
  return item;
}

// Stops after the file with this index (1-based), as a stop click seen then.
struct Host : BatchHost {
  int stop_after = 0;
  std::atomic<int> finished = 0;  // counted where the batch asks, on its own thread
  std::vector<std::string> names;
  // Names are pushed from FileFinished; the multi-worker tests expect one per input, unreadable
  // ones included, in input order.
  void FileFinished(const FileDone& done) override { names.push_back(done.file.filename().string()); }
  // Each call counts one more finished file, and the call that brings the count to stop_after asks
  // for the stop. With stop_after at 0, the count starts at 1 and only grows, so no stop ever
  // comes.
  bool StopRequested() override { return ++finished == stop_after; }
};

// The runner must be prepared with the items before RunBatch and ended after it; the default items
// replace every "a" with "b", which is what most tests look for in the results.
BatchSummary RunFiles(const std::vector<fs::path>& files, BatchHost& host, BatchSettings settings = {},
                      std::vector<engine::FunctionItem> items = {Replacement("a", "b")}) {
  engine::Runner runner;
  runner.Prepare(std::move(items));
  BatchSummary summary = RunBatch(files, runner, settings, host);
  runner.End();
  return summary;
}

TEST(BatchTest, EachFileIsReadTransformedAndWrittenInItsOwnEncoding) {
  ScratchDir dir;
  PutFile(dir.path() / "plain.txt", "a cat");
  PutFile(dir.path() / "utf8.txt",
          "\xEF\xBB\xBF"
          "a 中文");
  PutFile(dir.path() / "gbk.txt", G("a 中文"));
  Host host;
  const BatchSummary s =
      RunFiles({dir.path() / "plain.txt", dir.path() / "utf8.txt", dir.path() / "gbk.txt"}, host);
  EXPECT_EQ(s.processed, 3);
  EXPECT_TRUE(s.failures.empty());
  // Results go into the folder named by this literal, inside the inputs' folder.
  const fs::path out = dir.path() / "处理结果";
  EXPECT_EQ(s.output_folder, out);
  // Only the "a" changes in each file: the UTF-8 file keeps its byte-order mark, and the G-form
  // file keeps its encoding.
  EXPECT_EQ(FileContent(out / "plain.txt"), "b cbt");
  EXPECT_EQ(FileContent(out / "utf8.txt"),
            "\xEF\xBB\xBF"
            "b 中文");
  EXPECT_EQ(FileContent(out / "gbk.txt"), G("b 中文"));
  EXPECT_EQ(host.names, (std::vector<std::string>{"plain.txt", "utf8.txt", "gbk.txt"}));
}

TEST(BatchTest, AFixedOutputEncodingAppliesToEveryFile) {
  ScratchDir dir;
  PutFile(dir.path() / "gbk.txt", G("中"));
  Host host;
  // Choosing UTF-8 output rewrites even the G-form input as UTF-8 with a byte-order mark.
  RunFiles({dir.path() / "gbk.txt"}, host, {.output_encoding = OutputEncoding::Utf8});
  EXPECT_EQ(FileContent(dir.path() / "处理结果" / "gbk.txt"),
            "\xEF\xBB\xBF"
            "中");
}

// A run that changes nothing writes UTF-8 and UTF-16 texts back as the bytes
// they were read from; the results must be what converting them gives.
TEST(BatchTest, ARunThatChangesNothingWritesWhatConvertingWouldWrite) {
  ScratchDir dir;
  const std::string nul("\0", 1);
  // The inputs are UTF-8 with and without a mark (the marked one holding a NUL), UTF-16 in both
  // byte orders by their marks, a G-form file, a UTF-8 mark in front of G-form bytes, and an HTML
  // page that declares its charset.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"utf8.txt", "中文 text"},
      {"utf8-marked.txt",
       "\xEF\xBB\xBF"
       "中文" +
           nul + "after"},
      {"utf16le.txt", "\xFF\xFE" + std::string("\x2D\x4E\x00\x00\x87\x65", 6)},
      {"utf16be.txt", "\xFE\xFF" + std::string("\x4E\x2D\x01\x00", 4)},
      {"gbk.txt", G("中文")},
      {"damaged.txt", "\xEF\xBB\xBF" + G("中文")},
      {"page.htm", "<head><meta charset=utf-8></head>中文"},
  };
  std::vector<fs::path> paths;
  for (const auto& [name, bytes] : files) {
    PutFile(dir.path() / name, bytes);
    paths.push_back(dir.path() / name);
  }
  engine::FunctionItem disabled = Replacement("a", "b");
  disabled.enabled = false;
  // Both an empty item list and a list holding only a disabled step must count as changing
  // nothing, for each of the five output choices.
  for (const auto& items :
       {std::vector<engine::FunctionItem>{}, std::vector<engine::FunctionItem>{disabled}}) {
    for (int choice : {0, 1, 2, 3, 4}) {
      SCOPED_TRACE(choice);
      Host host;
      EXPECT_EQ(RunFiles(paths, host, {.output_encoding = *OutputEncodingAt(choice)}, items).processed, 7);
      for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        // The expected bytes come from decoding the input and encoding it again with the encoding
        // chosen for it, mark first, so the test holds whatever each choice maps to.
        const DecodedText decoded = DecodeFileContent(bytes);
        const EncodedText expected =
            EncodeForFile(decoded.text, EncodingFor(*OutputEncodingAt(choice), decoded.encoding));
        EXPECT_EQ(FileContent(dir.path() / "处理结果" / name), std::string(expected.mark) + expected.bytes);
      }
    }
  }
}

TEST(BatchTest, AStopDuringTheThirdOfTenFilesEndsAfterItIsWritten) {
  ScratchDir dir;
  std::vector<fs::path> files;
  for (int i = 0; i < 10; ++i) {
    files.push_back(dir.path() / ("f" + std::to_string(i) + ".txt"));
    PutFile(files.back(), "a");
  }
  Host host;
  // The stop is asked when the third file finishes; that file, f2, is still written, and f3 is
  // never started.
  host.stop_after = 3;
  const BatchSummary s = RunFiles(files, host);
  EXPECT_EQ(s.processed, 3);
  EXPECT_TRUE(s.stopped);
  EXPECT_TRUE(fs::exists(dir.path() / "处理结果" / "f2.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "处理结果" / "f3.txt"));
}

// A missing file and a folder both fail at the read step. The window summary lists both with their
// reason, and the command-line summary leaves out the text that begins with 请问.
TEST(BatchTest, FailuresAreCountedHonestlyAndTheRestIsDone) {
  ScratchDir dir;
  PutFile(dir.path() / "good.txt", "a");
  fs::create_directory(dir.path() / "folder.txt");
  Host host;
  const BatchSummary s =
      RunFiles({dir.path() / "good.txt", dir.path() / "missing.txt", dir.path() / "folder.txt"}, host);
  EXPECT_EQ(s.processed, 1);
  ASSERT_EQ(s.failures.size(), 2u);
  EXPECT_EQ(s.failures[0].step, FailedStep::Read);
  EXPECT_EQ(s.failures[0].file.filename(), "missing.txt");
  // A file that could not be read leaves no empty result behind.
  EXPECT_FALSE(fs::exists(dir.path() / "处理结果" / "missing.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "处理结果" / "folder.txt"));
  const std::string summary = U(SummaryText(s, SummaryFor::Window));
  EXPECT_NE(summary.find("处理完成，已处理文件数 1，耗费 "), std::string::npos) << summary;
  EXPECT_NE(summary.find("请问是否打开这个目录？\r\n\r\n2 "
                         "个文件处理失败：\r\nmissing.txt（无法读取）\r\nfolder.txt（无法读取）"),
            std::string::npos)
      << summary;
  EXPECT_EQ(U(SummaryText(s, SummaryFor::CommandLine)).find("请问"), std::string::npos);
}

TEST(BatchTest, AnOutputFolderThatCannotBeMadeFailsEveryWrite) {
  ScratchDir dir;
  // A plain file already holds the result folder's name, so the folder cannot be made; the one
  // readable input fails at the write step, and the file in the way is left as it was.
  PutFile(dir.path() / "处理结果", "a file where the folder should be");
  PutFile(dir.path() / "a.txt", "a");
  Host host;
  const BatchSummary s = RunFiles({dir.path() / "a.txt"}, host);
  EXPECT_EQ(s.processed, 0);
  ASSERT_EQ(s.failures.size(), 1u);
  EXPECT_EQ(s.failures[0].step, FailedStep::Write);
  EXPECT_EQ(FileContent(dir.path() / "处理结果"), "a file where the folder should be");
}

// A file or a result above the run's ceiling fails that one file with a
// clear word, nothing is written for it, and the rest of the batch is done.
TEST(BatchTest, FilesAndResultsAboveTheCeilingFailAloneAndSaySo) {
  ScratchDir dir;
  PutFile(dir.path() / "big.txt", std::string(100, 'x'));
  PutFile(dir.path() / "grows.txt", std::string(50, 'a'));
  PutFile(dir.path() / "small.txt", "a");
  engine::Runner runner;
  // With a ceiling of 80 bytes, the 100-byte file is rejected when read. The 50-byte file gets in
  // but fails in processing, because replacing each "a" with "bb" makes 100 bytes; the one-byte
  // file grows to 2 and is written.
  runner.SetMostTextBytes(80);
  runner.Prepare({Replacement("a", "bb")});
  Host host;
  const BatchSummary s = RunBatch(
      {dir.path() / "big.txt", dir.path() / "grows.txt", dir.path() / "small.txt"}, runner, {}, host);
  runner.End();
  EXPECT_EQ(s.processed, 1);
  ASSERT_EQ(s.failures.size(), 2u);
  EXPECT_EQ(s.failures[0].step, FailedStep::Read);
  EXPECT_EQ(s.failures[0].error, std::errc::file_too_large);
  EXPECT_EQ(s.failures[1].step, FailedStep::Process);
  EXPECT_EQ(s.failures[1].error, std::errc::file_too_large);
  EXPECT_FALSE(fs::exists(dir.path() / "处理结果" / "big.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "处理结果" / "grows.txt"));
  EXPECT_EQ(FileContent(dir.path() / "处理结果" / "small.txt"), "bb");
  const std::string summary = U(SummaryText(s, SummaryFor::Window));
  EXPECT_NE(summary.find("big.txt（文件过大）\r\ngrows.txt（结果过大）"), std::string::npos) << summary;
}

// On a read-only mount every file of a batch reported "Not a directory".
// The folder's own reason is kept, said once, and no further file is read.
TEST(BatchTest, AnOutputFolderThatCannotBeMadeIsReportedOnceWithItsReason) {
  ScratchDir dir;
  PutFile(dir.path() / "处理结果", "a file where the folder should be");
  PutFile(dir.path() / "a.txt", "a");
  PutFile(dir.path() / "b.txt", "a");
  Host host;
  // With the folder blocked, both files fail with the folder's own error and no target, and the
  // summary names the folder problem once, with the error's message.
  const BatchSummary s = RunFiles({dir.path() / "a.txt", dir.path() / "b.txt"}, host);
  ASSERT_TRUE(s.folder_error);
  ASSERT_EQ(s.failures.size(), 2u);
  for (const FileFailure& f : s.failures) {
    EXPECT_EQ(f.error, s.folder_error);
    EXPECT_TRUE(f.target.empty());
  }
  const std::string summary = U(SummaryText(s, SummaryFor::CommandLine));
  const size_t said = summary.find("无法创建文件夹 ");
  ASSERT_NE(said, std::string::npos) << summary;
  EXPECT_EQ(summary.find("无法创建文件夹", said + 1), std::string::npos) << summary;
  EXPECT_NE(summary.find(s.folder_error.message()), std::string::npos) << summary;
}

// A write that fails names the result it was to write, not the input.
TEST(BatchTest, AFailedWriteNamesTheResult) {
  ScratchDir dir;
  PutFile(dir.path() / "a.txt", "a");
  // A folder sits where a.txt's result should go, so the write fails, and the failure's target is
  // that result path.
  fs::create_directories(dir.path() / "处理结果" / "a.txt");  // a folder where the result should go
  Host host;
  const BatchSummary s = RunFiles({dir.path() / "a.txt"}, host);
  ASSERT_EQ(s.failures.size(), 1u);
  EXPECT_EQ(s.failures[0].step, FailedStep::Write);
  EXPECT_EQ(s.failures[0].target, dir.path() / "处理结果" / "a.txt");
}

TEST(BatchTest, ABatchRemovesTemporariesThatAKilledRunLeft) {
  ScratchDir dir;
  PutFile(dir.path() / "a.txt", "a");
  fs::create_directories(dir.path() / "处理结果");
  pid_t gone = 0;
  // Steps down from 4000000 in strides of 997 to find a process id that kill reports as
  // nonexistent, so the temporary looks as if a dead run left it; if none is found, gone stays 0.
  for (pid_t pid = 4000000; pid > 1 && !gone; pid -= 997) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) gone = pid;
  }
  // The temporary's name has the form .paiban-<pid>-<n>.tmp inside the result folder, and the
  // batch must delete it while it processes a.txt.
  const fs::path stale = dir.path() / "处理结果" / (".paiban-" + std::to_string(gone) + "-0.tmp");
  PutFile(stale, "half a result");
  Host host;
  EXPECT_EQ(RunFiles({dir.path() / "a.txt"}, host).processed, 1);
  EXPECT_FALSE(fs::exists(stale));
}

TEST(BatchTest, NoTwoFilesOfABatchShareAnOutputAndNoInputIsWrittenOver) {
  ScratchDir dir;
  fs::create_directories(dir.path() / "one");
  fs::create_directories(dir.path() / "two");
  fs::create_directories(dir.path() / "one" / "处理结果");
  PutFile(dir.path() / "one" / "x.txt", "a1");
  PutFile(dir.path() / "two" / "x.txt", "a2");
  PutFile(dir.path() / "one" / "处理结果" / "y.txt", "input");
  Host host;
  // The output folder comes from the first input, so two inputs named x.txt from different folders
  // become x.txt and x (2).txt. An input already inside the result folder is not overwritten: it
  // fails at the write step and keeps its bytes.
  const BatchSummary s = RunFiles(
      {dir.path() / "one" / "x.txt", dir.path() / "two" / "x.txt", dir.path() / "one" / "处理结果" / "y.txt"},
      host);
  const fs::path out = dir.path() / "one" / "处理结果";
  EXPECT_EQ(FileContent(out / "x.txt"), "b1");
  EXPECT_EQ(FileContent(out / "x (2).txt"), "b2");
  EXPECT_EQ(FileContent(out / "y.txt"), "input");
  EXPECT_EQ(s.processed, 2);
  ASSERT_EQ(s.failures.size(), 1u);
  EXPECT_EQ(s.failures[0].step, FailedStep::Write);
}

TEST(BatchTest, RandomNamesComeFromTheTextAndNeverCollide) {
  ScratchDir dir;
  PutFile(dir.path() / "1.htm", G("<p>今天天气很好。</p>"));
  PutFile(dir.path() / "2.htm", G("今天天气很好"));
  PutFile(dir.path() / "3.htm", G("<p></p>"));
  // The fixed seed makes the random draws repeatable across runs.
  platform::SeedRandom(5);
  Host host;
  // With random names, a result is named after the text's first sentence, without tags or its
  // closing mark. A second file with the same sentence gets " (2)", and a file with no text keeps
  // its own name.
  const BatchSummary s = RunFiles({dir.path() / "1.htm", dir.path() / "2.htm", dir.path() / "3.htm"}, host,
                                  {.random_names = true}, {});
  EXPECT_EQ(s.processed, 3);
  const fs::path out = dir.path() / "处理结果";
  EXPECT_TRUE(fs::exists(out / "今天天气很好.htm"));
  EXPECT_TRUE(fs::exists(out / "今天天气很好 (2).htm"));
  // A text without any sentence keeps its own name rather than become ".htm".
  EXPECT_TRUE(fs::exists(out / "3.htm"));
}

TEST(BatchTest, ALongSentenceGivesANameLinuxTakes) {
  ScratchDir dir;
  std::string sentence;
  // The result names are cut so they fit within 255 bytes. The plain name keeps 83 characters, 249
  // bytes plus 4 for ".htm" making 253, where 84 would make 256. The numbered name keeps 82, 246
  // bytes plus 8 for " (2).htm" making 254.
  for (int i = 0; i < 30; ++i) sentence += "今天的天气";  // 150 characters, 450 bytes in UTF-8
  PutFile(dir.path() / "1.htm", G(sentence + "。"));
  PutFile(dir.path() / "2.htm", G(sentence + "。"));
  Host host;
  const BatchSummary s =
      RunFiles({dir.path() / "1.htm", dir.path() / "2.htm"}, host, {.random_names = true}, {});
  EXPECT_EQ(s.processed, 2);
  EXPECT_TRUE(s.failures.empty());
  const fs::path out = dir.path() / "处理结果";
  EXPECT_TRUE(fs::exists(out / (sentence.substr(0, 83 * 3) + ".htm")));
  EXPECT_TRUE(fs::exists(out / (sentence.substr(0, 82 * 3) + " (2).htm")));
}

TEST(BatchTest, InputsThatCannotBeReadLeaveNoOutputFolder) {
  ScratchDir dir;
  Host host;
  // Neither input exists, and one sits under a missing folder. No folder is created for it or for
  // results, and the summary neither names a result folder nor offers to open one.
  const BatchSummary s = RunFiles({dir.path() / "typo" / "a.txt", dir.path() / "missing"}, host);
  EXPECT_EQ(s.processed, 0);
  ASSERT_EQ(s.failures.size(), 2u);
  EXPECT_EQ(s.failures[0].error, std::errc::no_such_file_or_directory);
  EXPECT_EQ(s.failures[1].error, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(fs::exists(dir.path() / "typo"));
  EXPECT_FALSE(fs::exists(dir.path() / "处理结果"));
  // Nor a folder to tell of, or to offer to open.
  EXPECT_FALSE(s.folder_exists);
  const std::string summary = U(SummaryText(s, SummaryFor::Window));
  EXPECT_EQ(summary.find("处理结果被存放在"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("请问是否打开这个目录"), std::string::npos) << summary;
}

TEST(BatchTest, ASecondRunReplacesTheFirstRunsResults) {
  ScratchDir dir;
  PutFile(dir.path() / "a.txt", "a");
  Host host;
  RunFiles({dir.path() / "a.txt"}, host);
  // The second run, with a different replacement, overwrites a.txt's earlier result rather than
  // adding a numbered copy.
  RunFiles({dir.path() / "a.txt"}, host, {}, {Replacement("a", "c")});
  EXPECT_EQ(FileContent(dir.path() / "处理结果" / "a.txt"), "c");
}

TEST(BatchTest, ProgressNameHasNoFolderAndNoLastExtension) {
  // Drops the folder and only the last extension, so ".tar" stays.
  EXPECT_EQ(U(ProgressName("/data/新闻.tar.gz")), "新闻.tar");
  EXPECT_EQ(U(ProgressName("/data/README")), "README");
}

// --- Several workers ---

// The files of a folder tree, by relative path, with their bytes.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  // Maps each regular file under the folder, by its path relative to the folder, to its bytes; a
  // missing folder gives an empty map.
  std::map<std::string, std::string> tree;
  if (!fs::exists(folder)) return tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      tree[entry.path().lexically_relative(folder).string()] = FileContent(entry.path());
  }
  return tree;
}

// Copies every entry of `from` into `to` and returns the copies sorted by path, so each worker
// count starts from the same files in the same order.
std::vector<fs::path> CopyOf(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    fs::copy_file(entry.path(), to / entry.path().filename());
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(to)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

engine::FunctionItem Keywords(engine::CallOrder order) {
  engine::FunctionItem item;
  // A keyword step over five keywords, with the given call order, a count between 1 and 4, and
  // different_each set.
  item.enabled = item.keywords.in_use = item.keywords.different_each = true;
  item.keywords.keyword_data = G("甲\r\n乙\r\n丙\r\n丁\r\n戊");
  item.keywords.call_order = order;
  item.keywords.count_low = 1;
  item.keywords.count_high = 4;
  return item;
}

TEST(BatchTest, ResultsAreTheSameForEveryNumberOfWorkers) {
  // Steps that draw at random on each file, steps that carry a sequence and
  // a pool from file to file, random names that collide, a file that cannot
  // be read: the same seed gives the same files, names and summary.
  ScratchDir dir;
  const fs::path source = dir.path() / "source";
  fs::create_directories(source);
  // Every fifth file starts with the same sentence, so random names collide, and the number of
  // lines varies from 5 to 11 with i.
  for (int i = 0; i < 40; ++i) {
    std::string text =
        i % 5 == 0 ? "<p>同一句话。</p>\r\n" : "<p>第" + std::to_string(i) + "篇的第一句话。</p>\r\n";
    for (int line = 0; line < 5 + i % 7; ++line) text += "行" + std::to_string(line) + "，a b c。\r\n";
    PutFile(source / ("f" + std::to_string(100 + i) + ".htm"), G(text));
  }
  engine::FunctionItem shuffle;
  shuffle.enabled = shuffle.dedup.in_use = shuffle.dedup.shuffle = true;
  shuffle.dedup.separator = "\r\n";
  const std::vector<engine::FunctionItem> items = {
      shuffle, Keywords(engine::CallOrder::NoRepeat), Replacement("a", "b"),
      Keywords(engine::CallOrder::Sequence), Keywords(engine::CallOrder::Natural)};

  std::map<std::string, std::string> first_tree;
  std::string first_summary;
  for (int jobs : {1, 2, 3, 8}) {
    SCOPED_TRACE(jobs);
    std::vector<fs::path> files = CopyOf(source, dir.path() / std::to_string(jobs));
    // A nonexistent gone.htm is inserted at index 7, so the 41 inputs hold one read failure at a
    // fixed place.
    files.insert(files.begin() + 7, dir.path() / std::to_string(jobs) / "gone.htm");
    Host host;
    BatchSummary s = RunFiles(files, host, {.random_names = true, .jobs = jobs, .seed = 42}, items);
    EXPECT_EQ(s.processed, 40);
    // Elapsed time and the folder path differ between runs, so they are cleared before the
    // summaries are compared.
    s.elapsed_ms = 0;
    s.output_folder.clear();
    const std::string summary = U(SummaryText(s, SummaryFor::CommandLine));
    const std::map<std::string, std::string> tree = Tree(dir.path() / std::to_string(jobs) / "处理结果");
    EXPECT_EQ(tree.size(), 40u);
    // The single-worker run is the reference that every later worker count must match byte for
    // byte.
    if (jobs == 1) {
      first_tree = tree;
      first_summary = summary;
    } else {
      EXPECT_EQ(tree, first_tree);
      EXPECT_EQ(summary, first_summary);
    }
    EXPECT_EQ(host.names.size(), 41u);  // every file is shown as it finishes, in input order
    EXPECT_EQ(host.names[7], "gone.htm");
  }
}

TEST(BatchTest, EqualRandomNamesAreNumberedInInputOrderOnAnyNumberOfWorkers) {
  ScratchDir dir;
  std::vector<fs::path> files;
  for (int i = 1; i <= 12; ++i) {
    files.push_back(dir.path() / ("f" + std::to_string(100 + i) + ".htm"));
    // The comment is a tag, so the one sentence is the same in every file.
    PutFile(files.back(), G("<p>这是完全相同的一句话啊。</p><!--" + std::to_string(i) + "-->"));
  }
  for (int jobs : {1, 4}) {
    SCOPED_TRACE(jobs);
    fs::remove_all(dir.path() / "处理结果");
    Host host;
    EXPECT_EQ(RunFiles(files, host, {.random_names = true, .jobs = jobs}, {}).processed, 12);
    const fs::path out = dir.path() / "处理结果";
    // The file holding comment 1 must get the unnumbered name and file i the name numbered i, on
    // one worker and on four.
    EXPECT_NE(FileContent(out / "这是完全相同的一句话啊.htm").find("<!--1-->"), std::string::npos);
    for (int i = 2; i <= 12; ++i) {
      const std::string name = "这是完全相同的一句话啊 (" + std::to_string(i) + ").htm";
      EXPECT_NE(FileContent(out / name).find("<!--" + std::to_string(i) + "-->"), std::string::npos) << i;
    }
  }
}

TEST(BatchTest, AFileGetsTheSameResultWhateverItsPlaceInTheBatch) {
  // Without state that crosses files, a file's draws depend on its seed and
  // its name in the batch only.
  ScratchDir dir;
  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "line " + std::to_string(i) + "\r\n";
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) PutFile(dir.path() / name, lines);
  engine::FunctionItem shuffle;
  shuffle.enabled = shuffle.dedup.in_use = shuffle.dedup.shuffle = true;
  shuffle.dedup.separator = "\r\n";
  const std::vector<fs::path> forward = {dir.path() / "a.txt", dir.path() / "b.txt", dir.path() / "c.txt"};
  Host host;
  RunFiles(forward, host, {.jobs = 2, .seed = 9}, {shuffle});
  const std::map<std::string, std::string> first = Tree(dir.path() / "处理结果");
  EXPECT_NE(first.at("a.txt"), first.at("b.txt"));  // each file its own source
  // Reversing the inputs on one worker with the same seed must give identical results, so a file's
  // draws do not depend on its place in the list.
  RunFiles({forward.rbegin(), forward.rend()}, host, {.jobs = 1, .seed = 9}, {shuffle});
  EXPECT_EQ(Tree(dir.path() / "处理结果"), first);
  // A different seed must change at least one result.
  RunFiles(forward, host, {.jobs = 2, .seed = 10}, {shuffle});
  EXPECT_NE(Tree(dir.path() / "处理结果"), first);
}

TEST(BatchTest, AStopLetsTheFilesInFlightFinishAndStartsNoOther) {
  ScratchDir dir;
  std::vector<fs::path> files;
  for (int i = 0; i < 100; ++i) {
    files.push_back(dir.path() / ("f" + std::to_string(1000 + i) + ".txt"));
    PutFile(files.back(), "a");
  }
  for (int jobs : {1, 4}) {
    SCOPED_TRACE(jobs);
    fs::remove_all(dir.path() / "处理结果");
    Host host;
    host.stop_after = 5;
    // The stop is asked when the fifth file finishes; with four workers, up to three more files
    // that are already under way may also complete.
    const BatchSummary s = RunFiles(files, host, {.jobs = jobs});
    EXPECT_TRUE(s.stopped);
    EXPECT_GE(s.processed, 5);
    EXPECT_LE(s.processed, 5 + jobs - 1);  // those that held a worker when the stop came
    // The results are the first files of the list, each whole.
    const std::map<std::string, std::string> tree = Tree(dir.path() / "处理结果");
    ASSERT_EQ(tree.size(), static_cast<size_t>(s.processed));
    for (int i = 0; i < s.processed; ++i) EXPECT_EQ(tree.at(files[i].filename().string()), "b");
  }
}

}  // namespace
}  // namespace paiban::files
