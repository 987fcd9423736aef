#pragma once

// The disk side of the settings files: whole-file reads, crash-safe whole-file
// replacement, and the lock that keeps a second writer away from a file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace paiban::settings {

// The whole file's bytes; none when it is missing, is no regular file or
// cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Gives the file exactly these bytes, in one step: they are written to a fresh
// temporary file in the same folder, flushed to the disk, and the temporary
// file is renamed over the old one. A crash, a full disk or a failing write at
// any point leaves either the old file or the new one, never a mix of the two.
// The new file keeps the old one's permission bits and, where allowed, its
// owner. False when the file could not be replaced; the old file is then intact.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

// An advisory lock that stands for "others may read this file but not write
// it". Replacing a file by renaming gives it a new inode, so the lock is taken
// on a hidden file beside it ("." + name + ".lock"), which exists only while
// the lock is held. Every process of the program that writes the file holds
// the lock first; reading needs no lock.
class WriteLock {
 public:
  WriteLock() = default;
  ~WriteLock() { Release(); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  // False when another holder (another process, or another object of this
  // process) has the lock, or the lock file cannot be made.
  bool Acquire(const std::filesystem::path& file);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::filesystem::path lock_path_;
};

}  // namespace paiban::settings
