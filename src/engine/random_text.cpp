/*
 * Produces random text: alphanumeric strings, runs of characters drawn from the common Hanzi
 * table, a randomly picked sentence of a text, and a file name built from such a sentence plus the
 * source's extension. The sentence picker drops tags and blank edges and cuts the text into
 * fragments at punctuation and line breaks. It then tries the fragments in non-repeating random
 * order until one is long enough.
 */
#include "engine/random_text.h"

#include <vector>

#include "engine/number_pool.h"
#include "engine/tag_protector.h"
#include "engine/text.h"
#include "platform/gb18030.h"
#include "platform/random.h"
#include "platform/regex.h"

namespace paiban::engine {
namespace {

constexpr int kDefaultCount = 8;

char RandomLower(platform::RandomSource& random) {
  return static_cast<char>(random.Between('a', 'z'));
}
char RandomUpper(platform::RandomSource& random) {
  return static_cast<char>(random.Between('A', 'Z'));
}
char RandomDigit(platform::RandomSource& random) {
  return static_cast<char>('0' + random.Between(0, 9));
}

bool Has(Exclude set, Exclude flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

const std::string& IdeographicSpace() {
  static const std::string space = platform::Gb("　");
  return space;
}

// The text without spaces and ideographic spaces at either end.
std::string_view TrimSpaces(std::string_view text) {
  const std::string& wide = IdeographicSpace();
  size_t begin = std::string_view::npos;
  size_t end = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t next = NextChar(text, pos);
    const std::string_view c = text.substr(pos, next - pos);
    if (c != " " && c != wide) {
      if (begin == std::string_view::npos) begin = pos;
      end = next;
    }
    pos = next;
  }
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, end - begin);
}

}  // namespace

std::string RandomAlnum(int count, Exclude exclude, platform::RandomSource& random) {
  // A zero or negative count gives kDefaultCount, eight characters.
  if (count <= 0) count = kDefaultCount;
  const bool no_digits = Has(exclude, Exclude::Digits);
  const bool no_lower = Has(exclude, Exclude::Lowercase);
  const bool no_upper = Has(exclude, Exclude::Uppercase);
  std::string out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    char c;
    if (no_digits && no_lower) {
      c = RandomUpper(random);  // also when all three are left out: something must come
    } else if (no_digits && no_upper) {
      c = RandomLower(random);
    } else if (no_lower && no_upper) {
      c = RandomDigit(random);
    } else if (no_digits) {
      // The kind is chosen first with even odds and the character within it second. For example,
      // with only upper case and digits allowed, each digit comes up with chance 1/20 and each
      // letter with chance 1/52.
      c = random.Between(0, 1) == 0 ? RandomLower(random) : RandomUpper(random);
    } else if (no_lower) {
      c = random.Between(0, 1) == 0 ? RandomUpper(random) : RandomDigit(random);
    } else if (no_upper) {
      c = random.Between(0, 1) == 0 ? RandomLower(random) : RandomDigit(random);
    } else {
      const int which = random.Between(0, 2);
      c = which == 0 ? RandomLower(random) : which == 1 ? RandomUpper(random) : RandomDigit(random);
    }
    out += c;
  }
  return out;
}

std::string RandomHanzi(int count, platform::RandomSource& random) {
  if (count <= 0) count = kDefaultCount;
  const std::string& table = CommonHanzi();
  std::string out;
  out.reserve(static_cast<size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {
    // A byte offset rounded down to a character start, as the table has
    // always been read; the last character is drawn half as often.
    int r = random.Between(0, static_cast<int>(table.size()) - 2);
    // Rounding down to an even offset: for a 6-byte table r runs 0..4, so 0 and 1 give 0, and 2
    // and 3 give 2, while only 4 gives 4.
    r -= r % 2;
    out.append(table, static_cast<size_t>(r), 2);
  }
  return out;
}

const std::string& SentenceSplitPattern() {
  // The separators ,，。！!？?;；<>/:：()='{}《》（）、‘’"“” as a class (the "?"
  // turned into ".?" as a wildcard would, which makes a lone period a
  // separator too), then CR LF, CR and LF, then a period and a space.
  static const std::string pattern =
      platform::Gb(R"pat([,，。！!？.?;；<>/:：\(\)\='\{\}《》（）、‘’\"“”]|\r\n|\r|\n|\. )pat");
  return pattern;
}

std::string PickSentence(std::string_view text, int min_chars, WhenNone when_none,
                         const std::function<void()>& pump, platform::RandomSource& random) {
  static const std::string blanks_pattern = platform::Gb(R"(^[　 \t]*$(\r\n)|^[ 　\t]+|[ 　\t]+$)");
  static const std::string mark = platform::Gb("[⊥]");

  TagProtector tags;
  std::string work = tags.HideTags(text, "", TagFate::Discard);
  // Compiled once per thread; setting the same pattern again costs nothing.
  thread_local platform::RegexWrapper blanks, split;
  blanks.SetPattern(blanks_pattern);
  split.SetPattern(SentenceSplitPattern());
  // Blank lines with their CR LF, and runs of spaces, ideographic spaces and tabs at line edges,
  // go before the split so they form no fragments.
  work = blanks.Replace(work, "");
  // Each separator becomes the mark "[⊥]" and the text is cut at every mark; adjacent separators
  // leave empty fragments, which the loop skips.
  work = split.Replace(work, mark);

  const std::vector<std::string_view> fragments = SplitText(work, mark);
  const int n = static_cast<int>(fragments.size());
  if (n == 0) return {};
  NumberPool pool;
  // n draws from a fresh pool visit every index 1..n once in random order, so no fragment is tried
  // twice.
  for (int i = 0; i < n; ++i) {
    if (pump) pump();
    const std::string_view fragment = fragments[static_cast<size_t>(pool.Draw(1, n, random) - 1)];
    if (fragment.empty()) continue;
    // min_chars counts characters, not bytes; zero or less turns the length test off.
    if (min_chars > 0 && CharCount(fragment) < static_cast<size_t>(min_chars)) continue;
    return std::string(fragment);
  }
  // No fragment qualified: Empty gives an empty string, otherwise a plain draw returns any
  // fragment, which may itself be empty.
  if (when_none == WhenNone::Empty) return {};
  return std::string(fragments[static_cast<size_t>(random.Between(0, n - 1))]);
}

std::string RandomFileName(std::string_view processed_text, std::string_view source_name,
                           const std::function<void()>& pump, platform::RandomSource& random) {
  // Ten characters first; if none qualify, retry at five and take whatever fragment is drawn.
  std::string sentence(TrimSpaces(PickSentence(processed_text, 10, WhenNone::Empty, pump, random)));
  if (sentence.empty()) {
    sentence = TrimSpaces(PickSentence(processed_text, 5, WhenNone::AnyFragment, pump, random));
  }
  // "/" and "." are single bytes that no double-byte character holds.
  const size_t slash = source_name.rfind('/');
  // Only the part after the last "/" is searched for the dot, so a dot in a folder name never
  // starts the extension.
  const std::string_view name = slash == std::string_view::npos ? source_name : source_name.substr(slash + 1);
  const size_t dot = name.rfind('.');
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  // The dot goes in even without an extension: a source "notes" gives the sentence followed by
  // ".".
  sentence += '.';
  sentence.append(extension);
  return sentence;
}

}  // namespace paiban::engine
