#include "settings/disk.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>

namespace paiban::settings {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A name no other writer uses at the same moment: two processes that replace
// side files of the same name in one folder must not share a temporary file.
// It does not draw from the program's random source, which seeded runs replay.
std::filesystem::path TemporaryName(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%ld.%u.%llx.tmp", static_cast<long>(getpid()), counter++,
                static_cast<unsigned long long>(ticks) & 0xFFFFFFu);
  return path.parent_path() / ("." + path.filename().string() + suffix);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
  struct stat old;
  const bool had_old = stat(path.c_str(), &old) == 0;
  if (had_old && !S_ISREG(old.st_mode)) return false;

  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = TemporaryName(path);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 16)) return false;
  }
  bool ok = true;
  if (had_old) {
    // Ownership first: changing the owner clears set-id bits that fchmod then restores.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Only a privileged process may give a file away; the file is then ours.
    }
    ok = fchmod(fd, old.st_mode & 07777) == 0;
  }
  ok = ok && WriteAll(fd, bytes) && fdatasync(fd) == 0;
  ok = close(fd) == 0 && ok;  // some file systems report a full disk only here
  ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

bool WriteLock::Acquire(const std::filesystem::path& file) {
  Release();
  const std::filesystem::path lock = file.parent_path() / ("." + file.filename().string() + ".lock");
  // A holder removes the lock file before it lets go of the lock. Whoever
  // locked a file that has been removed meanwhile sees that the name now
  // leads elsewhere (or nowhere) and tries again with the new file.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return false;
    }
    struct stat locked, named;
    if (fstat(fd, &locked) == 0 && stat(lock.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino) {
      fd_ = fd;
      lock_path_ = lock;
      return true;
    }
    close(fd);
  }
  return false;
}

void WriteLock::Release() {
  if (fd_ < 0) return;
  unlink(lock_path_.c_str());
  close(fd_);
  fd_ = -1;
  lock_path_.clear();
}

}  // namespace paiban::settings
