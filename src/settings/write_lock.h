#pragma once

// The lock that keeps a second writer away from a settings file.

#include <filesystem>

namespace paiban::settings {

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
