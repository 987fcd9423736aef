#include "engine/kinds/keyword_insertion.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/number_pool.h"
#include "engine/text.h"

namespace paiban::engine::keyword_insertion {
namespace {

// Character positions of a text, CR LF counting as one character. It keeps
// the byte offset of every 64th character, so finding a character from its
// number, or the number from a byte, walks at most 64 characters.
class CharIndex {
 public:
  explicit CharIndex(std::string_view text) : text_(text) {
    checkpoints_.reserve(text.size() / kStep + 1);
    size_t pos = 0;
    while (pos < text.size()) {
      if (count_ % kStep == 0) checkpoints_.push_back(pos);
      pos = NextChar(text, pos, LineBreaks::AsOne);
      ++count_;
    }
  }

  int64_t count() const { return static_cast<int64_t>(count_); }

  // The byte offset just after the first `chars` characters.
  size_t ByteAfter(int64_t chars) const {
    if (chars <= 0) return 0;
    if (chars >= count()) return text_.size();
    const auto k = static_cast<size_t>(chars);
    size_t pos = checkpoints_[k / kStep];
    for (size_t i = 0; i < k % kStep; ++i) pos = NextChar(text_, pos, LineBreaks::AsOne);
    return pos;
  }

  // The 1-based position of the character starting at byte `at`.
  int64_t PositionAt(size_t at) const {
    const auto it = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), at) - 1;
    size_t chars = static_cast<size_t>(it - checkpoints_.begin()) * kStep;
    for (size_t pos = *it; pos < at; pos = NextChar(text_, pos, LineBreaks::AsOne)) ++chars;
    return static_cast<int64_t>(chars) + 1;
  }

 private:
  static constexpr size_t kStep = 64;
  std::string_view text_;
  std::vector<size_t> checkpoints_;
  size_t count_ = 0;
};

// Byte offsets of every occurrence of one ASCII byte. Spaces and angle
// brackets are never part of a double-byte or four-byte character, so each
// offset is a character of its own.
std::vector<size_t> Offsets(std::string_view text, char c) {
  std::vector<size_t> offsets;
  for (size_t pos = 0; pos < text.size(); ++pos) {
    const void* hit = std::memchr(text.data() + pos, c, text.size() - pos);
    if (!hit) break;
    pos = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    offsets.push_back(pos);
  }
  return offsets;
}

// The last offset below `bound`, the first at or above it.
std::optional<size_t> LastBelow(const std::vector<size_t>& offsets, size_t bound) {
  const auto it = std::lower_bound(offsets.begin(), offsets.end(), bound);
  if (it == offsets.begin()) return std::nullopt;
  return *(it - 1);
}
std::optional<size_t> FirstFrom(const std::vector<size_t>& offsets, size_t bound) {
  const auto it = std::lower_bound(offsets.begin(), offsets.end(), bound);
  if (it == offsets.end()) return std::nullopt;
  return *it;
}

struct Insertion {
  int64_t position;    // after this many characters
  size_t text;         // index into the texts of the call
  bool space = false;  // followed by a space (word avoidance)
};

}  // namespace

std::optional<Prepared> Prepare(const KeywordInsertionBlock& b) {
  Prepared p{b, {}};
  for (std::string_view keyword : SplitText(b.keyword_data, "\r\n")) p.keywords.emplace_back(keyword);
  if (p.keywords.empty()) return std::nullopt;
  return p;
}

bool CarriesState(const Prepared& p) {
  return p.block.call_order != CallOrder::Natural;
}

std::string InsertKeywords(std::string_view text, const InsertOptions& options, std::string_view single,
                           int repeat, const std::vector<std::string_view>& list,
                           const std::function<void()>& pump, platform::RandomSource& random) {
  if (text.empty()) return {};
  const CharIndex chars(text);
  const int64_t length = chars.count();
  const int64_t count = !list.empty() ? static_cast<int64_t>(list.size()) : std::max(repeat, 1);
  auto insert_text = [&](size_t i) { return list.empty() ? single : list[i]; };

  std::vector<size_t> spaces, opens, closes;
  if (options.avoid_words) spaces = Offsets(text, ' ');
  if (options.avoid_tags) {
    opens = Offsets(text, '<');
    closes = Offsets(text, '>');
  }

  NumberPool positions;
  const int draw_limit = static_cast<int>(std::min<int64_t>(length, INT_MAX));
  std::vector<Insertion> insertions;
  insertions.reserve(static_cast<size_t>(count));
  for (int64_t i = 1; i <= count; ++i) {
    if (pump) pump();
    Insertion ins{
        options.interval < 1 ? positions.Draw(1, draw_limit, random) : int64_t{options.interval} * i,
        list.empty() ? 0 : static_cast<size_t>(i - 1)};
    int64_t& p = ins.position;

    if (options.avoid_words && p <= length) {
      const size_t at = chars.ByteAfter(p - 1);
      char c = text[at];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
      if (c == ' ' || (c >= 'a' && c <= 'z')) {
        if (c != ' ') {
          const std::optional<size_t> before = LastBelow(spaces, at);
          const std::optional<size_t> after = FirstFrom(spaces, at);
          if (before && after) {
            const int64_t s1 = chars.PositionAt(*before);
            const int64_t s2 = chars.PositionAt(*after);
            p = p - s1 < s2 - p ? s1 : s2;  // a tie goes to the space after
          } else if (before || after) {
            p = chars.PositionAt(before ? *before : *after);
          }
        }
        ins.space = true;
      }
    }

    if (options.avoid_tags) {
      // Characters up to p lie below `end`; those after p at or above it.
      const size_t end = chars.ByteAfter(p);
      const std::optional<size_t> open = LastBelow(opens, end);
      const std::optional<size_t> last_close = LastBelow(closes, end);
      const std::optional<size_t> close = FirstFrom(closes, end);
      const std::optional<size_t> next_open = FirstFrom(opens, end);
      if (open && (!last_close || *last_close < *open) && close && (!next_open || *next_open > *close)) {
        const int64_t lt = chars.PositionAt(*open);
        const int64_t gt = chars.PositionAt(*close);
        p = p - lt < gt - p ? lt - 1 : gt;
        ins.space = false;
      }
    }
    insertions.push_back(ins);
  }

  // Positions are taken in ascending order while the texts keep the order in
  // which they were chosen.
  std::vector<int64_t> sorted(insertions.size());
  size_t extra = 0;
  for (size_t k = 0; k < insertions.size(); ++k) {
    sorted[k] = insertions[k].position;
    extra += insert_text(insertions[k].text).size() + (insertions[k].space ? 1 : 0);
  }
  std::sort(sorted.begin(), sorted.end());

  // A count typed as 10^30 with a long template can make a result hundreds
  // of times the text. Such a result is never built.
  if (text.size() + extra > options.most_bytes) throw ResultTooLarge{};
  std::string out;
  out.reserve(text.size() + extra);
  size_t copied = 0;
  for (size_t k = 0; k < insertions.size(); ++k) {
    const size_t at = chars.ByteAfter(sorted[k]);
    out.append(text.substr(copied, at - copied));
    copied = at;
    out.append(insert_text(insertions[k].text));
    if (insertions[k].space) out += ' ';
  }
  out.append(text.substr(copied));
  return out;
}

std::string Apply(const Prepared& p, std::string text, Workspace& work, Carried& carried) {
  const KeywordInsertionBlock& b = p.block;
  const std::vector<std::string>& keywords = p.keywords;
  platform::RandomSource& random = *work.random;
  const int keyword_count = static_cast<int>(std::min<size_t>(keywords.size(), INT_MAX));
  const int64_t length = static_cast<int64_t>(CharCount(text));

  int64_t n;
  if (b.insertion_type == InsertionSpread::EverySpacing) {
    n = b.spacing >= 1 ? length / b.spacing : 1;
  } else {
    int lo = std::max(b.count_low, 0);
    int hi = std::max(b.count_high, 0);
    if (lo > hi) std::swap(lo, hi);
    // Never more insertions than characters: every random position of a text
    // is then used at most once, and a mistyped count cannot blow a text up.
    n = std::min<int64_t>(random.Between(lo, hi), std::max<int64_t>(length, 1));
  }
  if (n < 1) n = 1;

  const bool use_template = b.wrap_template.find('*') != std::string::npos;
  std::vector<std::optional<std::string>> wrapped(static_cast<size_t>(keyword_count));
  auto chosen_text = [&](int index) -> std::string_view {
    if (!use_template) return keywords[static_cast<size_t>(index)];
    std::optional<std::string>& w = wrapped[static_cast<size_t>(index)];
    if (!w) {
      w = WithinCeiling(ReplaceText(b.wrap_template, "*", keywords[static_cast<size_t>(index)], 0,
                                    Case::Sensitive, work.most_bytes),
                        work);
    }
    return *w;
  };
  auto choose = [&]() -> int {
    switch (b.call_order) {
      case CallOrder::Natural: return random.Between(1, keyword_count) - 1;
      case CallOrder::Sequence:
        if (++carried.sequence > keyword_count || carried.sequence < 1) carried.sequence = 1;
        return carried.sequence - 1;
      case CallOrder::NoRepeat:
      default:  // also for a stored order this program does not know
        return carried.pool.Draw(1, keyword_count, random) - 1;
    }
  };

  const InsertOptions options{.avoid_words = b.avoid_words,
                              .avoid_tags = b.avoid_tags,
                              .interval = b.insertion_type == InsertionSpread::EverySpacing ? b.spacing : 0,
                              .most_bytes = work.most_bytes};
  if (b.different_each) {
    std::vector<std::string_view> list;
    list.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) list.push_back(chosen_text(choose()));
    return InsertKeywords(text, options, {}, 0, list, work.pump, random);
  }
  const std::string_view keyword = chosen_text(choose());
  return InsertKeywords(text, options, keyword, static_cast<int>(std::min<int64_t>(n, INT_MAX)), {},
                        work.pump, random);
}

}  // namespace paiban::engine::keyword_insertion
