#pragma once

// Reading a file as internal text with its encoding detected.
//
// Detection, in order: a byte-order mark (UTF-8, UTF-16 little-endian, UTF-16
// big-endian); a charset declaration in the meta tags of an HTML head (UTF-8,
// Big5-HKSCS, Big5), taken only when the file's bytes are valid in it; UTF-8
// without a mark, when the bytes are valid UTF-8 and hold anything beyond
// ASCII; otherwise ANSI, the bytes as they are. The text ends at its first NUL.

#include <filesystem>
#include <string>
#include <system_error>

#include "files/encoding.h"

namespace paiban::files {

struct DecodedText {
  std::string text;  // internal text
  EncodingCode encoding = EncodingCode::Ansi;
  bool cut_at_nul = false;   // the content went on after a NUL, which ends the text
  size_t substitutions = 0;  // sequences a marked file held that its encoding has not, now U+FFFD
};

// The internal text and encoding of a file's content already in memory (the
// bytes of a file, or of standard input).
DecodedText DecodeFileContent(std::string bytes);

enum class ReadStatus { Ok, CannotOpen };

struct ReadResult {
  ReadStatus status = ReadStatus::CannotOpen;
  std::error_code error;  // why the file could not be opened or read
  // When the file could not be read: the empty text, and `encoding` means nothing.
  DecodedText content;
};

// Reads a file whole, with one open and one pass over its bytes in memory.
// The file is opened for reading only.
ReadResult ReadTextFile(const std::filesystem::path& path);

}  // namespace paiban::files
