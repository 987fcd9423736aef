/*
 * Chooses where the main settings file lives: the executable's folder when the effective user can
 * write there, otherwise a per-user folder taken from XDG_CONFIG_HOME, HOME or the password
 * database and created on demand, and the executable's folder again when that fails too.
 */
#include "settings/location.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <system_error>

namespace paiban::settings {
namespace {

// Checks the effective user's rights (AT_EACCESS); X_OK is asked for too, since a folder that
// cannot be entered cannot take new files.
bool WritableFolder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder, error) &&
         faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

std::filesystem::path UserSettingsFolder() {
  const char* config = getenv("XDG_CONFIG_HOME");
  // A relative value is ignored, as is a relative HOME below.
  if (config && config[0] == '/') return std::filesystem::path(config) / "paiban";
  const char* home = getenv("HOME");
  if (!home || home[0] != '/') {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || home[0] != '/') return {};
  return std::filesystem::path(home) / ".config" / "paiban";
}

std::filesystem::path MainSettingsPath(const std::filesystem::path& executable_folder,
                                       const std::filesystem::path& user_folder) {
  if (WritableFolder(executable_folder) || user_folder.empty()) {
    return executable_folder / kMainSettingsFileName;
  }
  std::error_code error;
  std::filesystem::create_directories(user_folder, error);
  if (!WritableFolder(user_folder)) return executable_folder / kMainSettingsFileName;
  return user_folder / kMainSettingsFileName;
}

std::filesystem::path MainSettingsPath() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // When /proc/self/exe cannot be read, the working directory takes the place of the executable's
  // folder.
  const std::filesystem::path folder =
      error ? std::filesystem::current_path(error) : executable.parent_path();
  return MainSettingsPath(folder, UserSettingsFolder());
}

}  // namespace paiban::settings
