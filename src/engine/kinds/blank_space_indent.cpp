#include "engine/kinds/blank_space_indent.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/text.h"
#include "platform/gb18030.h"
#include "platform/text_buffer.h"

namespace paiban::engine::blank_space_indent {
namespace {

// A blank is a space, a full-width space or a tab. "^" and "$" work per line.
const std::string& BlankPattern(BlankPlace place) {
  static const std::string patterns[] = {
      platform::Gb("^[ 　\\t]+"),
      platform::Gb("[ 　\\t]+$"),
      platform::Gb("^[ 　\\t]+|[ 　\\t]+$"),
      platform::Gb("[ 　\\t]+"),
  };
  return patterns[static_cast<int>(place)];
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

// A type this program does not know indents with a tab.
std::string Indent(const BlankSpaceIndentBlock& b) {
  int count = 0;
  switch (b.indent_type) {
    case IndentType::TwoSpaces: count = 2; break;
    case IndentType::FourSpaces: count = 4; break;
    case IndentType::Width: count = std::min(b.indent_width, kMostIndentCharacters); break;
    case IndentType::Tab:
    default: return "\t";
  }
  static const std::string full_width_space = platform::Gb("　");
  std::string indent;
  for (int i = 0; i < count; ++i) indent += b.full_width_indent ? full_width_space : std::string(" ");
  return indent;
}

// The first byte at or after `from` that is no space and no tab, or the size;
// indented lines and lines of spaces go sixteen bytes at a time.
size_t SkipSpacesAndTabs(std::string_view text, size_t from) {
  const char* const begin = text.data();
  const size_t n = text.size();
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
  while (from + 16 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + from));
    const int blanks = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab)));
    if (blanks != 0xFFFF) return from + static_cast<size_t>(__builtin_ctz(~blanks));
    from += 16;
  }
#endif
  while (from < n && (begin[from] == ' ' || begin[from] == '\t')) ++from;
  return from;
}

// The first CR or LF at or after `from`, or the size.
size_t NextLineBreak(std::string_view text, size_t from) {
  const char* const begin = text.data();
  const char* p = begin + from;
  const char* const end = begin + text.size();
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))) {
      return static_cast<size_t>(p - begin) + static_cast<size_t>(__builtin_ctz(mask));
    }
  }
#endif
  while (p < end && *p != '\r' && *p != '\n') ++p;
  return static_cast<size_t>(p - begin);
}

}  // namespace

// The expression works on the text crossed to UTF-16, where CR, LF, space
// and tab are always characters of their own (no byte below 0x30 is ever part
// of a longer character), so line starts are the same in bytes; and from a
// character start, the bytes A1 A1 are always the full-width space. The
// blanks run greedily, so a line matches exactly when its blanks reach CR LF.
// No match can begin between CR and LF: what follows there is LF, not CR.
std::string DeleteBlankLines(std::string text) {
  // The buffer is taken once, at the first deletion: a text that begins with
  // blank lines adds nothing to it for a while, and taking a new one for each
  // of them would allocate the whole text's size once per line.
  std::string out;
  bool taken = false;
  size_t copied = 0;
  size_t line = 0;
  const size_t n = text.size();
  while (line < n) {
    size_t k = SkipSpacesAndTabs(text, line);
    while (k < n) {
      if (text[k] == ' ' || text[k] == '\t') {
        ++k;
      } else if (text[k] == '\xA1' && k + 1 < n && text[k + 1] == '\xA1') {
        k = SkipSpacesAndTabs(text, k + 2);
      } else {
        break;
      }
    }
    if (k + 1 < n && text[k] == '\r' && text[k + 1] == '\n') {
      if (!taken) {
        out = platform::TakeTextBuffer(n);
        taken = true;
      }
      out.append(std::string_view(text).substr(copied, line - copied));
      copied = line = k + 2;
      continue;
    }
    const size_t lf = NextLineBreak(text, k);
    if (lf >= n) break;
    line = lf + 1;
  }
  if (!taken) return text;
  out.append(std::string_view(text).substr(copied));
  platform::GiveBackTextBuffer(std::move(text));
  return out;
}

Prepared Prepare(const BlankSpaceIndentBlock& b) {
  Prepared p{b, {}, {}, {}, {}};
  // A place this program does not know trims nothing.
  const auto place = static_cast<int>(b.blank_type);
  if (b.trim_blanks && (place < 0 || place > 3)) p.block.trim_blanks = false;
  if (p.block.trim_blanks) p.blanks = platform::Pattern(BlankPattern(b.blank_type));
  if (b.indent) {
    p.lines = platform::Pattern(kLinePattern);
    p.indent = Indent(b);
  }
  if (b.join_lines) p.joins = platform::Pattern(JoinPattern());
  return p;
}

std::string Apply(const Prepared& p, std::string text, Workspace& work) {
  const BlankSpaceIndentBlock& b = p.block;
  // The four steps always run in this order, each on the result of the last.
  if (b.blank_lines) {
    // OneBetweenLines deletes the blank lines and then doubles every break, so
    // exactly one empty line parts two lines of text. Lines ending in a lone
    // LF or CR are left as they are.
    const BlankLines type = b.blank_lines_type;
    if (type == BlankLines::Delete || type == BlankLines::OneBetweenLines)
      text = DeleteBlankLines(std::move(text));
    if (type == BlankLines::AfterEveryLine || type == BlankLines::OneBetweenLines) {
      text = ReplaceText(text, "\r\n", "\r\n\r\n", 0, Case::Sensitive);
    }
  }
  if (b.trim_blanks) text = p.blanks.Replace(text, "", work.match);
  // An indent of a thousand full-width spaces makes a text of short lines
  // hundreds of times larger.
  if (b.indent)
    text = WithinCeiling(p.lines.Replace(text, p.indent + "$1", work.match, nullptr, work.most_bytes), work);
  // Each join takes the first character of the next line, so of several short
  // lines in a row only every second break goes in one run.
  if (b.join_lines) text = p.joins.Replace(text, "$1$3", work.match);
  return text;
}

}  // namespace paiban::engine::blank_space_indent
