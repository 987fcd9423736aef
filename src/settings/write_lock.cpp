#include "settings/write_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace paiban::settings {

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
