// The ten kinds with their parameters, in the order in which they are stored.

#include <array>
#include <type_traits>

#include "engine/catalogue.h"

namespace paiban::engine {
namespace {

// Modes are stored as their numbers. The number is carried over as it is,
// whether or not it names a mode, so that an unknown one round-trips and each
// kind treats it as it always has.
template <auto Block, auto Field>
ParamValue Get(const FunctionItem& item) {
  // Block picks the item's block member and Field picks the member inside it. An enum field
  // becomes its int, and any other field must construct a ParamValue directly as bool, int or
  // std::string.
  const auto& field = (item.*Block).*Field;
  if constexpr (std::is_enum_v<std::remove_cvref_t<decltype(field)>>) {
    return ParamValue(static_cast<int>(field));
  } else {
    return ParamValue(field);
  }
}

template <auto Block, auto Field>
void Set(FunctionItem& item, const ParamValue& value) {
  using T = std::remove_cvref_t<decltype((item.*Block).*Field)>;
  if constexpr (std::is_enum_v<T>) {
    // Only an int is accepted, and it is cast without a range check, so a stored 7 lands in the
    // field unchanged.
    if (const int* v = std::get_if<int>(&value)) (item.*Block).*Field = static_cast<T>(*v);
  } else {
    // The variant must already hold exactly the field's type: an int 1 offered to a bool field
    // leaves the field as it was.
    if (const T* v = std::get_if<T>(&value)) (item.*Block).*Field = *v;
  }
}

// Instantiates a Get/Set pair for this one field and stores their addresses, so the entry reads
// and writes the field through plain function pointers.
template <auto Block, auto Field>
constexpr ParamEntry P(std::string_view key, ParamType type, ScreenSource screen) {
  return {key, type, screen, &Get<Block, Field>, &Set<Block, Field>};
}

using W = ScreenSource::Way;
// These helpers fill only the members their way uses, and the rest keep their defaults: an empty
// control, no radios and otherwise 0.
constexpr ScreenSource Tick(std::string_view c) {
  return {W::Tick, c};
}
constexpr ScreenSource Text(std::string_view c) {
  return {W::Text, c};
}
constexpr ScreenSource Number(std::string_view c) {
  return {W::Number, c};
}
// otherwise is the value used when no radio in r is selected.
constexpr ScreenSource Radio(std::span<const RadioChoice> r, int otherwise) {
  return {W::Radio, {}, r, otherwise};
}
// No otherwise is given here, because a GatedRadio yields 0 from its unticked box instead.
constexpr ScreenSource Gated(std::string_view check, std::span<const RadioChoice> r) {
  return {W::GatedRadio, check, r};
}

// One-letter shorthands for the parameter types, used only to keep the entries short.
constexpr ParamType B = ParamType::Flag, N = ParamType::Number, T = ParamType::Text, Y = ParamType::Bytes;
// Pointers to FunctionItem's block members, passed to P as its Block argument.
constexpr auto kWeb = &FunctionItem::web;
constexpr auto kRep = &FunctionItem::replace;
constexpr auto kLay = &FunctionItem::layout;
constexpr auto kCon = &FunctionItem::convert;
constexpr auto kLin = &FunctionItem::lines;
constexpr auto kPun = &FunctionItem::punctuation;
constexpr auto kDel = &FunctionItem::deletion;
constexpr auto kDed = &FunctionItem::dedup;
constexpr auto kKey = &FunctionItem::keywords;
constexpr auto kIns = &FunctionItem::insert;

// Flags come from tick boxes and texts from edit boxes. Each key is paired with its control by
// hand, not derived from it.
const ParamEntry kWebParams[] = {
    P<kWeb, &WebCleanupBlock::delete_listed>("删除指定标签", B, Tick("选择框删除指定标签")),
    P<kWeb, &WebCleanupBlock::listed_tags>("指定的标签", T, Text("编辑框指定标签")),
    P<kWeb, &WebCleanupBlock::delete_elements>("删除标签区间", B, Tick("选择框删除标签区间")),
    P<kWeb, &WebCleanupBlock::element_tags>("要删除区间的标签", T, Text("编辑框要删除区间的标签")),
    P<kWeb, &WebCleanupBlock::delete_all>("删除所有标签", B, Tick("选择框删除所有标签")),
    P<kWeb, &WebCleanupBlock::keep_some>("保留标签", B, Tick("选择框保留标签")),
    P<kWeb, &WebCleanupBlock::kept_tags>("保留的标签", T, Text("编辑框保留的标签")),
    P<kWeb, &WebCleanupBlock::decode_entities>("转换网页转义符", B, Tick("选择框转换网页转义符")),
};

// A key and its control name need not match: the separator is stored as 分隔符号 but read from
// 编辑框多组替换分隔符.
const ParamEntry kReplaceParams[] = {
    P<kRep, &TextReplacementBlock::find>("欲替换", T, Text("编辑框欲替换")),
    P<kRep, &TextReplacementBlock::replace_with>("替换为", T, Text("编辑框替换为")),
    P<kRep, &TextReplacementBlock::use_regex>("使用正则替换", B, Tick("选择框使用正则替换")),
    P<kRep, &TextReplacementBlock::ignore_case>("忽略字母大小写", B, Tick("选择框忽略字母大小写")),
    P<kRep, &TextReplacementBlock::max_count>("替换次数", N, Number("编辑框替换次数")),
    P<kRep, &TextReplacementBlock::separator>("分隔符号", T, Text("编辑框多组替换分隔符")),
    P<kRep, &TextReplacementBlock::global>("全局匹配", B, Tick("选择框全局匹配")),
};

// Each radio carries the number stored when it is the first selected one, here 0, 1 and 2.
constexpr RadioChoice kBlankLineRadios[] = {
    {"单选框删除空行", 0}, {"单选框插入空行", 1}, {"单选框间隔一行", 2}};
constexpr RadioChoice kBlankRadios[] = {
    {"单选框行首空", 0}, {"单选框行尾空", 1}, {"单选框行首尾空", 2}, {"单选框全部空", 3}};
constexpr RadioChoice kIndentRadios[] = {
    {"单选框tab符", 0}, {"单选框2空格", 1}, {"单选框4空格", 2}, {"单选框n空格", 3}};

// With no blank-line radio selected, blank_lines_type reads as 2. With no blank-space radio,
// blank_type reads as 3, and with no indent radio, indent_type reads as 3. In each case that is
// the last choice's value.
const ParamEntry kLayoutParams[] = {
    P<kLay, &BlankSpaceIndentBlock::blank_lines>("空行处理", B, Tick("选择框空行处理")),
    P<kLay, &BlankSpaceIndentBlock::blank_lines_type>("空行处理类型", N, Radio(kBlankLineRadios, 2)),
    P<kLay, &BlankSpaceIndentBlock::trim_blanks>("空格处理", B, Tick("选择框空格处理")),
    P<kLay, &BlankSpaceIndentBlock::blank_type>("空格处理类型", N, Radio(kBlankRadios, 3)),
    P<kLay, &BlankSpaceIndentBlock::indent>("缩进处理", B, Tick("选择框缩进处理")),
    P<kLay, &BlankSpaceIndentBlock::indent_type>("缩进处理类型", N, Radio(kIndentRadios, 3)),
    P<kLay, &BlankSpaceIndentBlock::indent_width>("空格数", N, Number("编辑框空格数")),
    P<kLay, &BlankSpaceIndentBlock::full_width_indent>("全角空格", B, Tick("选择框全角空格")),
    P<kLay, &BlankSpaceIndentBlock::join_lines>("删除非段落换行", B, Tick("选择框删除非段落换行")),
};

// The Chinese-script choice is stored under "转换字母" and the letter case
// under "转换汉字"; stored files depend on that swap.
constexpr RadioChoice kScriptRadios[] = {{"单选框简到繁", 1}, {"单选框繁到简", 2}};
constexpr RadioChoice kCaseRadios[] = {{"单选框小到大", 1}, {"单选框大到小", 2}};
constexpr RadioChoice kWidthRadios[] = {{"单选框半到全", 1}, {"单选框全到半", 2}};

// Each gated value is 0 while its tick box is clear, otherwise 1 when the first radio is selected
// and 2 when it is not. Ticking 选择框转换字节 with 单选框全到半 selected stores 2.
const ParamEntry kConvertParams[] = {
    P<kCon, &CharConversionBlock::script>("转换字母", N, Gated("选择框转换汉字", kScriptRadios)),
    P<kCon, &CharConversionBlock::letter_case>("转换汉字", N, Gated("选择框转换字母", kCaseRadios)),
    P<kCon, &CharConversionBlock::width>("转换字节", N, Gated("选择框转换字节", kWidthRadios)),
};

// Text and flag parameters only, each taken straight from one control.
const ParamEntry kLineParams[] = {
    P<kLin, &LineInsertionBlock::head>("行首", T, Text("编辑框行首")),
    P<kLin, &LineInsertionBlock::tail>("行尾", T, Text("编辑框行尾")),
    P<kLin, &LineInsertionBlock::skip_blank_lines>("仅限非空行", B, Tick("选择框仅限非空行")),
    P<kLin, &LineInsertionBlock::first_line_only>("仅插第一行", B, Tick("选择框仅插第一行")),
};

constexpr RadioChoice kPunctuationRadios[] = {
    {"单选框英到中", 0}, {"单选框中到英", 1}, {"单选框删除多余标点", 2}};

// mode falls back to 2, the value of the last radio, when no radio is selected.
const ParamEntry kPunctuationParams[] = {
    P<kPun, &PunctuationBlock::mode>("转换类型", N, Radio(kPunctuationRadios, 2)),
    P<kPun, &PunctuationBlock::more>("更多标点", T, Text("编辑框更多标点")),
};

// run_length is the one number here, read as an integer from 编辑框连续数字量, and the rest are tick
// boxes.
const ParamEntry kDeletionParams[] = {
    P<kDel, &CharDeletionBlock::urls>("删除网址", B, Tick("选择框删除网址")),
    P<kDel, &CharDeletionBlock::emails>("删除邮箱", B, Tick("选择框删除邮箱")),
    P<kDel, &CharDeletionBlock::digit_runs>("删除连续数字", B, Tick("选择框删除连续数字")),
    P<kDel, &CharDeletionBlock::run_length>("连续数字量", N, Number("编辑框连续数字量")),
    P<kDel, &CharDeletionBlock::letters>("删除字母", B, Tick("选择框删除字母")),
    P<kDel, &CharDeletionBlock::hanzi>("删除汉字", B, Tick("选择框删除汉字")),
    P<kDel, &CharDeletionBlock::digits>("删除数字", B, Tick("选择框删除数字")),
    P<kDel, &CharDeletionBlock::others>("删除其他", B, Tick("选择框删除其他")),
    P<kDel, &CharDeletionBlock::links>("删除链接", B, Tick("选择框删除链接")),
};

constexpr RadioChoice kSeparatorRadios[] = {{"单选框换行", 0}, {"单选框自己输入", 1}};

// The separator becomes "\r\n" while 单选框换行 is selected, and the text of 编辑框分割符 otherwise.
const ParamEntry kDedupParams[] = {
    P<kDed, &DedupShuffleBlock::separator>("数据分割符", T, {W::Separator, "编辑框分割符", kSeparatorRadios}),
    P<kDed, &DedupShuffleBlock::dedup>("去重", B, Tick("选择框删除重复数据")),
    P<kDed, &DedupShuffleBlock::shuffle>("打乱", B, Tick("选择框随机打乱数据")),
};

constexpr RadioChoice kInsertionTypeRadios[] = {{"单选框全文随机", 0}, {"单选框每隔字数", 1}};

// The keyword list is a Bytes value taken from the button's tag, and the call order is the current
// item index of the combo box.
const ParamEntry kKeywordParams[] = {
    P<kKey, &KeywordInsertionBlock::keyword_data>("关键词数据", Y, {W::Tag, "按钮输入关键词列表"}),
    P<kKey, &KeywordInsertionBlock::call_order>("调用方式", N, {W::ComboIndex, "组合框调用方式"}),
    P<kKey, &KeywordInsertionBlock::count_low>("插入次数1", N, Number("编辑框插入次数1")),
    P<kKey, &KeywordInsertionBlock::count_high>("插入次数2", N, Number("编辑框插入次数2")),
    P<kKey, &KeywordInsertionBlock::different_each>("每次不同", B, Tick("选择框每次不同")),
    P<kKey, &KeywordInsertionBlock::insertion_type>("插入类型", N, Radio(kInsertionTypeRadios, 1)),
    P<kKey, &KeywordInsertionBlock::spacing>("每隔字数", N, Number("编辑框每隔字数")),
    P<kKey, &KeywordInsertionBlock::wrap_template>("再组合词", T, Text("编辑框再组合词")),
    P<kKey, &KeywordInsertionBlock::avoid_words>("自动避开单词", B, Tick("选择框自动避开单词")),
    P<kKey, &KeywordInsertionBlock::avoid_tags>("自动避开标签", B, Tick("选择框自动避开标签")),
};

// where stores 0 to 4 in this order, and with no radio selected it falls back to 0, the file head.
constexpr RadioChoice kWhereRadios[] = {{"单选框文件头部", 0},
                                        {"单选框文件尾部", 1},
                                        {"单选框指定位置", 2},
                                        {"单选框指定字符前", 3},
                                        {"单选框指定字符后", 4}};

// position and anchor are both stored, whatever where holds.
const ParamEntry kInsertParams[] = {
    P<kIns, &PositionalInsertionBlock::where>("插入位置", N, Radio(kWhereRadios, 0)),
    P<kIns, &PositionalInsertionBlock::position>("指定位置", N, Number("编辑框指定位置")),
    P<kIns, &PositionalInsertionBlock::anchor>("指定字符", T, Text("编辑框指定字符")),
    P<kIns, &PositionalInsertionBlock::content>("插入内容", T, Text("编辑框插入内容")),
};

}  // namespace

// The extern gives this namespace-scope const array external linkage, which a const object would
// not otherwise have, so the extern declaration in catalogue.cpp can reach it.
extern const std::array<KindEntry, kKindCount> kCatalogue;
// Each row must sit at the index of its kind's enum value, because KindEntryOf indexes by that
// value. The names here are the ones NameTexts converts.
const std::array<KindEntry, kKindCount> kCatalogue = {{
    {Kind::WebCleanup, "网页处理", kWebParams},
    {Kind::TextReplacement, "文本替换", kReplaceParams},
    {Kind::BlankSpaceIndent, "空行空格缩进", kLayoutParams},
    {Kind::CharConversion, "转换字符", kConvertParams},
    {Kind::LineInsertion, "行首尾插入", kLineParams},
    {Kind::Punctuation, "标点转换", kPunctuationParams},
    {Kind::CharDeletion, "删除字符", kDeletionParams},
    {Kind::DedupShuffle, "去重打乱", kDedupParams},
    {Kind::KeywordInsertion, "关键词插入", kKeywordParams},
    {Kind::PositionalInsertion, "插入", kInsertParams},
}};

}  // namespace paiban::engine
