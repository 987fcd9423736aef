/*
 * Builds the message for a user pattern that cannot be used, in one of three tellings that share a
 * head naming the item's 1-based number and its kind. The warning puts the pattern and the error
 * message on their own CR LF-separated lines and adds the offset when it is not negative. The
 * summary is shorter, and the terminal form adds an English clause.
 */
#include "engine/pattern_problem.h"

#include "platform/gb18030.h"

namespace paiban::engine {

std::string PatternProblemText(const PatternProblem& p, ProblemTelling telling) {
  static const std::string kItem = platform::Gb("第 ");
  static const std::string kItemOpen = platform::Gb(" 项功能（");
  static const std::string kCannotBeUsed = platform::Gb("）的正则表达式无法使用");
  static const std::string kDoesNothing = platform::Gb("，这一项不做任何处理：\r\n\r\n");
  static const std::string kSkipped = platform::Gb("，已跳过：");
  static const std::string kAt = platform::Gb("（位置 ");
  static const std::string kAtClose = platform::Gb("）");

  const std::string number = std::to_string(p.item);
  const std::string head = kItem + number + kItemOpen + p.kind_name + kCannotBeUsed;
  switch (telling) {
    case ProblemTelling::Warning: {
      std::string text = head + kDoesNothing + p.pattern + "\r\n\r\n" + p.error.message;
      if (p.error.offset >= 0) text += kAt + std::to_string(p.error.offset) + kAtClose;
      return text;
    }
    case ProblemTelling::Summary: return head + kSkipped + p.pattern + "\r\n" + p.error.message;
    case ProblemTelling::Terminal:
      return head + " / the pattern of item " + number + " cannot be used: " + p.pattern + ": " +
             p.error.message;
  }
  // Reached only for a value outside the enum, since every listed telling returns.
  return head;
}

}  // namespace paiban::engine
