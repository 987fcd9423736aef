#include "engine/tag_protector.h"

#include <gtest/gtest.h>

#include <random>

#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;
using testing::U;

TEST(TagProtectorTest, HidesOnlyBracketsWithNoOtherBracketBetween) {
  const struct {
    const char* name;
    const char* text;
    const char* hidden;
  } cases[] = {
      {"two tags", "a<b>c<d>e", "a#c#e"},
      {"a lone > before a tag", "x > y <p>", "x > y #"},
      {"an unclosed < before a tag", "<a <b>", "<a #"},
      {"a > after a tag", "<a>b>", "#b>"},
      {"spaces inside a tag", "a < b > c", "a # c"},
      {"no closing bracket", "a < b", "a < b"},
      {"attributes", "<p class=\"x\">中文</p>", "#中文#"},
      {"no tags", "中文", "中文"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TagProtector p;
    const std::string hidden = p.HideTags(G(c.text), "#", TagFate::Keep);
    EXPECT_EQ(U(hidden), c.hidden);
    EXPECT_EQ(U(p.RestoreTags(hidden)), c.text);
  }
}

TEST(TagProtectorTest, DiscardWithTheDefaultPlaceholderDeletesTags) {
  TagProtector p;
  EXPECT_EQ(p.HideTags("<p>Hello</p>", "", TagFate::Discard), "Hello");
  const std::string ff(TagProtector::DefaultPlaceholder());
  EXPECT_EQ(p.HideTags("a" + ff + "b<i>c", "", TagFate::Discard), "abc");
}

TEST(TagProtectorTest, RestoreFillsPlaceholdersFromTheEnd) {
  TagProtector p;
  const std::string hidden = p.HideTags("<a>1<b>2<c>", "#", TagFate::Keep);
  ASSERT_EQ(hidden, "#1#2#");
  // One placeholder lost: the tags still go to the remaining ones from the
  // end, last tag first; the first tag is dropped.
  EXPECT_EQ(p.RestoreTags("1#2#"), "1<b>2<c>");
  // A placeholder the text held before receives a tag too.
  EXPECT_EQ(p.RestoreTags("##1#2#"), "#<a>1<b>2<c>");
  EXPECT_EQ(p.RestoreTags("none"), "none");
}

TEST(TagProtectorTest, PlaceholdersOfDoubleByteCharactersAreFoundWhole) {
  TagProtector p;
  const std::string placeholder = G("【】【柘沐】【】");
  const std::string hidden = p.HideTags(G("a<b>中<i>"), placeholder, TagFate::Keep);
  EXPECT_EQ(U(hidden), "a【】【柘沐】【】中【】【柘沐】【】");
  EXPECT_EQ(U(p.RestoreTags(hidden)), "a<b>中<i>");
}

TEST(TagProtectorTest, AStrayLeadByteBeforeATagDoesNotSwallowItsPlaceholder) {
  // Text cut in the middle of a character just before a tag, as scraped
  // pages often are: the lone lead byte and the placeholder's first byte look
  // like one character.
  for (const std::string& placeholder : {G("【】【柘沐】【】"), G("tag标签占位符tag"), std::string("#")}) {
    SCOPED_TRACE(U(placeholder));
    TagProtector p;
    const std::string text = G("<p class=\"a\">今天") + "\xBA" + "<br>xyz" + "\xD6" + "</p>";
    const std::string hidden = p.HideTags(text, placeholder, TagFate::Keep);
    EXPECT_EQ(p.RestoreTags(hidden), text);
  }
}

TEST(TagProtectorTest, TakingTheTextOverGivesWhatTheCopyingWayGives) {
  // Brackets in every arrangement, the default placeholder's bytes, and the
  // placeholders of the kinds.
  const std::string pieces[] = {"<", ">", "<p>", "</a>", "a", G("中"), "\xFF", std::string(10, '\xFF'), "#", "\r\n"};
  const std::string placeholders[] = {"", "#", G("tag标签占位符tag")};
  std::mt19937 random(47);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  for (int n = 0; n < 6000; ++n) {
    std::string text;
    for (int k = n % 25; k > 0; --k) text += pieces[pick(random)];
    const std::string& placeholder = placeholders[n % 3];
    const TagFate fate = (n / 3) % 2 ? TagFate::Keep : TagFate::Discard;
    SCOPED_TRACE(U(text) + " / " + U(placeholder));
    TagProtector copying, taking;
    const std::string hidden = copying.HideTags(std::string_view(text), placeholder, fate);
    ASSERT_EQ(taking.HideTags(std::string(text), placeholder, fate), hidden);
    ASSERT_EQ(taking.RestoreTags(std::string(hidden)), copying.RestoreTags(std::string_view(hidden)));
  }
}

}  // namespace
}  // namespace paiban::engine
