#pragma once

// Lossless crossings between the internal text (GB18030 bytes) and Unicode.
//
// The internal text may hold byte sequences that are no GB18030 character (a
// truncated double-byte character at the end of a file, a stray 0x80 or 0xFF).
// Towards UTF-16 each such byte becomes the lone surrogate U+DC00 + byte, and
// back again the byte itself, so Utf16ToGb18030(Gb18030ToUtf16(t)) == t for
// every byte string t. The pattern engine works on code units and never joins
// a lone surrogate with anything, so these bytes survive a replacement.
// Towards UTF-8 (file names, the command line, OpenCC) such bytes become U+FFFD.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace paiban::platform {

std::u16string Gb18030ToUtf16(std::string_view text);
std::string Utf16ToGb18030(std::u16string_view text);
// Appends the internal text of `units` to `out`, as Utf16ToGb18030 gives it.
void AppendUtf16AsGb18030(std::u16string_view units, std::string& out);

// A text crossed to UTF-16 for the pattern engine, in storage that is reused
// from one text to the next, with the way back from unit positions to byte
// positions of the text. A replacement can then copy the stretches it leaves
// alone straight from the original bytes: a stretch that begins and ends on
// character boundaries crosses back to exactly its own bytes.
// Whether byte `at` begins a character of `text` as it crosses to UTF-16,
// given a byte `known` at or before it that does.
bool StartsCharacter(std::string_view text, size_t known, size_t at);

struct Utf16Checkpoint {
  size_t unit;
  size_t byte;
};

class Utf16Crossing {
 public:
  Utf16Crossing();
  ~Utf16Crossing();
  Utf16Crossing(const Utf16Crossing&) = delete;
  Utf16Crossing& operator=(const Utf16Crossing&) = delete;

  // Crosses `text`, which must stay alive and unchanged while it is in use;
  // the units stay valid until the next Assign.
  std::u16string_view Assign(std::string_view text);
  std::u16string_view units() const { return {units_.get(), size_}; }
  // The byte position at which unit `unit` (at most the unit count) starts a
  // character of the text; none when it is the second half of a surrogate pair.
  std::optional<size_t> ByteAt(size_t unit);

 private:
  using Checkpoint = Utf16Checkpoint;
  std::string_view text_;
  std::unique_ptr<char16_t[]> units_;
  size_t capacity_ = 0;
  size_t size_ = 0;
  std::vector<Checkpoint> checkpoints_;  // character starts, every few hundred units
  Checkpoint cursor_{0, 0};              // where the last lookup ended
};

// Invalid UTF-8 becomes U+FFFD, whose GB18030 form is the four bytes 84 31 A4 37.
std::string Utf8ToGb18030(std::string_view utf8);
std::string Gb18030ToUtf8(std::string_view text);

// The internal text of a UTF-8 literal in the source, for constants such as
// placeholders and messages. Callers keep the result rather than converting
// the same literal again in a loop.
inline std::string Gb(std::string_view utf8) { return Utf8ToGb18030(utf8); }

// Appends the UTF-8 form of one code point (U+0000 to U+10FFFF).
void AppendUtf8(std::string& out, char32_t code_point);

// The GB18030 bytes of one Unicode code point; the empty text for 0, for a
// surrogate and for values above U+10FFFF.
std::string CodePointToGb18030(char32_t code_point);

// --- Strict crossings for whole files ---
//
// Table-driven and several times faster than iconv. Each replaces the content
// of `out` and answers true only when every sequence of the input is a
// character the other side holds; `out` then holds exactly the bytes the C
// library's converter gives. On false, `out` is unspecified: the input is
// invalid, or holds one of the few sequences on which the tables do not speak
// for the C library (the obsolete four-byte forms of the six characters that
// have two-byte codes), and the caller asks iconv, which has the last word.

enum class ByteOrder { LittleEndian, BigEndian };

// `malformed`, when given, tells whether the input failed for not being
// well-formed UTF-8 at all (a sequence no UTF-8 decoder takes, iconv's
// included), so that asking iconv would be in vain.
bool TryUtf8ToGb18030(std::string_view utf8, std::string& out, bool* malformed = nullptr);
// Whether TryUtf8ToGb18030 would answer true, found without converting;
// `malformed` as it would set it.
bool Utf8CrossesToGb18030(std::string_view utf8, bool* malformed = nullptr);
bool TryGb18030ToUtf8(std::string_view text, std::string& out);
// UTF-16 as bytes, without a byte-order mark; an odd byte count is invalid.
bool TryUtf16ToGb18030(std::string_view bytes, ByteOrder order, std::string& out);
bool TryGb18030ToUtf16(std::string_view text, ByteOrder order, std::string& out);

}  // namespace paiban::platform
