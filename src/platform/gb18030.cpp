#include "platform/gb18030.h"

#include <iconv.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace paiban::platform {
namespace {

// GB18030 in numbers: two-byte codes have a lead byte 81..FE and a trail byte
// 40..FE (not 7F); four-byte codes are b0 81..FE, b1 30..39, b2 81..FE,
// b3 30..39 and are counted linearly. Four-byte codes 81308130..8431A439 cover
// the rest of the Basic Multilingual Plane through a table; from 90308130 on
// they count the supplementary planes one by one.
constexpr int kTrailCount = 0xFE - 0x40 + 1;          // 191
constexpr int kTwoByteCount = 126 * kTrailCount;      // 24066
constexpr uint32_t kFourByteBmpCount = 39420;
constexpr uint32_t kSupplementaryBase = 189000;       // linear index of 90 30 81 30

uint32_t FourByteIndex(unsigned b0, unsigned b1, unsigned b2, unsigned b3) {
  return (((b0 - 0x81) * 10 + (b1 - 0x30)) * 126 + (b2 - 0x81)) * 10 + (b3 - 0x30);
}

void AppendFourByte(std::string& out, uint32_t index) {
  const char b3 = static_cast<char>(0x30 + index % 10);
  index /= 10;
  const char b2 = static_cast<char>(0x81 + index % 126);
  index /= 126;
  const char b1 = static_cast<char>(0x30 + index % 10);
  index /= 10;
  const char b0 = static_cast<char>(0x81 + index);
  out += b0;
  out += b1;
  out += b2;
  out += b3;
}

// Mapping tables read off the C library's own GB18030 converter once per
// process, so that our crossings agree byte for byte with the strict iconv
// conversions used for files.
struct Tables {
  std::vector<char16_t> two_byte = std::vector<char16_t>(kTwoByteCount, 0);
  std::vector<char16_t> four_byte = std::vector<char16_t>(kFourByteBmpCount, 0);
  // Encoded form of every BMP code point from U+0080: a two-byte code as its
  // 16-bit value (>= 0x8140), a four-byte code as 0x80000000 | linear index.
  std::vector<uint32_t> encode = std::vector<uint32_t>(0x10000, 0);

  Tables() {
    iconv_t cd = iconv_open("GB18030", "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      char in_bytes[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
      char* in = in_bytes;
      size_t in_left = 2;
      char out_bytes[8];
      char* o = out_bytes;
      size_t out_left = sizeof out_bytes;
      if (iconv(cd, &in, &in_left, &o, &out_left) == static_cast<size_t>(-1)) continue;
      const auto* b = reinterpret_cast<const unsigned char*>(out_bytes);
      const size_t n = sizeof out_bytes - out_left;
      if (n == 2 && b[1] >= 0x40) {
        const uint32_t code = (b[0] << 8) | b[1];
        encode[c] = code;
        two_byte[(b[0] - 0x81) * kTrailCount + (b[1] - 0x40)] = c;
      } else if (n == 4) {
        const uint32_t index = FourByteIndex(b[0], b[1], b[2], b[3]);
        encode[c] = 0x80000000u | index;
        if (index < kFourByteBmpCount) four_byte[index] = c;
      }
    }
    iconv_close(cd);
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

// One step of decoding: the code point at `pos` and the number of bytes it
// takes. Bytes that form no character decode to U+DC00 + byte, one at a time.
struct Decoded {
  char32_t code_point;
  size_t length;
  bool valid;
};

Decoded DecodeOne(const Tables& t, std::string_view s, size_t pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) return {b0, 1, true};
  const Decoded invalid{static_cast<char32_t>(0xDC00 + b0), 1, false};
  if (b0 == 0x80 || b0 == 0xFF || pos + 1 >= s.size()) return invalid;
  const auto b1 = static_cast<unsigned char>(s[pos + 1]);
  if (b1 >= 0x30 && b1 <= 0x39) {
    if (pos + 3 >= s.size()) return invalid;
    const auto b2 = static_cast<unsigned char>(s[pos + 2]);
    const auto b3 = static_cast<unsigned char>(s[pos + 3]);
    if (b2 < 0x81 || b2 > 0xFE || b3 < 0x30 || b3 > 0x39) return invalid;
    const uint32_t index = FourByteIndex(b0, b1, b2, b3);
    if (index < kFourByteBmpCount) {
      const char16_t c = t.four_byte[index];
      return c ? Decoded{c, 4, true} : invalid;
    }
    if (index >= kSupplementaryBase && index - kSupplementaryBase < 0x100000) {
      return {0x10000 + (index - kSupplementaryBase), 4, true};
    }
    return invalid;
  }
  if (b1 < 0x40 || b1 == 0x7F || b1 == 0xFF) return invalid;
  const char16_t c = t.two_byte[(b0 - 0x81) * kTrailCount + (b1 - 0x40)];
  return c ? Decoded{c, 2, true} : invalid;
}

void Encode(const Tables& t, std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c >= 0x10000) {
    AppendFourByte(out, kSupplementaryBase + (c - 0x10000));
  } else {
    const uint32_t e = t.encode[c];
    if (e & 0x80000000u) {
      AppendFourByte(out, e & 0x7FFFFFFFu);
    } else if (e) {
      out += static_cast<char>(e >> 8);
      out += static_cast<char>(e & 0xFF);
    } else {
      out += '?';
    }
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence strictly (no overlong forms, no surrogates);
// anything else is one byte of U+FFFD.
std::pair<char32_t, size_t> DecodeUtf8(std::string_view s, size_t pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) return {b0, 1};
  auto cont = [&](size_t k) {
    return pos + k < s.size() && (static_cast<unsigned char>(s[pos + k]) & 0xC0) == 0x80;
  };
  auto bits = [&](size_t k) { return static_cast<char32_t>(s[pos + k] & 0x3F); };
  if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) return {((b0 & 0x1F) << 6) | bits(1), 2};
  if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
    const char32_t c = ((b0 & 0x0F) << 12) | (bits(1) << 6) | bits(2);
    if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) return {c, 3};
  }
  if (b0 >= 0xF0 && b0 <= 0xF4 && cont(1) && cont(2) && cont(3)) {
    const char32_t c = ((b0 & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
    if (c >= 0x10000 && c <= 0x10FFFF) return {c, 4};
  }
  return {0xFFFD, 1};
}

}  // namespace

std::u16string Gb18030ToUtf16(std::string_view text) {
  const Tables& t = GetTables();
  // At most one unit per byte: an ASCII byte gives one, two bytes give one,
  // four bytes give at most two.
  std::u16string out(text.size(), u'\0');
  char16_t* o = out.data();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t pos = 0; pos < n;) {
    if (pos + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, bytes + pos, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        for (int k = 0; k < 8; ++k) *o++ = bytes[pos + k];
        pos += 8;
        continue;
      }
    }
    const unsigned char b = bytes[pos];
    if (b < 0x80) {
      *o++ = b;
      ++pos;
      continue;
    }
    if (pos + 1 < n && b >= 0x81 && b <= 0xFE) {
      const unsigned char b1 = bytes[pos + 1];
      if (b1 >= 0x40 && b1 != 0x7F && b1 != 0xFF) {
        const char16_t c = t.two_byte[(b - 0x81) * kTrailCount + (b1 - 0x40)];
        if (c) {
          *o++ = c;
          pos += 2;
          continue;
        }
      }
    }
    const Decoded d = DecodeOne(t, text, pos);
    if (d.code_point >= 0x10000) {
      const char32_t v = d.code_point - 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (v >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      *o++ = static_cast<char16_t>(d.code_point);
    }
    pos += d.length;
  }
  out.resize(o - out.data());
  return out;
}

std::string Utf16ToGb18030(std::u16string_view text) {
  const Tables& t = GetTables();
  // At most four bytes per unit, and a surrogate pair is two units.
  std::string out(text.size() * 4, '\0');
  char* o = out.data();
  const size_t n = text.size();
  auto four = [&](uint32_t index) {
    o[3] = static_cast<char>(0x30 + index % 10);
    index /= 10;
    o[2] = static_cast<char>(0x81 + index % 126);
    index /= 126;
    o[1] = static_cast<char>(0x30 + index % 10);
    o[0] = static_cast<char>(0x81 + index / 10);
    o += 4;
  };
  for (size_t i = 0; i < n; ++i) {
    const char16_t u = text[i];
    if (u < 0x80) {
      *o++ = static_cast<char>(u);
    } else if (u < 0xD800 || u > 0xDFFF) {
      const uint32_t e = t.encode[u];
      if (e & 0x80000000u) {
        four(e & 0x7FFFFFFFu);
      } else if (e) {
        *o++ = static_cast<char>(e >> 8);
        *o++ = static_cast<char>(e & 0xFF);
      } else {
        *o++ = '?';
      }
    } else if (u <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      four(kSupplementaryBase + (((u - 0xD800) << 10) | (text[i + 1] - 0xDC00)));
      ++i;
    } else if (u >= 0xDC80 && u <= 0xDCFF) {
      *o++ = static_cast<char>(u - 0xDC00);  // a byte that was no character
    } else {
      *o++ = '?';
    }
  }
  out.resize(o - out.data());
  return out;
}

std::string Utf8ToGb18030(std::string_view utf8) {
  const Tables& t = GetTables();
  std::string out;
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    const auto [c, n] = DecodeUtf8(utf8, pos);
    Encode(t, out, c);
    pos += n;
  }
  return out;
}

std::string Gb18030ToUtf8(std::string_view text) {
  const Tables& t = GetTables();
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (size_t pos = 0; pos < text.size();) {
    const Decoded d = DecodeOne(t, text, pos);
    AppendUtf8(out, d.valid ? d.code_point : 0xFFFD);
    pos += d.length;
  }
  return out;
}

std::string CodePointToGb18030(char32_t code_point) {
  std::string out;
  if (code_point == 0 || (code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF) {
    return out;
  }
  Encode(GetTables(), out, code_point);
  return out;
}

}  // namespace paiban::platform
