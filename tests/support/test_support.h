#pragma once

// Helpers for tests: internal-text literals, files, scratch folders and a disk
// that fills up.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace paiban::testing {

// The internal text (GB18030 bytes) of a UTF-8 literal.
std::string G(std::string_view utf8);
// The UTF-8 form of an internal text, for readable failure messages.
std::string U(std::string_view gb);

// The bytes of a file, or `missing` when it cannot be read. Read with the
// standard library, not with the code under test.
std::string FileContent(const std::filesystem::path& path, std::string_view missing = "<none>");
// Creates or truncates a file holding exactly `bytes`.
void PutFile(const std::filesystem::path& path, std::string_view bytes);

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

// While it lives, every write of the file layer goes to a disk that takes
// `room` more bytes and then answers ENOSPC (short writes included).
class DiskThatFillsUp {
 public:
  explicit DiskThatFillsUp(size_t room);
  ~DiskThatFillsUp();
  DiskThatFillsUp(const DiskThatFillsUp&) = delete;
  DiskThatFillsUp& operator=(const DiskThatFillsUp&) = delete;
  void set_room(size_t room);
};

}  // namespace paiban::testing
