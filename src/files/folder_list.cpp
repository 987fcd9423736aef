#include "files/folder_list.h"

#include <sys/stat.h>

#include <set>
#include <string>
#include <utility>

#include "engine/text.h"
#include "platform/folder_listing.h"
#include "platform/gb18030.h"
#include "platform/path_text.h"
#include "platform/regex.h"

namespace paiban::files {
namespace {

namespace fs = std::filesystem;

void Step(const std::function<void()>& after_each) {
  if (after_each) after_each();
}

// The names of one folder that the filter takes, in the order the listing
// mode has them. Made once per listing, for every folder of a tree.
class NameFilter {
 public:
  NameFilter(std::string_view filter, ListingMode mode) : mode_(mode) {
    if (mode == ListingMode::Search) {
      const std::string_view f = filter.empty() ? std::string_view("*.*") : filter;
      for (std::string_view piece : engine::SplitText(f, "|"))
        patterns_.push_back(platform::Gb18030ToUtf8(piece));
      return;
    }
    const std::string_view f = filter.empty() ? std::string_view("*") : filter;
    if (f == "*" || f == "*.*") {
      rule_ = Rule::Every;
    } else if (f.substr(0, 2) == "*." && f.find('*', 1) == std::string_view::npos) {
      rule_ = Rule::Extension;
      extension_ = engine::ToLower(f.substr(1));
      extension_chars_ = engine::CharCount(extension_);
    } else {
      // A filter that does not compile (it hardly can, after the escaping)
      // matches nothing, and the folder reads as empty.
      regex_.Create(platform::FilterRegex::WildcardToPattern(f));
    }
  }

  void Pick(const fs::path& folder, const std::vector<fs::path>& names, std::vector<fs::path>& files,
            const std::function<void()>& after_each) {
    if (mode_ == ListingMode::Collection) {
      for (const fs::path& name : names) {
        if (Takes(name)) files.push_back(folder / name);
        Step(after_each);
      }
      return;
    }
    // A file that several patterns match is listed once, for the first of
    // them: processing it twice would only count it twice, or under random
    // naming write it twice.
    std::vector<bool> taken(names.size(), false);
    for (const std::string& pattern : patterns_) {
      for (size_t i = 0; i < names.size(); ++i) {
        if (!pattern.empty() && !taken[i] && platform::WildcardMatches(pattern, names[i].native())) {
          taken[i] = true;
          files.push_back(folder / names[i]);
        }
        Step(after_each);
      }
    }
  }

 private:
  bool Takes(const fs::path& name) {
    if (rule_ == Rule::Every) return true;
    const std::string text = platform::PathText(name);
    if (rule_ == Rule::Extension) {
      return engine::ToLower(engine::RightChars(text, static_cast<long>(extension_chars_))) == extension_;
    }
    return regex_.Execute(text) > 0;
  }

  enum class Rule { Every, Extension, Pattern };
  ListingMode mode_;
  Rule rule_ = Rule::Pattern;
  std::string extension_;
  size_t extension_chars_ = 0;
  platform::FilterRegex regex_;
  std::vector<std::string> patterns_;  // the right-button variant's, UTF-8
};

// Folders of a tree that a batch never enters: its own results, and hidden
// folders (".git", ".cache"), which hold no pages of a site.
bool Skipped(const fs::path& name) {
  const std::string& n = name.native();
  return n == "处理结果" || (!n.empty() && n[0] == '.');
}

}  // namespace

std::vector<fs::path> ListFolder(const fs::path& folder, std::string_view filter, ListingMode mode,
                                 const std::function<void()>& after_each) {
  NameFilter names(filter, mode);
  std::vector<fs::path> files;
  names.Pick(folder, platform::ListFileNames(folder), files, after_each);
  return files;
}

TreeListing ListTree(const fs::path& folder, std::string_view filter, ListingMode mode,
                     const std::function<void()>& after_each) {
  NameFilter names(filter, mode);
  TreeListing listing;
  // Each folder once, by its identity on the disk: a symbolic link to a
  // folder already listed (a loop among them) leads nowhere new.
  std::set<std::pair<dev_t, ino_t>> seen;
  std::vector<fs::path> pending = {folder};  // depth first, without recursion, for trees of any depth
  while (!pending.empty()) {
    const fs::path here = std::move(pending.back());
    pending.pop_back();
    struct stat status {};
    if (stat(here.c_str(), &status) == 0 && !seen.insert({status.st_dev, status.st_ino}).second) continue;
    platform::FolderEntries entries = platform::ListFolderEntries(here);
    if (entries.error) listing.failures.push_back({here, entries.error});
    names.Pick(here, entries.files, listing.files, after_each);
    for (auto it = entries.folders.rbegin(); it != entries.folders.rend(); ++it) {
      if (!Skipped(*it)) pending.push_back(here / *it);
    }
  }
  return listing;
}

std::string EmptyFolderText(std::string_view filter, const std::filesystem::path& folder) {
  static const std::string kEmpty = platform::Gb("该目录中读取的文件数为空！\r\n文件过滤：");
  static const std::string kFolder = platform::Gb("\r\n读取目录：");
  return kEmpty + std::string(filter) + kFolder + platform::PathText(folder);
}

}  // namespace paiban::files
