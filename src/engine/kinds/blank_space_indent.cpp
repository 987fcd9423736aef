#include "engine/kinds/blank_space_indent.h"

#include <algorithm>

#include "engine/text.h"
#include "platform/gb18030.h"

namespace paiban::engine::blank_space_indent {
namespace {

// A blank is a space, a full-width space or a tab. "^" and "$" work per line.
const std::string& BlankLinePattern() {
  static const std::string pattern = platform::Gb("^[ 　\\t]*$\\r\\n");
  return pattern;
}

const std::string& BlankPattern(int type) {
  static const std::string patterns[] = {
      platform::Gb("^[ 　\\t]+"),
      platform::Gb("[ 　\\t]+$"),
      platform::Gb("^[ 　\\t]+|[ 　\\t]+$"),
      platform::Gb("[ 　\\t]+"),
  };
  return patterns[type];
}

constexpr std::string_view kLinePattern = "([^\\r\\n]+)";
// A line break is kept after the six sentence-ending marks; any other line
// break before a line that is not empty joins the two lines.
const std::string& JoinPattern() {
  static const std::string pattern = platform::Gb("([^？?。.！!\\r\\n])$(\\r\\n|\\r|\\n)([^\\r\\n])");
  return pattern;
}

// A width typed by mistake ("100000000") would multiply every line by itself;
// no real indent comes near this.
constexpr int kMostIndentCharacters = 1024;

std::string Indent(const BlankSpaceIndentBlock& b) {
  if (b.indent_type == 0) return "\t";
  static const std::string full_width_space = platform::Gb("　");
  const int count = std::min(b.indent_type == 1   ? 2
                             : b.indent_type == 2 ? 4
                                                  : b.indent_width,
                             kMostIndentCharacters);
  std::string indent;
  for (int i = 0; i < count; ++i) indent += b.full_width_indent ? full_width_space : std::string(" ");
  return indent;
}

}  // namespace

void Prepare(FunctionItem& item) {
  BlankSpaceIndentBlock& b = item.layout;
  if (b.blank_lines) b.blank_line_regex.SetPattern(BlankLinePattern());
  if (b.trim_blanks) {
    if (b.blank_type < 0 || b.blank_type > 3) {
      b.trim_blanks = false;
    } else {
      b.blank_regex.SetPattern(BlankPattern(b.blank_type));
    }
  }
  if (b.indent) {
    b.indent_regex.SetPattern(kLinePattern);
    if (b.indent_type < 0 || b.indent_type > 3) b.indent_type = 0;
  }
  if (b.join_lines) b.join_regex.SetPattern(JoinPattern());
}

std::string Apply(FunctionItem& item, std::string text, KindContext&) {
  BlankSpaceIndentBlock& b = item.layout;
  // The four steps always run in this order, each on the result of the last.
  if (b.blank_lines) {
    // Type 2 deletes the blank lines and then doubles every break, so exactly
    // one empty line parts two lines of text. Lines ending in a lone LF or CR
    // are left as they are.
    if (b.blank_lines_type == 0 || b.blank_lines_type == 2) text = b.blank_line_regex.Replace(text, "");
    if (b.blank_lines_type == 1 || b.blank_lines_type == 2)
      text = ReplaceText(text, "\r\n", "\r\n\r\n", 0, Case::Sensitive);
  }
  if (b.trim_blanks) text = b.blank_regex.Replace(text, "");
  if (b.indent) text = b.indent_regex.Replace(text, Indent(b) + "$1");
  // Each join takes the first character of the next line, so of several short
  // lines in a row only every second break goes in one run.
  if (b.join_lines) text = b.join_regex.Replace(text, "$1$3");
  return text;
}

}  // namespace paiban::engine::blank_space_indent
