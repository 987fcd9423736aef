#pragma once

// How a UTF-8 converter's answer is read back into the internal text, one
// character for one character. ConvertChineseScriptWith (chinese_script.h)
// is this rule over a whole text; the table-driven converter gives the same
// bytes and turns to ConvertScriptPiece for the rare piece whose answer does
// not line up with it.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/chinese_script.h"

namespace paiban::platform {

// Chinese characters, the only ones a conversion may change.
bool IsHanCodePoint(char32_t c);

// Texts go to the converter in pieces: a piece ends at the first character
// that starts kScriptPieceBytes or more after the piece's start and is ASCII,
// or else at the first that starts kScriptPieceSlack bytes later still. The
// cut before ASCII never splits a phrase (no phrase holds ASCII); the other
// cut, in a long run without ASCII, converts a phrase on it as two halves.
inline constexpr size_t kScriptPieceBytes = 64 * 1024;
inline constexpr size_t kScriptPieceSlack = 4 * 1024;

// The code points of a UTF-8 text; a byte that starts no well-formed sequence
// counts as one U+FFFD, so a damaged result simply fails to line up.
std::vector<char32_t> Utf8CodePoints(std::string_view utf8);

// Converts one piece of internal text, which begins and ends on character
// boundaries, into `out`, which holds the piece's own bytes: the whole piece
// when the answer lines up, else run by run, else character by character.
void ConvertScriptPiece(std::string_view piece, const Utf8Conversion& convert, char* out);

}  // namespace paiban::platform
