#include "engine/kinds/line_insertion.h"

#include "platform/gb18030.h"

namespace paiban::engine::line_insertion {

Prepared Prepare(const LineInsertionBlock& b) {
  Prepared p;
  // "\11" is the pattern's octal escape for the tab.
  static const std::string blank_only_line = platform::Gb("^[\\11 　]+$\\r\\n");
  p.skip_blank_lines = b.skip_blank_lines;
  if (b.skip_blank_lines) p.blank_only_lines = platform::Pattern(blank_only_line);
  p.lines = platform::Pattern("([^\\r\\n]+)", {.global = !b.first_line_only});
  // Head and tail are part of the template: a "$" sequence in them is expanded
  // like any other ("$1" is the line itself), as users' stored lists expect.
  p.line_template = b.head + "$1" + b.tail;
  return p;
}

std::string Apply(const Prepared& p, std::string text, Workspace& work) {
  // A line of blanks only is emptied first, so that it counts as empty below.
  if (p.skip_blank_lines) text = p.blank_only_lines.Replace(text, "\r\n", work.match);
  // A long head or tail on every line of a text of short lines makes it
  // hundreds of times larger.
  return WithinCeiling(p.lines.Replace(text, p.line_template, work.match, nullptr, work.most_bytes), work);
}

}  // namespace paiban::engine::line_insertion
