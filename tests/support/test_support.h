#pragma once

// Helpers for tests: internal-text literals and scratch folders.

#include <filesystem>
#include <string>
#include <string_view>

namespace paiban::testing {

// The internal text (GB18030 bytes) of a UTF-8 literal.
std::string G(std::string_view utf8);
// The UTF-8 form of an internal text, for readable failure messages.
std::string U(std::string_view gb);

// The bytes of a file, or `missing` when it cannot be read.
std::string FileContent(const std::filesystem::path& path, std::string_view missing = "<none>");

// A fresh empty folder under the system's temporary folder, removed when the
// object goes away.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace paiban::testing
