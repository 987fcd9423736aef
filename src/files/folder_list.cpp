#include "files/folder_list.h"

#include <string>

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

std::vector<fs::path> ListCollection(const fs::path& folder, std::string_view filter,
                                     const std::function<void()>& after_each) {
  const std::string_view f = filter.empty() ? std::string_view("*") : filter;
  enum class Rule { Every, Extension, Pattern } rule = Rule::Pattern;
  std::string extension;
  size_t extension_chars = 0;
  platform::FilterRegex regex;
  if (f == "*" || f == "*.*") {
    rule = Rule::Every;
  } else if (f.substr(0, 2) == "*." && f.find('*', 1) == std::string_view::npos) {
    rule = Rule::Extension;
    extension = engine::ToLower(f.substr(1));
    extension_chars = engine::CharCount(extension);
  } else {
    // A filter that does not compile (it hardly can, after the escaping)
    // matches nothing, and the folder reads as empty.
    regex.Create(platform::FilterRegex::WildcardToPattern(f));
  }

  std::vector<fs::path> files;
  for (const fs::path& name : platform::ListFileNames(folder)) {
    bool take = rule == Rule::Every;
    if (!take) {
      const std::string text = platform::PathText(name);
      if (rule == Rule::Extension) {
        take = engine::ToLower(engine::RightChars(text, static_cast<long>(extension_chars))) == extension;
      } else {
        take = regex.Execute(text) > 0;
      }
    }
    if (take) files.push_back(folder / name);
    Step(after_each);
  }
  return files;
}

std::vector<fs::path> ListSearch(const fs::path& folder, std::string_view filter,
                                 const std::function<void()>& after_each) {
  const std::string_view f = filter.empty() ? std::string_view("*.*") : filter;
  const std::vector<fs::path> names = platform::ListFileNames(folder);
  // A file that several patterns match is listed once, for the first of them:
  // processing it twice would only count it twice, or under random naming
  // write it twice.
  std::vector<bool> taken(names.size(), false);
  std::vector<fs::path> files;
  for (std::string_view piece : engine::SplitText(f, "|")) {
    const std::string pattern = platform::Gb18030ToUtf8(piece);
    for (size_t i = 0; i < names.size(); ++i) {
      if (!pattern.empty() && !taken[i] && platform::WildcardMatches(pattern, names[i].native())) {
        taken[i] = true;
        files.push_back(folder / names[i]);
      }
      Step(after_each);
    }
  }
  return files;
}

}  // namespace

std::vector<fs::path> ListFolder(const fs::path& folder, std::string_view filter, ListingMode mode,
                                 const std::function<void()>& after_each) {
  return mode == ListingMode::Collection ? ListCollection(folder, filter, after_each)
                                         : ListSearch(folder, filter, after_each);
}

std::string EmptyFolderText(std::string_view filter, const std::filesystem::path& folder) {
  static const std::string kEmpty = platform::Gb("该目录中读取的文件数为空！\r\n文件过滤：");
  static const std::string kFolder = platform::Gb("\r\n读取目录：");
  return kEmpty + std::string(filter) + kFolder + platform::PathText(folder);
}

}  // namespace paiban::files
