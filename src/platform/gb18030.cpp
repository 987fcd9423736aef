#include "platform/gb18030.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paiban::platform {
namespace {

// GB18030 in numbers: two-byte codes have a lead byte 81..FE and a trail byte
// 40..FE (not 7F); four-byte codes are b0 81..FE, b1 30..39, b2 81..FE,
// b3 30..39 and are counted linearly. Four-byte codes 81308130..8431A439 cover
// the rest of the Basic Multilingual Plane through a table; from 90308130 on
// they count the supplementary planes one by one.
constexpr int kTrailCount = 0xFE - 0x40 + 1;      // 191
constexpr int kTwoByteCount = 126 * kTrailCount;  // 24066
constexpr uint32_t kFourByteBmpCount = 39420;
constexpr uint32_t kSupplementaryBase = 189000;  // linear index of 90 30 81 30

constexpr uint32_t FourByteIndex(unsigned b0, unsigned b1, unsigned b2, unsigned b3) {
  return (((b0 - 0x81) * 10 + (b1 - 0x30)) * 126 + (b2 - 0x81)) * 10 + (b3 - 0x30);
}

inline int TwoByteIndex(unsigned b0, unsigned b1) { return (b0 - 0x81) * kTrailCount + (b1 - 0x40); }
inline bool IsTwoByteLead(unsigned b) { return b >= 0x81 && b <= 0xFE; }
inline bool IsTwoByteTrail(unsigned b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// True when none of the eight bytes at p has its high bit set.
inline bool EightAscii(const unsigned char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return (word & 0x8080808080808080ull) == 0;
}

inline char* PutFourByte(char* o, uint32_t index) {
  o[3] = static_cast<char>(0x30 + index % 10);
  index /= 10;
  o[2] = static_cast<char>(0x81 + index % 126);
  index /= 126;
  o[1] = static_cast<char>(0x30 + index % 10);
  index /= 10;
  o[0] = static_cast<char>(0x81 + index);
  return o + 4;
}

inline char* PutUtf8(char* o, char32_t c) {
  if (c < 0x80) {
    *o = static_cast<char>(c);
    return o + 1;
  }
  if (c < 0x800) {
    o[0] = static_cast<char>(0xC0 | (c >> 6));
    o[1] = static_cast<char>(0x80 | (c & 0x3F));
    return o + 2;
  }
  if (c < 0x10000) {
    o[0] = static_cast<char>(0xE0 | (c >> 12));
    o[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    o[2] = static_cast<char>(0x80 | (c & 0x3F));
    return o + 3;
  }
  o[0] = static_cast<char>(0xF0 | (c >> 18));
  o[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  o[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  o[3] = static_cast<char>(0x80 | (c & 0x3F));
  return o + 4;
}

// Calls iconv on one small piece; the number of output bytes, or -1.
int IconvOne(iconv_t cd, const char* in_bytes, size_t in_size, char* out_bytes, size_t out_size) {
  char* in = const_cast<char*>(in_bytes);
  char* o = out_bytes;
  size_t out_left = out_size;
  if (iconv(cd, &in, &in_size, &o, &out_left) == static_cast<size_t>(-1)) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return -1;
  }
  return static_cast<int>(out_size - out_left);
}

// Mapping tables read off the C library's own GB18030 converter once per
// process, so that our crossings agree byte for byte with the strict iconv
// conversions used for files.
struct Tables {
  // The character of each two-byte code, for those that are BMP characters.
  std::vector<char16_t> two_byte = std::vector<char16_t>(kTwoByteCount, 0);
  std::vector<char16_t> four_byte = std::vector<char16_t>(kFourByteBmpCount, 0);
  // Encoded form of every BMP code point from U+0080: a two-byte code as its
  // 16-bit value (>= 0x8140), a four-byte code as 0x80000000 | linear index.
  std::vector<uint32_t> encode = std::vector<uint32_t>(0x10000, 0);
  // A few two-byte codes stand for supplementary characters (GB18030-2022
  // moved six former private-use codes there, FE51 for U+20087 and so on);
  // those characters are written as the two-byte code, as the C library does.
  std::vector<std::pair<uint16_t, char32_t>> two_byte_supplementary;
  // The UTF-8 bytes of each two-byte code and their count; 0 for no character.
  struct Utf8Bytes {
    char bytes[4];
    uint32_t count;
  };
  std::vector<Utf8Bytes> two_byte_utf8 = std::vector<Utf8Bytes>(kTwoByteCount, Utf8Bytes{{0, 0, 0, 0}, 0});

  Tables() {
    iconv_t to_gb = iconv_open("GB18030", "UTF-32LE");
    iconv_t from_gb = iconv_open("UTF-32LE", "GB18030");
    if (to_gb == reinterpret_cast<iconv_t>(-1) || from_gb == reinterpret_cast<iconv_t>(-1)) return;
    char out[16];
    auto learn = [&](char32_t c, const unsigned char* b, int n) {
      if (n == 2 && IsTwoByteTrail(b[1])) {
        encode[c] = (b[0] << 8) | b[1];
        two_byte[TwoByteIndex(b[0], b[1])] = static_cast<char16_t>(c);
      } else if (n == 4) {
        const uint32_t index = FourByteIndex(b[0], b[1], b[2], b[3]);
        encode[c] = 0x80000000u | index;
        if (index < kFourByteBmpCount) four_byte[index] = static_cast<char16_t>(c);
      }
    };
    // A block of code points per call: one call per character would cost
    // the start of every run more than the conversions themselves. A block
    // whose output does not split into exactly one code per character, two
    // bytes or four, is asked again character by character.
    constexpr char32_t kBlock = 256;
    std::vector<char> in(kBlock * 4), block_out(kBlock * 4 + 16);
    for (char32_t base = 0; base <= 0xFFFF; base += kBlock) {
      if (base >= 0xD800 && base <= 0xDFFF) continue;  // the surrogates fill whole blocks
      const char32_t first = std::max<char32_t>(base, 0x80);
      const char32_t last = base + kBlock - 1;
      size_t in_size = 0;
      for (char32_t c = first; c <= last; ++c) {
        const char bytes[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF), 0, 0};
        std::memcpy(in.data() + in_size, bytes, 4);
        in_size += 4;
      }
      const int n = IconvOne(to_gb, in.data(), in_size, block_out.data(), block_out.size());
      std::vector<std::pair<size_t, int>> codes;  // offset and length of each character's code
      size_t pos = 0;
      while (n > 0 && pos < static_cast<size_t>(n)) {
        const auto* b = reinterpret_cast<const unsigned char*>(block_out.data() + pos);
        const int length = b[0] < 0x81 || pos + 1 >= static_cast<size_t>(n) ? 0 : (b[1] >= 0x30 && b[1] <= 0x39) ? 4 : 2;
        if (length == 0 || pos + length > static_cast<size_t>(n)) break;
        codes.push_back({pos, length});
        pos += length;
      }
      if (n > 0 && pos == static_cast<size_t>(n) && codes.size() == last - first + 1) {
        for (char32_t c = first; c <= last; ++c) {
          const auto [offset, length] = codes[c - first];
          learn(c, reinterpret_cast<const unsigned char*>(block_out.data() + offset), length);
        }
        continue;
      }
      for (char32_t c = first; c <= last; ++c) {
        const char one[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF), 0, 0};
        learn(c, reinterpret_cast<const unsigned char*>(out), IconvOne(to_gb, one, 4, out, sizeof out));
      }
    }
    for (unsigned b0 = 0x81; b0 <= 0xFE; ++b0) {
      for (unsigned b1 = 0x40; b1 <= 0xFE; ++b1) {
        if (b1 == 0x7F || two_byte[TwoByteIndex(b0, b1)]) continue;
        const char in[2] = {static_cast<char>(b0), static_cast<char>(b1)};
        if (IconvOne(from_gb, in, 2, out, sizeof out) != 4) continue;
        const auto* u = reinterpret_cast<const unsigned char*>(out);
        const char32_t c = u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<char32_t>(u[3]) << 24);
        if (c >= 0x10000) two_byte_supplementary.push_back({static_cast<uint16_t>((b0 << 8) | b1), c});
      }
    }
    iconv_close(to_gb);
    iconv_close(from_gb);
    for (int i = 0; i < kTwoByteCount; ++i) {
      char32_t c = two_byte[i];
      if (c == 0) c = SupplementaryOf(static_cast<uint16_t>(((0x81 + i / kTrailCount) << 8) | (0x40 + i % kTrailCount)));
      if (c) two_byte_utf8[i].count = static_cast<uint32_t>(PutUtf8(two_byte_utf8[i].bytes, c) - two_byte_utf8[i].bytes);
    }
  }

  char32_t SupplementaryOf(uint16_t code) const {
    for (const auto& [k, c] : two_byte_supplementary) {
      if (k == code) return c;
    }
    return 0;
  }
  uint16_t TwoByteCodeOf(char32_t c) const {
    for (const auto& [k, v] : two_byte_supplementary) {
      if (v == c) return k;
    }
    return 0;
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

// Takes one GB18030 character whose first byte is >= 0x80 and moves p past
// it; 0 (and p unmoved) when the bytes are no character the tables know. The
// four-byte form of a character that has a two-byte code is not taken either:
// written back, it would come out as the other code.
inline char32_t TakeGb(const Tables& t, const unsigned char*& p, const unsigned char* end) {
  const unsigned b0 = p[0];
  if (!IsTwoByteLead(b0) || end - p < 2) return 0;
  const unsigned b1 = p[1];
  if (b1 >= 0x30 && b1 <= 0x39) {
    if (end - p < 4) return 0;
    const unsigned b2 = p[2];
    const unsigned b3 = p[3];
    if (b2 < 0x81 || b2 > 0xFE || b3 < 0x30 || b3 > 0x39) return 0;
    const uint32_t index = FourByteIndex(b0, b1, b2, b3);
    char32_t c = 0;
    if (index < kFourByteBmpCount) {
      c = t.four_byte[index];
    } else if (index >= kSupplementaryBase && index - kSupplementaryBase < 0x100000) {
      c = 0x10000 + (index - kSupplementaryBase);
      if (t.TwoByteCodeOf(c)) c = 0;
    }
    if (c) p += 4;
    return c;
  }
  if (!IsTwoByteTrail(b1)) return 0;
  char32_t c = t.two_byte[TwoByteIndex(b0, b1)];
  if (c == 0) c = t.SupplementaryOf(static_cast<uint16_t>((b0 << 8) | b1));
  if (c) p += 2;
  return c;
}

// Writes the GB18030 code of c (>= 0x80); nullptr when the C library has none.
inline char* PutGb(const Tables& t, char* o, char32_t c) {
  if (c >= 0x10000) {
    if (const uint16_t code = t.TwoByteCodeOf(c)) {
      o[0] = static_cast<char>(code >> 8);
      o[1] = static_cast<char>(code & 0xFF);
      return o + 2;
    }
    return PutFourByte(o, kSupplementaryBase + (c - 0x10000));
  }
  const uint32_t e = t.encode[c];
  if (e == 0) return nullptr;
  if (e & 0x80000000u) return PutFourByte(o, e & 0x7FFFFFFFu);
  o[0] = static_cast<char>(e >> 8);
  o[1] = static_cast<char>(e & 0xFF);
  return o + 2;
}

// Takes one UTF-8 sequence whose first byte is >= 0x80, strictly (no overlong
// forms, no surrogates, nothing above U+10FFFF); 0 (and p unmoved) when it is
// invalid.
inline char32_t TakeUtf8(const unsigned char*& p, const unsigned char* end) {
  const unsigned b0 = p[0];
  auto cont = [&](int k) { return (p[k] & 0xC0) == 0x80; };
  if (b0 < 0xC2) return 0;
  if (b0 < 0xE0) {
    if (end - p < 2 || !cont(1)) return 0;
    const char32_t c = ((b0 & 0x1F) << 6) | (p[1] & 0x3F);
    p += 2;
    return c;
  }
  if (b0 < 0xF0) {
    if (end - p < 3 || !cont(1) || !cont(2)) return 0;
    const char32_t c = ((b0 & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    p += 3;
    return c;
  }
  if (b0 > 0xF4 || end - p < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
  const char32_t c = ((b0 & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
  if (c < 0x10000 || c > 0x10FFFF) return 0;
  p += 4;
  return c;
}

inline unsigned Unit(const unsigned char* p, ByteOrder order) {
  return order == ByteOrder::LittleEndian ? (p[0] | (p[1] << 8)) : ((p[0] << 8) | p[1]);
}

inline char* PutUnit(char* o, unsigned u, ByteOrder order) {
  const char low = static_cast<char>(u & 0xFF);
  const char high = static_cast<char>(u >> 8);
  o[0] = order == ByteOrder::LittleEndian ? low : high;
  o[1] = order == ByteOrder::LittleEndian ? high : low;
  return o + 2;
}

// Shrinks `out` to the bytes written up to `end`.
inline bool Finish(std::string& out, const char* end) {
  out.resize(static_cast<size_t>(end - out.data()));
  return true;
}

}  // namespace

namespace {

// One character of the internal text as UTF-16: its units in u[0..n), p moved
// past it. A byte that is no character becomes the lone surrogate U+DC00 + byte.
inline int TakeUnits(const Tables& t, const unsigned char*& p, const unsigned char* end, char16_t* u) {
  const unsigned b = *p;
  if (b < 0x80) {
    u[0] = static_cast<char16_t>(b);
    ++p;
    return 1;
  }
  if (end - p >= 2 && IsTwoByteLead(b) && IsTwoByteTrail(p[1])) {
    if (const char16_t c = t.two_byte[TwoByteIndex(b, p[1])]) {
      u[0] = c;
      p += 2;
      return 1;
    }
  }
  const char32_t c = TakeGb(t, p, end);
  if (c == 0) {
    u[0] = static_cast<char16_t>(0xDC00 + b);
    ++p;
    return 1;
  }
  if (c >= 0x10000) {
    u[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    u[1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    return 2;
  }
  u[0] = static_cast<char16_t>(c);
  return 1;
}

// True when the sixteen bytes at p are all ASCII; `wide` then receives them
// as sixteen units.
inline bool SixteenAscii(const unsigned char* p, char16_t* wide) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  if (_mm_movemask_epi8(bytes) != 0) return false;
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(wide), _mm_unpacklo_epi8(bytes, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + 8), _mm_unpackhi_epi8(bytes, zero));
  return true;
#else
  if (!EightAscii(p) || !EightAscii(p + 8)) return false;
  for (int k = 0; k < 16; ++k) wide[k] = p[k];
  return true;
#endif
}

inline bool SixteenAscii(const unsigned char* p) {
#if defined(__SSE2__)
  return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) == 0;
#else
  return EightAscii(p) && EightAscii(p + 8);
#endif
}

// Copies the run of ASCII bytes at p to o, sixteen bytes at a time, moving
// both past it; stops at the first byte of 0x80 or above. Writes up to
// fifteen bytes past the run, which the caller has room for and overwrites.
inline void CopyAsciiRun(const unsigned char*& p, const unsigned char* end, char*& o) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
    const int high = _mm_movemask_epi8(v);
    if (high != 0) {
      const int run = __builtin_ctz(high);
      p += run;
      o += run;
      return;
    }
    p += 16;
    o += 16;
  }
#endif
  while (p < end && *p < 0x80) *o++ = static_cast<char>(*p++);
}

// Moves p past the run of ASCII bytes it stands on, sixteen bytes at a time.
inline void SkipAsciiRun(const unsigned char*& p, const unsigned char* end) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    if (high != 0) {
      p += __builtin_ctz(high);
      return;
    }
    p += 16;
  }
#endif
  while (p < end && *p < 0x80) ++p;
}

// Units between checkpoints of a crossing: a lookup walks at most this far.
constexpr size_t kCheckpointSpacing = 256;

// Writes the units of `text` to `out`, which has room for one unit per byte
// (an ASCII byte gives one, two bytes give one, four bytes give at most two),
// and answers their count. With `checkpoints`, notes a character start at
// least every kCheckpointSpacing units.
size_t CrossToUtf16(std::string_view text, char16_t* const out, std::vector<Utf16Checkpoint>* checkpoints) {
  const Tables& t = GetTables();
  // A local copy of the table pointer: the units are written through
  // char16_t*, which could alias the table, so it would be reloaded per unit.
  const char16_t* const two_byte = t.two_byte.data();
  char16_t* o = out;
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* p = begin;
  const auto* const end = p + text.size();
  size_t next_checkpoint = 0;
  while (p < end) {
    if (checkpoints && static_cast<size_t>(o - out) >= next_checkpoint) {
      checkpoints->push_back({static_cast<size_t>(o - out), static_cast<size_t>(p - begin)});
      next_checkpoint = static_cast<size_t>(o - out) + kCheckpointSpacing;
    }
    if (end - p >= 16 && SixteenAscii(p, o)) {
      o += 16;
      p += 16;
      continue;
    }
    const unsigned b = *p;
    if (b < 0x80) {
      *o++ = static_cast<char16_t>(b);
      ++p;
      continue;
    }
    // Chinese text runs on in two-byte codes: a tight loop for as long as they last.
    if (end - p >= 2 && IsTwoByteLead(b) && IsTwoByteTrail(p[1])) {
      if (const char16_t c = two_byte[TwoByteIndex(b, p[1])]) {
        *o++ = c;
        p += 2;
        continue;
      }
    }
    o += TakeUnits(t, p, end, o);
  }
  return static_cast<size_t>(o - out);
}

}  // namespace

std::u16string Gb18030ToUtf16(std::string_view text) {
  std::u16string out(text.size(), u'\0');
  out.resize(CrossToUtf16(text, out.data(), nullptr));
  return out;
}

void AppendUtf16AsGb18030(std::u16string_view text, std::string& out) {
  const Tables& t = GetTables();
  // Through a small buffer, at most four bytes per unit, so that the result
  // grows by what it needs and no more.
  constexpr size_t kChunk = 1024;
  char buffer[kChunk * 4 + 4];
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    char* o = buffer;
    const size_t stop = std::min(n, i + kChunk);
    for (; i < stop; ++i) {
      const char16_t u = text[i];
      if (u < 0x80) {
        *o++ = static_cast<char>(u);
      } else if (u < 0xD800 || u > 0xDFFF) {
        char* next = PutGb(t, o, u);
        if (next) {
          o = next;
        } else {
          *o++ = '?';
        }
      } else if (u <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        // A pair may reach past the chunk by one unit: the buffer has room.
        o = PutGb(t, o, 0x10000 + (((u - 0xD800) << 10) | (text[i + 1] - 0xDC00)));
        ++i;
      } else if (u >= 0xDC80 && u <= 0xDCFF) {
        *o++ = static_cast<char>(u - 0xDC00);  // a byte that was no character
      } else {
        *o++ = '?';
      }
    }
    out.append(buffer, static_cast<size_t>(o - buffer));
  }
}

std::string Utf16ToGb18030(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  AppendUtf16AsGb18030(text, out);
  return out;
}

bool StartsCharacter(std::string_view text, size_t known, size_t at) {
  const Tables& t = GetTables();
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* p = begin + known;
  const auto* const target = begin + at;
  const auto* const end = begin + text.size();
  char16_t scratch[2];
  while (p < target) {
    if (target - p >= 16 && SixteenAscii(p)) {
      p += 16;
      continue;
    }
    TakeUnits(t, p, end, scratch);
  }
  return p == target;
}

Utf16Crossing::Utf16Crossing() = default;
Utf16Crossing::~Utf16Crossing() = default;

std::u16string_view Utf16Crossing::Assign(std::string_view text) {
  if (capacity_ < text.size()) {
    // Uninitialised: every unit used is written first.
    units_.reset(new char16_t[text.size()]);
    capacity_ = text.size();
  }
  text_ = text;
  checkpoints_.clear();
  size_ = CrossToUtf16(text, units_.get(), &checkpoints_);
  checkpoints_.push_back({size_, text.size()});
  cursor_ = {0, 0};
  return units();
}

std::optional<size_t> Utf16Crossing::ByteAt(size_t unit) {
  if (unit >= size_) return unit == size_ ? std::optional<size_t>(text_.size()) : std::nullopt;
  // From the cursor when the unit lies ahead of it and no checkpoint between,
  // otherwise from the last checkpoint at or before the unit.
  const auto after = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), unit,
                                      [](size_t u, const Checkpoint& c) { return u < c.unit; });
  const Checkpoint& before = *(after - 1);  // the first checkpoint is unit 0
  Checkpoint at = (cursor_.unit <= unit && cursor_.unit >= before.unit) ? cursor_ : before;
  const Tables& t = GetTables();
  const auto* const begin = reinterpret_cast<const unsigned char*>(text_.data());
  const auto* p = begin + at.byte;
  const auto* const end = begin + text_.size();
  size_t u = at.unit;
  char16_t scratch[2];
  while (u < unit) {
    if (unit - u >= 16 && end - p >= 16 && SixteenAscii(p)) {
      u += 16;
      p += 16;
      continue;
    }
    u += TakeUnits(t, p, end, scratch);
  }
  cursor_ = {u, static_cast<size_t>(p - begin)};
  if (u != unit) return std::nullopt;
  return cursor_.byte;
}

std::string Utf8ToGb18030(std::string_view utf8) {
  const Tables& t = GetTables();
  std::string out;
  if (TryUtf8ToGb18030(utf8, out)) return out;
  // Each invalid byte becomes U+FFFD, four bytes in GB18030: at most four
  // bytes out per byte in.
  out.assign(utf8.size() * 4 + 4, '\0');
  char* o = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = p + utf8.size();
  while (p < end) {
    if (*p < 0x80) {
      *o++ = static_cast<char>(*p++);
      continue;
    }
    char32_t c = TakeUtf8(p, end);
    if (c == 0) {
      c = 0xFFFD;
      ++p;
    }
    char* next = PutGb(t, o, c);
    if (next) {
      o = next;
    } else {
      *o++ = '?';
    }
  }
  out.resize(o - out.data());
  return out;
}

std::string Gb18030ToUtf8(std::string_view text) {
  const Tables& t = GetTables();
  // Each byte that is no character becomes U+FFFD, three bytes in UTF-8: at
  // most three bytes out per byte in.
  std::string out(text.size() * 3 + 4, '\0');
  char* o = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    if (*p < 0x80) {
      *o++ = static_cast<char>(*p++);
      continue;
    }
    char32_t c = TakeGb(t, p, end);
    if (c == 0) {
      c = 0xFFFD;
      ++p;
    }
    o = PutUtf8(o, c);
  }
  out.resize(o - out.data());
  return out;
}

void AppendUtf8(std::string& out, char32_t code_point) {
  char bytes[4];
  out.append(bytes, static_cast<size_t>(PutUtf8(bytes, code_point) - bytes));
}

std::string CodePointToGb18030(char32_t code_point) {
  if (code_point == 0 || (code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF) return {};
  char buffer[4];
  if (code_point < 0x80) return std::string(1, static_cast<char>(code_point));
  const char* end = PutGb(GetTables(), buffer, code_point);
  return end ? std::string(buffer, static_cast<size_t>(end - buffer)) : std::string("?");
}

bool TryUtf8ToGb18030(std::string_view utf8, std::string& out, bool* malformed) {
  if (malformed) *malformed = false;
  const Tables& t = GetTables();
  // Local copies of the table pointers: the output is written through char*,
  // which could alias the vectors, so the compiler would reload them per byte.
  const uint32_t* const encode = t.encode.data();
  // GB18030 is as long as UTF-8 or shorter but for a few characters of two
  // UTF-8 bytes that take four: room for the input and some slack, grown when
  // those eat the slack, so that the text does not hold twice its size.
  constexpr size_t kSlack = 16;
  out.resize(utf8.size() + kSlack);
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = p + utf8.size();
  char* o = out.data();
  while (p < end) {
    const unsigned b0 = *p;
    if (b0 < 0x80) {
      CopyAsciiRun(p, end, o);
      continue;
    }
    // Three bytes hold every Chinese character of the BMP, and Chinese text
    // runs on in them: a tight loop for as long as they last.
    while (end - p >= 3 && (p[0] & 0xF0) == 0xE0 && ((p[1] & 0xC0) | ((p[2] & 0xC0) >> 2)) == 0xA0) {
      const char32_t c = ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
      const uint32_t e = encode[c];
      // Overlong forms (below U+0800), surrogates (no code) and four-byte
      // codes take the general way below.
      if (c < 0x800 || e == 0 || (e & 0x80000000u)) break;
      o[0] = static_cast<char>(e >> 8);
      o[1] = static_cast<char>(e & 0xFF);
      o += 2;
      p += 3;
    }
    if (p == end || *p < 0x80) continue;
    // Each way above writes no more than it reads; this one may write up to
    // two bytes more.
    const size_t used = static_cast<size_t>(o - out.data());
    if (out.size() - used < static_cast<size_t>(end - p) + kSlack) {
      out.resize(std::max(out.size() * 2, used + static_cast<size_t>(end - p) + 2 * kSlack));
      o = out.data() + used;
    }
    const char32_t c = TakeUtf8(p, end);
    if (c == 0) {
      if (malformed) *malformed = true;
      return false;
    }
    o = PutGb(t, o, c);
    if (!o) return false;
  }
  return Finish(out, o);
}

bool Utf8CrossesToGb18030(std::string_view utf8, bool* malformed) {
  if (malformed) *malformed = false;
  const uint32_t* const encode = GetTables().encode.data();
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = p + utf8.size();
  while (p < end) {
    if (*p < 0x80) {
      SkipAsciiRun(p, end);
      continue;
    }
    // Chinese text runs on in three-byte characters, as in the crossing.
    while (end - p >= 3 && (p[0] & 0xF0) == 0xE0 && ((p[1] & 0xC0) | ((p[2] & 0xC0) >> 2)) == 0xA0) {
      const char32_t c = ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
      if (c < 0x800 || encode[c] == 0) break;
      p += 3;
    }
    if (p == end || *p < 0x80) continue;
    // As the crossing decides: well-formed UTF-8, and a code for every
    // character of the BMP (every supplementary character has one).
    const char32_t c = TakeUtf8(p, end);
    if (c == 0) {
      if (malformed) *malformed = true;
      return false;
    }
    if (c < 0x10000 && encode[c] == 0) return false;
  }
  return true;
}

bool TryGb18030ToUtf8(std::string_view text, std::string& out) {
  const Tables& t = GetTables();
  const Tables::Utf8Bytes* const utf8_of = t.two_byte_utf8.data();
  // A two-byte code becomes at most four bytes (a supplementary character);
  // four spare bytes at the end.
  out.resize(text.size() * 2 + 4);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  char* o = out.data();
  while (p < end) {
    const unsigned b0 = *p;
    if (b0 < 0x80) {
      CopyAsciiRun(p, end, o);
      continue;
    }
    // Two-byte codes (lead 81..FE, trail 40..FE but 7F) hold all of GBK, and
    // Chinese text runs on in them: a tight loop for as long as they last.
    while (end - p >= 2 && p[0] >= 0x81 && p[0] != 0xFF && p[1] >= 0x40 && p[1] != 0x7F && p[1] != 0xFF) {
      const Tables::Utf8Bytes& u = utf8_of[(p[0] - 0x81) * kTrailCount + (p[1] - 0x40)];
      if (u.count == 0) return false;
      // Four bytes stored, two or three kept: the output has room to spare.
      std::memcpy(o, &u, 4);
      o += u.count;
      p += 2;
    }
    if (p == end || *p < 0x80) continue;
    const char32_t c = TakeGb(t, p, end);
    if (c == 0) return false;
    o = PutUtf8(o, c);
  }
  return Finish(out, o);
}

bool TryUtf16ToGb18030(std::string_view bytes, ByteOrder order, std::string& out) {
  if (bytes.size() % 2) return false;
  const Tables& t = GetTables();
  const uint32_t* const encode = t.encode.data();
  out.resize(bytes.size() * 2);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  char* o = out.data();
  while (p < end) {
    const unsigned u = Unit(p, order);
    p += 2;
    if (u < 0x80) {
      *o++ = static_cast<char>(u);
      continue;
    }
    if (u < 0xD800 || u > 0xDFFF) {
      const uint32_t e = encode[u];
      if (e != 0 && !(e & 0x80000000u)) {
        o[0] = static_cast<char>(e >> 8);
        o[1] = static_cast<char>(e & 0xFF);
        o += 2;
        continue;
      }
      o = PutGb(t, o, u);
      if (!o) return false;
      continue;
    }
    if (u >= 0xDC00 || end - p < 2) return false;
    const unsigned low = Unit(p, order);
    if (low < 0xDC00 || low > 0xDFFF) return false;
    p += 2;
    o = PutGb(t, o, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
  }
  return Finish(out, o);
}

bool TryGb18030ToUtf16(std::string_view text, ByteOrder order, std::string& out) {
  const Tables& t = GetTables();
  const char16_t* const two_byte = t.two_byte.data();
  out.resize(text.size() * 2);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  char* o = out.data();
  while (p < end) {
    const unsigned b0 = *p;
    if (b0 < 0x80) {
      o = PutUnit(o, b0, order);
      ++p;
      continue;
    }
    if (end - p >= 2 && IsTwoByteLead(b0) && IsTwoByteTrail(p[1])) {
      if (const char16_t c = two_byte[TwoByteIndex(b0, p[1])]) {
        o = PutUnit(o, c, order);
        p += 2;
        continue;
      }
    }
    const char32_t c = TakeGb(t, p, end);
    if (c == 0) return false;
    if (c >= 0x10000) {
      o = PutUnit(o, 0xD800 + ((c - 0x10000) >> 10), order);
      o = PutUnit(o, 0xDC00 + ((c - 0x10000) & 0x3FF), order);
    } else {
      o = PutUnit(o, c, order);
    }
  }
  return Finish(out, o);
}

}  // namespace paiban::platform
