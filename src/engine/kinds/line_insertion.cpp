#include "engine/kinds/line_insertion.h"

#include "platform/gb18030.h"

namespace paiban::engine::line_insertion {

void Prepare(FunctionItem& item) {
  LineInsertionBlock& b = item.lines;
  // "\11" is the pattern's octal escape for the tab.
  static const std::string blank_only_line = platform::Gb("^[\\11 　]+$\\r\\n");
  if (b.skip_blank_lines) b.blank_line_regex.SetPattern(blank_only_line);
  b.line_regex.SetPattern("([^\\r\\n]+)", {.global = !b.first_line_only});
}

std::string Apply(FunctionItem& item, std::string text, KindContext&) {
  LineInsertionBlock& b = item.lines;
  // A line of blanks only is emptied first, so that it counts as empty below.
  if (b.skip_blank_lines) text = b.blank_line_regex.Replace(text, "\r\n");
  // Head and tail are part of the template: a "$" sequence in them is expanded
  // like any other ("$1" is the line itself), as users' stored lists expect.
  return b.line_regex.Replace(text, b.head + "$1" + b.tail);
}

}  // namespace paiban::engine::line_insertion
