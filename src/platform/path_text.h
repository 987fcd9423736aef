#pragma once

// File names on disk are UTF-8; the system's texts are internal text. A path
// crosses to text where it becomes one (captions, messages, random names) and
// back where the user typed one, always here.

#include <filesystem>
#include <string>
#include <string_view>

namespace paiban::platform {

// The path as internal text; a name that is no UTF-8 shows U+FFFD where its
// bytes do not read.
std::string PathText(const std::filesystem::path& path);
// The path an internal text names.
std::filesystem::path TextPath(std::string_view text);

}  // namespace paiban::platform
