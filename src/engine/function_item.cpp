/*
 * Maps a kind to the in_use flag of its parameter block, and finds the block a run applies by
 * scanning kAllKinds in order.
 */
#include "engine/function_item.h"

namespace paiban::engine {

bool& FunctionItem::InUse(Kind kind) {
  switch (kind) {
    case Kind::WebCleanup: return web.in_use;
    case Kind::TextReplacement: return replace.in_use;
    case Kind::BlankSpaceIndent: return layout.in_use;
    case Kind::CharConversion: return convert.in_use;
    case Kind::LineInsertion: return lines.in_use;
    case Kind::Punctuation: return punctuation.in_use;
    case Kind::CharDeletion: return deletion.in_use;
    case Kind::DedupShuffle: return dedup.in_use;
    case Kind::KeywordInsertion: return keywords.in_use;
    case Kind::PositionalInsertion: return insert.in_use;
  }
  // Reached only by a number naming no kind; such a value answers with the web clean-up flag.
  return web.in_use;
}

std::optional<Kind> FunctionItem::FirstKindInUse() const {
  for (Kind kind : kAllKinds) {
    if (InUse(kind)) return kind;
  }
  return std::nullopt;
}

}  // namespace paiban::engine
