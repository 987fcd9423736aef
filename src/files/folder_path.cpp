#include "files/folder_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace paiban::files {

bool MakeFolderPath(const std::filesystem::path& path) {
  std::error_code ignored;
  return MakeFolderPath(path, ignored);
}

bool MakeFolderPath(const std::filesystem::path& path, std::error_code& why) {
  why.clear();
  if (path.empty()) {
    why = std::make_error_code(std::errc::no_such_file_or_directory);
    return false;
  }
  // A path that ends in "/" names its last folder too.
  std::filesystem::path folder = path.lexically_normal();
  if (!folder.has_filename() && folder.has_parent_path() && folder != folder.root_path()) {
    folder = folder.parent_path();
  }
  std::filesystem::create_directories(folder, why);
  if (why) return false;
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  why = error ? error : std::make_error_code(std::errc::not_a_directory);
  return false;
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
// links. Anything else (a link, a name such as "..", a bare name, a doubled
// or trailing separator, a failed lstat) takes the long way. Paths are taken
// apart as strings: the path class would split them into elements each time.
std::filesystem::path CanonicalPaths::Of(const std::filesystem::path& path) {
  const std::string& whole = path.native();
  const size_t slash = whole.rfind('/');
  if (slash == std::string::npos || slash + 1 == whole.size() || (slash > 0 && whole[slash - 1] == '/')) {
    return WeaklyCanonical(path);
  }
  const std::string_view name = std::string_view(whole).substr(slash + 1);
  if (name == "." || name == "..") return WeaklyCanonical(path);
  struct stat st;
  if (::lstat(whole.c_str(), &st) == 0 ? S_ISLNK(st.st_mode) : errno != ENOENT) return WeaklyCanonical(path);
  auto [it, fresh] = folders_.try_emplace(whole.substr(0, slash == 0 ? 1 : slash));
  if (fresh) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(it->first, error);
    if (!error) it->second = canonical.native();
  }
  if (!it->second) return WeaklyCanonical(path);
  std::string resolved = *it->second;
  if (resolved.empty() || resolved.back() != '/') resolved += '/';
  resolved += name;
  return resolved;
}

}  // namespace paiban::files
