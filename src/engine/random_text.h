#pragma once

// Random texts: placeholders of letters, digits or common Chinese characters
// that a deletion leaves alone, a sentence picked from a text, and the random
// name of a processed file made from one of its sentences.

#include <functional>
#include <string>
#include <string_view>

#include "platform/random.h"

namespace paiban::engine {

// Classes of characters RandomAlnum leaves out; combine with "|".
enum class Exclude : unsigned { None = 0, Digits = 1, Lowercase = 2, Uppercase = 4 };
constexpr Exclude operator|(Exclude a, Exclude b) {
  return static_cast<Exclude>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// `count` ASCII letters and digits (8 when count is 0 or less). Leaving out
// all three classes, or digits and lower case, gives upper case; any other
// pair gives the one class left; one class left out gives the other two half
// and half; none, each of the three a third of the time.
std::string RandomAlnum(int count, Exclude exclude = Exclude::None,
                        platform::RandomSource& random = platform::ProcessRandom());

// `count` characters drawn from CommonHanzi() (8 when count is 0 or less).
std::string RandomHanzi(int count, platform::RandomSource& random = platform::ProcessRandom());

// The 498 common Chinese characters as internal text, two bytes each.
const std::string& CommonHanzi();

enum class WhenNone { Empty, AnyFragment };

// One sentence fragment of the text: tags and blank lines go, lines are
// trimmed, the text is cut at punctuation and line breaks, and the fragments
// are visited in random order until one is not empty and has at least
// `min_chars` characters (any when `min_chars` is 0 or less). When none has,
// the empty text, or a fragment drawn from all of them. `pump` runs once per
// fragment visited.
std::string PickSentence(std::string_view text, int min_chars, WhenNone when_none,
                         const std::function<void()>& pump = {},
                         platform::RandomSource& random = platform::ProcessRandom());

// The split pattern of PickSentence: its punctuation, every kind of line
// break, and a period followed by a space.
const std::string& SentenceSplitPattern();

// The name for a processed file: a sentence of its text of ten characters or
// more (else one of five or more, else any), without surrounding spaces and
// ideographic spaces, then "." and the extension of the source file's name
// (the text after its last "."; empty when it has none). The caller makes it
// a valid file name.
std::string RandomFileName(std::string_view processed_text, std::string_view source_name,
                           const std::function<void()>& pump = {},
                           platform::RandomSource& random = platform::ProcessRandom());

}  // namespace paiban::engine
