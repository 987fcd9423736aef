/*
 * Tests the character-deletion kind. Items are built from a flag struct and run through a Runner,
 * or passed straight to Prepare and DeleteClasses, and the result is compared with the expected
 * text. Case tables check which classes are deleted, that tags come back even when a deletion eats
 * into the tag marker, how out-of-range run lengths behave, and which marker Prepare picks for
 * each set of classes. A random comparison sets the guarded pattern against a plain alternation
 * built here, and long runs check that the work stays linear. Tests that depend on the marker or
 * on random text seed the shared generator first.
 */
#include "engine/kinds/char_deletion.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/random_text.h"
#include "engine/runner.h"
#include "engine/text.h"
#include "platform/random.h"
#include "support/test_support.h"

namespace paiban::engine::char_deletion {
namespace {
using testing::G;
using testing::U;

// The options of a deletion item, without its working fields.
struct Classes {
  bool urls = false;
  bool emails = false;
  bool digit_runs = false;
  // The least number of digits in a run that digit_runs deletes; the cases below also pass zero,
  // negative and the largest int values.
  int run_length = 0;
  bool letters = false;
  bool digits = false;
  bool hanzi = false;
  bool others = false;
  // links adds nothing to the pattern (see NoClassGivesNoPattern). The link cases show it removes
  // start tags that begin with "<a" and have more before ">", and every "</a>".
  bool links = false;
};

// Both enabled and in_use are set, because an item with either one off leaves the text as it is.
FunctionItem DeletionItem(const Classes& options) {
  FunctionItem item;
  item.enabled = true;
  item.deletion.urls = options.urls;
  item.deletion.emails = options.emails;
  item.deletion.digit_runs = options.digit_runs;
  item.deletion.run_length = options.run_length;
  item.deletion.letters = options.letters;
  item.deletion.digits = options.digits;
  item.deletion.hanzi = options.hanzi;
  item.deletion.others = options.others;
  item.deletion.links = options.links;
  item.deletion.in_use = true;
  return item;
}

// Gives only the option block, for functions that take a block rather than a whole item.
CharDeletionBlock Block(const Classes& options) {
  return DeletionItem(options).deletion;
}

// A fresh Runner is prepared on each call, so each call draws its tag marker from the random state
// at that moment.
std::string Delete(const Classes& options, std::string_view text) {
  Runner runner;
  runner.Prepare({DeletionItem(options)});
  return runner.Apply(std::string(text));
}

struct Case {
  const char* name;
  Classes options;
  const char* text;
  const char* expected;
};

TEST(CharDeletionTest, DeletesTheChosenClassesAndKeepsTags) {
  // letters is written "[a-z]" yet deletes "AbC", and others keeps "A", so the pattern is matched
  // without regard to letter case.
  const Case cases[] = {
      {"digits, tag kept", {.digits = true}, "<p>2014年</p>", "<p>年</p>"},
      {"letters, tag kept", {.letters = true}, "<b>abc中</b>", "<b>中</b>"},
      {"letters of both cases", {.letters = true}, "AbC中", "中"},
      {"letters inside a tag stay", {.letters = true}, "<a href=\"x\">abc</a>", "<a href=\"x\"></a>"},
      {"Chinese characters", {.hanzi = true}, "中文abc，", "abc，"},
      {"others: punctuation, blanks and line breaks", {.others = true}, "a，b c\r\nd", "abcd"},
      {"others keep upper-case letters and digits", {.others = true}, "A，1！中", "A1中"},
      {"address up to a parenthesis", {.urls = true}, "见http://www.example.com/a?b=1(说明)", "见(说明)"},
      {"www address up to a full-width comma", {.urls = true}, "访问www.example.com，谢谢", "访问，谢谢"},
      {"address up to a Chinese full stop", {.urls = true}, "详见http://a.com/x。", "详见。"},
      {"address up to an ideographic space", {.urls = true}, "网址http://a.com　说明", "网址　说明"},
      {"address up to a double quote", {.urls = true}, "链接\"http://a.com/x\"结束", "链接\"\"结束"},
      {"address up to an apostrophe", {.urls = true}, "'ftp://a.com/x'", "''"},
      {"address up to a blank", {.urls = true}, "http://a.com/x y", " y"},
      {"the scheme class admits a backtick", {.urls = true}, "x`ab://y z", " z"},
      {"address removed whole before its letters",
       {.urls = true, .letters = true},
       "http://abc.com 中",
       " 中"},
      {"e-mail address, the ! stays", {.emails = true}, "联系 a.b-c@mail.example.com!", "联系 !"},
      {"e-mail address removed whole before its letters",
       {.emails = true, .letters = true},
       "x@y.cn 中",
       " 中"},
      {"runs of four digits or more", {.digit_runs = true, .run_length = 4}, "12 12345", "12 "},
      {"with digits on, every digit goes",
       {.digit_runs = true, .run_length = 4, .digits = true},
       "12 12345",
       " "},
      {"a run length of 0 deletes every digit", {.digit_runs = true, .run_length = 0}, "a1b22", "ab"},
      {"nothing chosen", {}, "abc 123 <a href=x>t</a>", "abc 123 <a href=x>t</a>"},
      {"all four classes: nothing is left",
       {.letters = true, .digits = true, .hanzi = true, .others = true},
       "<p>abc 中文 123，</p>",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U(Delete(c.options, G(c.text))), c.expected);
  }
}

TEST(CharDeletionTest, LinkTagsGoAndTheirTextStays) {
  const Case cases[] = {
      {"a link", {.links = true}, "<a href=x>t</a>", "t"},
      {"any letter case", {.links = true}, "<A HREF=y>T</A>", "T"},
      {"a start tag that begins with <a", {.links = true}, "<abbr>u</abbr>", "u</abbr>"},
      {"<a> alone stays", {.links = true}, "<a>v</a>", "<a>v"},
      {"after the deletion", {.letters = true, .links = true}, "<a href=x>t1</a>", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U(Delete(c.options, G(c.text))), c.expected);
  }
}

// A run length below one used to let the digit-run class match the empty text
// everywhere, so that no class after it ever deleted anything; a length past
// the engine's limit made the whole pattern fail to compile.
TEST(CharDeletionTest, RunLengthsOutOfRangeStillLetTheOtherClassesWork) {
  const Case cases[] = {
      {"zero", {.digit_runs = true, .run_length = 0, .letters = true}, "ab12cd", ""},
      {"negative", {.digit_runs = true, .run_length = -3, .letters = true}, "ab12cd", ""},
      {"huge", {.digit_runs = true, .run_length = 1000000, .letters = true}, "ab12345cd", "12345"},
      {"the largest", {.digit_runs = true, .run_length = 2147483647, .others = true}, "1，2", "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runner runner;
    runner.Prepare({DeletionItem(c.options)});
    EXPECT_EQ(U(runner.Apply(G(c.text))), c.expected);
    // An empty problem list shows that every length here, the largest included, gave a pattern the
    // runner could use.
    EXPECT_TRUE(runner.TakeNewProblems().empty());
  }
}

// The marker that stands in for the tags can itself be deleted: a digit run
// takes in a marker of digits, an address or e-mail address runs on into a
// marker of letters. The tags must come through all the same.
TEST(CharDeletionTest, TagsSurviveWhenADeletionReachesIntoTheirMarker) {
  // With run_length 5, "123456" is one run of six and goes, the blank goes as an "other", and
  // "abc" goes as letters.
  const Classes all_but_digits{
      .digit_runs = true, .run_length = 5, .letters = true, .hanzi = true, .others = true};
  // With letters, Chinese and others deleted, the marker is ten digits (see the marker test). So
  // "12" and "3" sit next to digit markers, and they must still stay, because neither reaches
  // three digits on its own.
  const Case cases[] = {
      {"a digit run next to a marker of digits", all_but_digits, "<p>123456 abc</p>", "<p></p>"},
      {"short runs split by tags stay",
       {.digit_runs = true, .run_length = 3, .letters = true, .hanzi = true, .others = true},
       "<p>12</p><b>3</b>",
       "<p>12</p><b>3</b>"},
      {"an address before a tag", {.urls = true, .others = true}, "see http://a.com<br>next", "see<br>next"},
      {"an e-mail address before a tag", {.emails = true, .others = true}, "mail a@b.com<br>x", "mail<br>x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The marker is drawn at random in each Prepare, so each case is run under five seeds to meet
    // several markers.
    for (int seed = 0; seed < 5; ++seed) {
      platform::SeedRandom(seed);
      EXPECT_EQ(U(Delete(c.options, G(c.text))), c.expected);
    }
  }
  // A stray lead byte before a tag and the letter marker's first byte read as
  // one character, which the deletion takes with the marker's first letter.
  for (int seed = 0; seed < 5; ++seed) {
    platform::SeedRandom(seed);
    EXPECT_EQ(U(Delete({.hanzi = true, .others = true}, G("中") + "\xBA" + "<br>x")), "<br>x");
  }
}

TEST(CharDeletionTest, TheMarkerIsWhatTheChosenClassesLeaveAlone) {
  // The letter, digit and Chinese markers are random, so each case carries a predicate that checks
  // only the shape of the marker.
  struct MarkerCase {
    const char* name;
    Classes options;
    bool (*fits)(const std::string&);
  } cases[] = {
      {"others kept: tab, !?\?!, tab",
       {.letters = true, .digits = true, .hanzi = true},
       [](const std::string& m) { return m == "\t!?\?!\t"; }},
      {"letters kept: ten letters",
       {.digits = true, .hanzi = true, .others = true},
       [](const std::string& m) {
         return m.size() == 10 &&
                std::all_of(m.begin(), m.end(), [](char c) { return std::isalpha(c) != 0; });
       }},
      {"Chinese kept: ten common characters",
       {.letters = true, .digits = true, .others = true},
       [](const std::string& m) {
         // Each common character takes two bytes here, so ten characters make twenty bytes.
         if (m.size() != 20) return false;
         for (size_t i = 0; i < m.size(); i += 2) {
           bool found = false;
           // The table is searched in steps of two so that a pair of bytes straddling two table
           // characters never counts as found.
           for (size_t t = 0; t < CommonHanzi().size() && !found; t += 2)
             found = CommonHanzi().compare(t, 2, m, i, 2) == 0;
           if (!found) return false;
         }
         return true;
       }},
      {"digits kept: ten digits",
       {.letters = true, .hanzi = true, .others = true},
       [](const std::string& m) {
         return m.size() == 10 &&
                std::all_of(m.begin(), m.end(), [](char c) { return std::isdigit(c) != 0; });
       }},
      {"all deleted: none",
       {.letters = true, .digits = true, .hanzi = true, .others = true},
       [](const std::string& m) { return m.empty(); }},
  };
  // One seed for all cases, so each predicate checks a fixed draw.
  platform::SeedRandom(4);
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const char_deletion::Prepared p = char_deletion::Prepare(DeletionItem(c.options).deletion);
    EXPECT_TRUE(c.fits(p.tag_marker)) << U(p.tag_marker);
  }
}

TEST(CharDeletionTest, EachItemDeletesOnlyItsOwnClasses) {
  // A disabled item is skipped by the runner, so only letters go and "a1b2" gives "12".
  FunctionItem digits = DeletionItem({.digits = true});
  digits.enabled = false;
  Runner runner;
  runner.Prepare({digits, DeletionItem({.letters = true})});
  EXPECT_EQ(runner.Apply("a1b2"), "12");
}

TEST(CharDeletionTest, NoClassGivesNoPattern) {
  // The pieces are joined by "|" in a fixed order, so letters, Chinese and digits come out in that
  // order whatever order the flags are set in.
  EXPECT_EQ(DeletionPattern(Block({})), "");
  EXPECT_EQ(DeletionPattern(Block({.links = true})), "");
  EXPECT_EQ(DeletionPattern(Block({.letters = true})), "[a-z]");
  EXPECT_EQ(DeletionPattern(Block({.letters = true, .digits = true, .hanzi = true})),
            "[a-z]|[\\u4e00-\\u9fa5]|\\d+");
}

// The classes in their plain form: the pattern actually used only adds guards
// against long runs, and must delete exactly the same.
std::string PlainPattern(const CharDeletionBlock& b) {
  std::string p;
  // Builds the alternation in the same order as DeletionPattern: addresses, e-mail addresses,
  // digit runs, letters, Chinese, digits, others.
  auto add = [&](const std::string& piece) {
    if (!p.empty()) p += '|';
    p += piece;
  };
  // Going by the cases above, an address runs on until a blank, a Chinese or full-width character,
  // a parenthesis, a quote mark or an angle bracket.
  if (b.urls) {
    add(QuotesFromApostrophes(R"([a-zA-z]+://[^\s\u4e00-\u9fa5\u3000-\u303f\uff00-\uffef\|\(\)'''<>]*)"
                              R"(|www\.[^\s\u4e00-\u9fa5\u3000-\u303f\uff00-\uffef\|\(\)'''<>]*)"));
  }
  if (b.emails) add(R"(\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)");
  // Digit runs are left out when digits is on, because "\d+" already takes every digit; this is
  // the "with digits on" case above.
  if (b.digit_runs && !b.digits) add("\\d{" + std::to_string(b.run_length) + ",}");
  if (b.letters) add("[a-z]");
  if (b.hanzi) add(R"([\u4e00-\u9fa5])");
  if (b.digits) add(R"(\d+)");
  if (b.others) add(R"([^a-z\u4e00-\u9fa5\d]+)");
  return p;
}

TEST(CharDeletionTest, TheGuardedPatternDeletesExactlyWhatThePlainOneDoes) {
  // Fragments of addresses and e-mail addresses are mixed in, so random joins often give
  // near-matches that test the guards.
  const char* pieces[] = {"a",   "b",       "w",     "h",     "W",  "Z",  "1",  "0",   "_",  "`",  "^",
                          "@",   ".",       ":",     "/",     "-",  "+",  " ",  "\"",  "中", "，", "www.",
                          "://", "http://", "a@b.c", "x@y.z", ".b", "-a", "+c", "@x.", "y+"};
  const int piece_count = sizeof pieces / sizeof pieces[0];
  platform::SeedRandom(2718);
  // The seven low bits choose urls, emails, digit_runs, letters, digits, Chinese and others, so
  // values 1 to 127 cover every set with at least one class. run_length cycles through 1, 2 and 3.
  for (int classes = 1; classes < 128; ++classes) {
    const CharDeletionBlock b = Block({.urls = (classes & 1) != 0,
                                       .emails = (classes & 2) != 0,
                                       .digit_runs = (classes & 4) != 0,
                                       .run_length = 1 + classes % 3,
                                       .letters = (classes & 8) != 0,
                                       .digits = (classes & 16) != 0,
                                       .hanzi = (classes & 32) != 0,
                                       .others = (classes & 64) != 0});
    // The kind's own pattern, with its guards and its gate.
    const char_deletion::Prepared guarded = char_deletion::Prepare(b);
    platform::MatchScratch scratch;
    platform::RegexWrapper plain;
    plain.SetPattern(G(PlainPattern(b)));
    for (int trial = 0; trial < 150; ++trial) {
      std::string text;
      for (int n = platform::RandomBetween(0, 30); n > 0; --n)
        text += G(pieces[platform::RandomBetween(0, piece_count - 1)]);
      // ASSERT stops at the first text on which the two differ and prints the class bits and that
      // text.
      ASSERT_EQ(U(char_deletion::DeleteClasses(guarded, text, scratch)), U(plain.Replace(text, "")))
          << classes << " on " << U(text);
    }
  }
}

TEST(CharDeletionTest, ALongRunOfLettersIsReadOnce) {
  // With every class on, each letter is deleted on its own; the address and
  // e-mail classes must not read the rest of the run again at each one. A run
  // of a million letters finishes at once rather than in hours.
  const std::string run(1'000'000, 'a');
  auto repeat = [](std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
  };
  // Dots and hyphens make this look like the local part of an e-mail address, but no "@" ever
  // follows.
  const std::string chain = repeat("a.b-", 20'000);
  // Chains that look like the start of an e-mail address but reach no "@",
  // or an "@" without a domain after it.
  const std::string plus_chain = repeat("a+", 200'000);
  // The "@" is followed by "x" with no ".part", which the e-mail piece requires, so no address is
  // found.
  const std::string plus_chain_at = repeat("a+b", 100'000) + "@x";
  const Classes all{.urls = true,
                    .emails = true,
                    .digit_runs = true,
                    .run_length = 5,
                    .letters = true,
                    .hanzi = true,
                    .others = true};
  // With every class on, each letter goes as a letter, and ".", "-", "+" and "@" go as others, so
  // nothing is left.
  EXPECT_EQ(Delete(all, run), "");
  EXPECT_EQ(Delete(all, chain), "");
  EXPECT_EQ(Delete(all, plus_chain), "");
  EXPECT_EQ(Delete(all, plus_chain_at), "");
  // Without "@" no address matches, so only the others class acts: each "+" goes and 200000
  // letters "a" stay.
  EXPECT_EQ(Delete({.emails = true, .others = true}, plus_chain), repeat("a", 200'000));
  // This one matches whole: "a" then "+a" repeated, then "+b", "@x" and ".cn", so the e-mail piece
  // deletes the entire text at once.
  EXPECT_EQ(Delete({.emails = true, .others = true}, repeat("a+", 100'000) + "b@x.cn"), "");
}

}  // namespace
}  // namespace paiban::engine::char_deletion
