#pragma once

// Listing the files of one folder, and Windows-style wildcard matching of
// file names.
//
// Names on disk are bytes, normally UTF-8; they stay paths here and become
// internal text only where a caller turns them into text.

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace paiban::platform {

// The names of the regular files directly inside `folder` (a symbolic link
// counts when it names a regular file), sorted by their bytes. Sub-folders are
// never entered. A folder that is missing or cannot be read lists nothing.
std::vector<std::filesystem::path> ListFileNames(const std::filesystem::path& folder);

// What a folder holds, by name, each list sorted by the names' bytes: its
// regular files and its folders (symbolic links count as what they name).
struct FolderEntries {
  std::vector<std::filesystem::path> files;
  std::vector<std::filesystem::path> folders;
  std::error_code error;  // why the folder could not be read, whole or in part
};
FolderEntries ListFolderEntries(const std::filesystem::path& folder);

// Whether a file name matches a wildcard pattern as the Windows file search
// has it: "*" stands for any run of characters, "?" for one character, or for
// none at the end of the name or before a "."; a "." followed by "*" or "?"
// also matches the end of the name, so "*.*" matches every name and "a.*"
// matches "a". ASCII letters match either case. Both sides are UTF-8;
// a byte that is no UTF-8 character counts as one character.
bool WildcardMatches(std::string_view pattern, std::string_view name);

}  // namespace paiban::platform
