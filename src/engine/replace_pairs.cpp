#include "engine/replace_pairs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/text_buffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paiban::engine {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char Fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The pairs as the pass-per-pair rule sees them: targets resolved, empty
// sources (which change nothing) left out, list order kept.
std::vector<ReplacementPair> Resolve(std::string_view sources, std::string_view targets,
                                     const PairOptions& options) {
  const std::string_view separator = options.separator.empty() ? "|" : options.separator;
  const std::vector<std::string_view> from = SplitText(sources, separator);
  const std::vector<std::string_view> to = SplitText(targets, separator);
  const std::string_view first_target = to.empty() ? std::string_view() : to.front();
  std::vector<ReplacementPair> pairs;
  for (size_t i = 0; i < from.size(); ++i) {
    if (from[i].empty()) continue;
    std::string_view target = i < to.size() ? to[i] : std::string_view();
    if (target.empty() && options.fill == FillTargets::WithFirst) target = first_target;
    pairs.push_back({from[i], target});
  }
  return pairs;
}

// Whether the characters of `s` are the same wherever it stands: none is a
// lone lead byte at the end, and none is a lead byte with a digit after it,
// which the bytes that follow could make the start of a four-byte character.
bool ContextFree(std::string_view s) {
  for (size_t pos = 0; pos < s.size();) {
    const size_t next = NextChar(s, pos);
    const auto b = static_cast<unsigned char>(s[pos]);
    if (b >= 0x80 && (next == pos + 1 || (next == pos + 2 && s[pos + 1] >= '0' && s[pos + 1] <= '9'))) {
      return false;
    }
    pos = next;
  }
  return true;
}

// Whether an occurrence of `second` can share bytes with one of `first` in
// some text, starting on a character start of `first` (its own start
// included). Both are context-free, so in a text their characters are where
// they are on their own, and matches start only on character starts.
bool CanStartInside(std::string_view first, std::string_view second, Case letter_case) {
  if (second.empty()) return false;  // shares no byte; a deletion's gap is looked at apart
  for (size_t e = 0; e < first.size(); e = NextChar(first, e)) {
    const size_t overlap = std::min(first.size() - e, second.size());
    bool compatible = true;
    for (size_t i = 0; i < overlap && compatible; ++i) {
      const char a = first[e + i], b = second[i];
      compatible = a == b || (letter_case == Case::Insensitive && Fold(a) == Fold(b));
    }
    if (compatible) return true;
  }
  return false;
}

bool CanMeet(std::string_view a, std::string_view b, Case letter_case) {
  return CanStartInside(a, b, letter_case) || CanStartInside(b, a, letter_case);
}

// Whether the char that ends at `at` is a lead byte with a digit after it: the
// bytes at `at` decide whether it is the start of a four-byte character, so
// replacing them could move the character starts of the text. `copied` is a
// character start at or before `at` after which the text is unchanged.
bool OpenCharBefore(std::string_view text, size_t copied, size_t at) {
  if (at < copied + 2) return false;  // a target or a one-byte character ends there
  const auto lead = static_cast<unsigned char>(text[at - 2]);
  if (lead < 0x80 || text[at - 1] < '0' || text[at - 1] > '9') return false;
  return CharStartFrom(text, copied, at - 2) == at - 2;
}

// A source prepared for quick comparison at a character start: ASCII
// letters that stand as characters of their own are compared without regard
// to case when asked, every other byte exactly, as MatchesAt does.
struct Source {
  std::string key;   // the source, with letters that fold in lower case
  std::string fold;  // 0x20 where the byte folds, 0 elsewhere
  // The first four bytes (or two) of key and of fold, as they lie in memory:
  // most candidates fail there, and are told at once.
  uint32_t head = 0;
  uint32_t head_fold = 0;
  size_t head_size = 0;
  explicit Source(std::string_view from, Case letter_case) : key(from), fold(from.size(), '\0') {
    if (letter_case == Case::Insensitive) {
      for (size_t i = 0; i < from.size(); i = NextChar(from, i)) {
        if (NextChar(from, i) == i + 1 && IsAsciiLetter(from[i])) {
          key[i] = Fold(from[i]);
          fold[i] = 0x20;
        }
      }
    }
    head_size = key.size() >= 4 ? 4 : key.size() >= 2 ? 2 : 0;
    std::memcpy(&head, key.data(), head_size);
    std::memcpy(&head_fold, fold.data(), head_size);
  }
  bool At(std::string_view text, size_t at) const {
    if (text.size() - at < key.size()) return false;
    if (head_size == 4) {
      uint32_t here;
      std::memcpy(&here, text.data() + at, 4);
      if ((here | head_fold) != head) return false;
    } else if (head_size == 2) {
      uint16_t here;
      std::memcpy(&here, text.data() + at, 2);
      if (static_cast<uint32_t>(here | head_fold) != head) return false;
    }
    for (size_t i = head_size; i < key.size(); ++i) {
      if (static_cast<char>(text[at + i] | fold[i]) != key[i]) return false;
    }
    return true;
  }
};

// Where a source may start: its first two bytes, in either case where they
// fold (one byte for a source of one). Found sixteen bytes at a time when
// there are few such beginnings; otherwise by the first byte alone.
class Beginnings {
 public:
  explicit Beginnings(const std::vector<Source>& sources) {
    for (const Source& s : sources) {
      for (unsigned char first : Cases(static_cast<unsigned char>(s.key[0]), s.fold[0])) {
        table_[first] = true;
        Group& g = GroupOf(first);
        if (s.key.size() == 1) {
          g.any = true;
        } else {
          for (unsigned char second : Cases(static_cast<unsigned char>(s.key[1]), s.fold[1])) g.Add(second);
        }
      }
    }
#if defined(__SSE2__)
    vector_ = groups_.size() <= kGroups;
    for (const Group& g : groups_) vector_ = vector_ && (g.any || g.seconds.size() <= kSeconds);
    if (vector_) {
      // Unused places repeat the first byte of the first group, which
      // changes nothing in an "or" of comparisons.
      for (size_t k = 0; k < kGroups; ++k) first_[k] = _mm_set1_epi8(static_cast<char>(groups_[0].first));
      for (size_t k = 0; k < groups_.size(); ++k) {
        first_[k] = _mm_set1_epi8(static_cast<char>(groups_[k].first));
        any_[k] = groups_[k].any;
        seconds_[k] = groups_[k].any ? 0 : groups_[k].seconds.size();
        for (size_t j = 0; j < seconds_[k]; ++j)
          second_[k][j] = _mm_set1_epi8(static_cast<char>(groups_[k].seconds[j]));
      }
    }
#endif
  }

  // The places where a source may start, a block at a time: the first block
  // at or after `from` that holds any, as its start, a mask of its places
  // (bit i for start + i) and where the search goes on after it. Near the end
  // of the text a block is one byte. None at all: start is the size.
  struct Block {
    size_t start;
    uint32_t mask;
    size_t end;
  };
  Block Next(std::string_view text, size_t from) const {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
#if defined(__SSE2__)
    if (vector_) {
      while (true) {
        switch (groups_.size()) {
          case 1: from = SkipBlocks<1>(p, from, n); break;
          case 2: from = SkipBlocks<2>(p, from, n); break;
          case 3: from = SkipBlocks<3>(p, from, n); break;
          case 4: from = SkipBlocks<4>(p, from, n); break;
          case 5: from = SkipBlocks<5>(p, from, n); break;
          case 6: from = SkipBlocks<6>(p, from, n); break;
          case 7: from = SkipBlocks<7>(p, from, n); break;
          default: from = SkipBlocks<kGroups>(p, from, n); break;
        }
        if (from + 17 > n) break;
        // The block holds a first byte: the second bytes decide.
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from + 1));
        __m128i hit = _mm_setzero_si128();
        for (size_t k = 0; k < groups_.size(); ++k) {
          __m128i h = _mm_cmpeq_epi8(v0, first_[k]);
          if (!any_[k]) {
            __m128i second = _mm_cmpeq_epi8(v1, second_[k][0]);
            for (size_t j = 1; j < seconds_[k]; ++j)
              second = _mm_or_si128(second, _mm_cmpeq_epi8(v1, second_[k][j]));
            h = _mm_and_si128(h, second);
          }
          hit = _mm_or_si128(hit, h);
        }
        if (const int mask = _mm_movemask_epi8(hit)) return {from, static_cast<uint32_t>(mask), from + 16};
        from += 16;
      }
    }
#endif
    while (from < n && !table_[p[from]]) ++from;
    return {from, from < n ? 1u : 0u, from + 1};
  }

 private:
#if defined(__SSE2__)
  // Moves `from` over blocks of sixteen bytes that hold none of the first
  // bytes, with the count of first bytes known to the compiler; stops at a
  // block that holds one, or where fewer than seventeen bytes are left.
  template <size_t Groups>
  size_t SkipBlocks(const unsigned char* p, size_t from, size_t n) const {
    __m128i first[Groups];
    for (size_t k = 0; k < Groups; ++k) first[k] = first_[k];
    for (; from + 17 <= n; from += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
      __m128i any = _mm_cmpeq_epi8(v, first[0]);
      for (size_t k = 1; k < Groups; ++k) any = _mm_or_si128(any, _mm_cmpeq_epi8(v, first[k]));
      if (_mm_movemask_epi8(any) != 0) return from;
    }
    return from;
  }
#endif

  struct Group {
    unsigned char first;
    bool any = false;  // a source of one byte: any second byte will do
    std::vector<unsigned char> seconds;
    void Add(unsigned char b) {
      if (std::find(seconds.begin(), seconds.end(), b) == seconds.end()) seconds.push_back(b);
    }
  };
  static std::vector<unsigned char> Cases(unsigned char b, char folds) {
    if (!folds) return {b};
    return {b, static_cast<unsigned char>(b ^ 0x20)};
  }
  Group& GroupOf(unsigned char first) {
    for (Group& g : groups_) {
      if (g.first == first) return g;
    }
    groups_.push_back({first, false, {}});
    return groups_.back();
  }
  std::array<bool, 256> table_{};
  std::vector<Group> groups_;
#if defined(__SSE2__)
  static constexpr size_t kGroups = 8, kSeconds = 6;
  bool vector_ = false;
  __m128i first_[kGroups];
  bool any_[kGroups] = {};
  size_t seconds_[kGroups] = {};
  __m128i second_[kGroups][kSeconds];
#endif
};

// All pairs in one pass from the left, the first pair in list order that
// matches at a character start winning: the new text, or an empty answer when
// nothing was replaced. None when a replacement would move the character
// starts of the text, where the one pass cannot speak for the pass-per-pair
// rule.
std::optional<std::optional<std::string>> ReplaceInOnePass(std::string_view text,
                                                           const std::vector<ReplacementPair>& pairs,
                                                           const std::vector<Source>& sources,
                                                           const Beginnings& beginnings, int max_count,
                                                           size_t most_bytes) {
  std::vector<int> done(max_count > 0 ? pairs.size() : 0, 0);
  std::string out;
  size_t copied = 0;
  size_t pos = 0;  // a character start
  bool replaced = false;
  for (size_t from = 0; from < text.size();) {
    const Beginnings::Block block = beginnings.Next(text, from);
    if (block.start >= text.size()) break;
    for (uint32_t mask = block.mask; mask != 0; mask &= mask - 1) {
      const size_t candidate = block.start + static_cast<size_t>(__builtin_ctz(mask));
      // Before `pos` lie what a match took and the inside of a character
      // found on the way to an earlier candidate.
      if (candidate < pos) continue;
      // Most candidates match no source (every "</" of a page, for the
      // paragraph tags): the sources are compared first, and only a match is
      // checked for starting a character.
      size_t hit = pairs.size();
      for (size_t i = 0; i < pairs.size(); ++i) {
        if ((max_count <= 0 || done[i] < max_count) && sources[i].At(text, candidate)) {
          hit = i;
          break;
        }
      }
      if (hit == pairs.size()) continue;
      pos = CharStartFrom(text, pos, candidate);
      if (pos != candidate) continue;  // the byte was inside a character
      if (OpenCharBefore(text, copied, pos)) return std::nullopt;
      if (!replaced) out = platform::TakeTextBuffer(text.size() + text.size() / 8);
      replaced = true;
      out.append(text.substr(copied, pos - copied));
      out.append(pairs[hit].to);
      if (max_count > 0) ++done[hit];
      pos += pairs[hit].from.size();
      copied = pos;
      if (out.size() > most_bytes) return std::optional<std::string>(std::move(out));
    }
    from = std::max(block.end, pos);
  }
  if (!replaced) return std::optional<std::string>();
  out.append(text.substr(copied));
  return std::optional<std::string>(std::move(out));
}

// A list prepared for replacing: its pairs, whether one pass serves, and
// what the one pass uses. The kinds replace with the same few lists in every
// text of a run, so the last few are kept.
struct Plan {
  std::string sources, targets, separator;  // as asked for; the pairs look into them
  Case letter_case;
  FillTargets fill;
  std::vector<ReplacementPair> pairs;
  bool one_pass = false;
  std::vector<Source> prepared;
  std::optional<Beginnings> beginnings;

  bool Serves(std::string_view s, std::string_view t, const PairOptions& o) const {
    return letter_case == o.letter_case && fill == o.fill && sources == s && targets == t &&
           separator == o.separator;
  }
};

const Plan& PlanFor(std::string_view sources, std::string_view targets, const PairOptions& options) {
  thread_local std::array<std::unique_ptr<Plan>, 8> plans;
  thread_local size_t next = 0;
  for (const std::unique_ptr<Plan>& plan : plans) {
    if (plan && plan->Serves(sources, targets, options)) return *plan;
  }
  auto plan = std::make_unique<Plan>();
  plan->sources = sources;
  plan->targets = targets;
  plan->separator = options.separator;
  plan->letter_case = options.letter_case;
  plan->fill = options.fill;
  plan->pairs = Resolve(plan->sources, plan->targets, options);
  plan->one_pass = OnePassReplaces(plan->pairs, options.letter_case);
  if (plan->one_pass) {
    for (const ReplacementPair& p : plan->pairs) plan->prepared.emplace_back(p.from, options.letter_case);
    plan->beginnings.emplace(plan->prepared);
  }
  std::unique_ptr<Plan>& slot = plans[next];
  next = (next + 1) % plans.size();
  slot = std::move(plan);
  return *slot;
}

}  // namespace

bool OnePassReplaces(const std::vector<ReplacementPair>& pairs, Case letter_case) {
  // Beyond this the check itself, quadratic in the list, would cost more than it saves.
  constexpr size_t kMostPairs = 256;
  if (pairs.size() < 2 || pairs.size() > kMostPairs) return false;
  for (const ReplacementPair& p : pairs) {
    if (p.from.empty() || !ContextFree(p.from) || !ContextFree(p.to)) return false;
  }
  for (size_t j = 0; j < pairs.size(); ++j) {
    for (size_t k = j + 1; k < pairs.size(); ++k) {
      // Occurrences of two sources never share a byte, so the passes cannot
      // take them from one another...
      if (CanMeet(pairs[j].from, pairs[k].from, letter_case)) return false;
      // ...and no later source can be found in what an earlier pair put in,
      // nor across the gap that a deletion closes.
      if (CanMeet(pairs[j].to, pairs[k].from, letter_case)) return false;
      if (pairs[j].to.empty() && NextChar(pairs[k].from, 0) < pairs[k].from.size()) return false;
    }
  }
  return true;
}

std::optional<std::string> ReplacePairsIfAny(std::string_view text, std::string_view sources,
                                             std::string_view targets, const PairOptions& options) {
  const Plan& plan = PlanFor(sources, targets, options);
  if (plan.one_pass) {
    if (std::optional<std::optional<std::string>> out = ReplaceInOnePass(
            text, plan.pairs, plan.prepared, *plan.beginnings, options.max_count, options.most_bytes)) {
      return std::move(*out);
    }
  }
  std::optional<std::string> result;
  for (const ReplacementPair& p : plan.pairs) {
    const std::string_view current = result ? std::string_view(*result) : text;
    if (!FindText(current, p.from, options.letter_case)) continue;
    result = ReplaceText(current, p.from, p.to, options.max_count, options.letter_case, options.most_bytes);
    if (result->size() > options.most_bytes) break;
  }
  return result;
}

std::string ReplacePairs(std::string_view text, std::string_view sources, std::string_view targets,
                         const PairOptions& options) {
  std::optional<std::string> replaced = ReplacePairsIfAny(text, sources, targets, options);
  return replaced ? std::move(*replaced) : std::string(text);
}

}  // namespace paiban::engine
