#pragma once

// The pattern engine as the rest of the system sees it: ECMAScript-style
// regular expressions over the internal text, on PCRE2's 16-bit library with
// JIT. Text crosses to UTF-16 once per call and back once, losslessly.
//
// Patterns are the user's everyday input, so nothing here throws or aborts: a
// pattern that does not compile, or a match that runs into the engine's limits,
// matches nothing, leaves the subject unchanged, and is described by Error().

#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
  // something a class can match.
  bool whole_characters = false;
};

struct RegexError {
  std::string message;  // the engine's own words, as internal text
  int offset = -1;      // position in the pattern (UTF-16 units); -1 when matching failed
};

class Program;  // a compiled pattern, shared by copies of a wrapper

// What a pattern asks where it says "(?C1)": whether the match may go on from
// that unit of the subject (UTF-16, as the engine reads it). It lets the owner
// of a pattern cut short, in constant time, an attempt it knows must fail,
// where the engine would find out only by reading far ahead.
class MatchGate {
 public:
  virtual ~MatchGate() = default;
  // A search through a new subject begins; what was learnt of the last one
  // no longer holds (the subject's storage may well be the same).
  virtual void Begin() = 0;
  virtual bool MayGoOn(std::u16string_view subject, size_t unit) = 0;
};

// One prepared pattern. Copies share the compiled program; setting a new
// pattern on a copy never changes the original.
class RegexWrapper {
 public:
  RegexWrapper();
  ~RegexWrapper();
  RegexWrapper(const RegexWrapper&);
  RegexWrapper& operator=(const RegexWrapper&);
  RegexWrapper(RegexWrapper&&) noexcept;
  RegexWrapper& operator=(RegexWrapper&&) noexcept;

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
  const std::string& GetPattern() const { return pattern_; }
  // The gate the pattern's "(?C1)" asks; without one the question is skipped.
  // Copies share it.
  void SetGate(std::shared_ptr<MatchGate> gate) { gate_ = std::move(gate); }

  // Finds the matches in the subject (all of them, or the first when Global is
  // off), keeps them for MatchText, and answers their count.
  int Execute(std::string_view subject);
  // The text of match `index` (1-based) of the last Execute.
  std::string MatchText(int index) const;
  // Replaces the matches by the replacement template, with ECMAScript rules:
  // $1..$99, $&, $`, $' and $$; a group that took no part gives the empty text.
  std::string Replace(std::string_view subject, std::string_view replacement);

  // Why the pattern matches nothing: it did not compile, or the last Execute or
  // Replace gave up at the engine's limits. Empty when all is well.
  const std::optional<RegexError>& Error() const { return error_; }

 private:
  std::shared_ptr<const Program> program_;
  std::shared_ptr<MatchGate> gate_;
  std::optional<RegexError> error_;
  std::vector<std::string> matches_;
  std::string pattern_;
  int option_bits_ = 0;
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
