/*
 * Tests DecodeEntities, which turns named and numeric character references into text, and
 * Utf16UnitToText. A table of cases fixes what is decoded and what is left as written. A
 * randomised check holds the one-pass named step equal to replacing each table entry in turn, and
 * a leading byte shows that a '&' inside a character starts no reference.
 */
#include "engine/entities.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/replace_pairs.h"
#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;
using testing::U;

TEST(DecodeEntitiesTest, NamedAndNumericReferences) {
  // The rows show the order of steps. Named references are decoded first, with &amp; last among
  // them, and numeric ones after. A '&' produced by decoding can start a new numeric reference, as
  // '&#38;#65;' giving 'A' shows. A numeric reference needs one to seven digits, a semicolon, and
  // a value that is not zero, not a surrogate and at most U+10FFFF.
  const struct {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"tags", "&lt;p&gt;", "<p>"},
      {"names ignore case", "&LT;&Lt;", "<<"},
      {"prime keeps its case", "&Prime;&prime;&PRIME;", "″′&PRIME;"},
      {"nbsp is a plain space", "&nbsp;&nbsp;", "  "},
      {"sim is the full-width tilde", "&sim;", "～"},
      {"amp comes last", "&amp;lt;", "&lt;"},
      {"amp then numeric", "&amp;#65;", "A"},
      {"decimal", "&#20013;&#65;&#66;", "中AB"},
      {"hex, as browsers accept", "&#x41;&#X4e2d;", "A中"},
      {"beyond the BMP", "&#131072;", "𠀀"},
      {"unknown names stay", "&foo; &copy;", "&foo; &copy;"},
      {"no semicolon stays", "&#65", "&#65"},
      {"text is never swallowed", "&#65 and later;", "&#65 and later;"},
      {"letters are no number", "&#abc;", "&#abc;"},
      {"zero is no character", "&#0;", "&#0;"},
      {"surrogates are no character", "&#55296;", "&#55296;"},
      {"too large", "&#1114112; &#x110000;", "&#1114112; &#x110000;"},
      {"more than seven digits", "&#00000065;", "&#00000065;"},
      {"a decoded & starts a reference again", "&#38;#65;", "A"},
      {"references inside Chinese text", "中&#25991;字", "中文字"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U(DecodeEntities(G(c.text))), c.expected);
  }
  // NamedOnly skips the numeric step, so &#65; stays as written.
  EXPECT_EQ(U(DecodeEntities(G("&#65;&lt;"), EntitySteps::NamedOnly)), "&#65;<");
  // An "&" that is the second byte of a character starts no reference.
  const std::string lead_then_amp = std::string("\x81") + "&lt;";
  EXPECT_EQ(DecodeEntities(lead_then_amp), lead_then_amp);
}

// The named step is one pass; it must give exactly what one ReplacePairs pass
// per table entry gives, the entries in table order.
TEST(DecodeEntitiesTest, NamedStepEqualsOnePassPerTableEntry) {
  const std::string names(EntityNames());
  std::vector<std::string> pieces;
  for (std::string_view p : SplitText(names, "|")) pieces.emplace_back(p);
  // The extras add partial references, case variants and lone bytes, so that matches overlap and
  // cross the boundaries between pieces.
  const std::string extras[] = {"&", "&amp;", "#", ";", "a", G("中"), "\x81", "&AMP;", "&PRIME;", "l", "t"};
  std::mt19937 random(11);
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    const int parts = 1 + n % 9;
    for (int k = 0; k < parts; ++k) {
      // Each text joins 1 + n % 9 pieces, drawn evenly from table names and extras. The fixed seed
      // makes any failing text repeat.
      const int pick = std::uniform_int_distribution<int>(0, pieces.size() + std::size(extras) - 1)(random);
      text += pick < static_cast<int>(pieces.size()) ? pieces[pick] : extras[pick - pieces.size()];
    }
    std::string reference = text;
    const std::vector<std::string_view> chars = SplitText(EntityCharacters(), "|");
    for (size_t k = 0; k < pieces.size(); ++k) {
      // Only &prime; and &Prime; are matched with case sensitivity. Every other name is matched
      // without regard to case.
      const bool exact = pieces[k] == "&prime;" || pieces[k] == "&Prime;";
      reference = ReplaceText(reference, pieces[k], chars[k], 0, exact ? Case::Sensitive : Case::Insensitive);
    }
    ASSERT_EQ(DecodeEntities(text, EntitySteps::NamedOnly), reference) << U(text);
  }
}

TEST(DecodeEntitiesTest, Utf16UnitToText) {
  EXPECT_EQ(U(Utf16UnitToText(0x4E2D)), "中");
  // Zero, a lone surrogate and any value above 0xFFFF give the empty text.
  EXPECT_EQ(Utf16UnitToText(0), "");
  EXPECT_EQ(Utf16UnitToText(0xD800), "");
  EXPECT_EQ(Utf16UnitToText(0x10000), "");
}

}  // namespace
}  // namespace paiban::engine
