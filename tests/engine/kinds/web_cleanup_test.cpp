/*
 * Checks the web cleanup step: the patterns and keep lists that Prepare derives from the tag-name
 * lists, and the text each option yields through RunPipeline. Options holds the option-page
 * settings, WebItem copies them into an enabled item's web block, and CheckRows runs each ApplyRow
 * in a fresh pipeline. Element removal is also compared with the full element expression on random
 * texts, and a last test chains the step with layout and wrap items. The rows fix an order of
 * steps: whole elements and listed tags go before all tags, kept tags come back afterwards, and
 * entities decode last.
 */
#include "engine/kinds/web_cleanup.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/runner.h"
#include "platform/regex.h"
#include "support/run_items.h"
#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;
using testing::U;

// The options of the tab page; the lists start at their defaults.
struct Options {
  // Each flag switches on one step: listed tags, whole elements, all tags, keeping some tags while
  // all go, and decoding entities.
  bool listed = false;
  bool elements = false;
  bool all = false;
  bool keep = false;
  bool entities = false;
  // Prepare also splits these lists at blanks and other separators. It drops pieces made only of
  // digits and pieces that are not ASCII names.
  const char* listed_tags = "br|p";
  const char* element_tags = "head|style|object|script";
  const char* kept_tags = "p|br|img|embed|b|strong";
};

// Only the web block is in use, so a pipeline of this one item runs the cleanup step alone.
FunctionItem WebItem(const Options& o) {
  FunctionItem item;
  item.enabled = true;
  WebCleanupBlock& b = item.web;
  b.in_use = true;
  b.delete_listed = o.listed;
  b.delete_elements = o.elements;
  b.delete_all = o.all;
  b.keep_some = o.keep;
  b.decode_entities = o.entities;
  b.listed_tags = G(o.listed_tags);
  b.element_tags = G(o.element_tags);
  b.kept_tags = G(o.kept_tags);
  return item;
}

// Each listed name yields an end tag and a start tag. The start tag runs lazily to the first >,
// and \b keeps p from matching pre.
TEST(WebCleanupTest, DerivesPatternsFromTagNameLists) {
  struct Row {
    const char* name;
    const char* list;
    const char* listed_pattern;
  };
  const Row rows[] = {
      {"default list", "br|p", "</br>|<br\\b[\\s\\S]*?>|</p>|<p\\b[\\s\\S]*?>"},
      {"a name with a digit stays whole", "h1|p", "</h1>|<h1\\b[\\s\\S]*?>|</p>|<p\\b[\\s\\S]*?>"},
      {"blanks and other separators part names", " p , B;", "</p>|<p\\b[\\s\\S]*?>|</B>|<B\\b[\\s\\S]*?>"},
      {"stray digits and empty pieces are dropped", "|1|p||2|", "</p>|<p\\b[\\s\\S]*?>"},
      {"non-ASCII letters are no names", "段落|td", "</td>|<td\\b[\\s\\S]*?>"},
      {"only separators", "|||", ""},
      {"digits only", "1|22", ""},
      {"empty list", "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(
        U(web_cleanup::Prepare(WebItem({.listed = true, .listed_tags = r.list}).web).listed_tags.text()),
        r.listed_pattern);
  }

  // The elements pattern pairs each start tag with the nearest matching end tag.
  const FunctionItem item = WebItem({.elements = true, .all = true, .keep = true, .kept_tags = "p|br"});
  const web_cleanup::Prepared b = web_cleanup::Prepare(item.web);
  EXPECT_EQ(U(b.elements.text()),
            "<head\\b[\\s\\S]*?>[\\s\\S]*?</head>|<style\\b[\\s\\S]*?>[\\s\\S]*?</style>|"
            "<object\\b[\\s\\S]*?>[\\s\\S]*?</object>|<script\\b[\\s\\S]*?>[\\s\\S]*?</script>");
  // Each kept name gives three tokens, in this order: the end tag, the bare start tag, and the
  // start tag followed by a blank.
  EXPECT_EQ(U(b.keep_tokens), "</p>|<p>|<p |</br>|<br>|<br ");
  // Each token gets a numbered placeholder in the same order, six for p and br.
  EXPECT_EQ(U(b.placeholders), "⊥1⊥|⊥2⊥|⊥3⊥|⊥4⊥|⊥5⊥|⊥6⊥");
  // These openings let the step run the element expression only on texts that hold one of them.
  EXPECT_EQ(web_cleanup::Prepare(item.web).element_openings,
            (std::vector<std::string>{"<head", "<style", "<object", "<script"}));
}

// Keep tokens and placeholders exist only when keep and all are both set; either flag alone leaves
// both empty.
TEST(WebCleanupTest, KeepListIsDroppedUnlessKeepingAndDeletingAll) {
  for (const Options& o : {Options{.all = true}, Options{.keep = true}}) {
    const web_cleanup::Prepared p = web_cleanup::Prepare(WebItem(o).web);
    EXPECT_EQ(p.keep_tokens, "");
    EXPECT_EQ(p.placeholders, "");
  }
}

struct ApplyRow {
  const char* name;
  Options options;
  const char* input;
  const char* expected;
};

template <size_t N>
void CheckRows(const ApplyRow (&rows)[N]) {
  for (const ApplyRow& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(U(RunPipeline({WebItem(r.options)}, G(r.input))), r.expected);
  }
}

TEST(WebCleanupTest, RemovesElementsWithTheirContent) {
  // The lazy match ends at the first </script>, leaving c</script>. An element never closed, or a
  // start tag without >, matches nothing and stays.
  const ApplyRow rows[] = {
      {"head goes, paragraphs break",
       {.elements = true, .all = true},
       "<head><title>t</title></head><p>a</p>",
       "\r\na\r\n"},
      {"listed tags go before all tags",
       {.listed = true, .elements = true, .all = true},
       "<head><title>t</title></head><p>a</p>",
       "a"},
      {"the name ends at a word boundary", {.elements = true}, "<header>x</header>", "<header>x</header>"},
      {"attributes and letter case", {.elements = true}, "a<SCRIPT type=x>f()</script>b", "ab"},
      {"nested elements are not balanced",
       {.elements = true},
       "<div><script>a<script>b</script>c</script>",
       "<div>c</script>"},
      {"an element never closed stays", {.elements = true}, "<script>x<p>y", "<script>x<p>y"},
      {"a start tag never ended stays", {.elements = true}, "<style a</style>", "<style a</style>"},
      {"content across lines", {.elements = true}, "1<style>\r\na{}\r\n</style>2", "12"},
      {"empty list removes nothing",
       {.elements = true, .element_tags = "|"},
       "<head>x</head>",
       "<head>x</head>"},
  };
  CheckRows(rows);
}

TEST(WebCleanupTest, ElementsGoAsTheElementExpressionAloneRemovesThem) {
  // The element expression run on every text, the reference for the step that
  // runs it only on texts holding an opening of a listed element.
  platform::RegexWrapper expression;
  expression.SetPattern(
      "<head\\b[\\s\\S]*?>[\\s\\S]*?</head>|<style\\b[\\s\\S]*?>[\\s\\S]*?</style>|"
      "<h1\\b[\\s\\S]*?>[\\s\\S]*?</h1>");
  // The pieces break names and brackets apart (h, ead, <, >) and include <header>, so texts where
  // an opening forms only from joined pieces, or fails at the word boundary, are compared too.
  const std::string pieces[] = {"<head>", "<HEAD lang=x>", "</head>",  "</HeAd>", "<style>", "</style>",
                                "<h1>",   "</H1>",         "<header>", "<p>",     "<",       ">",
                                "a",      G("中"),         "\x81<",    "h",       "ead",     "\r\n"};
  std::mt19937 random(31);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  // One Runner prepared once serves all 5000 texts, so any state carried between Apply calls would
  // show as a difference.
  Runner runner;
  runner.Prepare({WebItem({.elements = true, .element_tags = "head|style|h1"})});
  for (int n = 0; n < 5000; ++n) {
    std::string text;
    for (int k = n % 25; k > 0; --k) text += pieces[pick(random)];
    SCOPED_TRACE(U(text));
    // The reference deletes every match outright, the same as running the expression on texts that
    // hold no opening.
    ASSERT_EQ(runner.Apply(text), expression.Replace(text, ""));
  }
}

TEST(WebCleanupTest, RemovesListedTagsAndKeepsWhatTheyEnclose) {
  // A start tag runs to its first >: in a<p b<p>c> the match is <p b<p>, leaving ac>. End tags
  // match only as </p> with no blanks.
  const ApplyRow rows[] = {
      {"default list", {.listed = true}, "<p class=a>x<br/>y</p><b>z</b>", "xy<b>z</b>"},
      {"an end tag only without blanks", {.listed = true}, "</p >x</ p>", "</p >x</ p>"},
      {"not a longer name", {.listed = true}, "<pre>x</pre>", "<pre>x</pre>"},
      // A name with digits removes its tags and nothing else: no digit of
      // the text is lost.
      {"h1 removes h1 tags",
       {.listed = true, .listed_tags = "h1|p"},
       "<h1>Title 1</h1><p>11</p>",
       "Title 111"},
      {"stray digits in the list", {.listed = true, .listed_tags = "p|1"}, "<p>1</p>", "1"},
      {"a start tag runs to the first \">\"", {.listed = true}, "a<p b<p>c>", "ac>"},
      {"a start tag without its end", {.listed = true}, "x<p class=", "x<p class="},
      {"double-byte text between", {.listed = true}, "<p>中文</p>", "中文"},
  };
  CheckRows(rows);
}

TEST(WebCleanupTest, DeletesAllTagsWithLineBreaksOrAKeepList) {
  // Deleting all tags puts a line break before each p or br tag, in any case. Because no \b
  // follows <p, <pre gets one too. With keep on, kept tokens hide behind placeholders while every
  // tag goes, then come back in the keep list's case.
  const ApplyRow rows[] = {
      {"line breaks before paragraphs and breaks",
       {.all = true},
       "<P class=a>Hi<br>there</P>",
       "\r\nHi\r\nthere\r\n"},
      {"<p also catches <pre", {.all = true}, "<pre>x</pre>", "\r\nx"},
      {"kept tags come back in the keep list's case",
       {.all = true, .keep = true, .kept_tags = "p|br"},
       "<P class=a>Hi<br/>there</P>",
       "<p class=a>Hithere</p>"},
      {"keep on with an empty list: no breaks, no tags",
       {.all = true, .keep = true, .kept_tags = "1|"},
       "<p>a</p><br>b",
       "ab"},
      {"text without tags", {.all = true, .keep = true}, "a & b", "a & b"},
      {"a bracket pair is a tag", {.all = true}, "a < b > c", "a  c"},
      {"a lone bracket is text", {.all = true}, "a < b", "a < b"},
      {"a closing bracket first", {.all = true}, "a > b <i>c", "a > b c"},
      // Regression: "<p>1</p>" hides as "⊥2⊥1⊥1⊥", in which "⊥1⊥" also
      // appears across the two placeholders.
      {"a number between kept tags", {.all = true, .keep = true, .kept_tags = "p"}, "<p>1</p>", "<p>1</p>"},
      {"numbers between kept tags of two names",
       {.all = true, .keep = true, .kept_tags = "p|br"},
       "<br>1<p>3</p><br >5",
       "<br>1<p>3</p><br >5"},
      {"a kept token inside another tag goes with it",
       {.all = true, .keep = true, .kept_tags = "p"},
       "<x <p class=a>y",
       "y"},
      {"the text holds every mark",
       {.all = true, .keep = true, .kept_tags = "p"},
       "⊥※¤◎§〓♂♀‖<p>x</p><i>",
       "⊥※¤◎§〓♂♀‖<p>x</p>"},
      // The text's own "⊥1⊥" is not taken for the placeholder of "</p>".
      {"the text holds a placeholder",
       {.all = true, .keep = true, .kept_tags = "p"},
       "⊥1⊥<p>x</p><b>y</b>",
       "⊥1⊥<p>x</p>y"},
      {"the text holds the next mark too",
       {.all = true, .keep = true, .kept_tags = "p"},
       "⊥※<p>x</p><i>",
       "⊥※<p>x</p>"},
  };
  CheckRows(rows);
}

TEST(WebCleanupTest, DecodesEntitiesLast) {
  // &amp;lt; decodes once to &lt; and stays so. Decoding after tag deletion keeps the <b> made
  // from &lt;b&gt;, while the real <b> and </b> tags are gone.
  const ApplyRow rows[] = {
      {"named and numeric", {.entities = true}, "&lt;p&gt;&nbsp;&#20013;&amp;lt;", "<p> 中&lt;"},
      {"decoded brackets are not deleted", {.all = true, .entities = true}, "&lt;b&gt;<b>x</b>", "<b>x"},
  };
  CheckRows(rows);
}

TEST(WebCleanupTest, CleansAPageIntoIndentedParagraphs) {
  // Web cleanup drops head, style and script with their content and turns paragraph tags into line
  // breaks. Layout then deletes blank lines, trims both ends and indents with two full-width
  // spaces, and wrap encloses each line in <p> and </p>.
  FunctionItem web = WebItem({.elements = true, .all = true, .entities = true});
  FunctionItem layout;
  layout.enabled = true;
  layout.layout.in_use = true;
  layout.layout.blank_lines = true;
  layout.layout.blank_lines_type = BlankLines::Delete;
  layout.layout.trim_blanks = true;
  layout.layout.blank_type = BlankPlace::BothEnds;
  layout.layout.indent = true;
  layout.layout.indent_type = IndentType::TwoSpaces;
  layout.layout.full_width_indent = true;
  FunctionItem wrap;
  wrap.enabled = true;
  wrap.lines.in_use = true;
  wrap.lines.head = "<p>";
  wrap.lines.tail = "</p>";
  // The &nbsp; after 第一段 decodes to a blank that the trim removes, and the blanks before the
  // second paragraph go the same way.
  const std::string page =
      G("<html><head><style>p{}</style></head><body>\r\n"
        "<p>第一段&nbsp;</p>\r\n  <p>  第二段</p>\r\n<script>x()</script></body></html>");
  EXPECT_EQ(U(RunPipeline({web, layout, wrap}, page)), "<p>　　第一段</p>\r\n<p>　　第二段</p>\r\n");
}

}  // namespace
}  // namespace paiban::engine
