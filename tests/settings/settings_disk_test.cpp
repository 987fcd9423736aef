// The settings file on disk: files that cannot be written, another process
// holding the file, a full disk, a crash in the middle of a write, batches,
// links and permissions.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "settings/settings_file.h"
#include "settings/write_lock.h"
#include "support/recording_host.h"
#include "support/test_support.h"

namespace paiban::settings {
namespace {

using testing::U;

using testing::PutFile;

std::string FileBytes(const std::filesystem::path& path) {
  return testing::FileContent(path);
}

std::set<std::string> Names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Runs `body` in a child process and gives its exit status; the child leaves
// through _exit, so nothing of the test program's state is torn down twice.
pid_t StartChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

int ExitStatus(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SettingsDiskTest : public ::testing::Test {
 protected:
  testing::ScratchDir dir_;
  std::filesystem::path path_ = dir_.path() / "settings.ini";
  RecordingHost host_;
  SettingsFile file_{&host_};
};

TEST_F(SettingsDiskTest, OpeningCreatesAMissingFileAndTheLockGoesWithTheClose) {
  ASSERT_TRUE(file_.Open(path_));
  EXPECT_TRUE(file_.IsOpen());
  EXPECT_EQ(FileBytes(path_), "");
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"settings.ini", ".settings.ini.lock"}));
  EXPECT_EQ(file_.WriteValue("s", "a", "1"), WriteResult::Stored);
  file_.Close();
  EXPECT_FALSE(file_.IsOpen());
  EXPECT_EQ(file_.content(), "");
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"settings.ini"}));
  EXPECT_EQ(FileBytes(path_), "[s]\r\na=1");
}

TEST_F(SettingsDiskTest, AFileThatCannotBeWrittenIsReadAndTheUserIsToldOnce) {
  struct Row {
    const char* name;
    std::function<std::filesystem::path(const std::filesystem::path& folder)> make;  // gives the path to open
    const char* stored;  // what reading s/a gives before any write
  };
  const Row rows[] = {
      {"a folder",
       [](const std::filesystem::path& folder) {
         std::filesystem::create_directory(folder / "settings.ini");
         return folder / "settings.ini";
       },
       "<default>"},
      // Without any write permission the file is read-only even for root.
      {"a read-only file",
       [](const std::filesystem::path& folder) {
         PutFile(folder / "settings.ini", "[s]\r\na=1");
         std::filesystem::permissions(folder / "settings.ini", std::filesystem::perms::owner_read);
         return folder / "settings.ini";
       },
       "1"},
      {"a file in a missing folder",
       [](const std::filesystem::path& folder) { return folder / "missing" / "settings.ini"; }, "<default>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::ScratchDir dir;
    const std::filesystem::path path = row.make(dir.path());
    const std::set<std::string> names_before = Names(dir.path());
    const std::string bytes_before = FileBytes(path);
    RecordingHost host;
    SettingsFile file(&host);
    EXPECT_FALSE(file.Open(path));
    EXPECT_EQ(file.ReadValue("s", "a", "<default>"), row.stored);
    EXPECT_EQ(file.WriteValue("s", "a", "2"), WriteResult::Failed);
    EXPECT_EQ(file.WriteValue("s", "b", "3"), WriteResult::Failed);
    // The session goes on with the changes; only the file misses them.
    EXPECT_EQ(file.ReadValue("s", "a", "<default>"), "2");
    EXPECT_EQ(FileBytes(path), bytes_before);
    EXPECT_EQ(Names(dir.path()), names_before);
    ASSERT_EQ(host.notices().size(), 1u);
    EXPECT_EQ(U(host.notices()[0].title), "柘沐：");
    EXPECT_NE(U(host.notices()[0].text).find(path.string()), std::string::npos);
    EXPECT_EQ(host.notices()[0].severity, Severity::Warning);
  }
}

TEST_F(SettingsDiskTest, OpeningForReadingCreatesNothingAndNeverWrites) {
  SettingsFile reader(&host_);
  EXPECT_FALSE(reader.OpenForReading(path_));
  EXPECT_TRUE(Names(dir_.path()).empty());

  PutFile(path_, "[a]\r\nk=1");
  SettingsFile holder(&host_);
  ASSERT_TRUE(holder.Open(path_));  // another writer holds the file meanwhile
  ASSERT_TRUE(reader.OpenForReading(path_));
  EXPECT_EQ(reader.ReadValue("a", "k", ""), "1");
  reader.WriteValue("a", "k", "2");
  reader.Close();
  EXPECT_EQ(FileBytes(path_), "[a]\r\nk=1");
  EXPECT_TRUE(host_.notices().empty());
}

TEST_F(SettingsDiskTest, AFileOpenInAnotherObjectOfThisProcessIsNotWrittenHere) {
  PutFile(path_, "[s]\r\na=1");
  ASSERT_TRUE(file_.Open(path_));
  RecordingHost host;
  SettingsFile second(&host);
  EXPECT_FALSE(second.Open(path_));
  EXPECT_EQ(second.ReadValue("s", "a", ""), "1");
  EXPECT_EQ(second.WriteValue("s", "a", "2"), WriteResult::Failed);
  EXPECT_EQ(FileBytes(path_), "[s]\r\na=1");
  EXPECT_EQ(host.notices().size(), 1u);
  second.Close();
  EXPECT_EQ(file_.WriteValue("s", "a", "3"), WriteResult::Stored);  // the first keeps its lock
  EXPECT_EQ(FileBytes(path_), "[s]\r\na=3");
}

TEST_F(SettingsDiskTest, AnotherProcessHoldingTheFileKeepsThisOneFromWritingIt) {
  PutFile(path_, "[s]\r\na=1");
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = StartChild([&] {
    int code;
    {
      SettingsFile holder;
      code = holder.Open(path_) ? 0 : 1;
      char c = 'r';
      if (write(ready[1], &c, 1) != 1) code = 2;
      if (read(release[0], &c, 1) != 1) code = 3;
    }
    return code;
  });
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);

  EXPECT_FALSE(file_.Open(path_));
  EXPECT_EQ(file_.ReadValue("s", "a", ""), "1");  // reading stays possible
  EXPECT_EQ(file_.WriteValue("s", "a", "2"), WriteResult::Failed);
  EXPECT_EQ(FileBytes(path_), "[s]\r\na=1");
  EXPECT_EQ(host_.notices().size(), 1u);

  ASSERT_EQ(write(release[1], &c, 1), 1);
  EXPECT_EQ(ExitStatus(child), 0);
  // Once the other process has closed the file, it can be opened for updates.
  EXPECT_TRUE(file_.Open(path_));
  EXPECT_EQ(file_.WriteValue("s", "a", "2"), WriteResult::Stored);
  EXPECT_EQ(FileBytes(path_), "[s]\r\na=2");
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST_F(SettingsDiskTest, AFullDiskLeavesTheOldFileWholeAndTheUserIsTold) {
  PutFile(path_, "[s]\r\na=old");
  // A file size limit makes every write past 4 KB fail as a full disk does.
  const pid_t child = StartChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    RecordingHost host;
    SettingsFile file(&host);
    if (!file.Open(path_)) return 1;
    const std::string big(100000, 'x');
    if (file.WriteValue("s", "a", big) != WriteResult::Failed) return 2;
    if (file.ReadValue("s", "a", "") != big) return 3;  // the session keeps the value
    if (host.notices().size() != 1) return 4;
    if (file.WriteValue("s", "b", "small") != WriteResult::Failed) return 5;  // still too big as a whole
    return 0;
  });
  EXPECT_EQ(ExitStatus(child), 0);
  EXPECT_EQ(FileBytes(path_), "[s]\r\na=old");
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"settings.ini"}));  // no temporary file left
}

TEST_F(SettingsDiskTest, AProcessKilledWhileWritingLeavesAWholeFile) {
  const std::string head = "[s]\r\nk=";
  const std::string a(300000, 'a');
  const std::string b(300000, 'b');
  PutFile(path_, head + a);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = StartChild([&] {
      SettingsFile file;
      if (!file.Open(path_)) return 1;
      for (int i = 0;; ++i) file.WriteValue("s", "k", i % 2 ? a : b);
    });
    // Kill it at some moment after its writes have begun.
    const auto first = std::filesystem::last_write_time(path_);
    for (int i = 0; i < 2000 && std::filesystem::last_write_time(path_) == first; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(7 * round + 3));
    kill(child, SIGKILL);
    EXPECT_EQ(ExitStatus(child), -1);
    const std::string bytes = FileBytes(path_);
    EXPECT_TRUE(bytes == head + a || bytes == head + b) << "size " << bytes.size();
  }
  // The lock of the killed process went with it.
  EXPECT_TRUE(file_.Open(path_));
}

TEST_F(SettingsDiskTest, ABatchChangesTheFileInOneStepAtItsEnd) {
  PutFile(path_, "[s]\r\na=0");
  ASSERT_TRUE(file_.Open(path_));
  {
    SettingsFile::Batch batch(file_);
    EXPECT_EQ(file_.WriteValue("s", "a", "1"), WriteResult::Stored);
    EXPECT_EQ(file_.WriteValue("s", "b", "2"), WriteResult::Stored);
    {
      SettingsFile::Batch inner(file_);
      EXPECT_EQ(file_.WriteValue("s", "c", "3"), WriteResult::Stored);
    }
    EXPECT_EQ(file_.ReadValue("s", "a", ""), "1");
    EXPECT_EQ(FileBytes(path_), "[s]\r\na=0");
    EXPECT_TRUE(batch.End());
  }
  EXPECT_EQ(FileBytes(path_), "[s]\r\nc=3\r\nb=2\r\na=1");

  // Closing in the middle of a batch writes what the batch holds.
  file_.BeginBatch();
  EXPECT_EQ(file_.WriteValue("s", "a", "9"), WriteResult::Stored);
  file_.Close();
  EXPECT_EQ(FileBytes(path_), "[s]\r\nc=3\r\nb=2\r\na=9");
  EXPECT_TRUE(file_.EndBatch());
  EXPECT_TRUE(host_.notices().empty());
}

TEST_F(SettingsDiskTest, ReplacingTheFileKeepsItsLinkAndPermissionsAndSkipsUnchangedValues) {
  const std::filesystem::path real = dir_.path() / "real.ini";
  PutFile(real, "[s]\r\na=1");
  std::filesystem::permissions(real, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  std::filesystem::create_symlink("real.ini", path_);
  ASSERT_TRUE(file_.Open(path_));
  EXPECT_EQ(file_.WriteValue("s", "a", "2"), WriteResult::Stored);
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  EXPECT_EQ(FileBytes(real), "[s]\r\na=2");
  struct stat before;
  ASSERT_EQ(stat(real.c_str(), &before), 0);
  EXPECT_EQ(before.st_mode & 07777, 0640u);

  // Rewriting what is stored leaves the file alone.
  EXPECT_EQ(file_.WriteValue("s", "a", "2"), WriteResult::Stored);
  struct stat after;
  ASSERT_EQ(stat(real.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

}  // namespace
}  // namespace paiban::settings
