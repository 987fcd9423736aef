#pragma once

// The pattern engine as the rest of the system sees it: ECMAScript-style
// regular expressions over the internal text, on PCRE2's 16-bit library with
// JIT. Text crosses to UTF-16 once per call and back once, losslessly.
//
// Patterns are the user's everyday input, so nothing here throws or aborts: a
// pattern that does not compile, or a match that runs into the engine's limits,
// matches nothing, leaves the subject unchanged, and is described by Error().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace paiban::platform {

struct RegexOptions {
  bool ignore_case = true;
  bool multiline = true;
  bool global = true;
  // Characters beyond the BMP are one character to ".", "[^…]" and the
  // like, instead of two UTF-16 units that a match can part; bytes of the
  // subject that form no character then match nothing. For patterns a user
  // writes, so that no pattern of theirs tears such a character in two. The
  // system's own patterns keep the unit-wise reading, where every byte is
  // something a class can match. A user's pattern also finds a line start
  // after a final line break, as in ECMAScript; the system's own patterns
  // keep their results.
  bool whole_characters = false;

  bool operator==(const RegexOptions&) const = default;
};

struct RegexError {
  std::string message;  // the engine's own words, as internal text
  int offset = -1;      // position in the pattern (UTF-16 units); -1 when matching failed
};

class Program;  // a compiled pattern, shared by every copy of a Pattern

// What a pattern asks where it says "(?C1)": whether the match may go on from
// that unit of the subject (UTF-16, as the engine reads it). It lets the owner
// of a pattern cut short, in constant time, an attempt it knows must fail,
// where the engine would find out only by reading far ahead. A gate learns
// about the subject it is asked about, so it belongs to one search at a time.
class MatchGate {
 public:
  virtual ~MatchGate() = default;
  // A search through a new subject begins; what was learnt of the last one
  // no longer holds (the subject's storage may well be the same).
  virtual void Begin() = 0;
  virtual bool MayGoOn(std::u16string_view subject, size_t unit) = 0;
};

// A search that gave up at the engine's limits, and the pattern that did.
struct GiveUp {
  std::string pattern;  // internal text
  RegexError error;
};

// Everything a search changes: the engine's match context with its limits and
// JIT stack, the subject crossed to UTF-16, and what gave up. One per worker
// thread; a Pattern itself never changes, so any number of workers can share
// it, each with its own scratch.
class MatchScratch {
 public:
  MatchScratch();
  ~MatchScratch();
  MatchScratch(const MatchScratch&) = delete;
  MatchScratch& operator=(const MatchScratch&) = delete;

  // The first search that gave up since the last call, if any.
  std::optional<GiveUp> TakeGiveUp() { return std::exchange(give_up_, std::nullopt); }

 private:
  friend class Pattern;
  struct Engine;
  std::unique_ptr<Engine> engine_;
  std::optional<GiveUp> give_up_;
};

// One compiled pattern with its options. Immutable once made; copies share
// the compiled program. A pattern that did not compile, and the pattern never
// given one, match nothing.
class Pattern {
 public:
  Pattern();
  explicit Pattern(std::string_view pattern, RegexOptions options = {});
  ~Pattern();
  Pattern(const Pattern&);
  Pattern& operator=(const Pattern&);
  Pattern(Pattern&&) noexcept;
  Pattern& operator=(Pattern&&) noexcept;

  // The same compiled program searched with other options of the search
  // itself (`global`); options that shape the compilation compile anew.
  Pattern WithOptions(RegexOptions options) const;

  const std::string& text() const { return text_; }
  const RegexOptions& options() const { return options_; }
  // Why the pattern matches nothing: it did not compile. Empty when it did,
  // and for the pattern never given one.
  const std::optional<RegexError>& compile_error() const { return compile_error_; }

  // The texts of the matches in the subject: all of them, or the first when
  // `global` is off. A search that gives up finds nothing and tells `scratch`.
  std::vector<std::string> Matches(std::string_view subject, MatchScratch& scratch,
                                   MatchGate* gate = nullptr) const;
  // Replaces the matches by the replacement template, with ECMAScript rules:
  // $1..$99, $&, $`, $' and $$; a group that took no part gives the empty
  // text. A search that gives up leaves the subject as it was and tells
  // `scratch`. The result stops growing soon after it passes `most_bytes`: a
  // result longer than that is cut short ("$'" alone makes a result
  // quadratic in the subject).
  std::string Replace(std::string_view subject, std::string_view replacement, MatchScratch& scratch,
                      MatchGate* gate = nullptr, size_t most_bytes = SIZE_MAX) const;

 private:
  std::shared_ptr<const Program> program_;
  std::string text_;
  RegexOptions options_;
  std::optional<RegexError> compile_error_;
};

// A pattern that is set and searched step by step, keeping what the last
// search found: for callers that hold one pattern for a while (the folder
// filter, tests, a single lookup). It searches with its thread's scratch.
class RegexWrapper {
 public:
  // Puts a backslash before each of \ ^ $ + . { } [ ] = ( ) " (in that order),
  // then turns every "*" into ".*" and every "?" into ".?".
  static std::string WildcardToPattern(std::string_view text);
  // Puts a backslash before each of \ ^ $ + . { } [ ] = ( ) ? * | " (in that order).
  static std::string EscapePattern(std::string_view text);

  // Sets the pattern and the options; always answers true. The same pattern
  // with the same options again is a no-op. An empty pattern keeps the stored
  // one and changes only the options.
  bool SetPattern(std::string_view pattern, RegexOptions options = {});
  // The last non-empty pattern set, or the empty text.
  const std::string& GetPattern() const { return pattern_.text(); }
  // The gate the pattern's "(?C1)" asks; without one the question is skipped.
  void SetGate(std::shared_ptr<MatchGate> gate) { gate_ = std::move(gate); }
  // The compiled pattern, to hand to code that searches with its own scratch.
  const Pattern& pattern() const { return pattern_; }

  // Finds the matches in the subject (all of them, or the first when Global is
  // off), keeps them for MatchText, and answers their count.
  int Execute(std::string_view subject);
  // The text of match `index` (1-based) of the last Execute.
  std::string MatchText(int index) const;
  // Replaces the matches by the replacement template, as Pattern::Replace.
  std::string Replace(std::string_view subject, std::string_view replacement);

  // Why the pattern matches nothing: it did not compile, or the last Execute or
  // Replace gave up at the engine's limits. Empty when all is well.
  const std::optional<RegexError>& Error() const { return error_; }

 private:
  void NoteGiveUp();

  Pattern pattern_;
  std::shared_ptr<MatchGate> gate_;
  std::optional<RegexError> error_;
  std::vector<std::string> matches_;
};

// The pattern object of the folder listing: file names against a filter.
class FilterRegex {
 public:
  static std::string WildcardToPattern(std::string_view text) {
    return RegexWrapper::WildcardToPattern(text);
  }
  // Compiles the pattern; false when it does not compile (it then matches nothing).
  bool Create(std::string_view pattern, RegexOptions options = {});
  // The number of matches in the subject (0 when the pattern did not compile).
  int Execute(std::string_view subject);
  const std::optional<RegexError>& Error() const { return regex_.Error(); }

 private:
  RegexWrapper regex_;
};

}  // namespace paiban::platform
