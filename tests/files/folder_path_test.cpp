#include "files/folder_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "support/test_support.h"

namespace paiban::files {
namespace {

namespace fs = std::filesystem;

// Changes the working folder for the life of the object.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(old_); }

 private:
  fs::path old_;
};

TEST(CanonicalPathsTest, ResolvesAsWeaklyCanonicalDoes) {
  testing::ScratchDir dir;
  const fs::path root = dir.path();
  fs::create_directories(root / "real" / "sub");
  std::ofstream(root / "real" / "a.txt") << "a";
  std::ofstream(root / "real" / "sub" / "b.txt") << "b";
  fs::create_directory_symlink(root / "real", root / "linked");
  fs::create_symlink(root / "real" / "a.txt", root / "real" / "to_a.txt");
  fs::create_symlink(root / "nowhere", root / "real" / "dangling.txt");
  std::ofstream(root / "plain.txt") << "p";
  const InFolder here(root);
  const fs::path paths[] = {
      root / "real" / "a.txt",           // a file
      root / "linked" / "a.txt",         // a file in a linked folder
      root / "real" / "to_a.txt",        // a link to a file
      root / "real" / "dangling.txt",    // a link to nothing
      root / "real" / "missing.txt",     // no such file
      root / "missing" / "x" / "y.txt",  // no such folders
      root / "real" / "sub" / ".." / "a.txt",
      root / "real" / "sub" / "..",
      root / "real" / ".",
      root / "linked" / "sub" / "b.txt",
      root / "plain.txt" / "x.txt",      // a file where a folder should be
      "plain.txt",                       // relative paths
      "linked/a.txt",
      "linked/sub/../a.txt",
      "missing.txt",
      (root / "real").string() + "//a.txt",  // a doubled separator
      (root / "real").string() + "/",        // a trailing one
      "/",
  };
  CanonicalPaths canonical;
  for (int round = 0; round < 2; ++round) {  // the second round from the remembered folders
    for (const fs::path& path : paths) {
      SCOPED_TRACE(path.string());
      std::error_code error;
      const fs::path expected = fs::weakly_canonical(path, error);
      EXPECT_EQ(canonical.Of(path), error ? path : expected);
    }
  }
}

}  // namespace
}  // namespace paiban::files
