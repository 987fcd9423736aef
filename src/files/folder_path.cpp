#include "files/folder_path.h"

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

}  // namespace paiban::files
