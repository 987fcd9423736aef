/*
 * Tests ListFolder in both modes on a scratch folder that SetUp fills, and MakeFolderPath on paths
 * it creates. Collection mode returns the files any pattern matches, sorted by name and each once;
 * Search mode walks the |-separated patterns in order and appends each one's sorted matches. Both
 * return plain files lying directly in the folder and skip sub-folders and what they hold. The
 * optional callback runs once for each file a pass looks at.
 */
#include "files/folder_list.h"

#include <gtest/gtest.h>

#include "files/file_bytes.h"
#include "files/folder_path.h"
#include "support/test_support.h"

namespace paiban::files {
namespace {

namespace fs = std::filesystem;
using testing::G;

// A folder as a batch finds it: files of several names, a sub-folder with a
// file of its own, and the output folder of an earlier run.
class FolderListTest : public ::testing::Test {
 protected:
  // sub.txt is a folder whose name fits *.txt, and 处理结果 holds an a.txt, so the listings show that
  // folders are left out and never entered.
  void SetUp() override {
    for (const char* name : {"a.txt", "B.Txt", "a.txt.bak", "banana.txt.bak", "data.txt", "file.txt",
                             "file1.txt", "x.htm", "x.html", "中文.TXT", "notes"}) {
      testing::PutFile(dir_.path() / name, "x");
    }
    fs::create_directories(dir_.path() / "sub.txt");
    testing::PutFile(dir_.path() / "sub.txt" / "inner.txt", "x");
    fs::create_directories(dir_.path() / "处理结果");
    testing::PutFile(dir_.path() / "处理结果" / "a.txt", "x");
  }

  // Checks that every returned path lies directly in the folder, then keeps only the file names in
  // the order ListFolder gave them.
  std::vector<std::string> List(std::string_view filter, ListingMode mode) {
    std::vector<std::string> names;
    for (const fs::path& path : ListFolder(dir_.path(), G(filter), mode)) {
      EXPECT_EQ(path.parent_path(), dir_.path());
      names.push_back(path.filename());
    }
    return names;
  }

  testing::ScratchDir dir_;
};

using Names = std::vector<std::string>;

TEST_F(FolderListTest, ClickListingFollowsItsThreeFilterRules) {
  struct Row {
    const char* filter;
    Names names;
  };
  // Byte order of the names: upper-case B comes before lower-case a, and the UTF-8 name comes
  // after all the ASCII ones.
  const Names every = {"B.Txt",     "a.txt", "a.txt.bak", "banana.txt.bak", "data.txt", "file.txt",
                       "file1.txt", "notes", "x.htm",     "x.html",         "中文.TXT"};
  const Row rows[] = {
      {"", every},
      {"*", every},
      {"*.*", every},
      // Extension mode: the end of the name, letter case ignored.
      {"*.TXT", {"B.Txt", "a.txt", "data.txt", "file.txt", "file1.txt", "中文.TXT"}},
      {"*.文", {}},
      // Pattern mode: a match anywhere in the name.
      {"a*.txt", {"a.txt", "a.txt.bak", "banana.txt.bak", "data.txt"}},
      {"*.txt|*.htm",
       {"B.Txt", "a.txt", "a.txt.bak", "banana.txt.bak", "data.txt", "file.txt", "file1.txt", "x.htm",
        "x.html", "中文.TXT"}},
      {"file?.txt", {"file.txt", "file1.txt"}},  // "?" may stand for nothing
      {"中*", {"中文.TXT"}},
      {"(", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.filter);
    EXPECT_EQ(List(row.filter, ListingMode::Collection), row.names);
  }
}

// Here each pattern must match the whole name, letter case ignored, so a* misses data.txt; a name
// found by an earlier pattern is not listed again, and an empty pattern adds nothing.
TEST_F(FolderListTest, RightButtonListingTakesThePatternsInOrder) {
  struct Row {
    const char* filter;
    Names names;
  };
  const Row rows[] = {
      {"",
       {"B.Txt", "a.txt", "a.txt.bak", "banana.txt.bak", "data.txt", "file.txt", "file1.txt", "notes",
        "x.htm", "x.html", "中文.TXT"}},
      {"*.txt|*.htm", {"B.Txt", "a.txt", "data.txt", "file.txt", "file1.txt", "中文.TXT", "x.htm"}},
      {"*.htm|a*", {"x.htm", "a.txt", "a.txt.bak"}},
      {"*.txt|a*",
       {"B.Txt", "a.txt", "data.txt", "file.txt", "file1.txt", "中文.TXT", "a.txt.bak"}},  // once each
      {"file?.txt", {"file.txt", "file1.txt"}},
      {"*.txt|", {"B.Txt", "a.txt", "data.txt", "file.txt", "file1.txt", "中文.TXT"}},
      {"nothing|", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.filter);
    EXPECT_EQ(List(row.filter, ListingMode::Search), row.names);
  }
}

TEST_F(FolderListTest, EmptyOrMissingFoldersListNothingAndEachNameIsReported) {
  for (ListingMode mode : {ListingMode::Collection, ListingMode::Search}) {
    EXPECT_TRUE(ListFolder(dir_.path() / "missing", "*.*", mode).empty());
    EXPECT_TRUE(ListFolder(dir_.path() / "处理结果" / "a.txt", "*.*", mode).empty());
    fs::create_directories(dir_.path() / "only folders" / "inner");
    EXPECT_TRUE(ListFolder(dir_.path() / "only folders", "", mode).empty());
  }
  // The callback counts files, not matches: the 11 files are seen once in a Collection pass and
  // once per pattern in Search, which gives 22 for two patterns.
  int seen = 0;
  ListFolder(dir_.path(), G("*.txt"), ListingMode::Collection, [&] { ++seen; });
  EXPECT_EQ(seen, 11);
  seen = 0;
  ListFolder(dir_.path(), G("*.txt|*.htm"), ListingMode::Search, [&] { ++seen; });
  EXPECT_EQ(seen, 22);
}

// A trailing separator is accepted and an existing folder counts as success; a path through a file
// or onto a file, and an empty path, give false.
TEST(MakeFolderPathTest, CreatesEveryMissingFolderAndSaysWhetherItCould) {
  testing::ScratchDir dir;
  EXPECT_TRUE(MakeFolderPath(dir.path() / "a" / "b" / "处理结果/"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b" / "处理结果"));
  EXPECT_TRUE(MakeFolderPath(dir.path() / "a" / "b" / "处理结果"));  // already there
  testing::PutFile(dir.path() / "file", "x");
  EXPECT_FALSE(MakeFolderPath(dir.path() / "file" / "处理结果/"));
  EXPECT_FALSE(MakeFolderPath(dir.path() / "file"));
  EXPECT_FALSE(MakeFolderPath(""));
}

}  // namespace
}  // namespace paiban::files
