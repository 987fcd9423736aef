#pragma once

// The files of a folder that a batch processes, chosen by the filter text.
//
// Two variants, one per mouse action on the folder button. The click variant
// takes every file for "*" or "*.*" (or an empty filter), compares the end of
// each name for a filter "*.ext" with no other "*", and otherwise turns the
// filter into a regular expression ("*" any run, "?" one character or none,
// "|" between alternatives) that may match anywhere in the name. The
// right-button variant splits the filter at "|" and takes, pattern by
// pattern, the names a Windows-style wildcard search would find. ListFolder
// lists the files directly inside the folder, in the order of their names;
// ListTree goes down the whole tree.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace paiban::files {

enum class ListingMode {
  Collection,  // a click on the folder button
  Search,      // the right mouse button pressed on it
};

// Full paths of the matching files. The filter is internal text. `after_each`,
// when given, runs after each name looked at, so a window stays responsive.
// A folder that is missing or cannot be read lists nothing.
std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& folder, std::string_view filter,
                                              ListingMode mode, const std::function<void()>& after_each = {});

// A folder of a tree that could not be read, whole or in part.
struct ListingFailure {
  std::filesystem::path folder;
  std::error_code error;
};

struct TreeListing {
  std::vector<std::filesystem::path> files;  // a folder's files, then its sub-folders', by name
  std::vector<ListingFailure> failures;
};

// The matching files of the folder and of every folder below it, each folder
// listed as ListFolder lists it. "处理结果" folders and hidden folders are
// never entered, and a folder reached again through a symbolic link is not
// listed twice.
TreeListing ListTree(const std::filesystem::path& folder, std::string_view filter, ListingMode mode,
                     const std::function<void()>& after_each = {});

// What a batch says, as internal text, when the folder lists no file.
std::string EmptyFolderText(std::string_view filter, const std::filesystem::path& folder);

}  // namespace paiban::files
