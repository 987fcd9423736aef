#pragma once

// The byte and character rules of the internal text (GB18030 bytes).
//
// A character is a byte below 0x80; a four-byte GB18030 sequence (81..FE,
// 30..39, 81..FE, 30..39); otherwise a byte of 0x80 or above together with the
// byte after it, whatever that is. A lone high byte at the very end is a
// character of its own. The character-aware operations also count CR LF as one
// character. Every search walks characters, so an ASCII byte that is the
// second byte of a double-byte character is never taken for that ASCII
// character, and no operation ever splits a character.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace paiban::engine {

enum class LineBreaks { Separate, AsOne };   // whether CR LF counts as one character
enum class Case { Sensitive, Insensitive };  // ASCII letters only

// The byte position just after the character that starts at `pos` (< size).
inline size_t NextChar(std::string_view text, size_t pos, LineBreaks breaks = LineBreaks::Separate) {
  const auto b = static_cast<unsigned char>(text[pos]);
  if (b < 0x80) {
    if (b == '\r' && breaks == LineBreaks::AsOne && pos + 1 < text.size() && text[pos + 1] == '\n') {
      return pos + 2;
    }
    return pos + 1;
  }
  if (pos + 1 >= text.size()) return pos + 1;
  if (pos + 3 < text.size() && b <= 0xFE) {
    const auto b1 = static_cast<unsigned char>(text[pos + 1]);
    const auto b2 = static_cast<unsigned char>(text[pos + 2]);
    const auto b3 = static_cast<unsigned char>(text[pos + 3]);
    if (b1 >= 0x30 && b1 <= 0x39 && b2 >= 0x81 && b2 <= 0xFE && b3 >= 0x30 && b3 <= 0x39) return pos + 4;
  }
  return pos + 2;
}

// The first character start at or after byte `target`, given a character
// start `known` at or before it. Cheap when ASCII stands near the target: two
// ASCII bytes in a row always end a character, so the walk starts there.
size_t CharStartFrom(std::string_view text, size_t known, size_t target);

// Byte offsets of every character start, plus the text's size at the end, so
// that character k (0-based) spans [starts[k], starts[k + 1]).
std::vector<size_t> CharStarts(std::string_view text, LineBreaks breaks);

// --- Primitives (byte positions, 0-based here) ---

// Whether `part` occurs at byte `at` of `text`, a character start. Ignoring
// case, an ASCII letter of `part` matches either case.
bool MatchesAt(std::string_view text, size_t at, std::string_view part, Case letter_case);

// The first occurrence of `part` at or after byte `from` (a character start).
// An empty part is found at `from` when the text is not empty.
std::optional<size_t> FindText(std::string_view text, std::string_view part, Case letter_case,
                               size_t from = 0);

// The first byte position at or after `from` where byte `first` is followed by
// byte `second`, or npos; ignoring case, an ASCII letter matches either case.
// A search in bytes, sixteen at a time: whether the pair starts a character
// is the caller's to check where it matters.
size_t FindBytePair(std::string_view text, size_t from, char first, char second, Case letter_case);

// Replaces occurrences of `part` from the left, at most `most` of them (all
// when `most` is 0 or less). An empty text or part changes nothing. The
// result stops growing soon after it passes `most_bytes`: a result longer
// than that is cut short.
std::string ReplaceText(std::string_view text, std::string_view part, std::string_view replacement, int most,
                        Case letter_case, size_t most_bytes = SIZE_MAX);

// The pieces between separators. Empty pieces count, except one after a
// final separator; the empty text gives none; the empty separator gives the
// whole text as one piece.
std::vector<std::string_view> SplitText(std::string_view text, std::string_view separator);

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// Space to U+3000, "!".."}" to U+FF01..U+FF5D, "~" to U+FF5E; everything else,
// double-byte characters included, unchanged.
std::string FullWidth(std::string_view text);
// U+3000 to space, U+FF01..U+FF5E (A3 A1..A3 FE) to "!".."~", U+FF5E to "~",
// "☆" and "★" to "*"; everything else unchanged.
std::string HalfWidth(std::string_view text);

// --- Character-aware operations (CR LF is one character) ---

size_t CharCount(std::string_view text);
// n > 0: the first n characters; n = 0: nothing; n < 0: all but the last -n.
std::string_view LeftChars(std::string_view text, long n);
std::string_view RightChars(std::string_view text, long n);
// n characters from character number `start` (1-based; below 1 counts as 1).
std::string_view MidChars(std::string_view text, long start, long n);
// Non-overlapping occurrences from the left, ASCII letters compared without case.
size_t CountOccurrences(std::string_view text, std::string_view part);
// Every pair of apostrophes becomes one double quote, from the left.
std::string QuotesFromApostrophes(std::string_view text);

// The leading decimal integer of a text, as edit boxes are read: after the
// text is turned to half width, optional blanks, an optional sign, digits;
// 0 when there is none. Saturates at the int range.
int LeadingInt(std::string_view text);

}  // namespace paiban::engine
