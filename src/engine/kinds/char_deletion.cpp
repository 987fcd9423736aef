#include "engine/kinds/char_deletion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/random_text.h"
#include "engine/text.h"
#include "platform/gb18030.h"

namespace paiban::engine::char_deletion {
namespace {

// The longest digit run the pattern engine can count.
constexpr int kMaxRunLength = 65535;

// Three pieces open with a run of unbounded length: the scheme of a web
// address, the user name of an e-mail address, a digit run. Tried from every
// character inside a long run, each would read the rest of the run again and
// again, and a long run of letters would cost its length squared. Each gets a
// guard that lets it start only where it could possibly match first; the
// matches are the same as without the guards.
//
// A scheme matches from one character of its run exactly when it does from
// any other, and it is the first piece tried at each place; so inside a run it
// can only be the first match where the search resumes ("\G"), and even there
// not between two letters, since a match ending there deleted a single letter,
// which happens only after the scheme failed one character earlier.
constexpr std::string_view kSchemeGuard = R"((?:(?<![a-zA-z])|\G(?![a-zA-Z])|\G(?<![a-zA-Z])))";
// An e-mail address found from a word character further into a chain of word
// characters joined by "-", "+" or "." is found from the chain's start as
// well. It may start after a letter or digit, or after one and a "-" or ".",
// only where the search resumes and the match before did not end on that
// letter or digit or delete that "-" or "." (such matches come only after an
// e-mail address has failed further back in the same chain).
constexpr std::string_view kEmailGuard = R"((?:(?<!\w)(?<!\w[-.])|\G(?<![a-zA-Z0-9])(?<![a-zA-Z0-9][-.])))";
// Where the guard lets an e-mail address start at a word character, the gate
// (below) is asked next, at "(?C1)"; elsewhere "\w" fails at once anyway.
constexpr std::string_view kEmailGate = R"((?=\w)(?C1))";
// A run long enough from a later digit is long enough from its first, and no
// piece stops between two digits.
constexpr std::string_view kDigitRunGuard = R"((?<!\d))";

const std::string& WebAddressPiece() {
  // Stored with two apostrophes for each double quote, as the engine's other
  // patterns that need one. The scheme class "a-zA-z" also admits [\]^_` .
  // An address ends at a blank, a Chinese character, | ( ) " ' < >, and at
  // Chinese punctuation (U+3000..U+303F) and full-width forms (U+FF00..U+FFEF):
  // "见www.example.com，谢谢" loses the address, not the comma after it.
  static const std::string piece =
      std::string(kSchemeGuard) +
      QuotesFromApostrophes(R"([a-zA-z]+://[^\s\u4e00-\u9fa5\u3000-\u303f\uff00-\uffef\|\(\)'''<>]*)"
                            R"(|www\.[^\s\u4e00-\u9fa5\u3000-\u303f\uff00-\uffef\|\(\)'''<>]*)");
  return piece;
}

void AddPiece(std::string& pattern, std::string_view piece) {
  if (!pattern.empty()) pattern += '|';
  pattern.append(piece);
}

// Whether an e-mail address can start at each unit of a subject, worked out
// for the whole subject in one pass from its end. The guard cannot tell, in a
// chain like "a+a+a+…" that never reaches an "@", that every start fails: the
// engine would read the rest of the chain from each of them. An address
// starting at a word character is the chain "\w+([-+.]\w+)*" running
// up to an "@" and a domain "\w+([-.]\w+)*\.\w+([-.]\w+)*" after it; the gate
// answers exactly that, so the matches are those of the pattern without it.
class EmailGate final : public platform::MatchGate {
 public:
  void Begin() override { learnt_ = false; }
  bool MayGoOn(std::u16string_view subject, size_t unit) override {
    if (!learnt_) Learn(subject);
    return unit < flags_.size() && (flags_[unit] & kStart);
  }

 private:
  static constexpr uint8_t kStart = 1;   // an e-mail address starts here
  static constexpr uint8_t kDomain = 2;  // a domain starts here

  static bool Word(char16_t u) {
    return u < 0x80 &&
           ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_');
  }

  void Learn(std::u16string_view s) {
    learnt_ = true;
    flags_.clear();
    if (s.find(u'@') == std::u16string_view::npos) return;  // no address anywhere
    const size_t n = s.size();
    flags_.assign(n + 2, 0);
    uint8_t* const f = flags_.data();
    for (size_t i = n; i-- > 0;) {
      if (!Word(s[i])) continue;
      const char16_t next = i + 1 < n ? s[i + 1] : u'\0';
      if (Word(next)) {
        f[i] = f[i + 1];
        continue;
      }
      if (i + 2 >= n || !Word(s[i + 2])) continue;
      // A word follows after `next`: words joined by single separators.
      const uint8_t after = f[i + 2];
      if (next == u'.') {
        f[i] = kDomain | (after & kStart);
      } else if (next == u'-') {
        f[i] = after;
      } else if (next == u'+') {
        f[i] = after & kStart;
      } else if (next == u'@') {
        f[i] = (after & kDomain) ? kStart : 0;
      }
    }
  }

  bool learnt_ = false;
  std::vector<uint8_t> flags_;
};

// Counted byte by byte, as the tag protector finds its placeholders: a marker
// after a stray lead byte counts, and so does its loss when a deletion takes
// that byte and the marker's first together.
size_t CountExact(std::string_view text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

// Deletes in the stretches of text between tags only, leaving every tag as
// it is. Tags are found as the tag protector finds them.
std::string DeleteBetweenTags(std::string_view text, const Prepared& p, platform::MatchScratch& scratch) {
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  size_t pos = 0;
  while (const void* open = std::memchr(text.data() + pos, '<', text.size() - pos)) {
    const size_t start = static_cast<size_t>(static_cast<const char*>(open) - text.data());
    size_t end = start + 1;
    while (end < text.size() && text[end] != '<' && text[end] != '>') ++end;
    if (end >= text.size()) break;
    pos = end;
    if (text[end] == '<') continue;  // not a tag; one may start at this "<"
    out += DeleteClasses(p, text.substr(copied, start - copied), scratch);
    out.append(text.substr(start, end + 1 - start));
    copied = pos = end + 1;
  }
  out += DeleteClasses(p, text.substr(copied), scratch);
  return out;
}

}  // namespace

std::string DeletionPattern(const CharDeletionBlock& b) {
  std::string pattern;
  if (b.urls) AddPiece(pattern, WebAddressPiece());
  if (b.emails) {
    AddPiece(pattern, std::string(kEmailGuard) + std::string(kEmailGate) +
                          R"(\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)");
  }
  if (b.digit_runs && !b.digits) {
    // A run of at least one digit is the shortest run there is; a length of 0
    // or below would let an empty match win here and stop the classes after
    // this one from deleting anything.
    const int length = std::clamp(b.run_length, 1, kMaxRunLength);
    AddPiece(pattern, std::string(kDigitRunGuard) + R"(\d{)" + std::to_string(length) + ",}");
  }
  if (b.letters) AddPiece(pattern, "[a-z]");
  if (b.hanzi) AddPiece(pattern, R"([\u4e00-\u9fa5])");
  if (b.digits) AddPiece(pattern, R"(\d+)");
  if (b.others) AddPiece(pattern, R"([^a-z\u4e00-\u9fa5\d]+)");
  return pattern;
}

std::string DeleteClasses(const Prepared& p, std::string_view text, platform::MatchScratch& scratch) {
  // The gate learns about the subject it is asked about: one per search.
  EmailGate gate;
  return p.deletion.Replace(text, "", scratch, p.emails ? &gate : nullptr);
}

Prepared Prepare(const CharDeletionBlock& b, platform::RandomSource& random) {
  Prepared p;
  p.deletion = platform::Pattern(DeletionPattern(b));
  p.emails = b.emails;
  p.links = b.links;
  if (b.links) p.link_tags = platform::Pattern("<a[^<>]+?>|</a>");

  // A marker the chosen classes normally leave alone. With all four classes
  // on there is none, and the tag protector's own placeholder goes with
  // everything else.
  if (!b.others) {
    p.tag_marker = "\t!?\?!\t";  // a tab, "!??!", a tab
  } else if (!b.letters) {
    p.tag_marker = RandomAlnum(10, Exclude::Digits, random);
  } else if (!b.hanzi) {
    p.tag_marker = RandomHanzi(10, random);
  } else if (!b.digits) {
    p.tag_marker = RandomAlnum(10, Exclude::Lowercase | Exclude::Uppercase, random);
  }
  return p;
}

std::string Apply(const Prepared& p, std::string text, Workspace& work) {
  if (!p.deletion.text().empty()) {
    std::string hidden = work.tags.HideTags(text, p.tag_marker, TagFate::Keep);
    const size_t markers = p.tag_marker.empty() ? 0 : CountExact(hidden, p.tag_marker);
    std::string deleted = DeleteClasses(p, hidden, work.match);
    if (markers == 0 || CountExact(deleted, p.tag_marker) == markers) {
      text = work.tags.RestoreTags(deleted);
    } else {
      // A deletion reached into a marker: a digit run, an address or an
      // e-mail address ran on into it. Restoring would lose the tags it stood
      // for, so the deletion is done again between the tags instead, which
      // gives what the marker would have given had it survived.
      text = DeleteBetweenTags(text, p, work.match);
    }
  }
  if (p.links) text = p.link_tags.Replace(text, "", work.match);
  return text;
}

}  // namespace paiban::engine::char_deletion
