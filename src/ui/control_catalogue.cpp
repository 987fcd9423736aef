// Every window and control of the program. Geometry is left, top, width,
// height in pixels, relative to the parent's client area; controls on the
// tab pages are placed relative to their page. Widths leave room for 12-pixel
// Chinese characters and a 18-pixel check mark.

#include "ui/control_catalogue.h"

#include <array>

namespace paiban::ui {
namespace {

using K = ControlKind;
using S = ScrollBars;

// --- design-time values ---

constexpr std::string_view kKeywordOpen = "【关键词";
// Closes each keyword entry. Open marker, number and close marker give entries such as 【关键词7】.
constexpr std::string_view kKeywordClose = "】";
// Number of entries in the design keyword list. DecimalDigits gives at most 3 digits, so the count
// must stay below 1000.
constexpr int kDesignKeywords = 333;

// 7 gives 1, 42 gives 2 and 333 gives 3; every value of 100 or more gives 3.
constexpr size_t DecimalDigits(int n) {
  return n < 10 ? 1 : n < 100 ? 2 : 3;
}

// Counts exactly the bytes that kKeywordListBytes writes: for each entry the open marker, the
// digits and the close marker, plus 2 for the CR LF between entries but none after the last. For
// 333 entries the digits come to 9·1 + 90·2 + 234·3 = 891 bytes and the line breaks to 332·2 = 664
// bytes.
constexpr size_t KeywordListSize() {
  size_t size = 0;
  for (int i = 1; i <= kDesignKeywords; ++i) {
    size += kKeywordOpen.size() + DecimalDigits(i) + kKeywordClose.size();
    if (i < kDesignKeywords) size += 2;
  }
  return size;
}

// Runs at compile time and fills an array of exactly KeywordListSize bytes, so the list has no
// trailing CR LF and no terminating NUL. at advances by the same parts that KeywordListSize
// counts, so the writes end exactly at the array's end.
constexpr auto kKeywordListBytes = [] {
  std::array<char, KeywordListSize()> out{};
  size_t at = 0;
  const auto put = [&](std::string_view part) {
    for (char c : part) out[at++] = c;
  };
  for (int i = 1; i <= kDesignKeywords; ++i) {
    put(kKeywordOpen);
    char digits[3] = {};
    size_t n = DecimalDigits(i);
    // Digits are written from the last place backwards. For 105: k = 2 takes 5, k = 1 takes 0, k =
    // 0 takes 1, giving "105".
    for (int v = i, k = static_cast<int>(n) - 1; k >= 0; --k, v /= 10)
      digits[k] = static_cast<char>('0' + v % 10);
    put(std::string_view(digits, n));
    put(kKeywordClose);
    if (i < kDesignKeywords) put("\r\n");
  }
  return out;
}();

// A view over an array with static storage, so it stays valid for the whole program. It is the tag
// of 按钮输入关键词列表 and the result of DesignKeywordList.
constexpr std::string_view kKeywordList(kKeywordListBytes.data(), kKeywordListBytes.size());

// A page as people paste it in: a head to throw away, an indented line, a
// blank line, Chinese sentences with half-width punctuation, an entity, a
// telephone number, a mail address and a link, so that every page shows an
// effect in the preview.
constexpr std::string_view kTestText =
    "<html>\r\n"
    "<head>\r\n"
    "<title>春日游园记</title>\r\n"
    "<style>p{line-height:1.8}</style>\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "<h1>春日游园记</h1>\r\n"
    "<p>  周末和家人去了城东的植物园,园里的樱花开得正好,游客也比平时多了不少.</p>\r\n"
    "\r\n"
    "<p>入园门票每人20元,学生凭证半价.咨询电话:010-62345678,邮箱:service@garden.example.cn</p>\r\n"
    "<p>更多信息请访问&nbsp;<a href=\"http://www.garden.example.cn/spring\">植物园官网</a>.</p>\r\n"
    "<script>var visits = 1;</script>\r\n"
    "</body>\r\n"
    "</html>";

// Tag of the 链接软件主页 toolbar link.
constexpr std::string_view kHomeAddress = "https://paiban.example.cn/";
// Tag of the 链接联络号 toolbar link.
constexpr std::string_view kContactAddress = "https://paiban.example.cn/contact";

// --- the main window ---

constexpr std::string_view kTab = "选择夹";
// Parent name for the preview area's children. The batch driver clears and restores this group
// box's caption around a run, and shows its progress bar and label on the row of the two paste and
// copy buttons.
constexpr std::string_view kPreview = "分组框3";
// Parent of the toolbar's icons and links, which sit at 80-pixel steps from left 16.
constexpr std::string_view kToolbar = "图片框15";

// A page's place in this list is the .page index that the tab-page controls use, from 0 for 网页处理
// to 9 for 插入.
constexpr std::string_view kPages[] = {"网页处理", "文本替换", "空行空格缩进", "转换字符",   "行首尾插入",
                                       "标点转换", "删除字符", "去重打乱",     "关键词插入", "插入"};
// Items of 组合框输出编码; current 0 selects 原编码保存.
constexpr std::string_view kEncodings[] = {"原编码保存", "ANSI", "UTF-8", "Unicode", "UnicodeBE"};
// Items of 组合框调用方式, which starts on 不重复随机.
constexpr std::string_view kCallOrders[] = {"不重复随机", "自然随机", "顺序调用"};

// Radio groups of the main window.
enum Group : int {
  // Each value ties together the radio buttons that share it, and values start at 1. This one is
  // the three blank-line choices on page 2, with 保持间隔一行 ticked.
  kBlankLines = 1,
  // The four blank-deleting choices on page 2, with 删除行首尾空 ticked.
  kBlanks,
  // The four indent choices on page 2. 2空格 is ticked, and N个空格 takes its count from 编辑框空格数.
  kIndent,
  // Simplified to traditional, or the reverse, on page 3.
  kScript,
  // Lower to upper case, or the reverse, on page 3.
  kLetterCase,
  // Half-width to full-width, or the reverse, on page 3.
  kWidth,
  // The three punctuation choices on page 5, with 英文标点到中文 ticked.
  kPunctuation,
  // Line break or a typed separator, on page 7.
  kSeparator,
  // Random positions or every given number of characters, on page 8.
  kInsertionType,
  // The five insertion places on page 9, with 文件头部 ticked.
  kWhere,
};

// One control per row reads as the table it is.
// clang-format off
constexpr ControlDesign kMainControls[] = {
    // Toolbar strip.
    {.name = "图片框15", .kind = K::PictureBox, .geometry = {0, 0, 1000, 88}},
    {.name = "图片框保存配置", .kind = K::PictureBox, .parent = kToolbar, .geometry = {16, 0, 64, 64}},
    {.name = "链接保存配置", .kind = K::Hyperlink, .parent = kToolbar, .geometry = {16, 64, 64, 24},
     .caption = "保存配置"},
    {.name = "图片框疑点说明", .kind = K::PictureBox, .parent = kToolbar, .geometry = {96, 0, 64, 64}},
    {.name = "链接疑点说明", .kind = K::Hyperlink, .parent = kToolbar, .geometry = {96, 64, 64, 24},
     .caption = "疑点说明"},
    {.name = "图片框软件主页", .kind = K::PictureBox, .parent = kToolbar, .geometry = {176, 0, 64, 64}},
    {.name = "链接软件主页", .kind = K::Hyperlink, .parent = kToolbar, .geometry = {176, 64, 64, 24},
     .caption = "软件主页", .tag = kHomeAddress},
    {.name = "图片框联络号", .kind = K::PictureBox, .parent = kToolbar, .geometry = {256, 0, 64, 64}},
    {.name = "链接联络号", .kind = K::Hyperlink, .parent = kToolbar, .geometry = {256, 64, 64, 24},
     .caption = "联系作者", .tag = kContactAddress},
    {.name = "图片框官网", .kind = K::PictureBox, .parent = kToolbar, .geometry = {360, 12, 195, 64}},
    {.name = "时钟官网", .kind = K::Timer, .period = 20},
    {.name = "标签6", .kind = K::Label, .geometry = {-16, 88, 1200, 2}},

    // The tab control and the function list.
    {.name = "选择夹", .kind = K::TabControl, .geometry = {8, 96, 760, 168}, .items = kPages, .current = 0},
    {.name = "选择框启用功能组", .kind = K::CheckBox, .geometry = {776, 104, 224, 24},
     .caption = "使用下面多组功能同时处理：", .ticked = true},
    {.name = "列表框", .kind = K::CheckedListBox, .geometry = {776, 130, 140, 180}},
    {.name = "按钮添加", .kind = K::Button, .geometry = {923, 130, 60, 24}, .caption = "添加"},
    {.name = "按钮修改", .kind = K::Button, .geometry = {923, 153, 60, 24}, .caption = "修改"},
    {.name = "按钮删除", .kind = K::Button, .geometry = {923, 176, 60, 24}, .caption = "删除"},
    {.name = "按钮上移", .kind = K::Button, .geometry = {923, 210, 60, 24}, .caption = "上移"},
    {.name = "按钮下移", .kind = K::Button, .geometry = {923, 233, 60, 24}, .caption = "下移"},
    {.name = "按钮导入", .kind = K::Button, .geometry = {923, 266, 60, 24}, .caption = "导入"},
    {.name = "按钮导出", .kind = K::Button, .geometry = {923, 289, 60, 24}, .caption = "导出"},
    {.name = "对话框导入", .kind = K::FileDialog},
    {.name = "对话框导出", .kind = K::FileDialog},

    // Batch row.
    {.name = "选择框随机一句改名", .kind = K::CheckBox, .geometry = {8, 269, 120, 20}, .caption = "随机一句改名"},
    {.name = "组合框输出编码", .kind = K::ComboBox, .geometry = {8, 289, 112, 23}, .items = kEncodings,
     .current = 0},
    {.name = "按钮批量处理", .kind = K::Button, .geometry = {136, 272, 152, 40}, .caption = "批量处理.."},
    {.name = "按钮批量处理文件夹", .kind = K::Button, .geometry = {296, 272, 304, 40},
     .caption = "    批量处理(文件夹).."},
    {.name = "编辑框过滤", .kind = K::EditBox, .geometry = {512, 274, 56, 20}, .caption = "*.*"},
    {.name = "选择框包含子文件夹", .kind = K::CheckBox, .geometry = {504, 294, 94, 16}, .caption = "包含子文件夹"},
    {.name = "按钮预览一篇", .kind = K::Button, .geometry = {608, 272, 160, 40}, .caption = "预览一篇"},

    // Preview area.
    {.name = "分组框3", .kind = K::GroupBox, .geometry = {-1, 324, 995, 408},
     .caption = "预览区 - 请添加要处理的功能到列表，如没有添加，自动使用当前栏目的功能"},
    {.name = "按钮粘贴", .kind = K::Button, .parent = kPreview, .geometry = {10, 23, 480, 24},
     .caption = "粘贴要预览的文本"},
    {.name = "按钮复制", .kind = K::Button, .parent = kPreview, .geometry = {503, 23, 480, 24},
     .caption = "复制预览结果"},
    {.name = "编辑框测试内容", .kind = K::EditBox, .parent = kPreview, .geometry = {10, 47, 480, 345},
     .caption = kTestText, .multiline = true, .scroll_bars = S::Both},
    {.name = "编辑框预览内容", .kind = K::EditBox, .parent = kPreview, .geometry = {503, 47, 480, 345},
     .multiline = true, .scroll_bars = S::Both},
    {.name = "进度条", .kind = K::ProgressBar, .parent = kPreview, .geometry = {9, 23, 976, 24}, .visible = false},
    {.name = "透明标签", .kind = K::TransparentLabel, .parent = kPreview, .geometry = {22, 23, 944, 24},
     .visible = false},

    // Page 0 "网页处理".
    {.name = "选择框删除指定标签", .kind = K::CheckBox, .parent = kTab, .page = 0, .geometry = {16, 12, 104, 20},
     .caption = "删除指定标签"},
    {.name = "编辑框指定标签", .kind = K::EditBox, .parent = kTab, .page = 0, .geometry = {136, 10, 220, 22},
     .caption = "br|p"},
    {.name = "选择框删除标签区间", .kind = K::CheckBox, .parent = kTab, .page = 0, .geometry = {16, 40, 104, 20},
     .caption = "删除标签区间"},
    {.name = "编辑框要删除区间的标签", .kind = K::EditBox, .parent = kTab, .page = 0,
     .geometry = {136, 38, 220, 22}, .caption = "head|style|object|script"},
    {.name = "选择框删除所有标签", .kind = K::CheckBox, .parent = kTab, .page = 0, .geometry = {16, 68, 104, 20},
     .caption = "删除所有标签"},
    {.name = "选择框保留标签", .kind = K::CheckBox, .parent = kTab, .page = 0, .geometry = {136, 68, 124, 20},
     .caption = "但保留这些标签：", .ticked = true},
    {.name = "编辑框保留的标签", .kind = K::EditBox, .parent = kTab, .page = 0, .geometry = {264, 66, 220, 22},
     .caption = "p|br|img|embed|b|strong"},
    {.name = "选择框转换网页转义符", .kind = K::CheckBox, .parent = kTab, .page = 0, .geometry = {16, 96, 200, 20},
     .caption = "转换网页转义符(如“&&nbsp;”)", .ticked = true},
    {.name = "按钮7", .kind = K::Button, .parent = kTab, .page = 0, .geometry = {362, 10, 24, 22}, .caption = "?"},

    // Page 1 "文本替换".
    {.name = "编辑框欲替换", .kind = K::EditBox, .parent = kTab, .page = 1, .geometry = {8, 8, 290, 76},
     .caption = "原标题1|原标题2|原标题3", .multiline = true, .scroll_bars = S::Vertical},
    {.name = "标签9", .kind = K::Label, .parent = kTab, .page = 1, .geometry = {306, 38, 24, 16}, .caption = ">>"},
    {.name = "编辑框替换为", .kind = K::EditBox, .parent = kTab, .page = 1, .geometry = {336, 8, 290, 76},
     .caption = "新标题1|新标题2|新标题3", .multiline = true, .scroll_bars = S::Vertical},
    {.name = "按钮2", .kind = K::Button, .parent = kTab, .page = 1, .geometry = {250, 88, 48, 22}, .caption = "粘贴"},
    {.name = "按钮3", .kind = K::Button, .parent = kTab, .page = 1, .geometry = {578, 88, 48, 22}, .caption = "粘贴"},
    {.name = "按钮6", .kind = K::Button, .parent = kTab, .page = 1, .geometry = {634, 8, 24, 22}, .caption = "?"},
    {.name = "选择框使用正则替换", .kind = K::CheckBox, .parent = kTab, .page = 1, .geometry = {8, 90, 104, 20},
     .caption = "使用正则替换"},
    {.name = "选择框忽略字母大小写", .kind = K::CheckBox, .parent = kTab, .page = 1,
     .geometry = {116, 90, 116, 20}, .caption = "忽视字母大小写", .ticked = true},
    {.name = "标签8", .kind = K::Label, .parent = kTab, .page = 1, .geometry = {8, 117, 72, 16},
     .caption = "替换的次数："},
    {.name = "编辑框替换次数", .kind = K::EditBox, .parent = kTab, .page = 1, .geometry = {80, 114, 40, 22},
     .caption = "-1"},
    {.name = "标签16", .kind = K::Label, .parent = kTab, .page = 1, .geometry = {136, 117, 72, 16},
     .caption = "替换分隔符："},
    {.name = "编辑框多组替换分隔符", .kind = K::EditBox, .parent = kTab, .page = 1, .geometry = {208, 114, 40, 22},
     .caption = "|"},
    {.name = "选择框全局匹配", .kind = K::CheckBox, .parent = kTab, .page = 1, .geometry = {260, 115, 80, 20},
     .caption = "全局匹配", .ticked = true},

    // Page 2 "空行空格缩进".
    {.name = "选择框空行处理", .kind = K::CheckBox, .parent = kTab, .page = 2, .geometry = {10, 10, 80, 20},
     .caption = "空行处理"},
    {.name = "单选框删除空行", .kind = K::RadioButton, .parent = kTab, .page = 2, .geometry = {100, 10, 96, 20},
     .caption = "删除所有空行", .group = kBlankLines},
    {.name = "单选框插入空行", .kind = K::RadioButton, .parent = kTab, .page = 2, .geometry = {200, 10, 96, 20},
     .caption = "每行插入空行", .group = kBlankLines},
    {.name = "单选框间隔一行", .kind = K::RadioButton, .parent = kTab, .page = 2, .geometry = {300, 10, 96, 20},
     .caption = "保持间隔一行", .ticked = true, .group = kBlankLines},
    {.name = "选择框删除非段落换行", .kind = K::CheckBox, .parent = kTab, .page = 2,
     .geometry = {420, 10, 112, 20}, .caption = "删除非段落换行"},
    {.name = "选择框空格处理", .kind = K::CheckBox, .parent = kTab, .page = 2, .geometry = {10, 40, 80, 20},
     .caption = "空格处理"},
    {.name = "单选框行首空", .kind = K::RadioButton, .parent = kTab, .page = 2, .geometry = {100, 40, 90, 20},
     .caption = "删除行首空", .group = kBlanks},
    {.name = "单选框行尾空", .kind = K::RadioButton, .parent = kTab, .page = 2, .geometry = {194, 40, 90, 20},
     .caption = "删除行尾空", .group = kBlanks},
    {.name = "单选框行首尾空", .kind = K::RadioButton, .parent = kTab, .page = 2, .geometry = {288, 40, 100, 20},
     .caption = "删除行首尾空", .ticked = true, .group = kBlanks},
    {.name = "单选框全部空", .kind = K::RadioButton, .parent = kTab, .page = 2, .geometry = {392, 40, 90, 20},
     .caption = "删除全部空", .group = kBlanks},
    {.name = "选择框缩进处理", .kind = K::CheckBox, .parent = kTab, .page = 2, .geometry = {10, 70, 80, 20},
     .caption = "缩进处理"},
    {.name = "单选框tab符", .kind = K::RadioButton, .parent = kTab, .page = 2, .geometry = {100, 70, 60, 20},
     .caption = "Tab符", .group = kIndent},
    {.name = "单选框2空格", .kind = K::RadioButton, .parent = kTab, .page = 2, .geometry = {164, 70, 60, 20},
     .caption = "2空格", .ticked = true, .group = kIndent},
    {.name = "单选框4空格", .kind = K::RadioButton, .parent = kTab, .page = 2, .geometry = {228, 70, 60, 20},
     .caption = "4空格", .group = kIndent},
    {.name = "单选框n空格", .kind = K::RadioButton, .parent = kTab, .page = 2, .geometry = {292, 70, 72, 20},
     .caption = "N个空格", .group = kIndent},
    {.name = "编辑框空格数", .kind = K::EditBox, .parent = kTab, .page = 2, .geometry = {366, 69, 32, 22},
     .caption = "8"},
    {.name = "选择框全角空格", .kind = K::CheckBox, .parent = kTab, .page = 2, .geometry = {410, 70, 104, 20},
     .caption = "全角空格缩进", .ticked = true},

    // Page 3 "转换字符".
    {.name = "选择框转换汉字", .kind = K::CheckBox, .parent = kTab, .page = 3, .geometry = {10, 12, 80, 20},
     .caption = "转换汉字"},
    {.name = "单选框简到繁", .kind = K::RadioButton, .parent = kTab, .page = 3, .geometry = {100, 12, 96, 20},
     .caption = "简体到繁体", .ticked = true, .group = kScript},
    {.name = "单选框繁到简", .kind = K::RadioButton, .parent = kTab, .page = 3, .geometry = {200, 12, 96, 20},
     .caption = "繁体到简体", .group = kScript},
    {.name = "选择框转换字母", .kind = K::CheckBox, .parent = kTab, .page = 3, .geometry = {10, 44, 80, 20},
     .caption = "转换字母"},
    {.name = "单选框小到大", .kind = K::RadioButton, .parent = kTab, .page = 3, .geometry = {100, 44, 96, 20},
     .caption = "小写到大写", .ticked = true, .group = kLetterCase},
    {.name = "单选框大到小", .kind = K::RadioButton, .parent = kTab, .page = 3, .geometry = {200, 44, 96, 20},
     .caption = "大写到小写", .group = kLetterCase},
    {.name = "选择框转换字节", .kind = K::CheckBox, .parent = kTab, .page = 3, .geometry = {10, 76, 80, 20},
     .caption = "转换字节"},
    {.name = "单选框半到全", .kind = K::RadioButton, .parent = kTab, .page = 3, .geometry = {100, 76, 96, 20},
     .caption = "半角到全角", .ticked = true, .group = kWidth},
    {.name = "单选框全到半", .kind = K::RadioButton, .parent = kTab, .page = 3, .geometry = {200, 76, 96, 20},
     .caption = "全角到半角", .group = kWidth},

    // Page 4 "行首尾插入".
    {.name = "标签12", .kind = K::Label, .parent = kTab, .page = 4, .geometry = {10, 12, 40, 16}, .caption = "行首："},
    {.name = "编辑框行首", .kind = K::EditBox, .parent = kTab, .page = 4, .geometry = {50, 8, 280, 60},
     .caption = "<p>", .multiline = true, .scroll_bars = S::Vertical},
    {.name = "按钮4", .kind = K::Button, .parent = kTab, .page = 4, .geometry = {334, 8, 48, 22}, .caption = "粘贴"},
    {.name = "标签11", .kind = K::Label, .parent = kTab, .page = 4, .geometry = {392, 12, 40, 16}, .caption = "行尾："},
    {.name = "编辑框行尾", .kind = K::EditBox, .parent = kTab, .page = 4, .geometry = {432, 8, 260, 60},
     .caption = "</p>", .multiline = true, .scroll_bars = S::Vertical},
    {.name = "按钮5", .kind = K::Button, .parent = kTab, .page = 4, .geometry = {696, 8, 48, 22}, .caption = "粘贴"},
    {.name = "选择框仅限非空行", .kind = K::CheckBox, .parent = kTab, .page = 4, .geometry = {50, 78, 96, 20},
     .caption = "仅限非空行", .ticked = true},
    {.name = "选择框仅插第一行", .kind = K::CheckBox, .parent = kTab, .page = 4, .geometry = {150, 78, 96, 20},
     .caption = "仅插第一行"},

    // Page 5 "标点转换".
    {.name = "标签5", .kind = K::Label, .parent = kTab, .page = 5, .geometry = {10, 14, 64, 16},
     .caption = "转换类型："},
    {.name = "单选框英到中", .kind = K::RadioButton, .parent = kTab, .page = 5, .geometry = {76, 12, 116, 20},
     .caption = "英文标点到中文", .ticked = true, .group = kPunctuation},
    {.name = "单选框中到英", .kind = K::RadioButton, .parent = kTab, .page = 5, .geometry = {196, 12, 116, 20},
     .caption = "中文标点到英文", .group = kPunctuation},
    {.name = "单选框删除多余标点", .kind = K::RadioButton, .parent = kTab, .page = 5, .geometry = {316, 12, 128, 20},
     .caption = "删除多余标点符号", .group = kPunctuation},
    {.name = "标签4", .kind = K::Label, .parent = kTab, .page = 5, .geometry = {10, 46, 64, 16},
     .caption = "更多标点："},
    {.name = "编辑框更多标点", .kind = K::EditBox, .parent = kTab, .page = 5, .geometry = {76, 43, 200, 22},
     .caption = "[]-(){}"},
    {.name = "按钮标点帮助", .kind = K::Button, .parent = kTab, .page = 5, .geometry = {280, 43, 24, 22},
     .caption = "?"},

    // Page 6 "删除字符"; the digit-run box sits in the gap of its check box's caption.
    {.name = "选择框删除网址", .kind = K::CheckBox, .parent = kTab, .page = 6, .geometry = {10, 10, 90, 20},
     .caption = "删除网址"},
    {.name = "选择框删除链接", .kind = K::CheckBox, .parent = kTab, .page = 6, .geometry = {190, 10, 90, 20},
     .caption = "删除链接"},
    {.name = "选择框删除数字", .kind = K::CheckBox, .parent = kTab, .page = 6, .geometry = {370, 10, 90, 20},
     .caption = "删除数字"},
    {.name = "选择框删除连续数字", .kind = K::CheckBox, .parent = kTab, .page = 6, .geometry = {10, 40, 160, 20},
     .caption = "删除连续        位数字"},
    {.name = "编辑框连续数字量", .kind = K::EditBox, .parent = kTab, .page = 6, .geometry = {77, 39, 44, 22},
     .caption = "5"},
    {.name = "选择框删除邮箱", .kind = K::CheckBox, .parent = kTab, .page = 6, .geometry = {190, 40, 90, 20},
     .caption = "删除邮箱"},
    {.name = "选择框删除字母", .kind = K::CheckBox, .parent = kTab, .page = 6, .geometry = {370, 40, 90, 20},
     .caption = "删除字母"},
    {.name = "选择框删除汉字", .kind = K::CheckBox, .parent = kTab, .page = 6, .geometry = {10, 70, 90, 20},
     .caption = "删除汉字"},
    {.name = "选择框删除其他", .kind = K::CheckBox, .parent = kTab, .page = 6, .geometry = {190, 70, 184, 20},
     .caption = "删除数字字母汉字以外的字符"},

    // Page 7 "去重打乱".
    {.name = "标签1", .kind = K::Label, .parent = kTab, .page = 7, .geometry = {10, 14, 76, 16},
     .caption = "数据分割符："},
    {.name = "单选框换行", .kind = K::RadioButton, .parent = kTab, .page = 7, .geometry = {90, 12, 56, 20},
     .caption = "换行", .ticked = true, .group = kSeparator},
    {.name = "单选框自己输入", .kind = K::RadioButton, .parent = kTab, .page = 7, .geometry = {150, 12, 80, 20},
     .caption = "自己输入", .group = kSeparator},
    {.name = "编辑框分割符", .kind = K::EditBox, .parent = kTab, .page = 7, .geometry = {232, 11, 80, 22},
     .caption = "。"},
    {.name = "标签2", .kind = K::Label, .parent = kTab, .page = 7, .geometry = {10, 46, 76, 16},
     .caption = "启用的功能："},
    {.name = "选择框删除重复数据", .kind = K::CheckBox, .parent = kTab, .page = 7, .geometry = {90, 44, 104, 20},
     .caption = "删除重复数据"},
    {.name = "选择框随机打乱数据", .kind = K::CheckBox, .parent = kTab, .page = 7, .geometry = {200, 44, 104, 20},
     .caption = "随机打乱数据"},

    // Page 8 "关键词插入".
    {.name = "按钮输入关键词列表", .kind = K::Button, .parent = kTab, .page = 8, .geometry = {10, 8, 130, 26},
     .caption = "输入关键词列表..", .tag = kKeywordList},
    {.name = "标签13", .kind = K::Label, .parent = kTab, .page = 8, .geometry = {150, 14, 64, 16},
     .caption = "插入次数："},
    {.name = "编辑框插入次数1", .kind = K::EditBox, .parent = kTab, .page = 8, .geometry = {214, 11, 36, 22},
     .caption = "3"},
    {.name = "标签10", .kind = K::Label, .parent = kTab, .page = 8, .geometry = {254, 14, 16, 16}, .caption = "到"},
    {.name = "编辑框插入次数2", .kind = K::EditBox, .parent = kTab, .page = 8, .geometry = {272, 11, 36, 22},
     .caption = "4"},
    {.name = "选择框每次不同", .kind = K::CheckBox, .parent = kTab, .page = 8, .geometry = {320, 12, 128, 20},
     .caption = "每次插不同关键词", .ticked = true},
    {.name = "标签3", .kind = K::Label, .parent = kTab, .page = 8, .geometry = {460, 14, 64, 16},
     .caption = "调用方式："},
    {.name = "组合框调用方式", .kind = K::ComboBox, .parent = kTab, .page = 8, .geometry = {524, 10, 100, 23},
     .items = kCallOrders, .current = 0},
    {.name = "标签14", .kind = K::Label, .parent = kTab, .page = 8, .geometry = {10, 48, 64, 16},
     .caption = "插入类型："},
    {.name = "单选框全文随机", .kind = K::RadioButton, .parent = kTab, .page = 8, .geometry = {76, 46, 100, 20},
     .caption = "全文随机位置", .ticked = true, .group = kInsertionType},
    {.name = "单选框每隔字数", .kind = K::RadioButton, .parent = kTab, .page = 8, .geometry = {180, 46, 88, 20},
     .caption = "每隔字数：", .group = kInsertionType},
    {.name = "编辑框每隔字数", .kind = K::EditBox, .parent = kTab, .page = 8, .geometry = {270, 45, 48, 22},
     .caption = "100"},
    {.name = "选择框自动避开单词", .kind = K::CheckBox, .parent = kTab, .page = 8, .geometry = {330, 46, 104, 20},
     .caption = "自动避开单词", .ticked = true},
    {.name = "选择框自动避开标签", .kind = K::CheckBox, .parent = kTab, .page = 8, .geometry = {440, 46, 104, 20},
     .caption = "自动避开标签"},
    {.name = "标签15", .kind = K::Label, .parent = kTab, .page = 8, .geometry = {10, 82, 64, 16},
     .caption = "再组合词："},
    {.name = "编辑框再组合词", .kind = K::EditBox, .parent = kTab, .page = 8, .geometry = {76, 79, 160, 22},
     .caption = "<b>*</b>"},
    {.name = "按钮1", .kind = K::Button, .parent = kTab, .page = 8, .geometry = {240, 79, 24, 22}, .caption = "?"},

    // Page 9 "插入".
    {.name = "标签7", .kind = K::Label, .parent = kTab, .page = 9, .geometry = {10, 14, 64, 16},
     .caption = "插入位置："},
    {.name = "单选框文件头部", .kind = K::RadioButton, .parent = kTab, .page = 9, .geometry = {76, 12, 80, 20},
     .caption = "文件头部", .ticked = true, .group = kWhere},
    {.name = "单选框文件尾部", .kind = K::RadioButton, .parent = kTab, .page = 9, .geometry = {160, 12, 80, 20},
     .caption = "文件尾部", .group = kWhere},
    {.name = "单选框指定位置", .kind = K::RadioButton, .parent = kTab, .page = 9, .geometry = {244, 12, 80, 20},
     .caption = "指定位置", .group = kWhere},
    {.name = "编辑框指定位置", .kind = K::EditBox, .parent = kTab, .page = 9, .geometry = {326, 11, 40, 22},
     .caption = "5"},
    {.name = "单选框指定字符前", .kind = K::RadioButton, .parent = kTab, .page = 9, .geometry = {376, 12, 92, 20},
     .caption = "指定字符前", .group = kWhere},
    {.name = "单选框指定字符后", .kind = K::RadioButton, .parent = kTab, .page = 9, .geometry = {472, 12, 92, 20},
     .caption = "指定字符后", .group = kWhere},
    {.name = "编辑框指定字符", .kind = K::EditBox, .parent = kTab, .page = 9, .geometry = {568, 11, 120, 22},
     .caption = "指定字符"},
    {.name = "标签17", .kind = K::Label, .parent = kTab, .page = 9, .geometry = {10, 46, 64, 16},
     .caption = "插入内容："},
    {.name = "编辑框插入内容", .kind = K::EditBox, .parent = kTab, .page = 9, .geometry = {76, 42, 612, 86},
     .caption = "要插入的内容", .multiline = true, .scroll_bars = S::Vertical},
};
// clang-format on

// --- the text-input dialog ---

constexpr std::string_view kStrip = "外形框";

// clang-format off
constexpr ControlDesign kTextInputControls[] = {
    {.name = "编辑框提示", .kind = K::EditBox, .geometry = {13, 8, 395, 33}, .multiline = true, .border = false},
    {.name = "编辑框正文", .kind = K::EditBox, .geometry = {5, 56, 411, 168}, .multiline = true,
     .scroll_bars = S::Vertical},
    {.name = "外形框", .kind = K::Frame, .geometry = {8, 320, 336, 34}},
    {.name = "按钮恢复", .kind = K::Button, .parent = kStrip, .geometry = {0, 5, 51, 24}, .caption = "恢复"},
    {.name = "按钮清空", .kind = K::Button, .parent = kStrip, .geometry = {54, 5, 51, 24}, .caption = "清空"},
    {.name = "按钮粘贴", .kind = K::Button, .parent = kStrip, .geometry = {107, 5, 85, 24}, .caption = "粘贴"},
    {.name = "按钮文件", .kind = K::Button, .parent = kStrip, .geometry = {208, 5, 51, 24}, .caption = "内容",
     .visible = false},
    {.name = "按钮文件名", .kind = K::Button, .parent = kStrip, .geometry = {259, 5, 69, 24}, .caption = "文件名",
     .visible = false},
    {.name = "按钮确定", .kind = K::Button, .geometry = {351, 328, 64, 24}, .caption = "确定"},
    {.name = "按钮取消", .kind = K::Button, .geometry = {414, 328, 64, 24}, .caption = "取消"},
};
// clang-format on

constexpr WindowDesign kWindows[] = {
    {kMainWindow,
     "柘沐·多功能批量排版 v1.21 - 多功能一键排版的站长必备新型文本批处理工具",
     {50, 50, 1000, 758},
     kMainControls},
    {kTextInputWindow, "柘沐：", {0, 0, 495, 393}, kTextInputControls},
};

}  // namespace

// Both window designs, the main window first, in the order of kWindows.
std::span<const WindowDesign> Windows() {
  return kWindows;
}

// A linear search by name, giving nullptr for a name that no design has.
const WindowDesign* FindWindow(std::string_view window) {
  for (const WindowDesign& design : kWindows) {
    if (design.name == window) return &design;
  }
  return nullptr;
}

// Control names are looked up within one window, and 按钮粘贴 exists in both the preview area and the
// text-input dialog, so the window argument decides which one is found. The first control of that
// name is returned, or nullptr when the window or the name is unknown.
const ControlDesign* FindControl(std::string_view window, std::string_view name) {
  const WindowDesign* design = FindWindow(window);
  if (!design) return nullptr;
  for (const ControlDesign& control : design->controls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

// The same bytes the catalogue gives as the tag of 按钮输入关键词列表.
std::string_view DesignKeywordList() {
  return kKeywordList;
}
// The same text that 编辑框测试内容 starts with in the catalogue.
std::string_view DesignTestText() {
  return kTestText;
}

}  // namespace paiban::ui
