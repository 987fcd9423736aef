#include "files/html_charset.h"

#include <cstring>
#include <string>

#include "engine/text.h"

namespace paiban::files {
namespace {

char Fold(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

// Byte search with ASCII letters in either case. Markers that start with a
// sign ("<", ">") are found by their first two bytes, sixteen at a time, which
// keeps the scan of a large page fast.
std::optional<size_t> FindNoCase(std::string_view text, std::string_view marker, size_t from) {
  if (marker.empty() || from > text.size() || marker.size() > text.size() - from) return std::nullopt;
  const size_t last = text.size() - marker.size();
  const char first = Fold(marker[0]);
  const bool letter = first >= 'a' && first <= 'z';
  for (size_t pos = from; pos <= last;) {
    if (!letter && marker.size() == 1) {
      const void* hit = std::memchr(text.data() + pos, first, last - pos + 1);
      if (!hit) return std::nullopt;
      pos = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    } else if (!letter) {
      pos = engine::FindBytePair(text, pos, first, marker[1], engine::Case::Insensitive);
      if (pos == std::string_view::npos || pos > last) return std::nullopt;
    } else if (Fold(text[pos]) != first) {
      ++pos;
      continue;
    }
    if (EqualNoCase(marker, text.substr(pos, marker.size()))) return pos;
    ++pos;
  }
  return std::nullopt;
}

// The three declaration lists as the program keeps them: forms separated by
// "[fg]", with '' standing for a double quote.
struct Declaration {
  std::string forms;
  EncodingCode code;
};

const Declaration* Declarations() {
  static const Declaration lists[] = {
      {engine::QuotesFromApostrophes("charset=UTF-8[fg]charset=''UTF-8''[fg]charset='UTF-8'"),
       EncodingCode::Utf8},
      {engine::QuotesFromApostrophes("charset=Big5-HKSCS[fg]charset=''Big5-HKSCS''[fg]charset='Big5-HKSCS'"),
       EncodingCode::Big5Hkscs},
      {engine::QuotesFromApostrophes("charset=Big5[fg]charset=''Big5''[fg]charset='Big5'"),
       EncodingCode::Big5},
  };
  return lists;
}

}  // namespace

std::optional<std::string_view> TextBetweenMarkers(std::string_view text, std::string_view start,
                                                   std::string_view end, size_t& pos) {
  const std::optional<size_t> open = FindNoCase(text, start, pos);
  if (!open) return std::nullopt;
  const size_t inner = *open + start.size();
  const std::optional<size_t> close = FindNoCase(text, end, inner);
  if (!close) return std::nullopt;
  pos = *close + end.size();
  return text.substr(inner, *close - inner);
}

bool ContainsAnyOf(std::string_view text, std::string_view list) {
  for (std::string_view form : engine::SplitText(list, "[fg]")) {
    if (!form.empty() && FindNoCase(text, form, 0)) return true;
  }
  return false;
}

std::optional<EncodingCode> FindHtmlCharset(std::string_view text) {
  // Most files are no web pages: one pass settles it for them.
  if (text.find('<') == std::string_view::npos) return std::nullopt;
  size_t pos = 0;
  const std::string_view region = TextBetweenMarkers(text, "<head>", "</head>", pos).value_or(text);
  pos = 0;
  for (;;) {
    const std::optional<std::string_view> body = TextBetweenMarkers(region, "<meta", ">", pos);
    if (!body || body->empty()) return std::nullopt;
    for (int i = 0; i < 3; ++i) {
      if (ContainsAnyOf(*body, Declarations()[i].forms)) return Declarations()[i].code;
    }
  }
}

}  // namespace paiban::files
