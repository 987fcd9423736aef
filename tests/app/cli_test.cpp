// paiban-cli through its contract: the built program run on temporary files,
// its exit status, its standard output holding only the result bytes, and
// failures named on standard error.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "support/test_support.h"

// posix_spawn passes this environment on, so the child program sees the same variables as the
// test.
extern char** environ;

namespace paiban {
namespace {

namespace fs = std::filesystem;
using testing::FileContent;
using testing::G;
using testing::ScratchDir;

using testing::PutFile;

// What one run leaves behind. status is the exit code, or 128 plus the signal number when a signal
// ended the program, and it stays -1 when the spawn itself failed. out and err hold everything
// written to standard output and standard error.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs paiban-cli with the arguments, `input` on its standard input.
Outcome RunCli(const ScratchDir& dir, std::vector<std::string> args, std::string_view input = "") {
  // The three streams go through files in the scratch directory rather than pipes, so the child
  // never blocks on a full pipe while the test waits for it. The files are removed at the end, so
  // a later scan of the directory finds only what the program itself left.
  const fs::path in = dir.path() / ".stdin", out = dir.path() / ".stdout", err = dir.path() / ".stderr";
  PutFile(in, input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // argv[0] is the program's path. The char pointers point into args, which lives until the
  // function returns, so they stay valid for the whole spawn.
  args.insert(args.begin(), PAIBAN_CLI);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  Outcome outcome;
  // If posix_spawn fails, no child is waited for and status stays -1. The output files are still
  // read, and the file actions are still destroyed.
  if (posix_spawn(&pid, PAIBAN_CLI, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A normal exit gives its exit code, and a death by signal is mapped the way a shell maps it.
    // For example, SIGINT (2) gives 130.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  outcome.out = FileContent(out, "");
  outcome.err = FileContent(err, "");
  for (const fs::path& p : {in, out, err}) fs::remove(p);
  return outcome;
}

// A configuration file as the window writes it: GBK, CR LF lines.
fs::path WriteConfig(const fs::path& path, std::string_view utf8_lines) {
  // Each LF in the converted text gets a CR before it, which turns the raw string's lines into CR
  // LF lines. The last line gets no break, because the raw string ends without one.
  std::string text;
  for (char c : G(utf8_lines)) {
    if (c == '\n') text += '\r';
    text += c;
  }
  PutFile(path, text);
  return path;
}

// A pipeline of one text replacement, and the main settings.
constexpr std::string_view kReplaceConfig = R"([主界面]
输出编码=0
文件过滤=*.txt
[功能组]
功能数=1
启用=真
1_启用=真
1_功能名称=文本替换
1_欲替换=苹果|apple
1_替换为=梨|pear
1_使用正则替换=假
1_忽略字母大小写=真
1_替换次数=-1
1_分隔符号=|
1_全局匹配=真)";

// Every test gets its own scratch directory with a one-replacement configuration inside it.
// config_ is declared after dir_, so the directory already exists when config_'s initializer
// writes the file.
class CliTest : public ::testing::Test {
 protected:
  ScratchDir dir_;
  fs::path config_ = WriteConfig(dir_.path() / "config.ini", kReplaceConfig);
};

TEST_F(CliTest, ApplyTurnsStandardInputIntoTheResultBytesOnly) {
  const std::string utf8 = "我爱苹果 Apple\r\n";
  Outcome o = RunCli(dir_, {"apply", "--config", config_.string()}, utf8);
  EXPECT_EQ(o.status, 0) << o.err;
  // Output encoding 0 keeps the input's encoding, so UTF-8 input comes back as UTF-8 with a byte
  // order mark. 'Apple' is replaced too, because the configuration ignores letter case.
  EXPECT_EQ(o.out,
            "\xEF\xBB\xBF"
            "我爱梨 pear\r\n");  // UTF-8 in, UTF-8 with its mark out
  EXPECT_EQ(o.err, "");

  // A command-line encoding overrides the one in the configuration. Here ANSI gives the same
  // encoding the configuration file itself is written in.
  o = RunCli(dir_, {"apply", "--config", config_.string(), "--encoding", "ANSI"}, utf8);
  EXPECT_EQ(o.out, G("我爱梨 pear\r\n"));
  // Encoding 3 is little-endian UTF-16: the mark FF FE, then 'a' as 61 00. The explicit length 4
  // keeps the final zero byte, where a C string would end early.
  o = RunCli(dir_, {"apply", "--config", config_.string(), "--encoding", "3"}, "a");
  EXPECT_EQ(o.out, std::string("\xFF\xFE"
                               "a\0",
                               4));
  // Empty input is no error and gives empty output, without even a byte order mark.
  o = RunCli(dir_, {"apply", "--config", config_.string()}, "");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "");
}

TEST_F(CliTest, AConfigurationThatIsMissingOrForeignIsAUsageError) {
  const std::string before = FileContent(config_);
  PutFile(dir_.path() / "foreign.ini", "hello\r\nworld=1\r\n");
  // A missing file, a directory and a file without the program's sections are each refused with
  // status 2. Each leaves standard output empty and puts the bad file's name in the message.
  for (const fs::path& bad : {dir_.path() / "missing.ini", dir_.path(), dir_.path() / "foreign.ini"}) {
    const Outcome o = RunCli(dir_, {"apply", "--config", bad.string()}, "abc");
    EXPECT_EQ(o.status, 2) << bad;
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find(bad.filename().string()), std::string::npos) << o.err;
  }
  // An unknown encoding name is also a usage error, and the message repeats the offending value.
  const Outcome usage = RunCli(dir_, {"run", "--encoding", "Klingon", dir_.path().string()});
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("Klingon"), std::string::npos);
  // Running never changes the configuration, nor leaves anything beside it.
  RunCli(dir_, {"apply", "--config", config_.string()}, "apple");
  EXPECT_EQ(FileContent(config_), before);
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    EXPECT_FALSE(entry.path().filename().string().ends_with(".lock")) << entry.path();
  }
}

TEST_F(CliTest, RunProcessesAFolderByTheConfigurationsFilter) {
  const fs::path in = dir_.path() / "in";
  fs::create_directory(in);
  PutFile(in / "a.txt", G("苹果"));
  PutFile(in / "b.htm", "apple");
  // The configuration's filter *.txt picks a.txt only. Results go to a 处理结果 folder inside the
  // input folder, while progress and the summary go to standard error, so standard output stays
  // empty.
  Outcome o = RunCli(dir_, {"run", "--config", config_.string(), in.string()});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(FileContent(in / "处理结果" / "a.txt"), G("梨"));
  EXPECT_FALSE(fs::exists(in / "处理结果" / "b.htm"));
  EXPECT_NE(o.err.find("处理完成，已处理文件数 1，耗费 "), std::string::npos) << o.err;
  // The progress entry for the only file reads (1:1). The interrupt test below reads the same kind
  // of entry as (10000:3) for the third of 10000 files.
  EXPECT_NE(o.err.find("(1:1) a"), std::string::npos) << o.err;

  // The command line's filter wins; the empty filter takes every file.
  o = RunCli(dir_, {"run", "--config", config_.string(), "--filter", "", "--encoding", "UTF-8", in.string()});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(FileContent(in / "处理结果" / "b.htm"),
            "\xEF\xBB\xBF"
            "pear");
  EXPECT_EQ(FileContent(in / "处理结果" / "a.txt"),
            "\xEF\xBB\xBF"
            "梨");
}

TEST_F(CliTest, RunNamesEachFailureAndStillDoesTheRest) {
  PutFile(dir_.path() / "good.txt", "apple");
  // One existing path and one missing path. The existing file is still processed, the missing one
  // is named on standard error, and exit status 1 marks a run with failures. Results of files
  // given one by one go to a 处理结果 folder beside them.
  const Outcome o = RunCli(dir_, {"run", "--config", config_.string(), (dir_.path() / "good.txt").string(),
                                  (dir_.path() / "gone.txt").string()});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(FileContent(dir_.path() / "处理结果" / "good.txt"), "pear");
  EXPECT_NE(o.err.find("gone.txt"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("已处理文件数 1"), std::string::npos) << o.err;

  const fs::path empty = dir_.path() / "empty";
  fs::create_directory(empty);
  // A folder without files is a failure (status 1) with its own message, and no result folder is
  // created for it.
  const Outcome none = RunCli(dir_, {"run", "--config", config_.string(), empty.string()});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("该目录中读取的文件数为空！"), std::string::npos) << none.err;
  EXPECT_FALSE(fs::exists(empty / "处理结果"));
}

// The step shuffles without deduplicating. The same seed must give the same order, another seed a
// different one, and the shuffled text must differ from the input.
TEST_F(CliTest, TheSameSeedRepeatsARandomRunExactly) {
  const fs::path config = WriteConfig(dir_.path() / "keywords.ini", R"([功能组]
功能数=1
启用=真
1_启用=真
1_功能名称=去重打乱
1_数据分割符=┊*┊
1_去重=假
1_打乱=真)");
  std::string lines;
  // Fifty distinct lines make it practically impossible for two seeds to give the same order, or
  // for a shuffle to keep the original one.
  for (int i = 0; i < 50; ++i) lines += "line " + std::to_string(i) + "\r\n";
  const Outcome a = RunCli(dir_, {"apply", "--config", config.string(), "--seed", "7"}, lines);
  const Outcome b = RunCli(dir_, {"apply", "--config", config.string(), "--seed", "7"}, lines);
  const Outcome c = RunCli(dir_, {"apply", "--config", config.string(), "--seed", "8"}, lines);
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out);
  EXPECT_NE(a.out, lines);
}

TEST_F(CliTest, CtrlCFinishesTheCurrentFileAndEndsWithTheSummary) {
  const fs::path in = dir_.path() / "many";
  fs::create_directory(in);
  // More progress lines than a pipe holds: the program cannot run far ahead
  // of this test's reading, so the interrupt comes while files remain.
  constexpr int kFiles = 10000;
  // Ten thousand files of 2000 bytes each. A run of 'a' holds no 'apple' for the replacement to
  // change, so every finished result must also be exactly 2000 bytes.
  for (int i = 0; i < kFiles; ++i) PutFile(in / ("f" + std::to_string(i) + ".txt"), std::string(2000, 'a'));
  int err_pipe[2];
  ASSERT_EQ(pipe(err_pipe), 0);
  // fork and execl are used instead of RunCli so that standard error can be read while the program
  // is still running, which lets the signal arrive mid-run.
  const pid_t pid = fork();
  if (pid == 0) {
    // Only standard error is redirected, to the pipe's write end. The read end is closed in the
    // child because only the parent reads.
    dup2(err_pipe[1], 2);
    close(err_pipe[0]);
    execl(PAIBAN_CLI, PAIBAN_CLI, "run", "--config", config_.c_str(), in.c_str(),
          static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit leaves without running the exit handlers that the forked
    // copy shares with the test process.
    _exit(127);
  }
  // The parent must close its copy of the write end, or read would never see end of file after the
  // child exits.
  close(err_pipe[1]);
  std::string err;
  char buffer[4096];
  bool interrupted = false;
  for (ssize_t n; (n = read(err_pipe[0], buffer, sizeof buffer)) > 0;) {
    err.append(buffer, static_cast<size_t>(n));
    // The signal is sent only once, after the progress entry for the third of 10000 files has
    // arrived. That is why the summary must count at least three files.
    if (!interrupted && err.find("(10000:3)") != std::string::npos) {
      kill(pid, SIGINT);
      interrupted = true;
    }
  }
  close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // After SIGINT the program must end by itself with status 1, not be killed by the signal.
  ASSERT_TRUE(WIFEXITED(status)) << err;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const size_t at = err.find("已处理文件数 ");
  ASSERT_NE(at, std::string::npos) << err;
  // The count is taken from the digits after '已处理文件数 '. std::stoi stops at the first character
  // that is not a digit.
  const int processed = std::stoi(err.substr(at + std::string("已处理文件数 ").size()));
  EXPECT_GE(processed, 3);
  EXPECT_LT(processed, kFiles);
  // Every result written is whole.
  int results = 0;
  // An interrupted run may stop early, but every result file must be whole, and the number of
  // results must equal the count in the summary.
  for (const auto& entry : fs::directory_iterator(in / "处理结果")) {
    ++results;
    EXPECT_EQ(fs::file_size(entry.path()), 2000u) << entry.path();
  }
  EXPECT_EQ(results, processed);
}

// `apply < /dev/zero` read until memory ran out. Input stops at the ceiling
// with status 1, and nothing is written.
TEST_F(CliTest, ApplyStopsAtTheSizeCeiling) {
  // 1025 bytes is one byte over the 1K ceiling, which gives status 1 and no output. Exactly 1024
  // bytes pass unchanged, since they hold no 'apple'.
  Outcome o =
      RunCli(dir_, {"apply", "--config", config_.string(), "--max-size", "1K"}, std::string(1025, 'x'));
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("输入过大 / input too large: more than 1K"), std::string::npos) << o.err;

  o = RunCli(dir_, {"apply", "--config", config_.string(), "--max-size", "1K"}, std::string(1024, 'x'));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, std::string(1024, 'x'));

  // A ceiling that does not parse as a size is a usage error, status 2, like other bad option
  // values.
  EXPECT_EQ(RunCli(dir_, {"apply", "--config", config_.string(), "--max-size", "ten"}).status, 2);
}

TEST_F(CliTest, RunSaysWhyAResultCannotBeWrittenByItsOwnPath) {
  PutFile(dir_.path() / "a.txt", "apple");
  // A directory already sits at the result's path, so writing the result must fail. The message
  // must name that full path followed by ': ' and a reason.
  fs::create_directories(dir_.path() / "处理结果" / "a.txt");
  const Outcome o = RunCli(dir_, {"run", "--config", config_.string(), (dir_.path() / "a.txt").string()});
  EXPECT_EQ(o.status, 1);
  const std::string result = (dir_.path() / "处理结果" / "a.txt").string();
  EXPECT_NE(o.err.find("cannot write: " + result + ": "), std::string::npos) << o.err;
}

TEST_F(CliTest, HelpIsInChineseAndEnglish) {
  const Outcome o = RunCli(dir_, {"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("用法"), std::string::npos);
  EXPECT_NE(o.out.find("Usage"), std::string::npos);
  EXPECT_EQ(RunCli(dir_, {"--version"}).out, "paiban-cli 1.21\n");
}

// A keyword step that carries its sequence from file to file; its keywords
// are in a side file (KeywordConfig).
constexpr std::string_view kSequenceConfig = R"([功能组]
功能数=1
启用=真
1_启用=真
1_功能名称=关键词插入
1_调用方式=2
1_插入次数1=1
1_插入次数2=2
1_每次不同=真
1_插入类型=0
1_每隔字数=0
1_再组合词=
1_自动避开单词=假
1_自动避开标签=假)";

// The keywords 甲, 乙 and 丙 go into a file in an inibin folder beside the configuration. Extra
// configuration lines, such as another section, can be appended to the configuration text.
fs::path KeywordConfig(const fs::path& path, std::string_view more_utf8 = "") {
  fs::create_directories(path.parent_path() / "inibin");
  PutFile(path.parent_path() / "inibin" / "功能组-1_关键词数据.ibn", G("甲\r\n乙\r\n丙"));
  return WriteConfig(path, std::string(kSequenceConfig) + std::string(more_utf8));
}

// The files of a folder, by name, with their bytes.
std::map<std::string, std::string> Results(const fs::path& folder) {
  // The map is keyed by file name, so two folders compare equal when they hold the same names with
  // the same bytes, in whatever order they are listed.
  std::map<std::string, std::string> results;
  for (const auto& entry : fs::directory_iterator(folder)) {
    results[entry.path().filename().string()] = FileContent(entry.path());
  }
  return results;
}

// The same files in a new folder.
fs::path Inputs(const fs::path& folder, int count) {
  fs::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    std::string text;
    // File i gets 1 + i % 9 lines, each with its own number i*10+line. Files therefore differ in
    // both length and content. For example, file 12 (f112) has 4 lines numbered 120 to 123.
    for (int line = 0; line <= i % 9; ++line) text += "apple 苹果 " + std::to_string(i * 10 + line) + "\r\n";
    PutFile(folder / ("f" + std::to_string(100 + i) + ".txt"), text);
  }
  return folder;
}

// Standard error without what differs from run to run: the elapsed time.
std::string WithoutTime(std::string err) {
  const std::string took = "，耗费 ";
  // Each '，耗费 ' and the rest of its line up to the next CR or LF is erased, and the break itself
  // is kept. The next search starts one past the erase point, which now holds that break.
  for (size_t at = err.find(took); at != std::string::npos; at = err.find(took, at + 1)) {
    const size_t end = err.find_first_of("\r\n", at);
    err.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return err;
}

TEST_F(CliTest, WorkersAndSharesMustBeWellFormed) {
  const fs::path in = Inputs(dir_.path() / "in", 3);
  // A worker count must be a whole number above zero. A share must read i/n with n above zero and
  // i from 1 to n. Each bad value is a usage error that names its option, and nothing is
  // processed.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--jobs", "0"},
                                                                                   {"--jobs", "-1"},
                                                                                   {"--jobs", "abc"},
                                                                                   {"--jobs", "2x"},
                                                                                   {"--shard", "0/3"},
                                                                                   {"--shard", "4/3"},
                                                                                   {"--shard", "x"},
                                                                                   {"--shard", "1/0"},
                                                                                   {"--shard", "1/"}}) {
    SCOPED_TRACE(bad[0] + " " + bad[1]);
    std::vector<std::string> args = {"run", "--config", config_.string()};
    args.insert(args.end(), bad.begin(), bad.end());
    args.push_back(in.string());
    const Outcome o = RunCli(dir_, args);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(bad[0]), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(in / "处理结果"));
  }
}

TEST_F(CliTest, ARunIsTheSameOnOneWorkerAndOnMany) {
  // Random steps, a sequence across files, random names: files, names,
  // summary and status do not depend on the number of workers.
  const fs::path config = KeywordConfig(dir_.path() / "mixed.ini", R"(
[主界面]
选择框随机一句改名=真)");
  std::map<std::string, std::string> first;
  Outcome first_outcome;
  // The same 30 inputs are run in separate folders, once with one worker and once with four, using
  // the same seed. The second run's results, and its standard error up to the folder path, must
  // equal the first run's.
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    const fs::path in = Inputs(dir_.path() / (std::string("in") + jobs), 30);
    const Outcome o =
        RunCli(dir_, {"run", "--config", config.string(), "--seed", "3", "--jobs", jobs, in.string()});
    EXPECT_EQ(o.status, 0) << o.err;
    const std::map<std::string, std::string> results = Results(in / "处理结果");
    EXPECT_EQ(results.size(), 30u);
    if (first.empty()) {
      first = results;
      first_outcome = o;
    } else {
      EXPECT_EQ(results, first);
      // The summary names the folder of its own run.
      auto before_folder = [](const std::string& err) {
        const std::string text = WithoutTime(err);
        // Everything from '处理结果被存放在' on is cut off, because it names the run's own output folder,
        // and that folder differs between the two input folders.
        return text.substr(0, text.find("处理结果被存放在"));
      };
      EXPECT_EQ(before_folder(o.err), before_folder(first_outcome.err));
    }
  }
}

TEST_F(CliTest, SharesTogetherGiveOneRun) {
  const fs::path whole = Inputs(dir_.path() / "whole", 40);
  // A run over the whole batch is the reference. The same batch, in another folder, is then
  // processed as three shares one after another.
  ASSERT_EQ(RunCli(dir_, {"run", "--config", config_.string(), whole.string()}).status, 0);
  const fs::path shared = Inputs(dir_.path() / "shared", 40);
  size_t total = 0;
  for (const char* shard : {"1/3", "2/3", "3/3"}) {
    // Results left by earlier shares are counted first, so each share's contribution is how much
    // the result folder grew.
    const size_t before = fs::exists(shared / "处理结果") ? Results(shared / "处理结果").size() : 0;
    const Outcome o = RunCli(dir_, {"run", "--config", config_.string(), "--shard", shard, shared.string()});
    EXPECT_EQ(o.status, 0) << o.err;
    // A pipeline of only one text replacement carries no state from file to file, so its shares
    // must give no warning containing 注意.
    EXPECT_EQ(o.err.find("注意"), std::string::npos) << o.err;
    const size_t share = Results(shared / "处理结果").size() - before;
    EXPECT_GT(share, 0u) << shard;
    total += share;
  }
  EXPECT_EQ(total, 40u);  // the shares are disjoint and cover the batch
  EXPECT_EQ(Results(shared / "处理结果"), Results(whole / "处理结果"));

  // State that crosses files is said, and the share still runs.
  const fs::path sequence = KeywordConfig(dir_.path() / "sequence.ini");
  // A keyword step that carries its sequence across files does hold such state. A share of it
  // still succeeds with status 0, but it warns about that state.
  const Outcome o = RunCli(dir_, {"run", "--config", sequence.string(), "--shard", "1/2", shared.string()});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("the keyword sequence or no-repeat pool"), std::string::npos) << o.err;
}

TEST_F(CliTest, TheRecipeForSeveralMachinesRunsWithGnuParallel) {
  // The README's recipe with the local machine (":") as every host.
  if (system("command -v parallel >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU parallel is not installed";
  const fs::path whole = Inputs(dir_.path() / "whole", 40);
  ASSERT_EQ(RunCli(dir_, {"run", "--config", config_.string(), whole.string()}).status, 0);
  const fs::path shared = Inputs(dir_.path() / "shared", 40);
  // Paths are single-quoted for the shell. parallel replaces {} with each of 1, 2 and 3 from the
  // ::: list, runs three jobs on the local host, and the shares' standard error is discarded.
  const std::string command = "parallel --will-cite --sshlogin 3/: " + std::string(PAIBAN_CLI) +
                              " run --config '" + config_.string() + "' --shard {}/3 '" + shared.string() +
                              "' ::: 1 2 3 2>/dev/null";
  ASSERT_EQ(system(command.c_str()), 0) << command;
  EXPECT_EQ(Results(shared / "处理结果"), Results(whole / "处理结果"));
}

}  // namespace
}  // namespace paiban
