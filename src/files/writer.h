#pragma once

// Writing a result in an encoding.
//
// Codes 2 to 4 get their byte-order mark always. A text the encoding cannot
// take whole is still written: for UTF-8 and UTF-16 only bytes of the text
// that form no character can fail, and they become U+FFFD; for Big5 and
// Big5-HKSCS each character they cannot hold (a simplified character, say) is
// written as an HTML character reference "&#NNNNN;", so the file stays Big5.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "files/encoding.h"

namespace paiban::files {

struct EncodedText {
  std::string_view mark = "";  // the byte-order mark, static; empty (never null) for codes 1, 5 and 6
  std::string bytes;           // the content after the mark
  size_t references = 0;       // characters written as "&#NNNNN;"
  size_t substitutions = 0;    // bytes of the text that were no character, written as U+FFFD
};

// The bytes a file in `encoding` holds for an internal text, which ends at its
// first NUL.
EncodedText EncodeForFile(std::string_view text, EncodingCode encoding);

struct WriteResult {
  bool ok = false;
  std::error_code error;  // why the write failed
  size_t references = 0;
  size_t substitutions = 0;
  size_t bytes = 0;  // of the file, its byte-order mark included
};

// Nowhere makes the file's bytes and counts them, but writes nothing: what a
// dry run asks.
enum class Writing { ToDisk, Nowhere };

// Writes the text to `path` in `encoding`, creating the file or replacing it
// as a whole: a failed write leaves what was there before. A read-only file
// is not replaced.
WriteResult WriteTextFile(const std::filesystem::path& path, std::string_view text, EncodingCode encoding,
                          Writing writing = Writing::ToDisk);

// Writes content already in `encoding` (the same bytes of a text that is
// written back unchanged), with the byte-order mark of the encoding, as
// WriteTextFile writes the text they stand for.
WriteResult WriteSameBytes(const std::filesystem::path& path, std::string_view content, EncodingCode encoding,
                           Writing writing = Writing::ToDisk);

}  // namespace paiban::files
