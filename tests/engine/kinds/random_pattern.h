#pragma once

// Random patterns at the level users write for the scripting engine's
// regular expressions: classes, greedy and lazy quantifiers, groups,
// alternation, lookahead, line anchors, word boundaries and back-references.
// Beside each pattern the generator says which of the engines' known
// differences in repeated groups the pattern can show, worked out from the
// pattern's structure as it is built.

#include <cstdint>
#include <random>
#include <set>
#include <string>

namespace paiban::engine::differential {

// Where PCRE2 and ECMAScript part in repeated groups. ECMAScript unsets a
// repetition's groups at the start of every iteration, and fails an
// iteration that matches the empty text once the repetition has run as often
// as it must. PCRE2 keeps what earlier iterations set, and takes such an
// empty iteration, with what it captured, as the last one.
struct RepeatHazards {
  // Groups whose value can differ after a match: a group of a repetition
  // that an iteration can leave unset, or any group of a repetition whose
  // iterations can match the empty text. "$n" of such a group may differ.
  std::set<int> stale_groups;
  // An iteration can match the empty text before it tries a longer choice
  // (a lazy quantifier, an empty alternative first): ECMAScript fails it
  // and goes on to the longer one, PCRE2 takes it. The match itself differs.
  bool empty_iteration = false;
  // A back-reference names a stale group, or a group of a repetition it
  // stands in: what it matches, and so the match itself, can differ.
  bool stale_reference = false;

  // Whether the matched texts themselves, not only the groups, may differ.
  bool MatchesMayDiffer() const { return empty_iteration || stale_reference; }
};

struct RandomPattern {
  std::string pattern;  // UTF-8
  int groups = 0;
  bool line_start = false;  // it holds the assertion "^"
  RepeatHazards hazards;
};

struct RandomCase {
  RandomPattern pattern;
  std::string subject;      // UTF-8
  std::string replacement;  // UTF-8 template
  bool ignore_case = false;
  bool global = false;
};

// Draws cases from a seeded source, the same cases for the same seed.
class CaseGenerator {
 public:
  explicit CaseGenerator(uint64_t seed) : random_(seed) {}
  RandomCase Next();
  // A pattern damaged by one edit: a character dropped, or one of the
  // pattern syntax's characters put in; it may well be no pattern at all.
  std::string Damaged(const std::string& pattern);

 private:
  RandomPattern Pattern();
  std::string Subject();
  std::string Template();
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int percent) { return Below(100) < percent; }

  std::mt19937_64 random_;
};

}  // namespace paiban::engine::differential
