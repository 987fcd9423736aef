// Where the main settings file lives.

#include "settings/location.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>

#include "support/test_support.h"

namespace paiban::settings {
namespace {

// Each row is a separate call to MainSettingsPath: a writable executable folder is taken as is;
// otherwise the user folder is used and created, but only when it is known and can be made;
// failing that, the executable folder's path is still returned.
TEST(SettingsLocationTest, TheExecutablesFolderWhenWritableElseTheUserFolder) {
  testing::ScratchDir dir;
  const std::filesystem::path program = dir.path() / "program";
  const std::filesystem::path user = dir.path() / "config" / "paiban";
  std::filesystem::create_directory(program);
  // A plain file here means no folder can be created beneath it, which the last row relies on.
  std::ofstream(dir.path() / "plain-file") << "x";

  struct Row {
    const char* name;
    std::filesystem::path executable_folder;
    std::filesystem::path user_folder;
    std::filesystem::path expected;
  };
  const Row rows[] = {
      {"a writable executable folder", program, user, program / "柘沐·多功能批量排版.ini"},
      {"an executable folder that cannot be written: the user folder, made", dir.path() / "gone", user,
       user / "柘沐·多功能批量排版.ini"},
      {"no user folder known", dir.path() / "gone", "", dir.path() / "gone" / "柘沐·多功能批量排版.ini"},
      {"a user folder that cannot be made", dir.path() / "gone", dir.path() / "plain-file" / "paiban",
       dir.path() / "gone" / "柘沐·多功能批量排版.ini"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MainSettingsPath(row.executable_folder, row.user_folder), row.expected);
  }
  // The second row is what creates this folder, so this check shows that falling back also makes
  // the folder.
  EXPECT_TRUE(std::filesystem::is_directory(user));
}

// Sets an environment variable for the length of a test.
class ScopedVariable {
 public:
  // A null value unsets the variable, and the old value is saved first so the destructor can put
  // it back.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SettingsLocationTest, TheUserFolderFollowsXdgConfigHome) {
  {
    ScopedVariable config("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(UserSettingsFolder(), std::filesystem::path("/somewhere/config/paiban"));
  }
  // The cast gives the list the element type const char*, so the null pointer can sit beside the
  // strings.
  for (const char* unusable : {"relative/config", "", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(unusable ? unusable : "unset");
    ScopedVariable config("XDG_CONFIG_HOME", unusable);
    ScopedVariable home("HOME", "/home/someone");
    // A relative, empty or unset XDG_CONFIG_HOME is ignored, and the folder falls back to .config
    // under HOME.
    EXPECT_EQ(UserSettingsFolder(), std::filesystem::path("/home/someone/.config/paiban"));
  }
}

}  // namespace
}  // namespace paiban::settings
