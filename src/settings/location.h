#pragma once

// Where the main settings file lives.

#include <filesystem>

namespace paiban::settings {

// The main settings file's name, UTF-8.
inline constexpr char kMainSettingsFileName[] = "柘沐·多功能批量排版.ini";

// The folder for per-user settings: $XDG_CONFIG_HOME/paiban when that variable
// holds an absolute path, else ~/.config/paiban. Empty when neither is known.
std::filesystem::path UserSettingsFolder();

// The main settings file: in the executable's folder when the program may
// write there (the file and its "inibin" folder stay beside the program, as
// users of a portable copy expect); otherwise in `user_folder`, which is made
// when missing. When neither folder can be written, the executable's folder
// still, so the settings found there are read.
std::filesystem::path MainSettingsPath(const std::filesystem::path& executable_folder,
                                       const std::filesystem::path& user_folder);

// The same for this process: its executable's folder and UserSettingsFolder().
std::filesystem::path MainSettingsPath();

}  // namespace paiban::settings
