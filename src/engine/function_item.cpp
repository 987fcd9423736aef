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
  return web.in_use;
}

std::optional<Kind> FunctionItem::FirstKindInUse() const {
  for (Kind kind : kAllKinds) {
    if (InUse(kind)) return kind;
  }
  return std::nullopt;
}

std::vector<const RegexWrapper*> FunctionItem::Expressions(Kind kind) const {
  switch (kind) {
    case Kind::WebCleanup: return {&web.tag_name_regex, &web.element_regex, &web.listed_tag_regex};
    case Kind::TextReplacement: return {&replace.regex};
    case Kind::BlankSpaceIndent:
      return {&layout.blank_line_regex, &layout.blank_regex, &layout.indent_regex, &layout.join_regex};
    case Kind::LineInsertion: return {&lines.blank_line_regex, &lines.line_regex};
    case Kind::Punctuation:
      return {&punctuation.digit_dot_regex, &punctuation.digit_mark_regex, &punctuation.double_quote_regex,
              &punctuation.single_quote_regex, &punctuation.repeat_regex};
    case Kind::CharDeletion: return {&deletion.deletion_regex, &deletion.link_regex};
    default: return {};
  }
}

}  // namespace paiban::engine
