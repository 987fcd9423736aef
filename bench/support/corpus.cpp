/*
 * Generates pseudo-random text in GB18030 for benchmarks. Words and marks are converted once into
 * static lists. Sentence draws from those lists, ChineseProse groups sentences into CR LF lines,
 * and ChineseHtml wraps sentences in paragraph markup. Each generator seeds its own std::mt19937,
 * so for a given size and seed the text repeats exactly. Both cut the result to the requested size
 * and then drop trailing non-ASCII bytes.
 */
#include "support/corpus.h"

#include <random>
#include <string_view>
#include <vector>

#include "platform/gb18030.h"

namespace paiban::bench {
namespace {

const std::vector<std::string>& Words() {
  // The lambda runs once, on first use, so the conversion is not repeated for each sentence.
  static const std::vector<std::string> words = [] {
    const char* utf8[] = {"我们", "今天", "网站", "排版", "文本", "处理", "中国", "发展", "技术", "工具",
                          "批量", "文件", "内容", "关键词", "搜索", "引擎", "用户", "编辑", "系统", "数据",
                          "的", "了", "是", "在", "和", "有", "这", "为", "上", "个", "简体", "繁體"};
    std::vector<std::string> w;
    for (const char* s : utf8) w.push_back(platform::Gb(s));
    for (const char* s : {"SEO", "Linux", "web", "HTML", "2024", "3.14", "v1.21", "www.example.com"}) {
      w.emplace_back(s);
    }
    return w;
  }();
  return words;
}

const std::vector<std::string>& Marks() {
  static const std::vector<std::string> marks = [] {
    std::vector<std::string> m;
    for (const char* s : {"，", "。", "！", "？", "；", "：", "、", "“", "”"}) m.push_back(platform::Gb(s));
    for (const char* s : {",", ".", "!", "?", " "}) m.emplace_back(s);
    return m;
  }();
  return marks;
}

std::string Sentence(std::mt19937& random) {
  std::string s;
  // Inclusive bounds: each sentence has 4 to 14 words.
  const int words = std::uniform_int_distribution<int>(4, 14)(random);
  for (int i = 0; i < words; ++i) {
    s += Words()[std::uniform_int_distribution<size_t>(0, Words().size() - 1)(random)];
    // One chance in six that a mark follows a word.
    if (std::uniform_int_distribution<int>(0, 5)(random) == 0) {
      s += Marks()[std::uniform_int_distribution<size_t>(0, Marks().size() - 1)(random)];
    }
  }
  return s;
}

}  // namespace

std::string ChineseProse(size_t bytes, unsigned seed) {
  std::mt19937 random(seed);
  std::string text;
  text.reserve(bytes + 256);
  while (text.size() < bytes) {
    const int sentences = std::uniform_int_distribution<int>(1, 5)(random);
    for (int i = 0; i < sentences; ++i) text += Sentence(random);
    // Values 0..6 make one line break in seven a blank line.
    text += std::uniform_int_distribution<int>(0, 6)(random) == 0 ? "\r\n\r\n" : "\r\n";
  }
  // The last line can overshoot the size, so the text is cut back to exactly `bytes`. The loop
  // below then drops every trailing byte at or above 0x80, so a character split by the cut is not
  // left at the end and the result can be a few bytes short.
  text.resize(bytes);
  while (!text.empty() && static_cast<unsigned char>(text.back()) >= 0x80) text.pop_back();
  return text;
}

std::string ChineseHtml(size_t bytes, unsigned seed) {
  std::mt19937 random(seed);
  std::string text;
  text.reserve(bytes + 512);
  // pick(n) draws uniformly from 0..n-1.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  while (text.size() < bytes) {
    // About one paragraph in 40 is preceded by a head block.
    if (pick(40) == 0) {
      text += "<head><title>" + Sentence(random) + "</title><style>p{margin:0}</style>"
              "<script type=\"text/javascript\">var a = 1 < 2;</script></head>\r\n";
    }
    text += "<p class=\"c" + std::to_string(pick(9)) + "\">";
    const int pieces = 1 + pick(5);
    for (int i = 0; i < pieces; ++i) {
      // Cases 0 to 3 each take one draw in six; values 4 and 5 fall to the default, so a plain
      // sentence appears one time in three.
      switch (pick(6)) {
        case 0: text += "<a href=\"http://www.example.com/" + std::to_string(pick(1000)) + ".htm\">" +
                        Sentence(random) + "</a>"; break;
        case 1: text += "<span>" + Sentence(random) + "</span>"; break;
        case 2: text += Sentence(random) + "&nbsp;&amp;&lt;b&gt;&#20013;"; break;
        case 3: text += Sentence(random) + "<br/>"; break;
        default: text += Sentence(random); break;
      }
    }
    text += "</p>\r\n";
  }
  text.resize(bytes);
  while (!text.empty() && static_cast<unsigned char>(text.back()) >= 0x80) text.pop_back();
  return text;
}

}  // namespace paiban::bench
