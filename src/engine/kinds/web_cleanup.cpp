#include "engine/kinds/web_cleanup.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/entities.h"
#include "engine/replace_pairs.h"
#include "engine/text.h"
#include "platform/gb18030.h"

namespace paiban::engine::web_cleanup {
namespace {

// A tag name is an ASCII letter followed by letters and digits ("h1", "tbody").
// Whatever else a list holds (blanks, stray digits, punctuation, other
// separators) belongs to no name and is dropped, so that it can never become
// a piece of pattern of its own, such as a bare "1" that deletes every digit 1.
constexpr std::string_view kTagNamePattern = "[a-zA-Z][a-zA-Z0-9]*";

// "$1" stands for the tag name. Names hold only letters and digits, so they
// need no escaping inside a pattern.
constexpr std::string_view kElementTemplate = "<$1\\b[\\s\\S]*?>[\\s\\S]*?</$1>";
constexpr std::string_view kKeepTemplate = "</$1>|<$1>|<$1 ";
constexpr std::string_view kListedTemplate = "</$1>|<$1\\b[\\s\\S]*?>";

// Deleting every tag would run paragraphs together, so a line break goes in
// front of the paragraph and line-break tags first. "<p" also catches "<pre".
constexpr std::string_view kBreakSources = "<p|</p>|<br>|</ br>|</br>";
constexpr std::string_view kBreakTargets = "\r\n<p|\r\n</p>|\r\n<br>|\r\n</ br>|\r\n</br>";

std::vector<std::string> TagNames(std::string_view list) {
  platform::RegexWrapper tag_name;
  tag_name.SetPattern(kTagNamePattern);
  std::vector<std::string> names;
  const int count = tag_name.Execute(list);
  for (int i = 1; i <= count; ++i) names.push_back(tag_name.MatchText(i));
  return names;
}

// One template per name, joined by "|"; no names give the empty pattern.
std::string DerivePattern(const std::vector<std::string>& names, std::string_view template_text) {
  std::string pattern;
  for (const std::string& name : names) {
    if (!pattern.empty()) pattern += '|';
    pattern += ReplaceText(template_text, "$1", name, 0, Case::Sensitive);
  }
  return pattern;
}

// The mark of the placeholders of kept tags, "⊥", and the marks that stand
// in for it in a text that holds it.
const std::array<std::string, 9>& Marks() {
  static const std::array<std::string, 9> marks = {platform::Gb("⊥"), platform::Gb("※"), platform::Gb("¤"),
                                                   platform::Gb("◎"), platform::Gb("§"), platform::Gb("〓"),
                                                   platform::Gb("♂"), platform::Gb("♀"), platform::Gb("‖")};
  return marks;
}

// "⊥1⊥|⊥2⊥|…|⊥n⊥", one per keep token.
std::string PlaceholderList(size_t count) {
  std::string list;
  for (size_t i = 1; i <= count; ++i) {
    if (i > 1) list += '|';
    list += Marks()[0] + std::to_string(i) + Marks()[0];
  }
  return list;
}

// A mark for the placeholders of kept tags that the text does not hold, so
// that every mark in the text belongs to a placeholder; none when the text
// holds them all.
const std::string* FreeMark(std::string_view text) {
  for (const std::string& mark : Marks()) {
    if (!FindText(text, mark, Case::Sensitive)) return &mark;
  }
  return nullptr;
}

bool StartsWithIgnoringCase(std::string_view text, size_t at, std::string_view part) {
  if (text.size() - at < part.size()) return false;
  for (size_t i = 0; i < part.size(); ++i) {
    char a = text[at + i], b = part[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

// Puts "⊥k⊥" in place of every keep token k. Tokens start with "<" and hold
// no other, so their occurrences never overlap: one pass, the first token in
// list order winning at each "<", gives what one pass per token gives.
std::string HideKeepTokens(std::string_view text, const std::vector<std::string_view>& tokens,
                           const std::string& mark) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    size_t next = NextChar(text, pos);
    bool hidden = false;
    if (text[pos] == '<') {
      for (size_t k = 0; k < tokens.size() && !hidden; ++k) {
        if (StartsWithIgnoringCase(text, pos, tokens[k])) {
          out += mark + std::to_string(k + 1) + mark;
          next = pos + tokens[k].size();
          hidden = true;
        }
      }
    }
    if (!hidden) out.append(text.substr(pos, next - pos));
    pos = next;
  }
  return out;
}

// Reads the placeholders from the left as whole units, mark, number, mark.
// Searching for each placeholder in turn instead would find "⊥1⊥" inside
// "⊥2⊥1⊥1⊥", which is what "<p>1</p>" becomes, and break both tags.
std::string RestoreKeepTokens(std::string_view text, const std::vector<std::string_view>& tokens,
                              const std::string& mark) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t next = NextChar(text, pos);
    if (text.compare(pos, mark.size(), mark) == 0) {
      size_t end = pos + mark.size();
      size_t number = 0;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9' && number <= tokens.size()) {
        number = number * 10 + static_cast<size_t>(text[end++] - '0');
      }
      if (number >= 1 && number <= tokens.size() && text.compare(end, mark.size(), mark) == 0) {
        out.append(tokens[number - 1]);
        pos = end + mark.size();
        continue;
      }
    }
    out.append(text.substr(pos, next - pos));
    pos = next;
  }
  return out;
}

// Deletes every tag but the kept ones. A kept start tag with attributes
// ("<p class=x>") survives: its "<p " is hidden, and what is left of it no
// longer starts with "<".
std::string DeleteTagsKeeping(std::string text, const Prepared& p, TagProtector& tags) {
  const std::vector<std::string_view> tokens = SplitText(p.keep_tokens, "|");
  const std::string* mark = FreeMark(text);
  if (!mark) {  // a text that holds every mark: the plain list replacement
    text = ReplacePairs(std::move(text), p.keep_tokens, p.placeholders);
    text = tags.HideTags(std::move(text), "", TagFate::Discard);
    return ReplacePairs(std::move(text), p.placeholders, p.keep_tokens);
  }
  text = HideKeepTokens(text, tokens, *mark);
  text = tags.HideTags(std::move(text), "", TagFate::Discard);
  return RestoreKeepTokens(text, tokens, *mark);
}

// "<" and the name, in lower case, for each name.
std::vector<std::string> Openings(const std::vector<std::string>& names) {
  std::vector<std::string> openings;
  for (const std::string& name : names) openings.push_back("<" + ToLower(name));
  return openings;
}

bool StartsWithLowerCase(std::string_view text, size_t at, std::string_view lower) {
  if (text.size() - at < lower.size()) return false;
  for (size_t i = 0; i < lower.size(); ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != lower[i]) return false;
  }
  return true;
}

// Whether the text holds any of the openings, letters in either case. Every
// element match begins with one (names are ASCII letters and digits, and the
// expression ignores the case of ASCII letters only), so a text without any
// needs no look by the pattern engine. Most pages of a batch hold no style or
// script at all, and plain texts no "<" even.
// The first "<" at or after `from` followed by one of `letters` (lower case)
// in either case, or npos; sixteen bytes at a time.
size_t NextOpening(std::string_view text, size_t from, std::string_view letters) {
  const size_t n = text.size();
  const char* const p = text.data();
#if defined(__SSE2__)
  if (letters.size() <= 4) {
    const __m128i open = _mm_set1_epi8('<'), lower = _mm_set1_epi8(0x20);
    __m128i wanted[4];
    for (size_t k = 0; k < 4; ++k) wanted[k] = _mm_set1_epi8(letters[k < letters.size() ? k : 0]);
    for (; from + 17 <= n; from += 16) {
      const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
      const __m128i opens = _mm_cmpeq_epi8(v0, open);
      if (_mm_movemask_epi8(opens) == 0) continue;
      const __m128i v1 = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from + 1)), lower);
      const __m128i any =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v1, wanted[0]), _mm_cmpeq_epi8(v1, wanted[1])),
                       _mm_or_si128(_mm_cmpeq_epi8(v1, wanted[2]), _mm_cmpeq_epi8(v1, wanted[3])));
      if (const int mask = _mm_movemask_epi8(_mm_and_si128(opens, any))) {
        return from + static_cast<size_t>(__builtin_ctz(mask));
      }
    }
  }
#endif
  for (; from + 1 < n; ++from) {
    if (p[from] == '<' && letters.find(static_cast<char>(p[from + 1] | 0x20)) != std::string_view::npos)
      return from;
  }
  return std::string_view::npos;
}

bool HoldsAnyOpening(std::string_view text, const std::vector<std::string>& openings) {
  // One pass for all openings, by "<" and the letter after it.
  std::string letters;
  for (const std::string& opening : openings) {
    if (letters.find(opening[1]) == std::string::npos) letters += opening[1];
  }
  for (size_t pos = 0; (pos = NextOpening(text, pos, letters)) != std::string_view::npos; ++pos) {
    for (const std::string& opening : openings) {
      if (StartsWithLowerCase(text, pos, opening)) return true;
    }
  }
  return false;
}

}  // namespace

Prepared Prepare(const WebCleanupBlock& b) {
  Prepared p;
  p.delete_elements = b.delete_elements;
  if (b.delete_elements) {
    const std::vector<std::string> names = TagNames(b.element_tags);
    p.elements = platform::Pattern(DerivePattern(names, kElementTemplate));
    p.element_openings = Openings(names);
  }
  p.delete_listed = b.delete_listed;
  if (b.delete_listed)
    p.listed_tags = platform::Pattern(DerivePattern(TagNames(b.listed_tags), kListedTemplate));
  p.delete_all = b.delete_all;
  p.keep_some = b.keep_some;
  if (b.delete_all && b.keep_some) {
    p.keep_tokens = DerivePattern(TagNames(b.kept_tags), kKeepTemplate);
    if (!p.keep_tokens.empty()) p.placeholders = PlaceholderList(CountOccurrences(p.keep_tokens, "|") + 1);
  }
  p.decode_entities = b.decode_entities;
  return p;
}

std::string Apply(const Prepared& p, std::string text, Workspace& work) {
  // A pattern made of an empty list matches nothing and leaves the text alone.
  if (p.delete_elements && HoldsAnyOpening(text, p.element_openings)) {
    text = p.elements.Replace(text, "", work.match);
  }
  if (p.delete_listed) text = p.listed_tags.Replace(text, "", work.match);
  if (p.delete_all) {
    if (!p.keep_some) text = ReplacePairs(std::move(text), kBreakSources, kBreakTargets);
    if (p.keep_tokens.empty()) {
      text = work.tags.HideTags(std::move(text), "", TagFate::Discard);
    } else {
      text = DeleteTagsKeeping(std::move(text), p, work.tags);
    }
  }
  if (p.decode_entities) text = DecodeEntities(std::move(text), EntitySteps::NamedAndNumeric);
  return text;
}

}  // namespace paiban::engine::web_cleanup
