#include "engine/kinds/positional_insertion.h"

#include <algorithm>

#include "engine/text.h"

namespace paiban::engine::positional_insertion {

void Prepare(FunctionItem&) {}

std::string Apply(FunctionItem& item, std::string text, KindContext&) {
  const PositionalInsertionBlock& b = item.insert;
  switch (b.where) {
    case 0: return b.content + text;
    case 1: return text + b.content;
    case 2: {
      // Before character n, counted as the character-aware operations count:
      // a CR LF pair or a four-byte character is one, and is never split.
      const long count = static_cast<long>(CharCount(text));
      const long n = std::clamp<long>(b.position, 1, count + 1);
      const size_t cut = LeftChars(text, n - 1).size();
      return text.substr(0, cut) + b.content + text.substr(cut);
    }
    case 3:
    case 4: {
      // An empty anchor is found at the start of any text but the empty one.
      const std::optional<size_t> at = FindText(text, b.anchor, Case::Insensitive);
      if (!at) return text;
      const size_t cut = b.where == 3 ? *at : *at + b.anchor.size();
      return text.substr(0, cut) + b.content + text.substr(cut);
    }
    default: return text;  // no such place: nothing is inserted
  }
}

}  // namespace paiban::engine::positional_insertion
