#include "engine/kinds/positional_insertion.h"

#include <algorithm>

#include "engine/text.h"

namespace paiban::engine::positional_insertion {

Prepared Prepare(const PositionalInsertionBlock& block) {
  return {block};
}

std::string Apply(const Prepared& p, std::string text, Workspace&) {
  const PositionalInsertionBlock& b = p.block;
  switch (b.where) {
    case InsertPlace::Start: return b.content + text;
    case InsertPlace::End: return text + b.content;
    case InsertPlace::BeforeCharacter: {
      // Before character n, counted as the character-aware operations count:
      // a CR LF pair or a four-byte character is one, and is never split.
      const long count = static_cast<long>(CharCount(text));
      const long n = std::clamp<long>(b.position, 1, count + 1);
      const size_t cut = LeftChars(text, n - 1).size();
      return text.substr(0, cut) + b.content + text.substr(cut);
    }
    case InsertPlace::BeforeAnchor:
    case InsertPlace::AfterAnchor: {
      // An empty anchor is found at the start of any text but the empty one.
      const std::optional<size_t> at = FindText(text, b.anchor, Case::Insensitive);
      if (!at) return text;
      const size_t cut = b.where == InsertPlace::BeforeAnchor ? *at : *at + b.anchor.size();
      return text.substr(0, cut) + b.content + text.substr(cut);
    }
    default: return text;  // no such place: nothing is inserted
  }
}

}  // namespace paiban::engine::positional_insertion
