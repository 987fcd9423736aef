#pragma once

// The function item: one step of the pipeline as the catalogue stores it. It
// carries a display name, an enabled flag and one parameter block for every
// kind; normally exactly one block is in use, and a run applies the first
// block in use in kind order. What a run makes of a block (patterns, tokens,
// pools) lives in the run's prepared stages, never here.
//
// Modes are enumerations over the stored numbers. A number that names no mode
// (a hand-edited file, a later version's choice) is kept as it was read, and
// each kind treats it as it always has.

#include <optional>
#include <string>

namespace paiban::engine {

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
    Kind::WebCleanup,       Kind::TextReplacement,    Kind::BlankSpaceIndent, Kind::CharConversion,
    Kind::LineInsertion,    Kind::Punctuation,        Kind::CharDeletion,     Kind::DedupShuffle,
    Kind::KeywordInsertion, Kind::PositionalInsertion};

struct WebCleanupBlock {
  bool in_use = false;
  bool delete_listed = false;    // delete the listed tags, keep what they enclose
  std::string listed_tags;       // tag names separated by "|"
  bool delete_elements = false;  // delete the listed elements with their content
  std::string element_tags;      // tag names
  bool delete_all = false;       // delete every tag
  bool keep_some = false;        // ... but keep those of kept_tags
  std::string kept_tags;         // tag names
  bool decode_entities = false;

  bool operator==(const WebCleanupBlock&) const = default;
};

struct TextReplacementBlock {
  bool in_use = false;
  std::string find;          // sources separated by `separator`, or one pattern
  std::string replace_with;  // targets separated by `separator`, or one template
  bool use_regex = false;
  bool ignore_case = false;
  int max_count = 0;      // per pair in list mode; 0 or less for all
  bool global = false;    // pattern mode: every match, not only the first
  std::string separator;  // the empty text means "|"

  bool operator==(const TextReplacementBlock&) const = default;
};

enum class BlankLines : int { Delete = 0, AfterEveryLine = 1, OneBetweenLines = 2 };
enum class BlankPlace : int { LineStarts = 0, LineEnds = 1, BothEnds = 2, Everywhere = 3 };
enum class IndentType : int { Tab = 0, TwoSpaces = 1, FourSpaces = 2, Width = 3 };

struct BlankSpaceIndentBlock {
  bool in_use = false;
  bool indent = false;
  IndentType indent_type = IndentType::Tab;  // Width: `indent_width` spaces
  int indent_width = 0;
  bool full_width_indent = false;
  bool trim_blanks = false;
  BlankPlace blank_type = BlankPlace::LineStarts;
  bool blank_lines = false;
  BlankLines blank_lines_type = BlankLines::Delete;
  bool join_lines = false;  // join lines that do not end a sentence

  bool operator==(const BlankSpaceIndentBlock&) const = default;
};

enum class ScriptConversion : int { None = 0, ToTraditional = 1, ToSimplified = 2 };
enum class LetterCase : int { None = 0, ToUpper = 1, ToLower = 2 };
enum class WidthConversion : int { None = 0, ToFullWidth = 1, ToHalfWidth = 2 };

struct CharConversionBlock {
  bool in_use = false;
  ScriptConversion script = ScriptConversion::None;
  LetterCase letter_case = LetterCase::None;
  WidthConversion width = WidthConversion::None;

  bool operator==(const CharConversionBlock&) const = default;
};

struct LineInsertionBlock {
  bool in_use = false;
  std::string head;
  std::string tail;
  bool skip_blank_lines = false;  // lines of blanks only count as empty
  bool first_line_only = false;

  bool operator==(const LineInsertionBlock&) const = default;
};

enum class PunctuationMode : int { ToFullWidth = 0, ToAscii = 1, CollapseRepeats = 2 };

struct PunctuationBlock {
  bool in_use = false;
  PunctuationMode mode = PunctuationMode::ToFullWidth;
  std::string more;  // further punctuation characters, written one after another

  bool operator==(const PunctuationBlock&) const = default;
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

  bool operator==(const CharDeletionBlock&) const = default;
};

struct DedupShuffleBlock {
  bool in_use = false;
  std::string separator;
  bool dedup = false;
  bool shuffle = false;

  bool operator==(const DedupShuffleBlock&) const = default;
};

enum class InsertionSpread : int { RandomPositions = 0, EverySpacing = 1 };
// 不重复随机, 自然随机, 顺序调用.
enum class CallOrder : int { NoRepeat = 0, Natural = 1, Sequence = 2 };

struct KeywordInsertionBlock {
  bool in_use = false;
  std::string keyword_data;  // keywords, one per line
  int count_low = 0;
  int count_high = 0;
  bool different_each = false;  // a new keyword at each insertion
  InsertionSpread insertion_type = InsertionSpread::RandomPositions;
  int spacing = 0;
  CallOrder call_order = CallOrder::NoRepeat;
  std::string wrap_template;  // "*" stands for the keyword
  bool avoid_words = false;
  bool avoid_tags = false;

  bool operator==(const KeywordInsertionBlock&) const = default;
};

enum class InsertPlace : int { Start = 0, End = 1, BeforeCharacter = 2, BeforeAnchor = 3, AfterAnchor = 4 };

struct PositionalInsertionBlock {
  bool in_use = false;
  InsertPlace where = InsertPlace::Start;
  int position = 0;  // BeforeCharacter: before this character
  std::string anchor;
  std::string content;

  bool operator==(const PositionalInsertionBlock&) const = default;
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
  // The block a run applies: the first in use in kind order.
  std::optional<Kind> FirstKindInUse() const;

  bool operator==(const FunctionItem&) const = default;
};

}  // namespace paiban::engine
