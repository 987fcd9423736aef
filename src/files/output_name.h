#pragma once

// The name of an output file: the input file's own name, or a generated
// sentence with the input's extension, made fit for a file name.

#include <filesystem>
#include <string>
#include <string_view>

namespace paiban::files {

// A name (internal text) with each of \ / : * ? | < > replaced by its
// full-width form (＼ ／ ： ＊ ？ ｜ ＜ ＞), and every double quote, CR, LF and
// TAB removed. A byte of a double-byte character is never taken for one of
// them.
std::string CleanFileName(std::string_view name);

// The output file's name for an input file: the input's own name, cleaned. The
// name's bytes are kept as they are on disk, even when they are no UTF-8.
std::filesystem::path OutputFileName(const std::filesystem::path& input);

// The output file's name under random naming, from the generated name
// (internal text: a sentence, ".", the input's extension), cleaned. A final
// "." (an input without extension) is dropped, as Windows drops it when it
// creates the file.
std::filesystem::path RandomOutputFileName(std::string_view name);

// `name` with `suffix` (such as " (2)") before its extension, made to fit the
// 255 bytes Linux allows a name: a longer one (a long sentence, a Chinese
// character being three bytes) loses the end of its stem, at a character
// boundary, and keeps its extension.
std::filesystem::path FitFileName(const std::filesystem::path& name, std::string_view suffix = {});

}  // namespace paiban::files
