/*
 * Checks the catalogue that maps each step kind to its stored name and its list of parameters.
 * Each parameter has a key, a stored type, and get and set accessors into a FunctionItem. The
 * tests write distinct values through every setter, read them back through every getter, and look
 * kinds up by name and by index.
 */
#include "engine/catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "support/test_support.h"

namespace paiban::engine {
namespace {
using testing::G;

// Every parameter reaches its own field with the type its stored form needs;
// a key wired to another key's field would read back the other's value.
TEST(CatalogueTest, EveryParameterReachesItsOwnFieldWithItsStoredType) {
  for (Kind kind : kAllKinds) {
    const KindEntry& entry = KindEntryOf(kind);
    SCOPED_TRACE(std::string(entry.name));
    EXPECT_EQ(entry.kind, kind);
    FunctionItem item;
    std::set<std::string_view> keys;
    int n = 0;
    for (const ParamEntry& p : entry.params) {
      EXPECT_TRUE(keys.insert(p.key).second) << "duplicate key " << p.key;
      ++n;
      switch (p.type) {
        // Each value depends on the parameter's position n. For n = 3, a flag gets true, a number
        // 103 and a text "v3". If two keys shared one field, the later write would overwrite the
        // earlier one and the earlier read-back would fail.
        case ParamType::Flag: p.set(item, ParamValue(n % 2 == 1)); break;
        case ParamType::Number: p.set(item, ParamValue(100 + n)); break;
        case ParamType::Text:
        case ParamType::Bytes: p.set(item, ParamValue("v" + std::to_string(n))); break;
      }
    }
    n = 0;
    for (const ParamEntry& p : entry.params) {
      SCOPED_TRACE(std::string(p.key));
      ++n;
      const ParamValue v = p.get(item);
      switch (p.type) {
        case ParamType::Flag: EXPECT_EQ(v, ParamValue(n % 2 == 1)); break;
        case ParamType::Number: EXPECT_EQ(v, ParamValue(100 + n)); break;
        case ParamType::Text:
        case ParamType::Bytes: EXPECT_EQ(v, ParamValue("v" + std::to_string(n))); break;
      }
    }
    // The parameter counts per kind are listed in catalogue index order, so adding or removing a
    // parameter in any kind breaks this check.
    const size_t expected_counts[kKindCount] = {8, 7, 9, 3, 4, 2, 9, 3, 10, 4};
    EXPECT_EQ(entry.params.size(), expected_counts[IndexOf(kind)]);
  }
}

TEST(CatalogueTest, NamesIdentifyKinds) {
  EXPECT_EQ(KindByName(G("网页处理")), Kind::WebCleanup);
  EXPECT_EQ(KindByName(G("插入")), Kind::PositionalInsertion);
  EXPECT_EQ(KindByName(G("关键词插入")), Kind::KeywordInsertion);
  EXPECT_EQ(KindByName(G("不是功能")), std::nullopt);
  EXPECT_EQ(KindByName(""), std::nullopt);
  EXPECT_EQ(KindNameText(Kind::DedupShuffle), G("去重打乱"));
  // There are ten kinds with indexes 0 to 9, so index 10 finds none.
  EXPECT_EQ(KindAt(10), std::nullopt);
  EXPECT_EQ(KindAt(3), Kind::CharConversion);
}

TEST(CatalogueTest, TheScriptAndCaseChoicesKeepTheirSwappedKeys) {
  const KindEntry& entry = KindEntryOf(Kind::CharConversion);
  FunctionItem item;
  item.convert.script = ScriptConversion::ToTraditional;
  item.convert.letter_case = LetterCase::ToLower;
  // The script choice and the letter case are set to different values, so the numbers read back
  // show which field each of the first two keys is attached to.
  EXPECT_EQ(entry.params[0].key, "转换字母");
  EXPECT_EQ(entry.params[0].get(item), ParamValue(1));
  EXPECT_EQ(entry.params[1].key, "转换汉字");
  EXPECT_EQ(entry.params[1].get(item), ParamValue(2));
}

TEST(CatalogueTest, AModeNumberThatNamesNoModeIsKeptAsItWasStored) {
  for (const KindEntry& entry : {KindEntryOf(Kind::BlankSpaceIndent), KindEntryOf(Kind::Punctuation),
                                 KindEntryOf(Kind::KeywordInsertion), KindEntryOf(Kind::PositionalInsertion),
                                 KindEntryOf(Kind::CharConversion)}) {
    for (const ParamEntry& param : entry.params) {
      if (param.type != ParamType::Number) continue;
      SCOPED_TRACE(param.key);
      FunctionItem item;
      // 7 and -3 name no mode of these keys. They must read back exactly as stored, neither
      // clamped nor replaced by a default.
      param.set(item, ParamValue(7));
      EXPECT_EQ(param.get(item), ParamValue(7));
      param.set(item, ParamValue(-3));
      EXPECT_EQ(param.get(item), ParamValue(-3));
    }
  }
}

TEST(FunctionItemTest, TheFirstBlockInUseIsTheOneApplied) {
  FunctionItem item;
  EXPECT_EQ(item.FirstKindInUse(), std::nullopt);
  // With two blocks in use, the kind that is returned depends on block order, not on which block
  // was switched on first.
  item.InUse(Kind::KeywordInsertion) = true;
  item.InUse(Kind::TextReplacement) = true;
  EXPECT_EQ(item.FirstKindInUse(), Kind::TextReplacement);
}

}  // namespace
}  // namespace paiban::engine
