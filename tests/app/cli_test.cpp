// paiban-cli through its contract: the built program run on temporary files,
// its exit status, its standard output holding only the result bytes, and
// failures named on standard error.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>


#include "support/test_support.h"

extern char** environ;

namespace paiban {
namespace {

namespace fs = std::filesystem;
using testing::FileContent;
using testing::G;
using testing::ScratchDir;

using testing::PutFile;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs paiban-cli with the arguments, `input` on its standard input.
Outcome RunCli(const ScratchDir& dir, std::vector<std::string> args, std::string_view input = "") {
  const fs::path in = dir.path() / ".stdin", out = dir.path() / ".stdout", err = dir.path() / ".stderr";
  PutFile(in, input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  args.insert(args.begin(), PAIBAN_CLI);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  Outcome outcome;
  if (posix_spawn(&pid, PAIBAN_CLI, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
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

class CliTest : public ::testing::Test {
 protected:
  ScratchDir dir_;
  fs::path config_ = WriteConfig(dir_.path() / "config.ini", kReplaceConfig);
};

TEST_F(CliTest, ApplyTurnsStandardInputIntoTheResultBytesOnly) {
  const std::string utf8 = "我爱苹果 Apple\r\n";
  Outcome o = RunCli(dir_, {"apply", "--config", config_.string()}, utf8);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "\xEF\xBB\xBF" "我爱梨 pear\r\n");  // UTF-8 in, UTF-8 with its mark out
  EXPECT_EQ(o.err, "");

  o = RunCli(dir_, {"apply", "--config", config_.string(), "--encoding", "ANSI"}, utf8);
  EXPECT_EQ(o.out, G("我爱梨 pear\r\n"));
  o = RunCli(dir_, {"apply", "--config", config_.string(), "--encoding", "3"}, "a");
  EXPECT_EQ(o.out, std::string("\xFF\xFE" "a\0", 4));
  o = RunCli(dir_, {"apply", "--config", config_.string()}, "");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "");
}

TEST_F(CliTest, AConfigurationThatIsMissingOrForeignIsAUsageError) {
  const std::string before = FileContent(config_);
  PutFile(dir_.path() / "foreign.ini", "hello\r\nworld=1\r\n");
  for (const fs::path& bad : {dir_.path() / "missing.ini", dir_.path(), dir_.path() / "foreign.ini"}) {
    const Outcome o = RunCli(dir_, {"apply", "--config", bad.string()}, "abc");
    EXPECT_EQ(o.status, 2) << bad;
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find(bad.filename().string()), std::string::npos) << o.err;
  }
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
  Outcome o = RunCli(dir_, {"run", "--config", config_.string(), in.string()});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(FileContent(in / "处理结果" / "a.txt"), G("梨"));
  EXPECT_FALSE(fs::exists(in / "处理结果" / "b.htm"));
  EXPECT_NE(o.err.find("处理完成，已处理文件数 1，耗费 "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("(1:1) a"), std::string::npos) << o.err;

  // The command line's filter wins; the empty filter takes every file.
  o = RunCli(dir_, {"run", "--config", config_.string(), "--filter", "", "--encoding", "UTF-8", in.string()});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(FileContent(in / "处理结果" / "b.htm"), "\xEF\xBB\xBF" "pear");
  EXPECT_EQ(FileContent(in / "处理结果" / "a.txt"), "\xEF\xBB\xBF" "梨");
}

TEST_F(CliTest, RunNamesEachFailureAndStillDoesTheRest) {
  PutFile(dir_.path() / "good.txt", "apple");
  const Outcome o =
      RunCli(dir_, {"run", "--config", config_.string(), (dir_.path() / "good.txt").string(),
                    (dir_.path() / "gone.txt").string()});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(FileContent(dir_.path() / "处理结果" / "good.txt"), "pear");
  EXPECT_NE(o.err.find("gone.txt"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("已处理文件数 1"), std::string::npos) << o.err;

  const fs::path empty = dir_.path() / "empty";
  fs::create_directory(empty);
  const Outcome none = RunCli(dir_, {"run", "--config", config_.string(), empty.string()});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("该目录中读取的文件数为空！"), std::string::npos) << none.err;
  EXPECT_FALSE(fs::exists(empty / "处理结果"));
}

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
  for (int i = 0; i < kFiles; ++i) PutFile(in / ("f" + std::to_string(i) + ".txt"), std::string(2000, 'a'));
  int err_pipe[2];
  ASSERT_EQ(pipe(err_pipe), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(err_pipe[1], 2);
    close(err_pipe[0]);
    execl(PAIBAN_CLI, PAIBAN_CLI, "run", "--config", config_.c_str(), in.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err_pipe[1]);
  std::string err;
  char buffer[4096];
  bool interrupted = false;
  for (ssize_t n; (n = read(err_pipe[0], buffer, sizeof buffer)) > 0;) {
    err.append(buffer, static_cast<size_t>(n));
    if (!interrupted && err.find("(10000:3)") != std::string::npos) {
      kill(pid, SIGINT);
      interrupted = true;
    }
  }
  close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << err;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const size_t at = err.find("已处理文件数 ");
  ASSERT_NE(at, std::string::npos) << err;
  const int processed = std::stoi(err.substr(at + std::string("已处理文件数 ").size()));
  EXPECT_GE(processed, 3);
  EXPECT_LT(processed, kFiles);
  // Every result written is whole.
  int results = 0;
  for (const auto& entry : fs::directory_iterator(in / "处理结果")) {
    ++results;
    EXPECT_EQ(fs::file_size(entry.path()), 2000u) << entry.path();
  }
  EXPECT_EQ(results, processed);
}

// `apply < /dev/zero` read until memory ran out. Input stops at the ceiling
// with status 1, and nothing is written.
TEST_F(CliTest, ApplyStopsAtTheSizeCeiling) {
  Outcome o =
      RunCli(dir_, {"apply", "--config", config_.string(), "--max-size", "1K"}, std::string(1025, 'x'));
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("输入过大 / input too large: more than 1K"), std::string::npos) << o.err;

  o = RunCli(dir_, {"apply", "--config", config_.string(), "--max-size", "1K"}, std::string(1024, 'x'));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, std::string(1024, 'x'));

  EXPECT_EQ(RunCli(dir_, {"apply", "--config", config_.string(), "--max-size", "ten"}).status, 2);
}

TEST_F(CliTest, RunSaysWhyAResultCannotBeWrittenByItsOwnPath) {
  PutFile(dir_.path() / "a.txt", "apple");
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

}  // namespace
}  // namespace paiban
