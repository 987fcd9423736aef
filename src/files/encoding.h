#pragma once

// The encoding codes that name a file's encoding: found by the reader, used
// by the writer, and chosen by the output-encoding list.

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
// "UTF-8", "Unicode", "UnicodeBE". Item 0 keeps each file's own encoding;
// items 1 to 4 stand for codes 1 to 4. Big5 is reached only through item 0.
inline EncodingCode EncodingForChoice(int choice, EncodingCode detected) {
  if (choice >= 1 && choice <= 4) return static_cast<EncodingCode>(choice);
  return detected;
}

}  // namespace paiban::files
