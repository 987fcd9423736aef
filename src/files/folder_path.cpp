#include "files/folder_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace paiban::files {

bool MakeFolderPath(const std::filesystem::path& path) {
  if (path.empty()) return false;
  // A path that ends in "/" names its last folder too.
  std::filesystem::path folder = path.lexically_normal();
  if (!folder.has_filename() && folder.has_parent_path() && folder != folder.root_path()) {
    folder = folder.parent_path();
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return !error && std::filesystem::is_directory(folder, error);
}

namespace {

std::filesystem::path WeaklyCanonical(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? path : canonical;
}

}  // namespace

// A file that is no symbolic link, or that does not exist, resolves to its
// folder's canonical form and its own name: only the folders above it can be
// links. Anything else (a link, a name such as "..", a bare name, a failed
// lstat) takes the long way.
std::filesystem::path CanonicalPaths::Of(const std::filesystem::path& path) {
  const std::filesystem::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return WeaklyCanonical(path);
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 ? S_ISLNK(st.st_mode) : errno != ENOENT) return WeaklyCanonical(path);
  // A bare name stays relative when it does not exist: resolving "." instead
  // would make it absolute.
  const std::filesystem::path parent = path.parent_path();
  if (parent.empty()) return WeaklyCanonical(path);
  auto [it, fresh] = folders_.try_emplace(parent);
  if (fresh) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(parent, error);
    if (!error) it->second = std::move(canonical);
  }
  if (!it->second) return WeaklyCanonical(path);
  return *it->second / name;
}

}  // namespace paiban::files
