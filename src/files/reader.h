#pragma once

// Reading a file as internal text with its encoding detected.
//
// Detection, in order: a byte-order mark (UTF-8, UTF-16 little-endian, UTF-16
// big-endian); a charset declaration in the meta tags of an HTML head (UTF-8,
// Big5-HKSCS, Big5), taken only when the file's bytes are valid in it; UTF-8
// without a mark, when the bytes are valid UTF-8 and hold anything beyond
// ASCII; otherwise ANSI, the bytes as they are. The text ends at its first NUL.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "files/encoding.h"

namespace paiban::files {

// The bytes of a file whose text came from UTF-8 or UTF-16 without loss:
// written back in the same encoding, the text gives exactly `content` again
// (the bytes after the byte-order mark, up to the first NUL), so an unchanged
// text can be written as these bytes without converting it.
struct SameBytes {
  std::string file;
  size_t begin = 0;
  size_t end = 0;
  std::string_view content() const { return std::string_view(file).substr(begin, end - begin); }
};

// How the encoding of a file was decided.
enum class Detection {
  ByteOrderMark,       // the mark at its start
  Declaration,         // the charset its page declares
  ValidUtf8,           // its bytes are UTF-8 and not all ASCII
  Ansi,                // none of these: GBK bytes as they are
  DeclarationIgnored,  // it declares a charset its bytes are not valid in; detected as if it declared none
};

struct DecodedText {
  std::string text;  // internal text
  EncodingCode encoding = EncodingCode::Ansi;
  Detection detection = Detection::Ansi;
  bool cut_at_nul = false;              // the content went on after a NUL, which ends the text
  size_t substitutions = 0;             // sequences a marked file held that its encoding has not, now U+FFFD
  std::optional<SameBytes> same_bytes;  // only when asked for, and only for such a text
};

// IfSame keeps the same bytes beside the text; InsteadOfText, for a caller
// that will write the text back unchanged in its own encoding and needs
// nothing else of it, keeps them instead of converting UTF-8 at all (the text
// is then empty; cut_at_nul still says whether a NUL ended it).
enum class KeepBytes { No, IfSame, InsteadOfText };

// The internal text and encoding of a file's content already in memory (the
// bytes of a file, or of standard input).
DecodedText DecodeFileContent(std::string bytes, KeepBytes keep = KeepBytes::No);

enum class ReadStatus { Ok, CannotOpen };

struct ReadResult {
  ReadStatus status = ReadStatus::CannotOpen;
  std::error_code error;  // why the file could not be opened or read
  size_t bytes = 0;       // the size of the file as read
  // When the file could not be read: the empty text, and `encoding` means nothing.
  DecodedText content;
};

// Reads a file whole, with one open and one pass over its bytes in memory.
// The file is opened for reading only. A file of more than `most_bytes` is
// not read (file_too_large).
ReadResult ReadTextFile(const std::filesystem::path& path, KeepBytes keep = KeepBytes::No,
                        size_t most_bytes = SIZE_MAX);

}  // namespace paiban::files
