/*
 * Checks that ListFileNames returns only the entries directly inside a folder that resolve to
 * regular files, in raw byte order, and returns nothing for a missing path, a plain file or a
 * folder of folders. It also checks WildcardMatches against a table of Windows-style patterns, one
 * row at a time.
 */
#include "platform/folder_listing.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_support.h"

namespace paiban::platform {
namespace {

namespace fs = std::filesystem;

// Writes one byte, so each name becomes a regular, non-empty file.
void Touch(const fs::path& path) {
  std::ofstream(path, std::ios::binary) << "x";
}

// Compares native byte strings, so the expected order below is plain byte order.
std::vector<std::string> Strings(const std::vector<fs::path>& names) {
  std::vector<std::string> out;
  for (const fs::path& name : names) out.push_back(name.native());
  return out;
}

TEST(ListFileNamesTest, ListsRegularFilesDirectlyInsideSortedByBytes) {
  testing::ScratchDir dir;
  const fs::path& d = dir.path();
  for (const char* name : {"b.txt", "B.txt", "a.txt", "中文.txt", "z"}) Touch(d / name);
  fs::create_directory(d / "sub");
  Touch(d / "sub" / "inner.txt");
  // A link to a file is listed; the links to a folder and to nothing below are not.
  fs::create_symlink(d / "a.txt", d / "link to a file");
  fs::create_symlink(d / "sub", d / "link to a folder");
  fs::create_symlink(d / "gone", d / "dangling link");
  // A name that is no UTF-8 keeps its bytes, so the file can still be opened.
  const std::string latin1 = std::string("caf") + static_cast<char>(0xE9) + ".txt";
  Touch(d / latin1);

  // In byte order "B" (0x42) sorts before "a" (0x61), and the UTF-8 lead byte of 中 (0xE4) comes
  // after every ASCII name.
  EXPECT_EQ(Strings(ListFileNames(d)),
            (std::vector<std::string>{"B.txt", "a.txt", "b.txt", latin1, "link to a file", "z", "中文.txt"}));
  EXPECT_TRUE(ListFileNames(d / "missing").empty());
  EXPECT_TRUE(ListFileNames(d / "z").empty());  // a file, not a folder
  fs::create_directory(d / "only folders");
  fs::create_directory(d / "only folders" / "inner");
  EXPECT_TRUE(ListFileNames(d / "only folders").empty());
}

TEST(WildcardMatchesTest, FollowsTheWindowsFileSearch) {
  struct Row {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // The last row pits a long run of stars against a name that never ends in "x"; the match must
  // still come out false.
  const Row rows[] = {
      {"*", "anything.txt", true},
      {"*.*", "no-extension", true},
      {"*.*", "a.b.c", true},
      {"*.txt", "a.txt", true},
      {"*.txt", "A.TXT", true},
      {"*.txt", "a.txt.bak", false},
      {"*.txt", "a.text", false},
      {"*.htm", "a.html", false},
      {"a*.txt", "banana.txt", false},
      {"a*.txt", "apple.txt", true},
      {"file?.txt", "file1.txt", true},
      {"file?.txt", "file.txt", true},  // "?" may stand for nothing before a "."
      {"file?.txt", "file12.txt", false},
      {"file?", "file", true},
      {"a.*", "a", true},  // "." then "*" may meet the end of the name
      {"a.?", "a", true},
      {"a.?", "ab", false},
      {"?.txt", "中.txt", true},  // one character, not one byte
      {"中*", "中文.TXT", true},
      {"", "a", false},
      {"a**b", "ab", true},
      {"**********x", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaay", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.pattern) + " / " + row.name);
    EXPECT_EQ(WildcardMatches(row.pattern, row.name), row.matches);
  }
}

}  // namespace
}  // namespace paiban::platform
