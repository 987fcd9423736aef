#include "platform/script_filter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "platform/gb18030.h"

namespace paiban::platform {
namespace {

// One character of the internal text, as handed to the converter.
struct Unit {
  size_t byte_pos;
  uint8_t byte_len;
  bool valid;     // false for a byte that forms no character
  char32_t sent;  // U+FFFD for such a byte, a space for NUL, else the character
};

// Walks the characters of an internal text together with its UTF-16 form, so
// that every character knows its bytes. The byte lengths follow the decoder:
// a character from a four-byte code has a digit as its second byte. That
// holds beyond the BMP too: six characters there have two-byte codes (FE51 is
// U+20087), so a surrogate pair does not mean four bytes.
class CharWalker {
 public:
  explicit CharWalker(std::string_view text) : text_(text), units_(Gb18030ToUtf16(text)) {}

  bool Done() const { return byte_ >= text_.size() || unit_ >= units_.size(); }
  size_t byte() const { return byte_; }
  bool AtAscii() const { return static_cast<unsigned char>(text_[byte_]) < 0x80; }

  Unit Next() {
    const char16_t u = units_[unit_];
    Unit r{byte_, 1, true, u};
    if (u < 0x80) {
      if (u == 0) r.sent = U' ';  // the converter reads up to a NUL
      ++unit_;
    } else if (u >= 0xD800 && u <= 0xDBFF && unit_ + 1 < units_.size() && units_[unit_ + 1] >= 0xDC00 &&
               units_[unit_ + 1] <= 0xDFFF) {
      r.sent = 0x10000 + ((u - 0xD800) << 10) + (units_[unit_ + 1] - 0xDC00);
      unit_ += 2;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      r.valid = false;
      r.sent = 0xFFFD;
      ++unit_;
    } else {
      ++unit_;
    }
    if (r.valid && u >= 0x80) {
      const bool four = byte_ + 1 < text_.size() && text_[byte_ + 1] >= '0' && text_[byte_ + 1] <= '9';
      r.byte_len = four ? 4 : 2;
    }
    r.byte_len = static_cast<uint8_t>(std::min<size_t>(r.byte_len, text_.size() - byte_));
    byte_ += r.byte_len;
    return r;
  }

 private:
  std::string_view text_;
  std::u16string units_;
  size_t byte_ = 0;
  size_t unit_ = 0;
};

std::string ToUtf8(std::span<const Unit> units) {
  std::string out;
  out.reserve(units.size() * 3);
  for (const Unit& u : units) AppendUtf8(out, u.sent);
  return out;
}

}  // namespace

std::vector<char32_t> Utf8CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size() / 2 + 1);
  for (size_t pos = 0; pos < s.size();) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    auto cont = [&](size_t k) {
      return pos + k < s.size() && (static_cast<unsigned char>(s[pos + k]) & 0xC0) == 0x80;
    };
    auto bits = [&](size_t k) { return static_cast<char32_t>(s[pos + k] & 0x3F); };
    char32_t c = 0xFFFD;
    size_t n = 1;
    if (b0 < 0x80) {
      c = b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) {
      c = ((b0 & 0x1F) << 6) | bits(1);
      n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
      const char32_t v = ((b0 & 0x0F) << 12) | (bits(1) << 6) | bits(2);
      if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
        c = v;
        n = 3;
      }
    } else if (b0 >= 0xF0 && b0 <= 0xF4 && cont(1) && cont(2) && cont(3)) {
      const char32_t v = ((b0 & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
      if (v >= 0x10000 && v <= 0x10FFFF) {
        c = v;
        n = 4;
      }
    }
    out.push_back(c);
    pos += n;
  }
  return out;
}

namespace {

// Puts the converted character in place of the original when both take the
// same number of bytes; otherwise the original stays.
void Take(const Unit& unit, char32_t to, char* out) {
  if (!unit.valid || to == unit.sent) return;
  const std::string bytes = CodePointToGb18030(to);
  if (bytes.size() != unit.byte_len) return;
  std::memcpy(out + unit.byte_pos, bytes.data(), bytes.size());
}

// Whether a result can be read one to one against its input: as many
// characters, and every character that is not Chinese where it was.
bool LinesUp(std::span<const Unit> units, const std::vector<char32_t>& result) {
  if (result.size() != units.size()) return false;
  for (size_t i = 0; i < units.size(); ++i) {
    if (!IsHanCodePoint(units[i].sent) && result[i] != units[i].sent) return false;
  }
  return true;
}

std::optional<std::vector<char32_t>> Converted(std::span<const Unit> units, const Utf8Conversion& convert) {
  const std::optional<std::string> result = convert(ToUtf8(units));
  if (!result) return std::nullopt;
  return Utf8CodePoints(*result);
}

// A run of Chinese characters whose result did not line up: each character
// on its own, kept when it comes back as exactly one character.
void ConvertEach(std::span<const Unit> run, const Utf8Conversion& convert, char* out) {
  for (size_t i = 0; i < run.size(); ++i) {
    const auto result = Converted(run.subspan(i, 1), convert);
    if (result && result->size() == 1) Take(run[i], (*result)[0], out);
  }
}

// One piece of text. Converting it whole keeps the phrases; when the result
// does not line up, each run of Chinese characters between other characters
// is converted on its own, and a run that still does not line up goes
// character by character. Characters that are not Chinese never change.
void ConvertPiece(std::span<const Unit> units, const Utf8Conversion& convert, char* out) {
  if (std::none_of(units.begin(), units.end(), [](const Unit& u) { return IsHanCodePoint(u.sent); })) return;
  const auto whole = Converted(units, convert);
  if (!whole) return;
  if (LinesUp(units, *whole)) {
    for (size_t i = 0; i < units.size(); ++i) Take(units[i], (*whole)[i], out);
    return;
  }
  for (size_t start = 0; start < units.size();) {
    if (!IsHanCodePoint(units[start].sent)) {
      ++start;
      continue;
    }
    size_t end = start + 1;
    while (end < units.size() && IsHanCodePoint(units[end].sent)) ++end;
    const std::span<const Unit> run = units.subspan(start, end - start);
    const auto result = Converted(run, convert);
    if (result && result->size() == run.size()) {
      for (size_t i = 0; i < run.size(); ++i) Take(run[i], (*result)[i], out);
    } else if (result) {
      ConvertEach(run, convert, out);
    }
    start = end;
  }
}

}  // namespace

bool IsHanCodePoint(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) ||    // unified ideographs
         (c >= 0x3400 && c <= 0x4DBF) ||    // extension A
         (c >= 0x20000 && c <= 0x3FFFF) ||  // extensions B and later
         (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
         (c >= 0x2E80 && c <= 0x2FDF) ||    // radicals
         (c >= 0x3005 && c <= 0x3007) || (c >= 0x3021 && c <= 0x3029);
}

void ConvertScriptPiece(std::string_view piece, const Utf8Conversion& convert, char* out) {
  CharWalker walker(piece);
  std::vector<Unit> units;
  while (!walker.Done()) units.push_back(walker.Next());
  ConvertPiece(units, convert, out);
}

std::string ConvertChineseScriptWith(std::string_view text, const Utf8Conversion& convert) {
  std::string out(text);
  CharWalker walker(text);
  std::vector<Unit> units;
  while (!walker.Done()) {
    units.clear();
    const size_t start = walker.byte();
    while (!walker.Done()) {
      const size_t used = walker.byte() - start;
      if (used >= kScriptPieceBytes && (walker.AtAscii() || used >= kScriptPieceBytes + kScriptPieceSlack))
        break;
      units.push_back(walker.Next());
    }
    ConvertPiece(units, convert, out.data());
  }
  return out;
}

}  // namespace paiban::platform
