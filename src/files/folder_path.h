#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>

namespace paiban::files {

// Creates every missing folder along the path (the output folder of a batch
// and those above it). Answers whether the whole path now exists as folders.
bool MakeFolderPath(const std::filesystem::path& path);
// The same, saying why not: the error of the folder that could not be made
// (read-only file system, no permission), or not_a_directory when something
// else stands where a folder should be.
bool MakeFolderPath(const std::filesystem::path& path, std::error_code& why);

// std::filesystem::weakly_canonical (the path itself when that fails) for the
// many files of a few folders: each folder is resolved once, and a file then
// costs one lstat, to show that it is no symbolic link, instead of a lookup
// of every folder above it.
class CanonicalPaths {
 public:
  std::filesystem::path Of(const std::filesystem::path& path);

 private:
  // A folder's canonical form, by the folder as written; none when resolving
  // it failed.
  std::unordered_map<std::string, std::optional<std::string>> folders_;
};

}  // namespace paiban::files
