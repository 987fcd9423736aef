// Users write their patterns for the scripting engine's regular expressions,
// which are ECMAScript's. This test draws random patterns, subjects and
// templates and runs each case both through the text-replacement kind in
// pattern mode and through node's String.prototype.replace, and the match
// lists of Execute and MatchText against String.prototype.match with "g".
// They must agree, except where the generator finds in a pattern's structure
// one of the known differences in repeated groups; those are counted.
//
// One part of the cases comes from a fixed seed, the other from a seed drawn
// anew and printed; PAIBAN_PATTERN_SEED sets that seed again and
// PAIBAN_PATTERN_CASES the number of its cases, for a longer run.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runner.h"
#include "platform/regex.h"
#include "random_pattern.h"
#include "support/test_support.h"

namespace paiban::engine {
namespace {
using differential::CaseGenerator;
using differential::RandomCase;
using platform::RegexOptions;
using platform::RegexWrapper;
using testing::G;
using testing::U;

constexpr uint64_t kFixedSeed = 20;
constexpr int kFixedCases = 3000;
constexpr int kDrawnCases = 300;

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

std::string Unhex(std::string_view digits) {
  std::string out;
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    out += static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16));
  }
  return out;
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == separator) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// A case as the test runs it: a drawn case, or its pattern damaged.
struct Trial {
  RandomCase c;
  uint64_t seed;
  int index;
  bool damaged;
};

// What one engine made of a trial; texts in UTF-8.
struct Outcome {
  bool compiled = false;
  bool gave_up = false;  // at the engine's match limit, so it left the text alone
  std::string replaced;
  std::vector<std::string> matches;         // as a user's pattern
  std::vector<std::string> system_matches;  // compiled as the system's own patterns are
};

std::vector<std::string> MatchList(const std::string& pattern, const std::string& subject,
                                   RegexOptions options, bool* gave_up = nullptr) {
  RegexWrapper regex;
  regex.SetPattern(G(pattern), options);
  const int count = regex.Execute(G(subject));
  if (gave_up) *gave_up = regex.Error().has_value() && regex.Error()->offset < 0;
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) out.push_back(U(regex.MatchText(i)));
  return out;
}

Outcome RunOurs(const RandomCase& c) {
  Outcome out;
  FunctionItem item;
  item.enabled = true;
  TextReplacementBlock& b = item.replace;
  b.in_use = true;
  b.use_regex = true;
  b.find = G(c.pattern.pattern);
  b.replace_with = G(c.replacement);
  b.ignore_case = c.ignore_case;
  b.global = c.global;
  Runner runner;
  runner.Prepare({item});
  out.replaced = U(runner.Apply(G(c.subject)));
  runner.End();
  const RegexOptions users{.ignore_case = c.ignore_case, .whole_characters = true};
  RegexWrapper probe;
  probe.SetPattern(G(c.pattern.pattern), users);
  out.compiled = !probe.Error().has_value();
  out.matches = MatchList(c.pattern.pattern, c.subject, users, &out.gave_up);
  out.system_matches = MatchList(c.pattern.pattern, c.subject, {.ignore_case = c.ignore_case});
  return out;
}

std::string NodeProgram() {
  for (const char* name : {"node", "nodejs"}) {
    const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return name;
  }
  return {};
}

// Runs every trial through node in one process.
std::vector<Outcome> RunNode(const std::vector<Trial>& trials, std::string& problem) {
  const std::string node = NodeProgram();
  if (node.empty()) {
    problem = "node is missing; scripts/install-deps installs it";
    return {};
  }
  testing::ScratchDir dir;
  std::string input;
  for (const Trial& t : trials) {
    const std::string flags = std::string("m") + (t.c.ignore_case ? "i" : "") + (t.c.global ? "g" : "");
    input += Hex(t.c.pattern.pattern) + "\t" + flags + "\t" + Hex(t.c.replacement) + "\t" + Hex(t.c.subject) +
             "\n";
  }
  const std::filesystem::path cases = dir.path() / "cases.txt";
  testing::PutFile(cases, input);
  const std::string command = node + " '" PAIBAN_DIFFERENTIAL_SCRIPT "' '" + cases.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    problem = "cannot start " + command;
    return {};
  }
  std::string output;
  char buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  std::vector<Outcome> out;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    Outcome o;
    if (line != "error") {
      const std::vector<std::string> fields = Split(line, '\t');
      if (fields.size() != 3) break;
      o.compiled = true;
      o.replaced = Unhex(fields[0]);
      if (!fields[2].empty() || fields[1] != "0") {
        for (const std::string& m : Split(fields[2], ',')) o.matches.push_back(Unhex(m));
      }
      if (std::to_string(o.matches.size()) != fields[1]) break;
    }
    out.push_back(std::move(o));
  }
  if (status != 0 || out.size() != trials.size()) {
    problem = "node gave " + std::to_string(out.size()) + " answers to " + std::to_string(trials.size()) +
              " cases (exit status " + std::to_string(status) + ")";
    return {};
  }
  return out;
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

std::string Quote(const std::vector<std::string>& list) {
  std::string out = "[";
  for (const std::string& s : list) out += (out.size() > 1 ? ", " : "") + Quote(s);
  return out + "]";
}

std::string Describe(const Trial& t) {
  std::ostringstream out;
  out << "seed " << t.seed << " case " << t.index << (t.damaged ? " (damaged)" : "") << ": pattern "
      << Quote(t.c.pattern.pattern) << " flags m" << (t.c.ignore_case ? "i" : "") << (t.c.global ? "g" : "")
      << " template " << Quote(t.c.replacement) << " subject " << Quote(t.c.subject);
  return out.str();
}

// Whether the template names one of the groups, as "$n" or "$0n".
bool NamesAny(const std::string& replacement, const std::set<int>& groups) {
  for (int g : groups) {
    const std::string name = "$" + std::to_string(g);
    if (replacement.find(name) != std::string::npos ||
        replacement.find("$0" + std::to_string(g)) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// How often each known difference showed, and what damaged patterns gave.
struct Tally {
  int cases = 0;
  int stale_groups = 0;  // patterns that can show each difference
  int empty_iteration = 0;
  int stale_reference = 0;
  int group_differs = 0;       // replacements that differ in a stale group only
  int match_differs = 0;       // replacements that differ where the match itself may
  int list_differs = 0;        // match lists that differ
  int line_start_differs = 0;  // system match lists that differ by "^" after a final break
  int gave_up = 0;             // cases where PCRE2 reached its match limit
  int damaged = 0, damaged_both = 0, damaged_ours_only = 0, damaged_theirs_only = 0, damaged_neither = 0;

  void Print(std::ostream& out) const {
    out << cases << " cases. Patterns that can show a difference in repeated groups: " << stale_groups
        << " with a group a repetition can leave stale, " << empty_iteration
        << " with an empty iteration tried before a longer one, " << stale_reference
        << " with a back-reference to a stale group or into its own repetition.\n"
        << "Differences seen: " << group_differs << " replacements in a stale group only, " << match_differs
        << " replacements where the match itself differs, " << list_differs << " match lists; "
        << line_start_differs << " match lists of system patterns by \"^\" after a final line break; "
        << gave_up << " cases where PCRE2 gave up at its match limit.\n"
        << damaged << " damaged patterns: " << damaged_both << " accepted by both engines, "
        << damaged_ours_only << " by PCRE2 only, " << damaged_theirs_only << " by ECMAScript only, "
        << damaged_neither << " by neither.\n";
  }
};

uint64_t DrawnSeed() {
  if (const char* s = std::getenv("PAIBAN_PATTERN_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

int DrawnCases() {
  if (const char* s = std::getenv("PAIBAN_PATTERN_CASES")) return std::atoi(s);
  return kDrawnCases;
}

TEST(PatternDifferentialTest, UsersPatternsAgreeWithAnEcmaScriptEngine) {
  const uint64_t drawn_seed = DrawnSeed();
  std::cout << "pattern differential: fixed seed " << kFixedSeed << ", drawn seed " << drawn_seed
            << " (PAIBAN_PATTERN_SEED=" << drawn_seed << " runs it again)\n";
  RecordProperty("drawn_seed", std::to_string(drawn_seed));
  std::vector<Trial> trials;
  for (const auto& [seed, count] :
       {std::pair{kFixedSeed, kFixedCases}, std::pair{drawn_seed, DrawnCases()}}) {
    CaseGenerator generator(seed);
    for (int i = 0; i < count; ++i) {
      Trial t{generator.Next(), seed, i, false};
      trials.push_back(t);
      if (i % 4 == 0) {
        t.c.pattern.pattern = generator.Damaged(t.c.pattern.pattern);
        t.damaged = true;
        trials.push_back(t);
      }
    }
  }

  std::string problem;
  const std::vector<Outcome> theirs = RunNode(trials, problem);
  ASSERT_TRUE(problem.empty()) << problem;

  Tally tally;
  int failures = 0;
  auto fail = [&](const Trial& t, const std::string& what, const std::string& ours,
                  const std::string& their) {
    if (++failures <= 20)
      ADD_FAILURE() << Describe(t) << "\n  " << what << ": ours " << ours << ", ECMAScript " << their;
  };
  for (size_t k = 0; k < trials.size(); ++k) {
    const Trial& t = trials[k];
    const Outcome ours = RunOurs(t.c);  // damaged patterns run too: nothing may crash
    if (t.damaged) {
      ++tally.damaged;
      (ours.compiled ? (theirs[k].compiled ? tally.damaged_both : tally.damaged_ours_only)
                     : (theirs[k].compiled ? tally.damaged_theirs_only : tally.damaged_neither))++;
      continue;
    }
    ++tally.cases;
    const differential::RepeatHazards& h = t.c.pattern.hazards;
    tally.stale_groups += !h.stale_groups.empty();
    tally.empty_iteration += h.empty_iteration;
    tally.stale_reference += h.stale_reference;
    if (!ours.compiled || !theirs[k].compiled) {
      fail(t, "compiled", ours.compiled ? "yes" : "no", theirs[k].compiled ? "yes" : "no");
      continue;
    }
    // A pattern that backtracks beyond the limit leaves the text alone and
    // says why; node, which has no such limit, goes on.
    if (ours.gave_up) {
      ++tally.gave_up;
      continue;
    }
    if (ours.replaced != theirs[k].replaced) {
      if (h.MatchesMayDiffer()) {
        ++tally.match_differs;
      } else if (NamesAny(t.c.replacement, h.stale_groups)) {
        ++tally.group_differs;
      } else {
        fail(t, "replacement", Quote(ours.replaced), Quote(theirs[k].replaced));
      }
    }
    if (ours.matches != theirs[k].matches) {
      if (h.MatchesMayDiffer()) {
        ++tally.list_differs;
      } else {
        fail(t, "match list", Quote(ours.matches), Quote(theirs[k].matches));
      }
    }
    // The system's own patterns find no line start after a final line break.
    if (ours.system_matches != ours.matches) {
      if (t.c.pattern.line_start && t.c.subject.ends_with('\n')) {
        ++tally.line_start_differs;
      } else {
        fail(t, "match list of a system pattern", Quote(ours.system_matches), Quote(ours.matches));
      }
    }
  }
  tally.Print(std::cout);
  EXPECT_EQ(failures, 0) << "cases that disagree (the first 20 are shown above)";
}

}  // namespace
}  // namespace paiban::engine
