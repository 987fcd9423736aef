#include "engine/kinds/punctuation.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/replace_pairs.h"
#include "engine/text.h"
#include "platform/gb18030.h"
#include "platform/text_buffer.h"

namespace paiban::engine::punctuation {
namespace {

struct Constants {
  // A full stop between digits is a decimal point, not the end of a sentence:
  // it waits behind "⊥" while the punctuation converts.
  std::vector<std::string> decimal_points = {".", platform::Gb("．")};
  std::string mark = platform::Gb("⊥");
  // Text between a pair of ASCII quotes gets Chinese quotes.
  std::string left_double = platform::Gb("“"), right_double = platform::Gb("”");
  std::string left_single = platform::Gb("‘"), right_single = platform::Gb("’");
  std::string to_chinese_sources = platform::Gb(",|.|;|:|?|!|．");
  std::string to_chinese_targets = platform::Gb("，|。|；|：|？|！|。");
  std::string to_english_sources = platform::Gb("，|。|；|：|？|！|‘|’|“|”");
  std::string to_english_targets = ",|.|;|:|?|!|'|'|\"|\"";
  std::string repeated = platform::Gb("!?,。！？，；;");
  std::string tag_placeholder = platform::Gb("tag标签占位符tag");
};

const Constants& K() {
  static const Constants constants;
  return constants;
}

struct Pair {
  std::string_view from;
  std::string_view to;
};

std::string_view EntryAt(std::string_view list, size_t& pos) {
  if (pos >= list.size()) return {};
  const size_t start = pos + 1;  // past the "|"
  if (start >= list.size()) {
    pos = list.size();
    return {};
  }
  pos = NextChar(list, start, LineBreaks::AsOne);
  return list.substr(start, pos - start);
}

std::vector<Pair> ExtraPairs(const Prepared& b) {
  std::vector<Pair> pairs;
  size_t s = 0, t = 0;
  while (s < b.extra_sources.size() && t < b.extra_targets.size()) {
    const std::string_view from = EntryAt(b.extra_sources, s);
    const std::string_view to = EntryAt(b.extra_targets, t);
    if (!from.empty()) pairs.push_back({from, to});
  }
  return pairs;
}

// Replaces outside the occurrences of `placeholder` only. A further mark that
// is a letter of the tag placeholder ("a", "T") would otherwise break the
// placeholders, and the tags behind them would be lost.
std::string ReplaceAround(std::string_view text, std::string_view placeholder, Pair pair) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0;;) {
    const std::optional<size_t> at = FindText(text, placeholder, Case::Sensitive, pos);
    const size_t end = at ? *at : text.size();
    out += ReplaceText(text.substr(pos, end - pos), pair.from, pair.to, 0, Case::Insensitive);
    if (!at) break;
    out += placeholder;
    pos = end + placeholder.size();
  }
  return out;
}

// The further marks, pair after pair, on the result of the built-in lists, as
// one list of pairs would have them: letter case ignored, every occurrence.
std::string ReplaceExtras(std::string text, const Prepared& b, std::string_view placeholder) {
  for (const Pair& pair : ExtraPairs(b)) {
    if (!placeholder.empty() && FindText(placeholder, pair.from, Case::Insensitive)) {
      text = ReplaceAround(text, placeholder, pair);
    } else {
      text = ReplaceText(text, pair.from, pair.to, 0, Case::Insensitive);
    }
  }
  return text;
}

std::string ToChinese(const Prepared& b, std::string text, TagProtector& tags) {
  const Constants& k = K();
  text = tags.HideTags(std::move(text), k.tag_placeholder, TagFate::Keep);
  text = ReplaceBetweenDigits(std::move(text), k.decimal_points, k.mark);
  text = ReplacePairs(std::move(text), k.to_chinese_sources, k.to_chinese_targets);
  text = ReplaceExtras(std::move(text), b, k.tag_placeholder);
  text = ReplaceBetweenDigits(std::move(text), {k.mark}, ".");
  text = CurlQuotes(std::move(text), '"', k.left_double, k.right_double);
  text = CurlQuotes(std::move(text), '\'', k.left_single, k.right_single);
  return tags.RestoreTags(std::move(text));
}

std::string ToEnglish(const Prepared& b, std::string text) {
  const Constants& k = K();
  text = ReplacePairs(std::move(text), k.to_english_sources, k.to_english_targets);
  return ReplaceExtras(std::move(text), b, {});
}

// Each run of two or more marks becomes its first mark. Replacing, run after
// run, the first occurrence of the run in the text as it stands finds the run
// itself: runs are maximal, so what comes before holds single marks only. One
// scan onwards from the last run therefore gives the same text in linear time.
std::string CollapseRepeats(const Prepared& b, std::string text, platform::MatchScratch& scratch) {
  const std::vector<std::string> runs = b.repeats.Matches(text, scratch);
  if (runs.empty()) return text;
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  for (const std::string& run : runs) {
    const std::optional<size_t> at = FindText(text, run, Case::Sensitive, copied);
    if (!at) continue;
    out.append(std::string_view(text).substr(copied, *at - copied));
    out.append(LeftChars(run, 1));
    copied = *at + run.size();
  }
  out.append(std::string_view(text).substr(copied));
  return out;
}

}  // namespace

// The expressions work on the text crossed to UTF-16, where a byte below 0x30
// is always a character of its own and never part of a longer one, so the
// quotes and the stretches between them are the same in bytes. [^"]+ runs to
// the next quote; an empty stretch fails there and the search goes on from
// the second quote, which may open the next stretch.
std::string CurlQuotes(std::string text, char quote, std::string_view open, std::string_view close) {
  std::string out;
  size_t copied = 0;
  size_t from = 0;
  const char* const data = text.data();
  while (from < text.size()) {
    const void* first = std::memchr(data + from, quote, text.size() - from);
    if (!first) break;
    const size_t start = static_cast<size_t>(static_cast<const char*>(first) - data);
    const void* second = std::memchr(data + start + 1, quote, text.size() - start - 1);
    if (!second) break;
    const size_t end = static_cast<size_t>(static_cast<const char*>(second) - data);
    if (end == start + 1) {
      from = end;
      continue;
    }
    if (out.empty()) out = platform::TakeTextBuffer(text.size() + text.size() / 16);
    out.append(std::string_view(text).substr(copied, start - copied));
    out.append(open);
    out.append(std::string_view(text).substr(start + 1, end - start - 1));
    out.append(close);
    copied = from = end + 1;
  }
  if (copied == 0) return text;
  out.append(std::string_view(text).substr(copied));
  platform::GiveBackTextBuffer(std::move(text));
  return out;
}

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHigh(char c) {
  return static_cast<unsigned char>(c) >= 0x81;
}

// The first position at or after `from` (at least 1) whose byte is one of
// `firsts` and follows an ASCII digit, or the size; sixteen at a time, the
// digits looked at only in blocks that hold one of the bytes.
size_t NextAfterDigit(std::string_view text, size_t from, const std::string& firsts) {
  const size_t n = text.size();
  if (from == 0) from = 1;
#if defined(__SSE2__)
  if (firsts.size() <= 2) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8('9');
    const __m128i a = _mm_set1_epi8(firsts[0]), b = _mm_set1_epi8(firsts[firsts.size() - 1]);
    for (; from + 16 <= n; from += 16) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
      const __m128i first = _mm_or_si128(_mm_cmpeq_epi8(here, a), _mm_cmpeq_epi8(here, b));
      if (_mm_movemask_epi8(first) == 0) continue;
      const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from - 1));
      const __m128i digit = _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(before, zero), before),
                                          _mm_cmpeq_epi8(_mm_min_epu8(before, nine), before));
      if (const int mask = _mm_movemask_epi8(_mm_and_si128(digit, first))) {
        return from + static_cast<size_t>(__builtin_ctz(mask));
      }
    }
  }
#endif
  for (; from < n; ++from) {
    if (IsDigit(text[from - 1]) && firsts.find(text[from]) != std::string::npos) return from;
  }
  return n;
}

}  // namespace

// The expressions work on the text crossed to UTF-16. A byte below 0x30 is
// always a character of its own, and so is an ASCII digit unless it is the
// second or fourth byte of a four-byte character. A middle right after a
// digit starts a character, and so does what follows a middle; a digit after
// another digit or after any other ASCII byte starts one too. So only the
// first digit of a run, after a byte of 0x81 or above, a digit and another
// such byte, may be the last byte of a four-byte character (a no-break space
// before a number is one), and that is settled by reading the characters from
// the last byte below 0x30 before it (or the last place so read). \d+ runs greedily and the middle is no
// digit, so a match is a whole run before a middle and a whole run after it;
// the search goes on after the second run.
std::string ReplaceBetweenDigits(std::string text, const std::vector<std::string>& middles,
                                 std::string_view replacement) {
  std::string firsts;
  for (const std::string& middle : middles) firsts += middle[0];
  std::string out;
  size_t copied = 0;
  size_t start = 0;  // where the search goes on: the end of the last match
  size_t known = 0;  // a character start, where the last reading of characters ended
  const size_t n = text.size();
  for (size_t pos = 0; (pos = NextAfterDigit(text, pos, firsts)) < n; ++pos) {
    size_t length = 0;
    for (const std::string& middle : middles) {
      if (text.compare(pos, middle.size(), middle) == 0) {
        length = middle.size();
        break;
      }
    }
    if (length == 0 || pos == start) continue;
    const size_t after = pos + length;
    if (after >= n || !IsDigit(text[after])) continue;
    size_t first = pos - 1;
    while (first > start && IsDigit(text[first - 1])) --first;
    if (first >= 3 && IsHigh(text[first - 1]) && IsDigit(text[first - 2]) && IsHigh(text[first - 3])) {
      // Read from the nearest start known before it, so that the readings
      // never cover the same bytes twice.
      size_t from = first;
      while (from > std::max(start, known) && static_cast<unsigned char>(text[from - 1]) >= 0x30) --from;
      if (!platform::StartsCharacter(text, from, first)) ++first;  // it ends a four-byte character
      known = first;
      if (first == pos) continue;
    }
    size_t end = after;
    while (end < n && IsDigit(text[end])) ++end;
    if (out.empty()) out = platform::TakeTextBuffer(n + n / 16);
    out.append(std::string_view(text).substr(copied, first - copied));
    out.append(std::string_view(text).substr(first, pos - first));
    out.append(replacement);
    out.append(std::string_view(text).substr(after, end - after));
    copied = start = end;
    pos = end - 1;
  }
  if (copied == 0) return text;
  out.append(std::string_view(text).substr(copied));
  platform::GiveBackTextBuffer(std::move(text));
  return out;
}

Prepared Prepare(const PunctuationBlock& b) {
  Prepared p;
  p.mode = b.mode;
  if (b.mode == PunctuationMode::CollapseRepeats) {
    p.repeats = platform::Pattern("[" + platform::RegexWrapper::EscapePattern(K().repeated) + "]{2,}");
  }
  if (b.mode == PunctuationMode::ToFullWidth || b.mode == PunctuationMode::ToAscii) {
    const std::string_view more = b.more;
    for (size_t pos = 0; pos < more.size();) {
      const size_t next = NextChar(more, pos, LineBreaks::AsOne);
      const std::string_view c = more.substr(pos, next - pos);
      p.extra_sources += '|';
      p.extra_sources += c;
      p.extra_targets += '|';
      p.extra_targets += b.mode == PunctuationMode::ToFullWidth ? FullWidth(c) : HalfWidth(c);
      pos = next;
    }
  }
  return p;
}

std::string Apply(const Prepared& p, std::string text, Workspace& work) {
  switch (p.mode) {
    case PunctuationMode::ToFullWidth: return ToChinese(p, std::move(text), work.tags);
    case PunctuationMode::ToAscii: return ToEnglish(p, std::move(text));
    case PunctuationMode::CollapseRepeats: return CollapseRepeats(p, std::move(text), work.match);
    default: return text;
  }
}

}  // namespace paiban::engine::punctuation
