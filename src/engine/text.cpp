/*
 * Byte-level text helpers for a multibyte encoding whose character boundaries come from NextChar:
 * search, replacement, splitting, case mapping, conversion between ASCII and two-byte forms, and
 * slicing by character count. Searches find a candidate byte quickly, with memchr or SSE2 sixteen
 * bytes at a time. CharStartFrom then checks that the candidate begins a character, so a match
 * found by FindText never starts inside a multibyte character. Case folding touches only ASCII
 * letters; multibyte characters compare byte for byte. LeftChars, RightChars and MidChars count
 * characters with LineBreaks::AsOne, the same counting CharCount uses.
 */
#include "engine/text.h"

#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paiban::engine {
namespace {

// Only A–Z change; every other byte, including those of 0x80 and above, comes back unchanged.
char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Advances `pos` over whole characters until it reaches `target` or passes it
// (when `target` lies inside a character). Runs of ASCII go eight at a time.
size_t WalkTo(std::string_view text, size_t pos, size_t target) {
  while (pos < target) {
    // The eight-byte step is taken only when the whole word lies before `target`. A word with no
    // high bit is eight ASCII bytes, each a whole character.
    if (pos + 8 <= target) {
      uint64_t word;
      std::memcpy(&word, text.data() + pos, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        pos += 8;
        continue;
      }
    }
    pos = NextChar(text, pos);
  }
  return pos;
}

// Whether a character must start at `pos`: the text's start, or the second of
// two ASCII bytes. (An ASCII byte is never the lead of a longer character, and
// the only ASCII bytes inside a four-byte character, its second and fourth,
// are each followed or preceded by a byte of 0x81 or above.)
bool SurelyCharStart(std::string_view text, size_t pos) {
  return pos == 0 ||
         (static_cast<unsigned char>(text[pos - 1]) < 0x80 && static_cast<unsigned char>(text[pos]) < 0x80);
}

// Finds the next byte in [from, last_start] that could start `part`: the byte
// `first`, or, when `both_cases`, the letter `first` in either case. Both cases
// are looked for in one pass: a search per case would read on to the end of
// the text whenever the letter stands there in one case only, at every call,
// and a text full of "Z" searched for "z" would take time quadratic in its size.
size_t NextCandidate(std::string_view text, size_t from, size_t last_start, char first, bool both_cases) {
  // When `from` is past `last_start`, no start is left to look at.
  if (from > last_start) return std::string_view::npos;
  // `last_start` itself is included: from 3 with last_start 7 searches 5 bytes.
  const size_t span = last_start - from + 1;
  const char* const data = text.data();
  if (!both_cases) {
    const void* hit = std::memchr(data + from, first, span);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - data) : std::string_view::npos;
  }
  // Setting bit 0x20 turns an upper-case ASCII letter into its lower case, and
  // no other byte into a lower-case letter.
  const char lower = static_cast<char>(first | 0x20);
  const char* p = data + from;
  const char* const end = p + span;
#if defined(__SSE2__)
  const __m128i fold = _mm_set1_epi8(0x20), want = _mm_set1_epi8(lower);
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // For example, 'Z' (0x5A) and 'z' (0x7A) both OR to 0x7A. The lowest set bit of the mask is
    // the earliest hit in the block.
    if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, fold), want))) {
      return static_cast<size_t>(p - data) + static_cast<size_t>(__builtin_ctz(mask));
    }
  }
#endif
  // Covers the tail shorter than sixteen bytes, or the whole span without SSE2.
  for (; p < end; ++p) {
    if ((*p | 0x20) == lower) return static_cast<size_t>(p - data);
  }
  return std::string_view::npos;
}

}  // namespace

bool MatchesAt(std::string_view text, size_t at, std::string_view part, Case letter_case) {
  // A part that would run past the text's end fails before any byte is read.
  if (at + part.size() > text.size()) return false;
  const char* t = text.data() + at;
  if (letter_case == Case::Sensitive) return std::memcmp(t, part.data(), part.size()) == 0;
  for (size_t i = 0; i < part.size();) {
    const size_t next = NextChar(part, i);
    // Character boundaries come from the part. A one-byte part character matches the text byte
    // exactly or, for a letter, in the other case.
    if (next == i + 1) {
      if (t[i] != part[i] && !(IsAsciiLetter(part[i]) && FoldAscii(t[i]) == FoldAscii(part[i]))) return false;
    } else if (std::memcmp(t + i, part.data() + i, next - i) != 0) {
      return false;
    }
    i = next;
  }
  return true;
}

size_t CharStartFrom(std::string_view text, size_t known, size_t target) {
  // A target at or before `known` is answered with `known`, which is a character start.
  if (target <= known) return known;
  constexpr size_t kLookBack = 64;
  // Looks back at most 64 bytes for a byte that surely starts a character and walks from there.
  // For example, known 0 and target 1000 try r from 1000 down to 937. Only when none is found does
  // the walk start from `known`.
  const size_t limit = target - known > kLookBack ? target - kLookBack : known;
  for (size_t r = target; r > limit; --r) {
    if (SurelyCharStart(text, r)) return WalkTo(text, r, target);
  }
  return WalkTo(text, known, target);
}

std::vector<size_t> CharStarts(std::string_view text, LineBreaks breaks) {
  std::vector<size_t> starts;
  // Each character takes at least one byte, so this bounds the count. The final entry,
  // text.size(), makes starts[i+1] - starts[i] the length of character i.
  starts.reserve(text.size() + 1);
  for (size_t pos = 0; pos < text.size(); pos = NextChar(text, pos, breaks)) starts.push_back(pos);
  starts.push_back(text.size());
  return starts;
}

std::optional<size_t> FindText(std::string_view text, std::string_view part, Case letter_case, size_t from) {
  // An empty part matches at `from` only while `from` lies inside the text.
  if (part.empty()) return from < text.size() ? std::optional<size_t>(from) : std::nullopt;
  if (part.size() > text.size()) return std::nullopt;
  const size_t last_start = text.size() - part.size();
  // Case is folded in the candidate search only when the part's first byte is an ASCII letter;
  // otherwise that byte must match exactly.
  const bool both_cases = letter_case == Case::Insensitive && IsAsciiLetter(part[0]);
  size_t pos = from;
  while (pos <= last_start) {
    const size_t candidate = NextCandidate(text, pos, last_start, part[0], both_cases);
    if (candidate == std::string_view::npos) return std::nullopt;
    pos = CharStartFrom(text, pos, candidate);
    // The candidate sat inside a character. The search resumes from the character start just past
    // it, which becomes the next known start.
    if (pos != candidate) continue;  // the byte was inside a character
    if (MatchesAt(text, pos, part, letter_case)) return pos;
    // Moves on a whole character, so the next search starts at a character start.
    pos = NextChar(text, pos);
  }
  return std::nullopt;
}

size_t FindBytePair(std::string_view text, size_t from, char first, char second, Case letter_case) {
  const bool fold_first = letter_case == Case::Insensitive && IsAsciiLetter(first);
  const bool fold_second = letter_case == Case::Insensitive && IsAsciiLetter(second);
  // XOR with 0x20 gives a letter's other case ('a' and 'A'). For any other byte both names hold
  // the same byte, so the second compare repeats the first.
  const char first_other = fold_first ? static_cast<char>(first ^ 0x20) : first;
  const char second_other = fold_second ? static_cast<char>(second ^ 0x20) : second;
  const size_t n = text.size();
  const char* const p = text.data();
#if defined(__SSE2__)
  const __m128i a = _mm_set1_epi8(first), a2 = _mm_set1_epi8(first_other);
  const __m128i b = _mm_set1_epi8(second), b2 = _mm_set1_epi8(second_other);
  // Needs 17 bytes because the second load reads up to from+16. Mask bit k means the bytes at
  // from+k and from+k+1 form the pair. No character-boundary check is made.
  for (; from + 17 <= n; from += 16) {
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from + 1));
    const __m128i one = _mm_or_si128(_mm_cmpeq_epi8(v0, a), _mm_cmpeq_epi8(v0, a2));
    const __m128i two = _mm_or_si128(_mm_cmpeq_epi8(v1, b), _mm_cmpeq_epi8(v1, b2));
    if (const int mask = _mm_movemask_epi8(_mm_and_si128(one, two)))
      return from + static_cast<size_t>(__builtin_ctz(mask));
  }
#endif
  for (; from + 1 < n; ++from) {
    if ((p[from] == first || p[from] == first_other) &&
        (p[from + 1] == second || p[from + 1] == second_other)) {
      return from;
    }
  }
  return std::string_view::npos;
}

std::string ReplaceText(std::string_view text, std::string_view part, std::string_view replacement, int most,
                        Case letter_case, size_t most_bytes) {
  if (text.empty() || part.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  int done = 0;
  // `most` of 0 or below means no limit. The search resumes after each replaced match, in `text`,
  // so matches never overlap and replacements are never searched.
  while (most <= 0 || done < most) {
    const std::optional<size_t> at = FindText(text, part, letter_case, copied);
    if (!at) break;
    out.append(text.substr(copied, *at - copied));
    out.append(replacement);
    copied = *at + part.size();
    ++done;
    // Returns the unfinished output, already larger than `most_bytes`, without the rest of the
    // text.
    if (out.size() > most_bytes) return out;
  }
  // With no match, a plain copy of the input is returned.
  if (done == 0) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

std::vector<std::string_view> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) return {text};
  size_t start = 0;
  // ",a" gives "" and "a"; "a,,b" gives "a", "", "b"; "a," gives only "a".
  while (const std::optional<size_t> at = FindText(text, separator, Case::Sensitive, start)) {
    pieces.push_back(text.substr(start, *at - start));
    start = *at + separator.size();
    if (start >= text.size()) return pieces;  // no empty piece after a final separator
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

namespace {
template <class Map>
std::string MapSingleBytes(std::string_view text, Map map) {
  std::string out(text);
  for (size_t pos = 0; pos < out.size();) {
    const size_t next = NextChar(out, pos);
    // Only one-byte characters are mapped. A byte inside a multibyte character stays as it is even
    // when it lies in the letter range.
    if (next == pos + 1) out[pos] = map(out[pos]);
    pos = next;
  }
  return out;
}
}  // namespace

std::string ToUpper(std::string_view text) {
  return MapSingleBytes(text, [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
}

std::string ToLower(std::string_view text) {
  return MapSingleBytes(text, [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
}

std::string FullWidth(std::string_view text) {
  std::string out;
  // Each one-byte character grows to at most two bytes.
  out.reserve(text.size() * 2);
  for (size_t pos = 0; pos < text.size();) {
    const size_t next = NextChar(text, pos);
    const char c = text[pos];
    if (next != pos + 1) {
      out.append(text.substr(pos, next - pos));
    } else if (c == ' ') {
      out += "\xA1\xA1";
    } else if (c >= '!' && c <= '}') {
      out += '\xA3';
      out += static_cast<char>(c + 0x80);
    } else if (c == '~') {
      out += "\xA1\xAB";
    } else {
      out += c;
    }
    pos = next;
  }
  return out;
}

std::string HalfWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t next = NextChar(text, pos);
    if (next == pos + 2) {
      const auto b0 = static_cast<unsigned char>(text[pos]);
      const auto b1 = static_cast<unsigned char>(text[pos + 1]);
      // Subtracting 0x80 maps 0xA3 0xA1 to '!' and 0xA3 0xFE to '~'. Every one-byte character
      // FullWidth changed comes back as it was.
      if (b0 == 0xA3 && b1 >= 0xA1 && b1 <= 0xFE) {
        out += static_cast<char>(b1 - 0x80);
      } else if (b0 == 0xA1 && b1 == 0xA1) {
        out += ' ';
      } else if (b0 == 0xA1 && b1 == 0xAB) {
        out += '~';
      } else if (b0 == 0xA1 && (b1 == 0xEE || b1 == 0xEF)) {
        out += '*';
      } else {
        out.append(text.substr(pos, 2));
      }
    } else {
      out.append(text.substr(pos, next - pos));
    }
    pos = next;
  }
  return out;
}

size_t CharCount(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); pos = NextChar(text, pos, LineBreaks::AsOne)) ++count;
  return count;
}

std::string_view LeftChars(std::string_view text, long n) {
  // Negative n counts from the end: n = -2 on five characters takes three. An n beyond the count
  // gives the whole text.
  if (n < 0) n += static_cast<long>(CharCount(text));
  if (n <= 0) return {};
  size_t pos = 0;
  for (long k = 0; k < n && pos < text.size(); ++k) pos = NextChar(text, pos, LineBreaks::AsOne);
  return text.substr(0, pos);
}

std::string_view RightChars(std::string_view text, long n) {
  const long count = static_cast<long>(CharCount(text));
  if (n < 0) n += count;
  if (n <= 0) return {};
  if (n >= count) return text;
  // With five characters and n = 2, the byte length of the first three marks where the last two
  // begin.
  return text.substr(LeftChars(text, count - n).size());
}

std::string_view MidChars(std::string_view text, long start, long n) {
  // `start` is 1-based. For "abcde", start 2 and n 3 give "bcd"; a start past the last character
  // gives an empty view.
  if (start < 1) start = 1;
  if (n <= 0) return {};
  const std::string_view rest = text.substr(LeftChars(text, start - 1).size());
  if (static_cast<long>(CharCount(text)) < start) return {};
  return LeftChars(rest, n);
}

size_t CountOccurrences(std::string_view text, std::string_view part) {
  if (part.empty()) return 0;
  size_t count = 0;
  size_t from = 0;
  // Matches are counted case-insensitively and without overlap: "aa" occurs twice in "aaaa".
  while (const std::optional<size_t> at = FindText(text, part, Case::Insensitive, from)) {
    ++count;
    from = *at + part.size();
  }
  return count;
}

std::string QuotesFromApostrophes(std::string_view text) {
  // Pairs are replaced from the left: "'''" becomes a double quote followed by one apostrophe.
  return ReplaceText(text, "''", "\"", 0, Case::Sensitive);
}

int LeadingInt(std::string_view text) {
  // Converting to half width first lets full-width spaces, signs and digits count as their ASCII
  // forms. "  -12ab" gives -12, and text without digits gives 0.
  const std::string half = HalfWidth(text);
  size_t i = 0;
  while (i < half.size() && (half[i] == ' ' || half[i] == '\t')) ++i;
  bool negative = false;
  if (i < half.size() && (half[i] == '-' || half[i] == '+')) negative = half[i++] == '-';
  long long value = 0;
  for (; i < half.size() && half[i] >= '0' && half[i] <= '9'; ++i) {
    value = value * 10 + (half[i] - '0');
    // Capping at INT_MAX + 1 keeps long digit runs from overflowing, and lets "-2147483648" reach
    // INT_MIN exactly.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<int>(value);
}

}  // namespace paiban::engine
