#include "platform/regex.h"

#include <gtest/gtest.h>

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
