#include "platform/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <exception>
#include <optional>
#include <string>

#include "platform/text_buffer.h"

namespace paiban::platform {
namespace {

std::atomic<WriteCall> g_write{nullptr};

std::error_code LastError() {
  return {errno, std::generic_category()};
}

// Closes a descriptor when it goes out of scope, unless released.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and answers whether that went well: some file systems report
  // a failed write only here.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::error_code WriteAll(int fd, std::string_view bytes) {
  const WriteCall call = g_write.load();
  while (!bytes.empty()) {
    const ssize_t n = call ? call(fd, bytes.data(), bytes.size()) : ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

// All pieces one after the other: in one writev where it takes them all, as
// the byte-order mark and the text of a result are. A write call put in by a
// test gets the pieces one by one.
std::error_code WritePieces(int fd, std::initializer_list<std::string_view> pieces) {
  constexpr size_t kMostPieces = 8;
  if (g_write.load() || pieces.size() > kMostPieces) {
    for (std::string_view piece : pieces) {
      if (std::error_code error = WriteAll(fd, piece)) return error;
    }
    return {};
  }
  iovec vectors[kMostPieces];
  size_t count = 0;
  for (std::string_view piece : pieces) {
    if (!piece.empty()) vectors[count++] = {const_cast<char*>(piece.data()), piece.size()};
  }
  iovec* next = vectors;
  while (count > 0) {
    ssize_t n = ::writev(fd, next, static_cast<int>(count));
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
    while (count > 0 && static_cast<size_t>(n) >= next->iov_len) {  // a short write: on from where it stopped
      n -= static_cast<ssize_t>(next->iov_len);
      ++next;
      --count;
    }
    if (count > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + n;
      next->iov_len -= static_cast<size_t>(n);
    }
  }
  return {};
}

// A name for the temporary file that no other writer, thread or process, picks.
std::string TemporaryName() {
  static std::atomic<unsigned> counter{0};
  return ".paiban-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
}

// Writes the pieces into an unnamed file in `folder` and links it as `target`.
// What a replacement keeps of the file it replaces.
struct Kept {
  mode_t mode;
  uid_t owner;
  gid_t group;
};

// Gives the new file the permission bits and, where allowed, the owner of
// the file it replaces. Ownership first: changing the owner clears set-id
// bits that fchmod then restores. Only a privileged process may give a file
// away; otherwise the new file is simply ours.
std::error_code Keep(int fd, const Kept& kept) {
  if (::fchown(fd, kept.owner, kept.group) != 0) {
  }
  if (::fchmod(fd, kept.mode) != 0) return LastError();
  return {};
}

// Writes the pieces into an unnamed file in `folder` and gives it its name
// once complete. A new file is linked as `target`; a replacement is linked
// under a temporary name and renamed over `target` at once, so that a kill
// at any moment of the writing leaves no partial file behind, named or not.
// None when that cannot be done here (no O_TMPFILE on the file system, no
// /proc, or a file of that name appeared meanwhile): the caller takes the way
// through a named temporary file instead.
std::optional<std::error_code> WriteUnnamed(const std::string& folder, const std::filesystem::path& target,
                                            std::initializer_list<std::string_view> pieces,
                                            Durability durability, const std::optional<Kept>& replacing) {
  Fd fd(::open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666));
  if (fd.get() < 0) return std::nullopt;
  if (std::error_code error = WritePieces(fd.get(), pieces)) return error;  // the unnamed file goes with fd
  if (replacing) {
    if (std::error_code error = Keep(fd.get(), *replacing)) return error;
  }
  if (durability == Durability::Synced && ::fdatasync(fd.get()) != 0) return LastError();
  const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
  if (!replacing) {
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0)
      return std::nullopt;
    if (!fd.Close()) {
      const std::error_code error = LastError();
      ::unlink(target.c_str());
      return error;
    }
    return std::error_code();
  }
  std::string temporary;
  for (int attempt = 0; attempt < 100 && temporary.empty(); ++attempt) {
    const std::string name = folder + "/" + TemporaryName();
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporary = name;
    } else if (errno != EEXIST) {
      return std::nullopt;
    }
  }
  if (temporary.empty()) return std::nullopt;
  if (!fd.Close() || ::rename(temporary.c_str(), target.c_str()) != 0) {
    const std::error_code error = LastError();
    ::unlink(temporary.c_str());
    return error;
  }
  return std::error_code();
}

// Whether a name is one of our temporary files, and the process that made it.
std::optional<pid_t> TemporaryOwner(std::string_view name) {
  constexpr std::string_view kPrefix = ".paiban-", kSuffix = ".tmp";
  if (name.size() <= kPrefix.size() + kSuffix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
      name.substr(name.size() - kSuffix.size()) != kSuffix) {
    return std::nullopt;
  }
  name = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  const size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos) return std::nullopt;
  long long pid = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (i == dash) continue;
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    if (i < dash && pid < (1LL << 32)) pid = pid * 10 + (name[i] - '0');
  }
  if (pid <= 0 || pid >= (1LL << 31)) return std::nullopt;
  return static_cast<pid_t>(pid);
}

}  // namespace

FileBytes ReadWholeFile(const std::filesystem::path& path, size_t most_bytes) {
  FileBytes result;
  // Non-blocking, so that opening a named pipe does not wait for a writer.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    result.error = LastError();
    return result;
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) {
    result.error = LastError();
    return result;
  }
  if (S_ISDIR(st.st_mode)) {
    result.error = std::make_error_code(std::errc::is_a_directory);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.error = std::make_error_code(std::errc::invalid_argument);
    return result;
  }
  const auto too_large = [&result] {
    result.bytes = std::string();
    result.error = std::make_error_code(std::errc::file_too_large);
    return result;
  };
  if (static_cast<uint64_t>(st.st_size) > most_bytes) return too_large();
  // The size is a hint: the file may change while it is read, and some files
  // report none. Read until the end, whatever it says, but not past the
  // ceiling.
  std::string& bytes = result.bytes;
  bytes = TakeTextBuffer(0);
  size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      try {
        const size_t want = used == 0 ? static_cast<size_t>(st.st_size) + 1 : bytes.size() * 2 + 4096;
        // One byte past the ceiling is enough to tell that the file passes it.
        bytes.resize(most_bytes < want ? most_bytes + 1 : want);
      } catch (const std::exception&) {  // bad_alloc or length_error: too large for memory
        result.error = std::make_error_code(std::errc::not_enough_memory);
        bytes = std::string();
        return result;
      }
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = LastError();
      bytes.clear();
      return result;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
    if (used > most_bytes) return too_large();
  }
  bytes.resize(used);
  return result;
}

std::error_code ReplaceFileContent(const std::filesystem::path& target,
                                   std::initializer_list<std::string_view> pieces, Durability durability) {
  mode_t keep_mode = 0;
  uid_t keep_owner = 0;
  gid_t keep_group = 0;
  bool existed = false;
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    // A file nobody may write was made read-only on purpose; replacing it by
    // a rename would get round that, so it is refused as writing it would be.
    if ((st.st_mode & 0222) == 0) return std::make_error_code(std::errc::permission_denied);
    existed = true;
    keep_mode = st.st_mode & 07777;
    keep_owner = st.st_uid;
    keep_group = st.st_gid;
  }

  // The file is written unnamed and given its name once complete: a new file
  // appears whole or not at all, as through a rename, with one change to the
  // folder instead of three, and a replacement killed at any moment leaves
  // nothing behind. The folder is what precedes the last "/", taken as a
  // string: opening it needs no more.
  const std::optional<Kept> replacing =
      existed ? std::optional<Kept>(Kept{keep_mode, keep_owner, keep_group}) : std::nullopt;
  {
    const std::string& whole = target.native();
    const size_t slash = whole.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : whole.substr(0, slash == 0 ? 1 : slash);
    if (std::optional<std::error_code> done = WriteUnnamed(folder, target, pieces, durability, replacing)) {
      return *done;
    }
  }
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::filesystem::path temporary;
  int raw_fd = -1;
  for (int attempt = 0; attempt < 100 && raw_fd < 0; ++attempt) {
    temporary = folder / TemporaryName();
    // Mode 0666 lets the user's umask decide, as for any new file.
    raw_fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (raw_fd < 0 && errno != EEXIST) return LastError();
  }
  if (raw_fd < 0) return std::make_error_code(std::errc::file_exists);
  Fd fd(raw_fd);

  auto fail = [&](std::error_code error) {
    if (fd.get() >= 0) fd.Close();
    ::unlink(temporary.c_str());
    return error;
  };
  if (std::error_code error = WritePieces(fd.get(), pieces)) return fail(error);
  if (replacing) {
    if (std::error_code error = Keep(fd.get(), *replacing)) return fail(error);
  }
  if (durability == Durability::Synced && ::fdatasync(fd.get()) != 0) return fail(LastError());
  if (!fd.Close()) return fail(LastError());
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(LastError());
  return {};
}

void RemoveStaleTemporaries(const std::filesystem::path& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::optional<pid_t> owner = TemporaryOwner(it->path().filename().native());
    // A process that is gone answers ESRCH; one that lives, ours or not, keeps its files.
    if (owner && ::kill(*owner, 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
  }
}

WriteCall SetWriteCallForTesting(WriteCall call) {
  return g_write.exchange(call);
}

}  // namespace paiban::platform
