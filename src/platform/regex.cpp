#include "platform/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <bitset>
#include <cstdint>

#include "platform/gb18030.h"
#include "platform/text_buffer.h"

namespace paiban::platform {
namespace {

// Enough for a lazy scan across a large file, small enough that a pattern that
// backtracks exponentially gives up within about a second. A lazy scan takes
// about one step per unit, so a longer subject earns a limit in proportion:
// an element that spans a 64 MB file is still removed, and a pattern that
// backtracks still gives up in time linear in the text.
constexpr uint32_t kMatchLimit = 50'000'000;
constexpr uint64_t kStepsPerUnit = 4;

uint32_t MatchLimitFor(size_t units) {
  return static_cast<uint32_t>(std::clamp<uint64_t>(units * kStepsPerUnit, kMatchLimit, UINT32_MAX));
}
constexpr size_t kJitStackMax = 8 * 1024 * 1024;

std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  const int n = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
  if (n < 0) return "pattern error " + std::to_string(code);
  return Utf16ToGb18030(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), n));
}

PCRE2_SPTR Units(std::u16string_view s) {
  return reinterpret_cast<PCRE2_SPTR>(s.data());
}

// A positive answer makes the engine fail at the callout and backtrack.
int AskGate(pcre2_callout_block* block, void* gate) {
  const std::u16string_view subject(reinterpret_cast<const char16_t*>(block->subject), block->subject_length);
  return static_cast<MatchGate*>(gate)->MayGoOn(subject, block->current_position) ? 0 : 1;
}

bool IsHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Every surrogate of the text stands in a pair.
bool WellFormed(std::u16string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(s[i]) || IsLowSurrogate(s[i])) {
      return false;
    }
  }
  return true;
}

int HexDigit(char16_t u) {
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// Whether the pattern holds an escape "\uXXXX" of a surrogate (D800..DFFF).
bool NamesSurrogates(std::u16string_view pattern) {
  for (size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] != u'\\') continue;
    ++i;  // the escaped character; "\\u" is a backslash, then "u"
    if (pattern[i] != u'u' || i + 4 >= pattern.size()) continue;
    uint32_t value = 0;
    bool hex = true;
    for (size_t k = 1; k <= 4 && hex; ++k) {
      const int digit = HexDigit(pattern[i + k]);
      hex = digit >= 0;
      value = value * 16 + static_cast<uint32_t>(digit);
    }
    if (hex && value >= 0xD800 && value <= 0xDFFF) return true;
  }
  return false;
}

pcre2_code* CompileCode(std::u16string_view pattern, uint32_t flags, std::optional<RegexError>& error) {
  pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
  pcre2_set_compile_extra_options(cc, PCRE2_EXTRA_BAD_ESCAPE_IS_LITERAL);
  int code = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* compiled = pcre2_compile(Units(pattern), pattern.size(), flags, &code, &offset, cc);
  pcre2_compile_context_free(cc);
  if (!compiled) error = RegexError{ErrorText(code), static_cast<int>(offset)};
  return compiled;
}

// Whether two code units may stand for one character, in one case or
// another: a "(?i)" anywhere in the pattern can make a unit caseless, so case
// is always allowed for. Chinese characters have no case; other units beyond
// ASCII are taken to share one with anything, since the engine folds them in
// ways ("k" and the Kelvin sign) that a glance at the units does not show.
bool MayBeOneCharacter(uint32_t a, uint32_t b) {
  if (a == b) return true;
  auto letter = [](uint32_t u) { return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'); };
  if (a < 0x80 && b < 0x80) return letter(a) && (a | 0x20) == (b | 0x20);
  auto chinese = [](uint32_t u) { return u >= 0x3400 && u <= 0x9FFF; };
  return !chinese(a) && !chinese(b);
}

// PCRE2 before 10.45 misses matches of a pattern whose first code unit comes
// from a lookahead and is also the last unit every match must hold: it looks
// for that last unit only after the first, as if the lookahead had consumed
// the first. "(?= b)a{0,2} " thus finds no match in "xCB b". Such a pattern
// has to run without the start optimisations. A lookahead is told by its
// opening in the pattern's text, "(?=" or one of the "(*...:" forms; an
// opening that is escaped or inside a class only costs the optimisation.
bool MissesMatchesAfterLookahead(std::u16string_view pattern, const pcre2_code* code) {
  if (pattern.find(u"(?=") == std::u16string_view::npos && pattern.find(u"(*") == std::u16string_view::npos) {
    return false;
  }
  uint32_t first_type = 0, last_type = 0, first = 0, last = 0;
  pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODETYPE, &first_type);
  pcre2_pattern_info(code, PCRE2_INFO_LASTCODETYPE, &last_type);
  if (first_type != 1 || last_type != 1) return false;
  pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODEUNIT, &first);
  pcre2_pattern_info(code, PCRE2_INFO_LASTCODEUNIT, &last);
  return MayBeOneCharacter(first, last);
}

// PCRE2 10.42 learns where a match may start from a group that is repeated
// no times, "{0}" or "{0,0}", as if it were there: "(?:a|(?=x)){0}b" is taken
// to start with "x", and "(?:a|^){0}b" to start a line, and both find nothing
// in "ab". A pattern with such a repetition runs without the start
// optimisations; one that merely looks like one (escaped) only costs them.
bool HoldsZeroRepetition(std::u16string_view pattern) {
  for (size_t i = pattern.find(u'{'); i != std::u16string_view::npos; i = pattern.find(u'{', i + 1)) {
    size_t j = i + 1;
    auto zeros = [&] {
      const size_t from = j;
      while (j < pattern.size() && pattern[j] == u'0') ++j;
      return j > from;
    };
    if (!zeros()) continue;
    if (j < pattern.size() && pattern[j] == u',') {
      ++j;
      if (!zeros()) continue;
    }
    if (j < pattern.size() && pattern[j] == u'}') return true;
  }
  return false;
}

// PCRE2 10.42 fails an empty class "[]" that a quantifier allowing no
// repetition follows ("[]*", "[]?", "[]{0}") instead of matching the empty
// text there; in a group of its own, "(?:[])*", the class is read right.
// These are the positions of the empty classes that a quantifier may follow,
// outside classes, comments and quoted stretches.
std::vector<size_t> QuantifiedEmptyClasses(std::u16string_view p) {
  constexpr size_t npos = std::u16string_view::npos;
  auto past = [&](size_t from, std::u16string_view end) {
    const size_t at = p.find(end, from);
    return at == npos ? p.size() : at + end.size();
  };
  std::vector<size_t> out;
  for (size_t i = 0; i < p.size();) {
    if (p[i] == u'\\') {
      i = i + 1 < p.size() && p[i + 1] == u'Q' ? past(i + 2, u"\\E") : i + 2;
    } else if (p.substr(i, 3) == u"(?#") {
      i = past(i + 3, u")");
    } else if (p.substr(i, 2) == u"[]") {
      if (i + 2 < p.size() && std::u16string_view(u"*+?{").find(p[i + 2]) != npos) out.push_back(i);
      i += 2;
    } else if (p[i] == u'[') {
      // A class, "[^]" among them; escapes and "[:name:]" may hold a "]".
      size_t j = i + 1 < p.size() && p[i + 1] == u'^' ? i + 2 : i + 1;
      while (j < p.size() && p[j] != u']') {
        if (p[j] == u'\\') {
          j = j + 1 < p.size() && p[j + 1] == u'Q' ? past(j + 2, u"\\E") : j + 2;
        } else if (p[j] == u'[' && j + 1 < p.size() && p[j + 1] == u':') {
          j = past(j + 2, u":]");
        } else {
          ++j;
        }
      }
      i = j + 1;
    } else {
      ++i;
    }
  }
  return out;
}

constexpr std::u16string_view kGroupOpen = u"(?:";

// The pattern with each of those classes in a group of its own.
std::u16string GroupEmptyClasses(std::u16string_view pattern, const std::vector<size_t>& at) {
  std::u16string out;
  size_t copied = 0;
  for (size_t i : at) {
    out.append(pattern.substr(copied, i - copied)).append(kGroupOpen).append(u"[])");
    copied = i + 2;
  }
  return out.append(pattern.substr(copied));
}

// A position in the grouped pattern as a position in the pattern as written.
int WrittenOffset(size_t offset, const std::vector<size_t>& at) {
  const size_t added = kGroupOpen.size() + 1;
  size_t shift = 0;
  for (size_t i : at) {
    const size_t start = i + shift;
    if (offset < start) break;
    if (offset < start + 2 + added) return static_cast<int>(i);
    shift += added;
  }
  return static_cast<int>(offset - shift);
}

// A replacement template, parsed once per Replace call.
struct TemplatePart {
  enum Kind { kLiteral, kGroup, kMatch, kBefore, kAfter } kind;
  std::u16string literal;
  int group = 0;
};

std::vector<TemplatePart> ParseTemplate(std::u16string_view t, int group_count) {
  std::vector<TemplatePart> parts;
  auto literal = [&](std::u16string_view s) {
    if (parts.empty() || parts.back().kind != TemplatePart::kLiteral) {
      parts.push_back({TemplatePart::kLiteral, {}, 0});
    }
    parts.back().literal += s;
  };
  auto digit = [&](size_t i) { return i < t.size() && t[i] >= u'0' && t[i] <= u'9' ? t[i] - u'0' : -1; };
  for (size_t i = 0; i < t.size();) {
    if (t[i] != u'$' || i + 1 >= t.size()) {
      literal(t.substr(i, 1));
      ++i;
      continue;
    }
    const char16_t next = t[i + 1];
    if (next == u'$') {
      literal(u"$");
      i += 2;
    } else if (next == u'&') {
      parts.push_back({TemplatePart::kMatch, {}, 0});
      i += 2;
    } else if (next == u'`') {
      parts.push_back({TemplatePart::kBefore, {}, 0});
      i += 2;
    } else if (next == u'\'') {
      parts.push_back({TemplatePart::kAfter, {}, 0});
      i += 2;
    } else if (const int d1 = digit(i + 1); d1 >= 0) {
      // Two digits name a group when there are that many groups; otherwise the
      // first digit alone may, and the second is text. "$0" is text.
      const int d2 = digit(i + 2);
      if (d2 >= 0 && d1 * 10 + d2 >= 1 && d1 * 10 + d2 <= group_count) {
        parts.push_back({TemplatePart::kGroup, {}, d1 * 10 + d2});
        i += 3;
      } else if (d1 >= 1 && d1 <= group_count) {
        parts.push_back({TemplatePart::kGroup, {}, d1});
        i += 2;
      } else {
        literal(u"$");
        ++i;
      }
    } else {
      literal(u"$");
      ++i;
    }
  }
  return parts;
}

}  // namespace

// A compiled pattern with the options that shape its compilation.
class Program {
 public:
  static std::shared_ptr<const Program> Compile(std::u16string_view pattern, RegexOptions options,
                                                std::optional<RegexError>& error) {
    uint32_t flags =
        PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_DOLLAR_ENDONLY;
    if (options.ignore_case) flags |= PCRE2_CASELESS;
    if (options.multiline) flags |= PCRE2_MULTILINE;
    // A user's pattern (read in whole characters) is written for ECMAScript,
    // where the empty last line of a text that ends in a line break has a
    // start that "^" matches. The system's own patterns keep the results they
    // were written for: no line starts after the final break.
    if (options.whole_characters) flags |= PCRE2_ALT_CIRCUMFLEX;
    // A pattern that names surrogate halves ("[\uD800-\uDBFF][\uDC00-\uDFFF]"
    // for any character beyond the BMP) or holds lone ones is written in
    // UTF-16 units and is read so; UTF mode would take the escapes for text.
    if (options.whole_characters && (NamesSurrogates(pattern) || !WellFormed(pattern))) {
      options.whole_characters = false;
    }
    // The lone surrogates that stand for bytes that are no character are not
    // UTF-16; in UTF mode they are let in and match nothing. "\C", one unit
    // whatever it is, would part a pair again.
    if (options.whole_characters) flags |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_NEVER_BACKSLASH_C;
    const std::vector<size_t> empty_classes = QuantifiedEmptyClasses(pattern);
    std::u16string grouped;
    if (!empty_classes.empty()) {
      grouped = GroupEmptyClasses(pattern, empty_classes);
      pattern = grouped;
    }
    pcre2_code* compiled = CompileCode(pattern, flags, error);
    if (!compiled) {
      if (error && error->offset >= 0) error->offset = WrittenOffset(error->offset, empty_classes);
      return nullptr;
    }
    pcre2_code* optimised = nullptr;  // kept only to learn the prefilter from
    const bool zero_repetition = HoldsZeroRepetition(pattern);
    if (zero_repetition || MissesMatchesAfterLookahead(pattern, compiled)) {
      // Run without the start optimisations. After a lookahead, what the
      // optimised program learnt of the units every match holds is true all
      // the same and still serves the prefilter; after a zero repetition it
      // is not, and the pattern goes without a prefilter.
      pcre2_code* plain = CompileCode(pattern, flags | PCRE2_NO_START_OPTIMIZE, error);
      if (!plain) {  // it compiled a moment ago; only memory can fail now
        pcre2_code_free(compiled);
        return nullptr;
      }
      if (zero_repetition) {
        pcre2_code_free(compiled);
      } else {
        optimised = compiled;
      }
      compiled = plain;
    }
    pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE);  // without JIT the interpreter runs it
    std::shared_ptr<const Program> program(
        new Program(compiled, options.whole_characters, optimised ? optimised : compiled));
    pcre2_code_free(optimised);
    return program;
  }

  ~Program() { pcre2_code_free(code_); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // False when the subject (internal text) surely holds no match, so that it
  // need not cross to UTF-16 at all. Every ASCII code unit of the crossed text
  // is an ASCII byte of the subject, and every other character's bytes stand
  // in it somewhere; finding them proves nothing, missing them proves no match.
  bool MayMatch(std::string_view subject) const {
    for (const Requirement& r : required_) {
      if (subject.find(r.bytes) == std::string_view::npos &&
          (!r.other_case || subject.find(r.other_case) == std::string_view::npos)) {
        return false;
      }
    }
    if (first_bytes_.any()) {
      for (unsigned char c : subject) {
        if (c < 0x80 && first_bytes_[c]) return true;
      }
      return false;
    }
    return true;
  }

  int GroupCount() const {
    uint32_t count = 0;
    pcre2_pattern_info(code_, PCRE2_INFO_CAPTURECOUNT, &count);
    return static_cast<int>(count);
  }

  // Calls on_match(ovector, pair count) for each match in text order, stepping
  // as ECMAScript does, until it answers false. Answers 0, or the engine's
  // error code when it gave up.
  template <class OnMatch>
  int ForEachMatch(std::u16string_view subject, bool global, MatchGate* gate, pcre2_match_context* context,
                   OnMatch on_match) const {
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_, nullptr);
    pcre2_set_match_limit(context, MatchLimitFor(subject.size()));
    // The context serves every pattern of the worker: the gate is this call's.
    pcre2_set_callout(context, gate ? AskGate : nullptr, gate);
    if (gate) gate->Begin();
    size_t start = 0;
    int status = 0;
    while (start <= subject.size()) {
      const int rc = pcre2_match(code_, Units(subject), subject.size(), start, 0, data, context);
      if (rc == PCRE2_ERROR_NOMATCH) break;
      if (rc < 0) {
        status = rc;
        break;
      }
      const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
      if (!on_match(ov, pcre2_get_ovector_count(data)) || !global) break;
      start = ov[1];
      if (ov[1] == ov[0]) {
        // An empty match moves the search one unit on, or past a whole CR LF,
        // so that "$" does not match again between its CR and its LF; in UTF
        // mode past a whole surrogate pair, where a search may not start.
        const bool pair = start + 1 < subject.size() &&
                          ((subject[start] == u'\r' && subject[start + 1] == u'\n') ||
                           (utf_ && IsHighSurrogate(subject[start]) && IsLowSurrogate(subject[start + 1])));
        start += pair ? 2 : 1;
      }
    }
    pcre2_set_callout(context, nullptr, nullptr);
    pcre2_match_data_free(data);
    return status;
  }

 private:
  // `learn_from` is the program compiled with the start optimisations: the
  // same as `code` unless those had to be left out.
  Program(pcre2_code* code, bool utf, const pcre2_code* learn_from) : code_(code), utf_(utf) {
    LearnPrefilter(learn_from);
  }

  // What every match needs, from what the engine found out at compilation:
  // its first code unit or the set of units it may start with, and the last
  // literal unit it must hold. The engine does not say whether such a unit is
  // matched without regard to case (a "(?i)" in the pattern can make it so),
  // so an ASCII letter is looked for in both cases, and of other characters
  // only those that have no case at all are used. In UTF mode the engine folds
  // case beyond ASCII: "k" and "s" also match the Kelvin sign and the long s,
  // and Roman numerals and circled letters have cases, so only Chinese
  // characters are used among the others.
  void LearnPrefilter(const pcre2_code* code) {
    auto require = [&](uint32_t unit) {
      if (unit < 0x80) {
        const char c = static_cast<char>(unit);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (utf_ && letter && ((c | 0x20) == 'k' || (c | 0x20) == 's')) return;
        required_.push_back({std::string(1, c), letter ? static_cast<char>(c ^ 0x20) : '\0'});
      } else if (utf_ ? unit >= 0x3400 && unit <= 0x9FFF
                      : (unit >= 0x2000 && unit <= 0x2BFF) || (unit >= 0x3000 && unit <= 0x9FFF) ||
                            (unit >= 0xF900 && unit <= 0xFAFF)) {
        required_.push_back({Utf16ToGb18030(std::u16string(1, static_cast<char16_t>(unit))), '\0'});
      }
    };
    uint32_t type = 0, unit = 0;
    if (pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODETYPE, &type) == 0 && type == 1 &&
        pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODEUNIT, &unit) == 0) {
      require(unit);
    } else if (type == 0) {
      const uint8_t* bitmap = nullptr;
      if (pcre2_pattern_info(code, PCRE2_INFO_FIRSTBITMAP, &bitmap) == 0 && bitmap) {
        // Code units above 0xFF are all marked by bit 0xFF; any unit beyond
        // ASCII that may start a match leaves nothing to check cheaply.
        bool beyond_ascii = false;
        for (int c = 0x80; c <= 0xFF; ++c) beyond_ascii |= (bitmap[c / 8] >> (c % 8)) & 1;
        if (!beyond_ascii) {
          for (int c = 0; c < 0x80; ++c) first_bytes_[c] = (bitmap[c / 8] >> (c % 8)) & 1;
        }
      }
    }
    if (pcre2_pattern_info(code, PCRE2_INFO_LASTCODETYPE, &type) == 0 && type == 1 &&
        pcre2_pattern_info(code, PCRE2_INFO_LASTCODEUNIT, &unit) == 0) {
      require(unit);
    }
  }

  struct Requirement {
    std::string bytes;
    char other_case;  // the letter in its other case, or NUL
  };
  pcre2_code* code_;
  bool utf_;
  std::vector<Requirement> required_;  // each must be in the subject, in one case or the other
  std::bitset<128> first_bytes_;       // ASCII bytes a match may start with; none: no such set
};

// The engine's side of a scratch: the match context with the limits and a JIT
// stack large enough for long subjects, and the subject's crossing, whose
// storage serves text after text instead of being allocated anew for each.
struct MatchScratch::Engine {
  pcre2_match_context* context = nullptr;
  pcre2_jit_stack* jit_stack = nullptr;
  Utf16Crossing crossing;

  Engine() {
    context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(context, kMatchLimit);
    jit_stack = pcre2_jit_stack_create(32 * 1024, kJitStackMax, nullptr);
    if (jit_stack) pcre2_jit_stack_assign(context, nullptr, jit_stack);
  }
  ~Engine() {
    pcre2_jit_stack_free(jit_stack);
    pcre2_match_context_free(context);
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
};

MatchScratch::MatchScratch() : engine_(std::make_unique<Engine>()) {}
MatchScratch::~MatchScratch() = default;

namespace {
std::string EscapeEach(std::string_view text, std::string_view specials) {
  // Escaping character by character in one pass gives the same result as one
  // pass per listed character with the backslash first: no backslash added by
  // the pass is escaped again.
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) {
    if (specials.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// The options the compiled program depends on; `global` only steers searches.
bool SameCompilation(const RegexOptions& a, const RegexOptions& b) {
  return a.ignore_case == b.ignore_case && a.multiline == b.multiline &&
         a.whole_characters == b.whole_characters;
}
}  // namespace

Pattern::Pattern() = default;
Pattern::~Pattern() = default;
Pattern::Pattern(const Pattern&) = default;
Pattern& Pattern::operator=(const Pattern&) = default;
Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;

Pattern::Pattern(std::string_view pattern, RegexOptions options) : text_(pattern), options_(options) {
  if (!text_.empty()) program_ = Program::Compile(Gb18030ToUtf16(text_), options, compile_error_);
}

Pattern Pattern::WithOptions(RegexOptions options) const {
  if (!SameCompilation(options, options_)) return Pattern(text_, options);
  Pattern copy = *this;
  copy.options_ = options;
  return copy;
}

namespace {

// A replacement built in the internal text piece by piece: stretches of the
// subject as its own bytes where they begin and end on character boundaries,
// the rest crossed back piece by piece. Crossing back each piece on its own
// gives what crossing back the whole result would, unless a high surrogate
// ends one piece and a low surrogate begins the next (the whole would join
// them into one character); `exact` turns false then.
class ResultBuilder {
 public:
  ResultBuilder(std::string_view subject, Utf16Crossing& crossing, std::u16string_view units)
      : subject_(subject), crossing_(crossing), units_(units), out_(TakeTextBuffer(subject.size())) {}

  // Units [from, to) of the subject.
  void Subject(size_t from, size_t to) {
    if (from >= to) return;
    Join(units_[from], units_[to - 1]);
    const std::optional<size_t> a = crossing_.ByteAt(from);
    const std::optional<size_t> b = a ? crossing_.ByteAt(to) : std::nullopt;
    if (b) {
      out_.append(subject_.substr(*a, *b - *a));
    } else {
      AppendUtf16AsGb18030(units_.substr(from, to - from), out_);
    }
  }
  // A literal of the template, with its internal text crossed back once.
  void Literal(std::u16string_view units, std::string_view bytes) {
    if (units.empty()) return;
    Join(units.front(), units.back());
    out_.append(bytes);
  }

  bool exact() const { return exact_; }
  size_t size() const { return out_.size(); }
  std::string Take() { return std::move(out_); }

 private:
  void Join(char16_t first, char16_t last) {
    if (IsHighSurrogate(last_) && IsLowSurrogate(first)) exact_ = false;
    last_ = last;
  }
  std::string_view subject_;
  Utf16Crossing& crossing_;
  std::u16string_view units_;
  std::string out_;
  char16_t last_ = 0;
  bool exact_ = true;
};

// The result as one UTF-16 text crossed back whole: the way for the rare
// replacement that joins surrogate halves across its pieces.
std::string ReplaceThroughUtf16(const Program& program, bool global, MatchGate* gate,
                                pcre2_match_context* context, std::u16string_view s,
                                const std::vector<TemplatePart>& parts, size_t most_bytes) {
  std::u16string out;
  out.reserve(s.size());
  size_t copied = 0;
  program.ForEachMatch(s, global, gate, context, [&](const size_t* ov, uint32_t pairs) {
    out.append(s.substr(copied, ov[0] - copied));
    for (const TemplatePart& p : parts) {
      switch (p.kind) {
        case TemplatePart::kLiteral: out += p.literal; break;
        case TemplatePart::kMatch: out.append(s.substr(ov[0], ov[1] - ov[0])); break;
        case TemplatePart::kBefore: out.append(s.substr(0, ov[0])); break;
        case TemplatePart::kAfter: out.append(s.substr(ov[1])); break;
        case TemplatePart::kGroup:
          if (static_cast<uint32_t>(p.group) < pairs && ov[2 * p.group] != PCRE2_UNSET) {
            out.append(s.substr(ov[2 * p.group], ov[2 * p.group + 1] - ov[2 * p.group]));
          }
          break;
      }
    }
    copied = ov[1];
    // Every unit crosses back to at least one byte.
    return out.size() <= most_bytes;
  });
  if (out.size() <= most_bytes) out.append(s.substr(copied));
  return Utf16ToGb18030(out);
}

}  // namespace

std::vector<std::string> Pattern::Matches(std::string_view subject, MatchScratch& scratch,
                                          MatchGate* gate) const {
  std::vector<std::string> matches;
  if (!program_ || !program_->MayMatch(subject)) return matches;
  MatchScratch::Engine& engine = *scratch.engine_;
  Utf16Crossing& crossing = engine.crossing;
  const std::u16string_view units = crossing.Assign(subject);
  const int status =
      program_->ForEachMatch(units, options_.global, gate, engine.context, [&](const size_t* ov, uint32_t) {
        const std::optional<size_t> a = crossing.ByteAt(ov[0]);
        const std::optional<size_t> b = a ? crossing.ByteAt(ov[1]) : std::nullopt;
        if (b) {
          matches.emplace_back(subject.substr(*a, *b - *a));
        } else {
          matches.push_back(Utf16ToGb18030(units.substr(ov[0], ov[1] - ov[0])));
        }
        return true;
      });
  if (status != 0) {
    if (!scratch.give_up_) scratch.give_up_ = GiveUp{text_, RegexError{ErrorText(status), -1}};
    matches.clear();
  }
  return matches;
}

std::string Pattern::Replace(std::string_view subject, std::string_view replacement, MatchScratch& scratch,
                             MatchGate* gate, size_t most_bytes) const {
  if (!program_ || !program_->MayMatch(subject)) return std::string(subject);
  MatchScratch::Engine& engine = *scratch.engine_;
  Utf16Crossing& crossing = engine.crossing;
  const std::u16string_view s = crossing.Assign(subject);
  std::vector<TemplatePart> parts = ParseTemplate(Gb18030ToUtf16(replacement), program_->GroupCount());
  std::vector<std::string> literal_bytes(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].kind == TemplatePart::kLiteral) literal_bytes[i] = Utf16ToGb18030(parts[i].literal);
  }
  ResultBuilder out(subject, crossing, s);
  size_t copied = 0;
  int count = 0;
  const int status =
      program_->ForEachMatch(s, options_.global, gate, engine.context, [&](const size_t* ov, uint32_t pairs) {
        out.Subject(copied, ov[0]);
        for (size_t i = 0; i < parts.size(); ++i) {
          const TemplatePart& p = parts[i];
          switch (p.kind) {
            case TemplatePart::kLiteral: out.Literal(p.literal, literal_bytes[i]); break;
            case TemplatePart::kMatch: out.Subject(ov[0], ov[1]); break;
            case TemplatePart::kBefore: out.Subject(0, ov[0]); break;
            case TemplatePart::kAfter: out.Subject(ov[1], s.size()); break;
            case TemplatePart::kGroup:
              if (static_cast<uint32_t>(p.group) < pairs && ov[2 * p.group] != PCRE2_UNSET) {
                out.Subject(ov[2 * p.group], ov[2 * p.group + 1]);
              }
              break;
          }
        }
        copied = ov[1];
        ++count;
        return out.size() <= most_bytes;
      });
  if (status != 0) {
    if (!scratch.give_up_) scratch.give_up_ = GiveUp{text_, RegexError{ErrorText(status), -1}};
    return std::string(subject);
  }
  if (count == 0) return std::string(subject);
  if (out.size() > most_bytes) return out.Take();
  out.Subject(copied, s.size());
  if (out.exact()) return out.Take();
  return ReplaceThroughUtf16(*program_, options_.global, gate, engine.context, s, parts, most_bytes);
}

std::string RegexWrapper::WildcardToPattern(std::string_view text) {
  const std::string escaped = EscapeEach(text, "\\^$+.{}[]=()\"");
  std::string out;
  out.reserve(escaped.size() + 8);
  for (char c : escaped) {
    if (c == '*') {
      out += ".*";
    } else if (c == '?') {
      out += ".?";
    } else {
      out += c;
    }
  }
  return out;
}

std::string RegexWrapper::EscapePattern(std::string_view text) {
  return EscapeEach(text, "\\^$+.{}[]=()?*|\"");
}

bool RegexWrapper::SetPattern(std::string_view pattern, RegexOptions options) {
  if (pattern.empty() || pattern == pattern_.text()) {
    if (options == pattern_.options()) return true;
    // No new text: the stored pattern with the new options. A pattern that
    // compiles anew forgets why its last search gave up.
    const bool recompile = !SameCompilation(options, pattern_.options()) && !pattern_.text().empty();
    pattern_ = pattern_.WithOptions(options);
    if (recompile) error_ = pattern_.compile_error();
    return true;
  }
  pattern_ = Pattern(pattern, options);
  error_ = pattern_.compile_error();
  return true;
}

namespace {
// The scratch of the wrappers of a thread.
MatchScratch& ThreadScratch() {
  thread_local MatchScratch scratch;
  return scratch;
}
}  // namespace

void RegexWrapper::NoteGiveUp() {
  if (std::optional<GiveUp> give_up = ThreadScratch().TakeGiveUp()) error_ = std::move(give_up->error);
}

int RegexWrapper::Execute(std::string_view subject) {
  ThreadScratch().TakeGiveUp();
  matches_ = pattern_.Matches(subject, ThreadScratch(), gate_.get());
  NoteGiveUp();
  return static_cast<int>(matches_.size());
}

std::string RegexWrapper::MatchText(int index) const {
  if (index < 1 || index > static_cast<int>(matches_.size())) return {};
  return matches_[index - 1];
}

std::string RegexWrapper::Replace(std::string_view subject, std::string_view replacement) {
  ThreadScratch().TakeGiveUp();
  std::string result = pattern_.Replace(subject, replacement, ThreadScratch(), gate_.get());
  NoteGiveUp();
  return result;
}

bool FilterRegex::Create(std::string_view pattern, RegexOptions options) {
  regex_ = RegexWrapper();
  regex_.SetPattern(pattern, options);
  return !regex_.Error().has_value();
}

int FilterRegex::Execute(std::string_view subject) {
  return regex_.Execute(subject);
}

}  // namespace paiban::platform
