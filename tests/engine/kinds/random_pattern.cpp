#include "random_pattern.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <string_view>
#include <vector>

namespace paiban::engine::differential {
namespace {

// Subjects are made of these, a line feed among them; patterns name the
// same characters so that they find something.
constexpr std::string_view kSubjectCharacters[] = {"a", "b",  "c",  "A",  "B",  "x",  "1",  "2",
                                                   " ", "你", "好", "中", "文", "。", "，", "\n"};
// Literals as a pattern writes them.
constexpr std::string_view kLiterals[] = {
    "a",  "b",  "c",   "A",   "B",   "x", "1",       "2",     " ",   "你",  "好",      "中", "文",
    "。", "，", "\\n", "\\.", "\\$", "-", "\\u4e2d", "\\x41", "\\(", "\\*", "\\u597D", "\\/"};
constexpr std::string_view kEscapes[] = {"\\d", "\\w", "\\s", "\\D", "\\W", "\\S"};
constexpr std::string_view kClassItems[] = {
    "a",   "b",   "x",   "1",   " ",   "你",  "中", "。",  "a-c", "A-Z", "0-9",
    "\\d", "\\s", "\\w", "\\n", "\\]", "\\-", "^",  "\\D", "\\W", "文",  "\\u4e00-\\u9fa5"};
constexpr std::string_view kTemplateParts[] = {"-",  "x",  "中", " ",   "$1",  "$2", "$3", "$9", "$&", "$`",
                                               "$'", "$$", "$0", "$01", "$10", "$",  "$<", "$x", "[",  "]"};

// What a piece of pattern can do, for working out the repeat hazards.
struct Piece {
  std::string text;
  bool may_be_empty = false;  // can match the empty text
  bool empty_first = false;   // can match the empty text before it tries a longer choice
  std::set<int> groups;       // the groups inside
  std::set<int> always;       // the groups that every match of the piece sets
  std::set<int> references;   // the groups its back-references name
  int height = 0;             // how deep repetitions nest in it
};

std::set<int> Intersection(const std::set<int>& a, const std::set<int>& b) {
  std::set<int> out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.begin()));
  return out;
}

class PatternBuilder {
 public:
  PatternBuilder(std::mt19937_64& random) : random_(random) {}

  RandomPattern Build() {
    RandomPattern out;
    const Piece whole = Alternation(0);
    out.pattern = whole.text;
    out.groups = groups_;
    out.line_start = line_start_;
    out.hazards = hazards_;
    if (!Intersection(whole.references, hazards_.stale_groups).empty()) out.hazards.stale_reference = true;
    return out;
  }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T, size_t N>
  std::string_view Pick(const T (&table)[N]) {
    return table[Below(static_cast<int>(N))];
  }

  Piece Alternation(int depth) {
    Piece out = Sequence(depth);
    const int more = Chance(25) ? 1 + Below(2) : 0;
    for (int i = 0; i < more; ++i) {
      Piece next = Sequence(depth);
      out.text += "|" + next.text;
      // An alternative that can be empty, tried before another.
      out.empty_first = out.empty_first || out.may_be_empty || next.empty_first;
      out.may_be_empty = out.may_be_empty || next.may_be_empty;
      out.groups.insert(next.groups.begin(), next.groups.end());
      out.always = Intersection(out.always, next.always);
      out.references.insert(next.references.begin(), next.references.end());
      out.height = std::max(out.height, next.height);
    }
    return out;
  }

  Piece Sequence(int depth) {
    Piece out;
    out.may_be_empty = true;
    const int terms = Chance(5) ? 0 : 1 + Below(depth == 0 ? 4 : 3);
    for (int i = 0; i < terms; ++i) {
      Piece next = Term(depth);
      out.text += next.text;
      out.may_be_empty = out.may_be_empty && next.may_be_empty;
      out.empty_first = out.empty_first || next.empty_first;
      out.groups.insert(next.groups.begin(), next.groups.end());
      out.always.insert(next.always.begin(), next.always.end());
      out.references.insert(next.references.begin(), next.references.end());
      out.height = std::max(out.height, next.height);
    }
    return out;
  }

  Piece Term(int depth) {
    if (Chance(15)) return Assertion(depth);
    Piece atom = Atom(depth);
    return Chance(35) ? Quantified(std::move(atom)) : atom;
  }

  Piece Assertion(int depth) {
    Piece out;
    out.may_be_empty = true;
    const int kind = Below(depth < 3 ? 6 : 4);
    if (kind < 4) {
      out.text = std::string(std::array<std::string_view, 4>{"^", "$", "\\b", "\\B"}[kind]);
      line_start_ = line_start_ || kind == 0;
      return out;
    }
    Piece inner = Alternation(depth + 1);
    const bool positive = kind == 4;
    out.text = (positive ? "(?=" : "(?!") + inner.text + ")";
    out.groups = inner.groups;
    out.references = inner.references;
    out.height = inner.height;
    // The groups of a negative lookahead are never set once it succeeds.
    if (positive) out.always = inner.always;
    return out;
  }

  Piece Atom(int depth) {
    Piece out;
    const int kind = Below(depth < 3 ? 10 : 7);
    if (kind <= 2) {
      out.text = Pick(kLiterals);
    } else if (kind == 3) {
      out.text = Pick(kEscapes);
    } else if (kind == 4) {
      out.text = ".";
    } else if (kind == 5) {
      out.text = Class();
    } else if (kind == 6 && groups_ > 0) {
      // A back-reference to a group opened so far, an enclosing one included.
      // It stands in a group of its own, so that a digit after it is never
      // read as part of its number.
      const int group = 1 + Below(groups_);
      out.text = "(?:\\" + std::to_string(group) + ")";
      out.may_be_empty = true;
      out.references = {group};
    } else if (kind == 6) {
      out.text = Pick(kLiterals);
    } else {
      const bool capturing = kind >= 8 && groups_ < 9;
      const int number = capturing ? ++groups_ : 0;
      Piece inner = Alternation(depth + 1);
      out = inner;
      out.text = (capturing ? "(" : "(?:") + inner.text + ")";
      if (capturing) {
        out.groups.insert(number);
        out.always.insert(number);
      }
    }
    return out;
  }

  std::string Class() {
    if (Chance(3)) return Chance(50) ? "[]" : "[^]";
    std::string out = Chance(25) ? "[^" : "[";
    const int items = 1 + Below(3);
    for (int i = 0; i < items; ++i) {
      const std::string_view item = Pick(kClassItems);
      // A "^" first in the class would negate it.
      out += (item == "^" && i == 0) ? "\\^" : std::string(item);
    }
    return out + "]";
  }

  Piece Quantified(Piece atom) {
    int min = 0, max = -1;  // -1: no upper bound
    std::string text;
    // Repetitions nest two deep at most: deeper, a backtracking engine can
    // take longer on a short subject than the test may, and node has no
    // limit to stop it.
    switch (atom.height >= 2 ? 2 : Below(6)) {
      case 0: text = "*"; break;
      case 1: text = "+", min = 1; break;
      case 2: text = "?", max = 1; break;
      case 3:
        min = max = Below(4);
        text = "{" + std::to_string(min) + "}";
        break;
      case 4:
        min = Below(3);
        text = "{" + std::to_string(min) + ",}";
        break;
      default:
        min = Below(3);
        max = min + Below(3);
        text = "{" + std::to_string(min) + "," + std::to_string(max) + "}";
        break;
    }
    const bool lazy = Chance(30);
    if (lazy) text += "?";
    const bool optional_iterations = max < 0 || max > min;
    const bool repeats = max < 0 || max >= 2;
    for (int g : atom.groups) {
      if ((repeats && !atom.always.count(g)) || (optional_iterations && atom.may_be_empty)) {
        hazards_.stale_groups.insert(g);
      }
    }
    if (optional_iterations && atom.may_be_empty && atom.empty_first) hazards_.empty_iteration = true;
    if (repeats && !Intersection(atom.groups, atom.references).empty()) hazards_.stale_reference = true;
    atom.text += text;
    atom.height += repeats ? 1 : 0;
    // A lazy quantifier tries fewer iterations first, down to none.
    atom.empty_first = atom.empty_first || (lazy && (min == 0 || atom.may_be_empty));
    atom.may_be_empty = atom.may_be_empty || min == 0;
    if (min == 0) atom.always.clear();
    return atom;
  }

  std::mt19937_64& random_;
  int groups_ = 0;
  bool line_start_ = false;
  RepeatHazards hazards_;
};

}  // namespace

// Never the empty pattern: a wrapper given one keeps the pattern it had.
RandomPattern CaseGenerator::Pattern() {
  for (;;) {
    RandomPattern out = PatternBuilder(random_).Build();
    if (!out.pattern.empty()) return out;
  }
}

std::string CaseGenerator::Subject() {
  std::string out;
  const int length = Below(15);
  for (int i = 0; i < length; ++i) out += kSubjectCharacters[Below(std::size(kSubjectCharacters))];
  return out;
}

std::string CaseGenerator::Template() {
  std::string out;
  const int parts = Below(5);
  for (int i = 0; i < parts; ++i) out += kTemplateParts[Below(std::size(kTemplateParts))];
  return out;
}

RandomCase CaseGenerator::Next() {
  RandomCase c;
  c.pattern = Pattern();
  c.subject = Subject();
  c.replacement = Template();
  c.ignore_case = Chance(50);
  c.global = Chance(50);
  return c;
}

std::string CaseGenerator::Damaged(const std::string& pattern) {
  constexpr std::string_view kSyntax = "()[]{}|*+?\\^$.-,:=!<>0123456789kPQE";
  // Edits fall on character boundaries, so the result is still UTF-8.
  std::vector<size_t> starts;
  for (size_t i = 0; i <= pattern.size(); ++i) {
    if (i == pattern.size() || (static_cast<unsigned char>(pattern[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  std::string out = pattern;
  const size_t at = starts[Below(static_cast<int>(starts.size()))];
  if (at < out.size() && Chance(50)) {
    const size_t next = *std::upper_bound(starts.begin(), starts.end(), at);
    out.erase(at, next - at);
  } else {
    out.insert(out.begin() + at, kSyntax[Below(static_cast<int>(kSyntax.size()))]);
  }
  return out;
}

}  // namespace paiban::engine::differential
