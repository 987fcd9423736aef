// The texts behind the help buttons and the built-in introduction.

#include "ui/help_texts.h"

namespace paiban::ui {
namespace {

// Each entry pairs a button's control name with a UTF-8 text and the icon of its message box.
// Names must stay unique: FindHelpMessage returns the first match, so a later duplicate would
// never be shown.
constexpr HelpMessage kHelpMessages[] = {
    {"按钮7",
     "只需填入标签名即可，不需要包含</"
     ">这些符号。多个标签名以‘|’隔开，如‘br|p|div’\r\n\r\n删除标签是删除标签头和标签尾，如<p>是标签头，</"
     "p>是标签尾；而删除标签区间则是删除标签头和标签尾之间的所有内容。",
     Icon::None},
    {"按钮6",
     "多组要替换的字符，可以使用替换分隔符隔开，默认是‘|"
     "’\r\n\r\n如将‘1、2、3’替换为‘a、b、c’，那么在左边的欲替换编辑框中填入‘1|2|"
     "3’，右边的替换成编辑框中填入‘a|b|c’\r\n\r\n"
     "勾选‘使用正则替换’时，左边是一个 ECMAScript 写法的正则表达式，右边的 $1 到 $99 代表分组，$& "
     "代表整个匹配，$` 和 $' 代表匹配之前和之后的文字，$$ 代表 $。此外还可以使用逆序环视 (?<=…)、"
     "(?<!…)，命名分组 (?<name>…)，占有量词（如 a++）和 \\K 等扩展写法。\r\n\r\n"
     "与 ECMAScript 有一点不同：重复的分组里的分组，保留的是最后一次捕获到的内容，不会在每次重复时清空，"
     "如 (?:(a)|b)+ 匹配‘ab’后 $1 是‘a’；能匹配空文字的重复分组，重复到空文字时就停止，如 (.?)+ 匹配‘ab’后 "
     "$1 "
     "是空的。",
     Icon::None},
    {"按钮标点帮助",
     "已内置常用标点自动转换。如果内置标点无法满足您当前处理需求，可以自定义更多标点，多个要处理的标点连在一"
     "起，不需要分隔。\r\n\r\n这些更多标点，如果是中转英，将从全角转成半角，如果是英转中，将从半角转全角",
     Icon::Information},
    {"按钮1", "输入 * 星号代表关键词列表里的关键词，你可以左边和右边自由插入其他任何字符", Icon::None},
};

// Lines joined by CR LF. It describes nine kinds; positional insertion has
// no entry of its own.
constexpr std::string_view kIntroduction =
    "-----------------【软件介绍】-----------------\r\n"
    "\r\n"
    "柘沐·多功能批量排版是一款多功能一键排版工具，专为站长批量处理大量文本和网页文件而设计。\r\n"
    "\r\n"
    "功能列表如下：\r\n"
    "1、网页处理：删除指定标签（保留其中内容）、删除标签区间（连同其中内容），或删除所有标签但保留指定的标签"
    "，并可转换网页转义符。\r\n"
    "2、文本替换：多组文本一次替换，可自定义替换分隔符和替换次数、忽视字母大小写，也可使用正则表达式替换。\r"
    "\n"
    "3、空行空格缩进：删除所有空行、每行插入空行或保持间隔一行，删除行首、行尾或全部空格，以Tab符或空格缩进，"
    "并可删除非段落换行。\r\n"
    "4、转换字符：简体与繁体互转、字母大小写互转、半角与全角互转。\r\n"
    "5、行首尾插入：在每行的行首和行尾插入指定内容，可仅限非空行，也可仅插第一行。\r\n"
    "6、标点转换：英文标点转中文标点、中文标点转英文标点，或删除多余的重复标点，并可自定义更多标点。\r\n"
    "7、删除字符：删除网址、邮箱、链接、连续数字、数字、字母、汉字，或数字字母汉字以外的字符。\r\n"
    "8、去重打乱：按换行或自己输入的分割符把文本分成数据，删除重复数据，或随机打乱数据的顺序。\r\n"
    "9、关键词插入：把关键词列表里的关键词插入到全文随机位置或每隔一定字数插入，可设插入次数、调用方式和再组"
    "合词，并能自动避开单词和标签。\r\n"
    "\r\n"
    "以上功能可以组合使用：把多个功能添加到右边的列表中，可以上移、下移调整顺序，处理时按列表顺序依次执行。"
    "如果没有勾选“使用下面多组功能同时处理：”，或者勾选了但列表为空，则只使用当前显示栏目的单个功能。\r\n"
    "\r\n"
    "PS：列表中暂时不想参与处理的功能，可以删除，也可以保留并取消它的勾选。\r\n"
    "\r\n"
    "-----------------【疑点说明】-----------------\r\n"
    "使用中有疑问，请观看视频教程：https://paiban.example.cn/video";

}  // namespace

// Hands out the whole table as a view; the array has static storage, so the span stays valid for
// the life of the program.
std::span<const HelpMessage> HelpMessages() {
  return kHelpMessages;
}

// Returns a pointer into the static table, or null when the name is no help button, which lets
// OnClick fall through to its other buttons.
const HelpMessage* FindHelpMessage(std::string_view button) {
  for (const HelpMessage& message : kHelpMessages) {
    // The match is exact: names are compared byte for byte as UTF-8, with no trimming or case
    // folding.
    if (message.button == button) return &message;
  }
  return nullptr;
}

// The view refers to a string literal, so callers may keep it as long as they like without
// copying.
std::string_view IntroductionText() {
  return kIntroduction;
}

}  // namespace paiban::ui
