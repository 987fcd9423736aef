#pragma once

// The function item: one step of the pipeline. It carries a display name, an
// enabled flag and one parameter block for every kind; normally exactly one
// block is in use, and the runner applies the first block in use in kind order.
// Fields marked "working" are filled by preparation and never stored.

#include <optional>
#include <string>
#include <vector>

#include "engine/number_pool.h"
#include "platform/regex.h"

namespace paiban::engine {

using platform::RegexWrapper;

enum class Kind {
  WebCleanup,           // 网页处理
  TextReplacement,      // 文本替换
  BlankSpaceIndent,     // 空行空格缩进
  CharConversion,       // 转换字符
  LineInsertion,        // 行首尾插入
  Punctuation,          // 标点转换
  CharDeletion,         // 删除字符
  DedupShuffle,         // 去重打乱
  KeywordInsertion,     // 关键词插入
  PositionalInsertion,  // 插入
};
inline constexpr int kKindCount = 10;
inline constexpr Kind kAllKinds[kKindCount] = {
    Kind::WebCleanup,   Kind::TextReplacement, Kind::BlankSpaceIndent, Kind::CharConversion,
    Kind::LineInsertion, Kind::Punctuation,    Kind::CharDeletion,     Kind::DedupShuffle,
    Kind::KeywordInsertion, Kind::PositionalInsertion};

struct WebCleanupBlock {
  bool in_use = false;
  bool delete_listed = false;    // delete the listed tags, keep what they enclose
  std::string listed_tags;       // tag names separated by "|"
  bool delete_elements = false;  // delete the listed elements with their content
  std::string element_tags;      // tag names; preparation puts the element pattern here
  bool delete_all = false;       // delete every tag
  bool keep_some = false;        // ... but keep those of kept_tags
  std::string kept_tags;         // tag names; preparation puts the keep-token list here
  bool decode_entities = false;
  std::string placeholders;      // working: one per keep token, "|"-separated
  RegexWrapper element_regex;    // working
  std::vector<std::string> element_openings;  // working: "<" and the name of each element, lower case
  RegexWrapper tag_name_regex;   // working: turns a tag-name list into a pattern
  RegexWrapper listed_tag_regex; // working
};

struct TextReplacementBlock {
  RegexWrapper regex;  // working: compiled from `find` in pattern mode
  bool in_use = false;
  std::string find;          // sources separated by `separator`, or one pattern
  std::string replace_with;  // targets separated by `separator`, or one template
  bool use_regex = false;
  bool ignore_case = false;
  int max_count = 0;         // per pair in list mode; 0 or less for all
  bool global = false;       // pattern mode: every match, not only the first
  std::string separator;     // the empty text means "|"
};

struct BlankSpaceIndentBlock {
  bool in_use = false;
  bool indent = false;
  int indent_type = 0;       // 0 tab, 1 two spaces, 2 four spaces, 3 `indent_width` spaces
  int indent_width = 0;
  bool full_width_indent = false;
  bool trim_blanks = false;
  int blank_type = 0;        // 0 line starts, 1 line ends, 2 both, 3 everywhere
  bool blank_lines = false;
  int blank_lines_type = 0;  // 0 delete, 1 insert after every line, 2 exactly one between lines
  bool join_lines = false;   // join lines that do not end a sentence
  RegexWrapper blank_line_regex;  // working
  RegexWrapper blank_regex;       // working
  RegexWrapper indent_regex;      // working
  RegexWrapper join_regex;        // working
};

struct CharConversionBlock {
  bool in_use = false;
  int script = 0;       // 0 none, 1 simplified to traditional, 2 traditional to simplified
  int letter_case = 0;  // 0 none, 1 to upper, 2 to lower
  int width = 0;        // 0 none, 1 to full width, 2 to half width
};

struct LineInsertionBlock {
  bool in_use = false;
  std::string head;
  std::string tail;
  bool skip_blank_lines = false;  // lines of blanks only count as empty
  bool first_line_only = false;
  RegexWrapper line_regex;        // working
  RegexWrapper blank_line_regex;  // working
};

struct PunctuationBlock {
  bool in_use = false;
  int mode = 0;  // 0 ASCII to full width, 1 full width to ASCII, 2 collapse repeats
  std::string more;  // further punctuation characters, written one after another
  RegexWrapper digit_dot_regex;     // working
  RegexWrapper digit_mark_regex;    // working
  RegexWrapper double_quote_regex;  // working
  RegexWrapper single_quote_regex;  // working
  std::string extra_sources;        // working
  std::string extra_targets;        // working
  RegexWrapper repeat_regex;        // working
};

struct CharDeletionBlock {
  bool in_use = false;
  bool urls = false;
  bool emails = false;
  bool digit_runs = false;
  int run_length = 0;  // shortest run of digits deleted by `digit_runs`
  bool letters = false;
  bool digits = false;
  bool hanzi = false;
  bool others = false;  // everything but letters, digits and Chinese characters
  bool links = false;   // link tags, keeping the link text
  RegexWrapper deletion_regex;  // working
  std::string tag_marker;       // working
  RegexWrapper link_regex;      // working
};

struct DedupShuffleBlock {
  bool in_use = false;
  std::string separator;
  bool dedup = false;
  bool shuffle = false;
};

struct KeywordInsertionBlock {
  bool in_use = false;
  std::vector<std::string> keywords;  // working: `keyword_data` split at CR LF
  int sequence = 0;                   // working: position for "顺序调用"
  std::string keyword_data;           // keywords, one per line
  int count_low = 0;
  int count_high = 0;
  bool different_each = false;        // a new keyword at each insertion
  int insertion_type = 0;             // 0 random positions, 1 every `spacing` characters
  int spacing = 0;
  int call_order = 0;                 // 0 不重复随机, 1 自然随机, 2 顺序调用
  NumberPool pool;                    // working
  std::string wrap_template;          // "*" stands for the keyword
  bool avoid_words = false;
  bool avoid_tags = false;
};

struct PositionalInsertionBlock {
  bool in_use = false;
  int where = 0;  // 0 start, 1 end, 2 before character `position`, 3 before `anchor`, 4 after it
  int position = 0;
  std::string anchor;
  std::string content;
};

struct FunctionItem {
  std::string name;  // the kind's tab caption, as internal text
  bool enabled = false;
  WebCleanupBlock web;
  TextReplacementBlock replace;
  BlankSpaceIndentBlock layout;
  CharConversionBlock convert;
  LineInsertionBlock lines;
  PunctuationBlock punctuation;
  CharDeletionBlock deletion;
  DedupShuffleBlock dedup;
  KeywordInsertionBlock keywords;
  PositionalInsertionBlock insert;

  bool& InUse(Kind kind);
  bool InUse(Kind kind) const { return const_cast<FunctionItem*>(this)->InUse(kind); }
  // The block the runner applies: the first in use in kind order.
  std::optional<Kind> FirstKindInUse() const;
  // The prepared expressions of one block, for reporting patterns that fail.
  std::vector<const RegexWrapper*> Expressions(Kind kind) const;
};

}  // namespace paiban::engine
