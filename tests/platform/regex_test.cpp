#include "platform/regex.h"

#include <gtest/gtest.h>

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <random>
#include <vector>

#include "platform/gb18030.h"
#include "support/test_support.h"

namespace paiban::platform {
namespace {
using testing::G;
using testing::U;

struct ReplaceCase {
  const char* name;
  const char* pattern;  // UTF-8; converted to internal text
  RegexOptions options;
  const char* subject;
  const char* replacement;
  const char* expected;
};

TEST(RegexWrapperTest, ReplacesWithThePatternFormsTheKindsUse) {
  const RegexOptions all;
  const RegexOptions first_only{.global = false};
  const RegexOptions case_sensitive{.ignore_case = false};
  const ReplaceCase cases[] = {
      {"unicode escape class", "[\\u4e00-\\u9fa5]", all, "a中b文c", "", "abc"},
      {"octal escape is a tab", "^[\\11 　]+$\r\n", all, "a\r\n\t 　\r\nb", "", "a\r\nb"},
      {"lazy quantifier stops at first end", "<b>[\\s\\S]*?</b>", all, "<b>1</b>x<b>2</b>", "#", "#x#"},
      {"greedy quantifier runs to last end", "<b>[\\s\\S]*</b>", all, "<b>1</b>x<b>2</b>", "#", "#"},
      {"open counted repetition", "[!?]{2,}", all, "a!b!!c?!?d", "_", "a!b_c_d"},
      {"caret at every line start", "^", all, "a\r\nb\rc\nd", ">", ">a\r\n>b\r>c\n>d"},
      {"dollar at every line end, never inside CR LF", "$", all, "a\r\nb\rc\nd", "<", "a<\r\nb<\rc<\nd<"},
      {"dollar without multiline is the very end", "$", {.multiline = false}, "a\nb\n", "<", "a\nb\n<"},
      {"global off replaces the first match only", "a", first_only, "banana", "o", "bonana"},
      {"ignore case", "ABC", all, "abc ABC", "x", "x x"},
      {"case sensitive", "ABC", case_sensitive, "abc ABC", "x", "abc x"},
      {"group reference", "(\\d+)年", all, "2014年和2015年", "$1-", "2014-和2015-"},
      {"two groups swapped", "(\\w+) (\\w+)", all, "ab cd", "$2 $1", "cd ab"},
      {"whole match, before and after", "b", all, "abc", "[$`|$&|$']", "a[a|b|c]c"},
      {"dollar dollar is one dollar", "b", all, "abc", "$$1", "a$1c"},
      {"unknown group stays text", "(b)", all, "abc", "$2$0", "a$2$0c"},
      {"two digits fall back to one", "(b)", all, "abc", "$10", "ab0c"},
      {"group that took no part is empty", "(x)?b", all, "abc", "[$1]", "a[]c"},
      {"word boundary", "<p\\b[\\s\\S]*?>", all, "<p class=a><pre>", "", "<pre>"},
      {"empty matches step over characters", "x*", all, "axb", "-", "-a--b-"},
      {"double-byte characters are whole", ".", all, "中a", "[$&]", "[中][a]"},
      {"no match gives the subject", "z", all, "abc", "y", "abc"},
      {"bad escape is a literal", "\\y", all, "xyz", "_", "x_z"},
      // Texts that a quick look for the pattern's first or last unit must not pass over.
      {"inline caseless first letter", "(?i)abc", case_sensitive, "xABC", "_", "x_"},
      {"caseless last letter", "a\\d*Z", all, "A1z", "_", "_"},
      {"a start set of digits", "\\d+", all, "中文12", "#", "中文#"},
      {"a required Chinese character", "[a-z]+中", all, "ab中", "_", "_"},
      {"no line starts after a final break", "^", all, "ab\n", "[$&]", "[]ab\n"},
      // Where PCRE2 10.42 errs, mended in every pattern (more below).
      {"a lookahead gives the last unit too", "(?=b)a?b", all, "xb", "_", "x_"},
      {"an empty class any number of times", "[]*b", all, "ab", "_", "a_"},
      {"a lookahead repeated no times", "(?:a|(?=x)){0}b", all, "ab", "_", "a_"},
      {"a line start repeated no times", "(?:a|^){0,0}b", all, "ab", "_", "a_"},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    RegexWrapper r;
    r.SetPattern(G(c.pattern), c.options);
    EXPECT_FALSE(r.Error().has_value()) << U(r.Error()->message);
    EXPECT_EQ(U(r.Replace(G(c.subject), G(c.replacement))), c.expected);
  }
}

TEST(RegexWrapperTest, CharactersOutsideGbkAndStrayBytesSurviveAReplacement) {
  RegexWrapper r;
  r.SetPattern("a");
  const std::string four_byte = G("𠀀");  // U+20000, a GB18030 four-byte character
  ASSERT_EQ(four_byte.size(), 4u);
  const std::string subject = "a" + four_byte + "a\xB1";  // ends in a lone lead byte
  EXPECT_EQ(r.Replace(subject, "b"), "b" + four_byte + "b\xB1");
  const std::string stray = std::string("\x80") + "a" + "\xFF";
  EXPECT_EQ(r.Replace(stray, "b"), std::string("\x80") + "b" + "\xFF");
}

// The straightforward replacement, the reference for the wrapper's: the whole
// subject crosses to UTF-16, the whole result is built there and crosses back
// in one piece. Templates here use $1..$9, $&, $` and $' only.
std::string ReplaceThroughUtf16(std::string_view pattern, RegexOptions options, std::string_view subject,
                                std::string_view replacement) {
  const std::u16string p = Gb18030ToUtf16(pattern);
  const std::u16string s = Gb18030ToUtf16(subject);
  const std::u16string t = Gb18030ToUtf16(replacement);
  uint32_t flags = PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_DOLLAR_ENDONLY;
  if (options.ignore_case) flags |= PCRE2_CASELESS;
  if (options.multiline) flags |= PCRE2_MULTILINE;
  if (options.whole_characters) flags |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_CIRCUMFLEX;
  pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
  int code = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(p.data()), p.size(), flags, &code, &offset, cc);
  pcre2_compile_context_free(cc);
  if (!re) return "<no pattern>";
  // As the wrapper runs it: the compiled form and the interpreter differ on
  // an empty match just before bytes that are no character, in UTF mode.
  pcre2_jit_compile(re, PCRE2_JIT_COMPLETE);
  uint32_t groups = 0;
  pcre2_pattern_info(re, PCRE2_INFO_CAPTURECOUNT, &groups);
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(re, nullptr);
  std::u16string out;
  size_t copied = 0, start = 0;
  while (start <= s.size()) {
    const int rc = pcre2_match(re, reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), start, 0, data, nullptr);
    if (rc < 0) break;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
    out += s.substr(copied, ov[0] - copied);
    for (size_t i = 0; i < t.size(); ++i) {
      const char16_t next = i + 1 < t.size() ? t[i + 1] : 0;
      if (t[i] == u'$' && next == u'&') {
        out += s.substr(ov[0], ov[1] - ov[0]);
      } else if (t[i] == u'$' && next == u'`') {
        out += s.substr(0, ov[0]);
      } else if (t[i] == u'$' && next == u'\'') {
        out += s.substr(ov[1]);
      } else if (t[i] == u'$' && next >= u'1' && next <= u'9' && static_cast<uint32_t>(next - u'0') <= groups) {
        const int g = next - u'0';
        if (g < rc && ov[2 * g] != PCRE2_UNSET) out += s.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g]);
      } else {
        out += t[i];
        continue;
      }
      ++i;
    }
    copied = ov[1];
    if (!options.global) break;
    start = ov[1];
    if (ov[1] == ov[0]) {
      const bool crlf = start + 1 < s.size() && s[start] == u'\r' && s[start + 1] == u'\n';
      const bool pair = options.whole_characters && start + 1 < s.size() && s[start] >= 0xD800 &&
                        s[start] <= 0xDBFF && s[start + 1] >= 0xDC00 && s[start + 1] <= 0xDFFF;
      start += crlf || pair ? 2 : 1;
    }
  }
  out += s.substr(copied);
  pcre2_match_data_free(data);
  pcre2_code_free(re);
  return Utf16ToGb18030(out);
}

TEST(RegexWrapperTest, ReplaceGivesWhatTheWholeResultCrossedBackGives) {
  // Pieces of subjects: ASCII, Chinese, line breaks, a character outside the
  // BMP (a surrogate pair in UTF-16), bytes that are no character, and a lead
  // byte that takes the next byte whatever it is.
  const std::vector<std::string> pieces = {"a", "b", "ab", G("中"), G("文"), "\r\n", "\n", G("𠀀"), G("𠀀𠀁"),
                                           "\x80", "\xFF", "\x81", "\x81\x30", " ", "1"};
  const char* patterns[] = {"a", ".", "[\\s\\S]", "(.)(.)", "b*", "中|文", "$", "^", "(a)|(b)", "[^a]+",
                            "[\\s\\S]{3}", "a[\\s\\S]"};
  const char* templates[] = {"", "x", "$1", "[$&]", "$2$1", "$`", "$'", "中", "$&$&"};
  std::mt19937 random(11);
  std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
  for (const char* pattern : patterns) {
    for (const RegexOptions options :
         {RegexOptions{}, RegexOptions{.global = false}, RegexOptions{.whole_characters = true}}) {
      RegexWrapper r;
      r.SetPattern(G(pattern), options);
      for (int n = 0; n < 60; ++n) {
        std::string subject;
        const int length = n < 50 ? n % 12 : 400;  // long ones pass several checkpoints
        for (int k = 0; k < length; ++k) subject += pieces[piece(random)];
        const std::string replacement = G(templates[n % std::size(templates)]);
        SCOPED_TRACE(std::string(pattern) + " / " + templates[n % std::size(templates)] + " / " + U(subject));
        ASSERT_EQ(r.Replace(subject, replacement), ReplaceThroughUtf16(G(pattern), options, subject, replacement));
      }
    }
  }
}

TEST(RegexWrapperTest, WholeCharactersKeepCharactersBeyondTheBmpWhole) {
  const std::string stray = "\x80";  // no character: matches nothing, stays as it is
  const ReplaceCase cases[] = {
      {"each character on its own", "(.)", {}, "张𠀀三", "$1 ", "张 𠀀 三 "},
      {"a negated class", "[^a]", {}, "a𠀀a", "<$&>", "a<𠀀>a"},
      {"an empty match steps over the whole pair", "x*", {}, "𠀀", "-", "-𠀀-"},
      {"ignore case beyond ASCII", "α", {}, "ΑΒ", "a", "aΒ"},
      {"a pattern written with a \\u escape", "\\u4e2d", {}, "中文", "z", "z文"},
      // Surrogate halves named by escapes: the pattern is read in units.
      {"halves named by escapes", "[\\uD800-\\uDBFF][\\uDC00-\\uDFFF]", {}, "Version 2024 ok 😀 done", "",
       "Version 2024 ok  done"},
      // Case beyond ASCII is found whatever else the text holds.
      {"a Roman numeral in the other case", "Ⅰ", {}, "ⅰ", "x", "x"},
      {"k and the Kelvin sign", "k", {}, "\u212A", "x", "x"},
      // As a user's pattern reads in ECMAScript: the empty last line of a
      // text that ends in a line break has a start.
      {"a line starts after a final break", "^", {}, "ab\n", "[$&]", "[]ab\n[]"},
      {"and after a final CR LF", "^$", {}, "a\r\n", "[$&]", "a\r\n[]"},
      {"but not within CR LF", "^", {}, "a\r\nb", ">", ">a\r\n>b"},
      // Where PCRE2 10.42 errs. A first unit that a lookahead gives and
      // every match ends in, in one case or another:
      {"a lookahead gives the last unit too", "(?= b)a{0,2} ", {}, "xCB b", "[$&]", "xCB[ ]b"},
      {"the same in two cases", "(?=B)a?b", {}, "xb", "_", "x_"},
      {"the same with Chinese", "(?=中)文?中", {}, "文中", "[$&]", "文[中]"},
      // An empty class that may be left out:
      {"an empty class any number of times", "[]*b", {}, "ab", "_", "a_"},
      {"an empty class or none", "x[]?", {}, "x", "_", "_"},
      {"an empty class no times", "[]{0}", {}, "ab", "-", "-a-b-"},
      {"an empty class after a class that holds brackets", "[\\][:alpha:]][]*a", {}, "]a", "_", "_"},
      {"a quoted empty class is text", "\\Q[]\\E*", {}, "[]]", "_", "_"},
      // Where a user's pattern keeps PCRE2's reading, as the replacement
      // page's help says: a group in a repetition keeps its last capture
      // instead of being unset at every iteration, and an iteration that
      // matches the empty text ends the repetition. ECMAScript gives "[]" and
      // "x[b]". Should these ever be read as ECMAScript does, the help text
      // changes with them.
      {"a group the last iteration left unset", "(?:(a)|b)+", {}, "ab", "[$1]", "[a]"},
      {"an iteration that matches the empty text", "(.?)+", {.global = false}, "ab", "x[$1]", "x[]"},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    RegexOptions options = c.options;
    options.whole_characters = true;
    RegexWrapper r;
    r.SetPattern(G(c.pattern), options);
    EXPECT_EQ(U(r.Replace(G(c.subject), G(c.replacement))), c.expected);
  }
  // "\C", one unit whatever it is, is not let part a pair either.
  RegexWrapper one_unit;
  one_unit.SetPattern("\\C", {.whole_characters = true});
  EXPECT_NE(U(one_unit.Replace(G("a𠀀b"), "<$&>")).find("𠀀"), std::string::npos);
  RegexWrapper dot;
  dot.SetPattern(".", {.whole_characters = true});
  EXPECT_EQ(dot.Replace(G("a") + stray + G("𠀀"), "."), "." + stray + ".");
  // The unit-wise reading stays for the system's own patterns.
  dot.SetPattern(".", {});
  EXPECT_EQ(dot.Execute(G("𠀀")), 2);
}

TEST(RegexWrapperTest, MatchTextIsTheMatchCrossedBack) {
  RegexWrapper r;
  r.SetPattern("[\\s\\S]");  // one unit at a time: halves of a surrogate pair come out as "?"
  const std::string subject = G("a𠀀中") + "\x80";
  ASSERT_EQ(r.Execute(subject), 5);
  EXPECT_EQ(r.MatchText(1), "a");
  EXPECT_EQ(r.MatchText(2), "?");
  EXPECT_EQ(r.MatchText(3), "?");
  EXPECT_EQ(U(r.MatchText(4)), "中");
  EXPECT_EQ(r.MatchText(5), "\x80");
}

TEST(RegexWrapperTest, ExecuteListsMatchesInTextOrder) {
  RegexWrapper r;
  r.SetPattern(G("[!?！？]{2,}"));
  ASSERT_EQ(r.Execute(G("好！！！吗？？ok!?")), 3);
  EXPECT_EQ(U(r.MatchText(1)), "！！！");
  EXPECT_EQ(U(r.MatchText(2)), "？？");
  EXPECT_EQ(U(r.MatchText(3)), "!?");
  EXPECT_EQ(r.MatchText(4), "");
  EXPECT_EQ(r.Execute(""), 0);
  r.SetPattern("", {.global = false});
  EXPECT_EQ(r.Execute("!!a??"), 1);
}

TEST(RegexWrapperTest, SetPatternKeepsTheStoredPatternWhenGivenAnEmptyOne) {
  RegexWrapper r;
  EXPECT_EQ(r.GetPattern(), "");
  EXPECT_TRUE(r.SetPattern(""));
  EXPECT_EQ(r.GetPattern(), "");
  EXPECT_EQ(r.Replace("abc", "x"), "abc");  // no pattern: nothing matches
  r.SetPattern("a");
  r.SetPattern("", {.ignore_case = false});
  EXPECT_EQ(r.GetPattern(), "a");
  EXPECT_EQ(r.Replace("aA", "x"), "xA");  // the options changed all the same
}

TEST(RegexWrapperTest, CopiesShareTheProgramButNotLaterPatterns) {
  RegexWrapper original;
  original.SetPattern("a");
  RegexWrapper copy = original;
  EXPECT_EQ(copy.Replace("abc", "x"), "xbc");
  copy.SetPattern("b");
  EXPECT_EQ(copy.Replace("abc", "x"), "axc");
  EXPECT_EQ(original.Replace("abc", "x"), "xbc");
  EXPECT_EQ(original.GetPattern(), "a");
}

TEST(RegexWrapperTest, APatternThatDoesNotCompileMatchesNothingAndSaysWhy) {
  for (const char* bad : {"(", "[a", "a{2,1}", "(?<"}) {
    SCOPED_TRACE(bad);
    RegexWrapper r;
    r.SetPattern(bad);
    ASSERT_TRUE(r.Error().has_value());
    EXPECT_FALSE(r.Error()->message.empty());
    EXPECT_GE(r.Error()->offset, 0);
    EXPECT_EQ(r.GetPattern(), bad);
    EXPECT_EQ(r.Replace("a(b", "x"), "a(b");
    EXPECT_EQ(r.Execute("a(b"), 0);
  }
  // The offset is in the pattern as written, though an empty class was put
  // in a group of its own before it.
  RegexWrapper user;
  user.SetPattern("[]*a)[]?)", {.whole_characters = true});
  ASSERT_TRUE(user.Error().has_value());
  EXPECT_EQ(user.Error()->offset, 4);
  RegexWrapper r;
  r.SetPattern("(");
  r.SetPattern("b");
  EXPECT_FALSE(r.Error().has_value());
  EXPECT_EQ(r.Replace("abc", "x"), "axc");
}

TEST(RegexWrapperTest, CatastrophicBacktrackingGivesUpAndLeavesTheTextAlone) {
  RegexWrapper r;
  r.SetPattern("(a+)+$");
  const std::string subject = std::string(5000, 'a') + "b";
  EXPECT_EQ(r.Replace(subject, "x"), subject);
  ASSERT_TRUE(r.Error().has_value());
  EXPECT_EQ(r.Error()->offset, -1);
  EXPECT_EQ(r.Execute(subject), 0);
}

TEST(RegexWrapperTest, EscapeOperationsUseTheirOwnCharacterLists) {
  EXPECT_EQ(RegexWrapper::WildcardToPattern("a*.txt"), "a.*\\.txt");
  EXPECT_EQ(RegexWrapper::WildcardToPattern("?x"), ".?x");
  EXPECT_EQ(RegexWrapper::WildcardToPattern("*.*"), ".*\\..*");
  EXPECT_EQ(RegexWrapper::WildcardToPattern("\\^$+.{}[]=()\"|"), "\\\\\\^\\$\\+\\.\\{\\}\\[\\]\\=\\(\\)\\\"|");
  EXPECT_EQ(U(RegexWrapper::EscapePattern(G("!?,。"))), "!\\?,。");
  EXPECT_EQ(RegexWrapper::EscapePattern("a\\b"), "a\\\\b");
  EXPECT_EQ(RegexWrapper::EscapePattern("?*|\""), "\\?\\*\\|\\\"");
}

TEST(FilterRegexTest, MatchesAnywhereInTheName) {
  FilterRegex f;
  ASSERT_TRUE(f.Create(FilterRegex::WildcardToPattern("a?c")));
  EXPECT_GT(f.Execute("xabcx"), 0);
  EXPECT_GT(f.Execute("ac.txt"), 0);
  EXPECT_EQ(f.Execute("xyz"), 0);
  ASSERT_TRUE(f.Create(FilterRegex::WildcardToPattern("*.TXT|*.htm")));
  EXPECT_GT(f.Execute("a.txt"), 0);
  EXPECT_GT(f.Execute("b.htm.bak"), 0);
  EXPECT_EQ(f.Execute("c.doc"), 0);
  EXPECT_FALSE(f.Create("("));
  EXPECT_EQ(f.Execute("("), 0);
}

}  // namespace
}  // namespace paiban::platform
