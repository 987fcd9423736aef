#include "files/html_charset.h"

#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// The first "<" at or after `from` that is followed by h, m, H or M, or npos;
// sixteen bytes at a time.
size_t NextHeadOrMeta(std::string_view text, size_t from) {
  const size_t n = text.size();
  const char* const p = text.data();
#if defined(__SSE2__)
  const __m128i open = _mm_set1_epi8('<'), h = _mm_set1_epi8('h'), m = _mm_set1_epi8('m');
  const __m128i lower = _mm_set1_epi8(0x20);
  for (; from + 17 <= n; from += 16) {
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
    const __m128i v1 = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from + 1)), lower);
    const __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(v0, open), _mm_or_si128(_mm_cmpeq_epi8(v1, h), _mm_cmpeq_epi8(v1, m)));
    if (const int mask = _mm_movemask_epi8(hit)) return from + static_cast<size_t>(__builtin_ctz(mask));
  }
#endif
  for (; from + 1 < n; ++from) {
    if (p[from] == '<' && (Fold(p[from + 1]) == 'h' || Fold(p[from + 1]) == 'm')) return from;
  }
  return std::string_view::npos;
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view marker) {
  return text.size() - at >= marker.size() && EqualNoCase(marker, text.substr(at, marker.size()));
}

}  // namespace

std::optional<EncodingCode> FindHtmlCharset(std::string_view text) {
  // Most files are no web pages: one pass settles it for them.
  if (text.find('<') == std::string_view::npos) return std::nullopt;
  // One pass finds the first "<head>" and notes the first "<meta" before it;
  // a page without a head is then searched from that "<meta" on, without
  // going over what came before it again.
  size_t head = std::string_view::npos;
  size_t first_meta = std::string_view::npos;
  for (size_t pos = 0; (pos = NextHeadOrMeta(text, pos)) != std::string_view::npos; ++pos) {
    if (StartsWithNoCase(text, pos, "<head>")) {
      head = pos;
      break;
    }
    if (first_meta == std::string_view::npos && StartsWithNoCase(text, pos, "<meta")) first_meta = pos;
  }
  std::string_view region = text;
  size_t pos = 0;
  if (head != std::string_view::npos) {
    size_t after_head = head;
    if (const std::optional<std::string_view> inner = TextBetweenMarkers(text, "<head>", "</head>", after_head)) {
      region = *inner;
    }
  } else if (first_meta == std::string_view::npos) {
    return std::nullopt;
  } else {
    pos = first_meta;
  }
  for (;;) {
    const std::optional<std::string_view> body = TextBetweenMarkers(region, "<meta", ">", pos);
    if (!body || body->empty()) return std::nullopt;
    for (int i = 0; i < 3; ++i) {
      if (ContainsAnyOf(*body, Declarations()[i].forms)) return Declarations()[i].code;
    }
  }
}

}  // namespace paiban::files
