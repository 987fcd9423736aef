#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/test_support.h"

namespace paiban::platform {
namespace {

namespace fs = std::filesystem;

using testing::PutFile;

std::string Get(const fs::path& path) {
  return testing::FileContent(path);
}

// What a folder holds, to see that no temporary file was left behind.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  // The list is sorted so that it can be compared with the expected vectors whatever order the
  // directory yields.
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Replaces write(2) for one test.
class WriteCallScope {
 public:
  // Keeps the call that SetWriteCallForTesting hands back, so the destructor restores it even when
  // an assertion leaves the test early.
  explicit WriteCallScope(WriteCall call) : previous_(SetWriteCallForTesting(call)) {}
  ~WriteCallScope() { SetWriteCallForTesting(previous_); }

 private:
  WriteCall previous_;
};

ssize_t OneByteAtATime(int fd, const void* data, size_t size) {
  // Passing size 0 keeps an empty write empty, so "hello" takes five calls and each of them is a
  // short write.
  return ::write(fd, data, size ? 1 : 0);
}

TEST(ReadWholeFileTest, ReadsEveryByteOrSaysWhyNot) {
  testing::ScratchDir dir;
  std::string bytes;
  // Since 7 is odd, every 256 consecutive values of i give all 256 byte values, with NUL at i = 0,
  // 256 and so on.
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7 % 256);  // NULs included
  PutFile(dir.path() / "data", bytes);
  PutFile(dir.path() / "empty", "");

  FileBytes data = ReadWholeFile(dir.path() / "data");
  EXPECT_FALSE(data.error);
  EXPECT_EQ(data.bytes, bytes);
  FileBytes empty = ReadWholeFile(dir.path() / "empty");
  EXPECT_FALSE(empty.error);
  EXPECT_EQ(empty.bytes, "");

  EXPECT_EQ(ReadWholeFile(dir.path() / "missing").error, std::errc::no_such_file_or_directory);
  EXPECT_EQ(ReadWholeFile(dir.path()).error, std::errc::is_a_directory);
  // A path that continues below a regular file is reported as not_a_directory rather than as
  // missing.
  EXPECT_EQ(ReadWholeFile(dir.path() / "data" / "below a file").error, std::errc::not_a_directory);
  // A file that opens but fails to read: address 0 of this process is unmapped.
  const FileBytes failed = ReadWholeFile("/proc/self/mem");
  EXPECT_EQ(failed.error, std::errc::io_error);
  // The error comes with no partial bytes.
  EXPECT_EQ(failed.bytes, "");
  // A named pipe with no writer would block a plain open.
  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  // Only the presence of an error is checked, not which one; the test returning at all shows that
  // the open did not wait for a writer.
  EXPECT_TRUE(ReadWholeFile(dir.path() / "pipe").error);
}

TEST(ReadWholeFileTest, AFileWithoutReadPermissionIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  testing::ScratchDir dir;
  PutFile(dir.path() / "secret", "abc");
  fs::permissions(dir.path() / "secret", fs::perms::none);
  EXPECT_EQ(ReadWholeFile(dir.path() / "secret").error, std::errc::permission_denied);
}

TEST(ReplaceFileContentTest, WritesThePiecesAndKeepsTheModeOfAnExistingFile) {
  testing::ScratchDir dir;
  const fs::path target = dir.path() / "out.txt";
  // The pieces are joined in order, an empty piece adds nothing, and a missing target is created.
  EXPECT_FALSE(ReplaceFileContent(target, {"ab", "", "cd"}));
  EXPECT_EQ(Get(target), "abcd");

  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(ReplaceFileContent(target, {"new"}));
  EXPECT_EQ(Get(target), "new");
  // Mode 0640 set on the old file survives the replacement.
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // No pieces at all leave an empty file, not a missing one.
  EXPECT_FALSE(ReplaceFileContent(target, {}));
  EXPECT_EQ(Get(target), "");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"out.txt"});
}

TEST(ReplaceFileContentTest, ShortWritesAreCarriedOn) {
  testing::ScratchDir dir;
  WriteCallScope scope(OneByteAtATime);
  EXPECT_FALSE(ReplaceFileContent(dir.path() / "out", {"hello", " world"}));
  EXPECT_EQ(Get(dir.path() / "out"), "hello world");
}

TEST(ReplaceFileContentTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  testing::ScratchDir dir;
  const fs::path target = dir.path() / "out.txt";
  PutFile(target, "old content");
  {
    testing::DiskThatFillsUp disk(5);
    EXPECT_EQ(ReplaceFileContent(target, {"new content that does not fit"}), std::errc::no_space_on_device);
    disk.set_room(0);
    EXPECT_EQ(ReplaceFileContent(dir.path() / "fresh.txt", {"x"}), std::errc::no_space_on_device);
  }
  EXPECT_EQ(Get(target), "old content");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"out.txt"});
}

// What the folder of the file being written holds while its bytes go out:
// a kill at that moment leaves exactly this.
std::vector<std::string> g_seen_while_writing;
fs::path g_watched;
ssize_t WriteAndLook(int fd, const void* data, size_t size) {
  // The folder's names are recorded before every write, so the list is exactly what a kill during
  // that write would leave.
  for (const std::string& name : Names(g_watched)) g_seen_while_writing.push_back(name);
  return ::write(fd, data, size);
}

// A run killed while it replaced an earlier result left a partial
// ".paiban-<pid>-N.tmp" beside it for good. A replacement is now written
// unnamed too, and only a whole file ever gets a name.
TEST(ReplaceFileContentTest, NoNamedFileExistsWhileAReplacementIsWritten) {
  testing::ScratchDir dir;
  const fs::path target = dir.path() / "out.txt";
  PutFile(target, "old");
  g_watched = dir.path();
  g_seen_while_writing.clear();
  {
    WriteCallScope scope(WriteAndLook);
    EXPECT_FALSE(ReplaceFileContent(target, {"new ", "content"}));
    EXPECT_FALSE(ReplaceFileContent(dir.path() / "fresh.txt", {"x"}));
  }
  ASSERT_FALSE(g_seen_while_writing.empty());
  // Only out.txt seen means that neither a temporary nor fresh.txt had a name while bytes were
  // going out.
  for (const std::string& name : g_seen_while_writing) EXPECT_EQ(name, "out.txt");
  EXPECT_EQ(Get(target), "new content");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"fresh.txt", "out.txt"}));
}

// A process id that no process has now.
pid_t GonePid() {
  for (pid_t pid = 4000000; pid > 1; pid -= 997) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return pid;
  }
  return 0;
}

TEST(RemoveStaleTemporariesTest, RemovesTheFilesOfProcessesThatAreGoneOnly) {
  testing::ScratchDir dir;
  const pid_t gone = GonePid();
  ASSERT_NE(gone, 0);
  const std::string stale = ".paiban-" + std::to_string(gone) + "-3.tmp";
  const std::string live = ".paiban-" + std::to_string(::getpid()) + "-0.tmp";
  for (const std::string& name : {stale, live, std::string(".paiban-x-1.tmp"), std::string("a.txt")}) {
    PutFile(dir.path() / name, "partial");
  }
  RemoveStaleTemporaries(dir.path());
  // Sorted order: '.' comes before 'a', and digits come before 'x'. The file of the gone process
  // is removed, while this process's file, the one with no numeric id and the unrelated file stay.
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{live, ".paiban-x-1.tmp", "a.txt"}));
}

TEST(ReadWholeFileTest, AFileAboveTheCeilingIsNotRead) {
  testing::ScratchDir dir;
  PutFile(dir.path() / "f", "0123456789");
  // The ceiling is inclusive: a 10-byte file is refused at 9 and read at 10.
  EXPECT_EQ(ReadWholeFile(dir.path() / "f", 9).error, std::errc::file_too_large);
  EXPECT_EQ(ReadWholeFile(dir.path() / "f", 10).bytes, "0123456789");
}

TEST(ReplaceFileContentTest, RefusesReadOnlyFilesFoldersAndMissingFolders) {
  testing::ScratchDir dir;
  const fs::path read_only = dir.path() / "read-only.txt";
  PutFile(read_only, "keep me");
  fs::permissions(read_only, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(ReplaceFileContent(read_only, {"x"}), std::errc::permission_denied);
  EXPECT_EQ(Get(read_only), "keep me");

  fs::create_directory(dir.path() / "folder");
  EXPECT_EQ(ReplaceFileContent(dir.path() / "folder", {"x"}), std::errc::is_a_directory);
  EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));

  EXPECT_EQ(ReplaceFileContent(dir.path() / "missing" / "out.txt", {"x"}),
            std::errc::no_such_file_or_directory);
  // None of the three refusals left a temporary file behind.
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"folder", "read-only.txt"}));
}

}  // namespace
}  // namespace paiban::platform
