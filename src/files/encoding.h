#pragma once

// The encoding codes that name a file's encoding: found by the reader, used
// by the writer, and chosen by the output-encoding list.

#include <optional>

namespace paiban::files {

enum class EncodingCode {
  Ansi = 1,  // GBK bytes as they are
  Utf8 = 2,
  Utf16Le = 3,
  Utf16Be = 4,
  Big5 = 5,
  Big5Hkscs = 6,
};

// The items of the output-encoding list, in order: "原编码保存", "ANSI",
// "UTF-8", "Unicode", "UnicodeBE". The number of an item is how the choice is
// stored and named on the command line.
enum class OutputEncoding : int { Original = 0, Ansi = 1, Utf8 = 2, Utf16Le = 3, Utf16Be = 4 };

// The choice an item number stands for; none for a number of no item.
inline std::optional<OutputEncoding> OutputEncodingAt(int index) {
  if (index < 0 || index > 4) return std::nullopt;
  return static_cast<OutputEncoding>(index);
}

// The encoding a result is written in. Original keeps each file's own
// encoding; the others stand for codes 1 to 4. Big5 is reached only through
// Original.
inline EncodingCode EncodingFor(OutputEncoding choice, EncodingCode detected) {
  if (choice == OutputEncoding::Original) return detected;
  return static_cast<EncodingCode>(static_cast<int>(choice));
}

}  // namespace paiban::files
