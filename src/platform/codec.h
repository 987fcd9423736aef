#pragma once

// Conversions between the internal text (GB18030 bytes) and the encodings of
// files.
//
// Strict conversions fail as a whole on any invalid or unmappable sequence,
// with nothing skipped and nothing transliterated. The C library's iconv has
// the last word on what is valid; table-driven crossings take UTF-8 and UTF-16
// faster wherever they give the same bytes, and step aside to iconv otherwise.
//
// Lenient conversions never fail: they convert what the strict one would, and
// each sequence that cannot be converted (an invalid byte, a truncated
// sequence, a character the target cannot hold) becomes one U+FFFD in the
// target. They stand in for a lenient code-page converter of the operating
// system.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace paiban::platform {

enum class Charset { Utf8, Utf16Le, Utf16Be, Big5, Big5Hkscs, Cp950 };

// A byte-order mark at the start of a file: the charset it names, and its
// length in bytes. UTF-8's EF BB BF, UTF-16's FF FE (little-endian) and FE FF.
struct ByteOrderMark {
  Charset charset;
  size_t length;
};
std::optional<ByteOrderMark> SniffByteOrderMark(std::string_view bytes);

// The name iconv knows a charset by: "UTF-8", "UTF-16LE", "UTF-16BE", "BIG5",
// "BIG5-HKSCS", "CP950".
const char* IconvName(Charset charset);

// Bytes from one iconv charset to another, strictly. None when the bytes hold
// anything the conversion refuses, or when iconv knows either name not.
std::optional<std::string> ConvertStrict(const char* from, const char* to, std::string_view bytes);

// Bytes in `from` to internal text, and internal text to bytes in `to`, strictly.
// `round_trips`, when given, tells whether the text came from the tables of
// the UTF-8 or UTF-16 crossing: then EncodeStrict to the same charset gives
// the bytes back exactly (every character the C library encodes decodes to
// itself, and UTF-8 and UTF-16 spell each character one way only).
std::optional<std::string> DecodeStrict(Charset from, std::string_view bytes, bool* round_trips = nullptr);
std::optional<std::string> EncodeStrict(Charset to, std::string_view text);

struct LenientResult {
  std::string bytes;
  size_t substitutions = 0;  // how many sequences became U+FFFD
  bool round_trips = false;  // decoding: as DecodeStrict says
};

// Bytes in `from` to internal text, where U+FFFD is the four bytes 84 31 A4 37.
LenientResult DecodeLenient(Charset from, std::string_view bytes);
// Internal text to bytes in `to`; bytes of the text that form no character
// become U+FFFD, but for a lone 0x80, GBK's euro sign, which becomes "€". For
// UTF-8 and UTF-16, which hold every character.
LenientResult EncodeLenient(Charset to, std::string_view text);

struct ReferencedResult {
  std::string bytes;
  size_t references = 0;     // characters written as "&#N;"
  size_t substitutions = 0;  // bytes of the text that were no character, written as "&#65533;"
};

// Internal text to bytes in `to`, where each character that `to` cannot hold is
// written as an HTML numeric character reference, "&#" + decimal code point +
// ";", which a browser shows as the character; a lone 0x80 is GBK's euro
// sign. Meant for Big5 and Big5-HKSCS, whose ASCII bytes are ASCII.
ReferencedResult EncodeWithReferences(Charset to, std::string_view text);

}  // namespace paiban::platform
