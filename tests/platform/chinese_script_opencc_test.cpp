// The table made from the installed OpenCC data against OpenCC itself, read
// through the one-for-one rule: the two must agree byte for byte.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/chinese_script.h"
#include "platform/gb18030.h"
#include "platform/opencc_data.h"
#include "platform/script_table.h"
#include "support/test_support.h"

namespace paiban::platform {
namespace {
using testing::U;

class OpenccAgreement : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    OpenccLoad load = LoadOpenccData(GetParam());
    ASSERT_TRUE(load.data) << load.problem;
    ASSERT_TRUE(load.data->dictionary) << load.data->why_not;
    data_ = std::move(*load.data);
    table_ = ScriptTable::Build(*data_.dictionary);
    ASSERT_TRUE(table_);
  }

  std::string Opencc(std::string_view text) const { return ConvertChineseScriptWith(text, data_.convert); }

  // Fails with the first place where the two differ, in readable form.
  void ExpectAgreement(const std::string& text) const {
    const std::string ours = table_->Convert(text, data_.convert ? &data_.convert : nullptr);
    const std::string theirs = Opencc(text);
    if (ours == theirs) return;
    size_t at = 0;
    while (ours[at] == theirs[at]) ++at;
    const size_t from = at < 24 ? 0 : at - 24;
    ADD_FAILURE() << "differ at byte " << at << " of " << text.size()
                  << "\n  text:   " << U(text.substr(from, 60)) << "\n  ours:   " << U(ours.substr(from, 60))
                  << "\n  OpenCC: " << U(theirs.substr(from, 60));
  }

  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const ScriptEntry& e : data_.dictionary->phrases) keys.push_back(e.key);
    for (const ScriptEntry& e : data_.dictionary->characters) keys.push_back(e.key);
    return keys;
  }

  OpenccData data_;
  std::optional<ScriptTable> table_;
};

TEST_P(OpenccAgreement, EveryKeyAlone) {
  int differences = 0;
  for (const std::string& key : Keys()) {
    if (table_->Convert(key) != Opencc(key) && ++differences <= 10) ExpectAgreement(key);
  }
  EXPECT_EQ(differences, 0);
}

// Characters of every kind that a text may hold around the dictionaries' keys.
class TextMaker {
 public:
  explicit TextMaker(std::vector<std::string> keys, unsigned seed) : keys_(std::move(keys)), random_(seed) {}

  std::string FourByte() {
    // A BMP character from a four-byte code, a character beyond the BMP, or
    // a code of that shape that is no character.
    uint32_t index;
    switch (random_() % 3) {
      case 0: index = random_() % 39420; break;
      case 1: index = 189000 + random_() % 0x100000; break;
      default: index = 39420 + random_() % (189000 - 39420); break;
    }
    return FourByteCode(index);
  }

  std::string Piece() {
    static const std::string kOthers[] = {
        "a",          "the ",
        " ",          "\r\n",
        "1998",       std::string(1, '\0'),
        "\x80",       "\xFF",
        "\x81",       "\x81\x30",
        "\xFE\x51",   "\x95\x32\x90\x31",
        Gb("，。．"), Gb("中文的一是了"),
        Gb("𠂇"),     Gb("<p>"),
    };
    const std::string& key = keys_[random_() % keys_.size()];
    switch (random_() % 8) {
      case 0: return key.substr(0, random_() % (key.size() + 1));  // cut anywhere, even inside a character
      case 1: return FourByte();
      case 2:
      case 3: return kOthers[random_() % std::size(kOthers)];
      default: return key;
    }
  }

  std::string Text(size_t pieces) {
    std::string text;
    for (size_t i = 0; i < pieces; ++i) text += Piece();
    return text;
  }

  std::string KeysOnly(size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += keys_[random_() % keys_.size()];
    return text;
  }

  std::mt19937& random() { return random_; }

 private:
  std::vector<std::string> keys_;
  std::mt19937 random_;
};

TEST_P(OpenccAgreement, RandomTextsOfKeysAsciiStrayBytesAndFourByteCharacters) {
  TextMaker maker(Keys(), 20240611);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    ExpectAgreement(maker.Text(maker.random()() % 300));
    if (HasFailure()) return;
  }
}

// Long runs without ASCII are cut at a fixed length, phrases and all; pieces
// cut before ASCII split none.
TEST_P(OpenccAgreement, LongTextsAcrossPieceCuts) {
  TextMaker maker(Keys(), 99);
  ExpectAgreement(maker.KeysOnly(400 * 1024));
  ExpectAgreement(maker.Text(40000));
}

TEST_P(OpenccAgreement, TextOfFourByteCodesOnly) {
  TextMaker maker(Keys(), 5);
  std::string text;
  while (text.size() < 256 * 1024) text += maker.FourByte();
  ExpectAgreement(text);
  ExpectAgreement(text.substr(1));  // every code now starts one byte late
}

INSTANTIATE_TEST_SUITE_P(BothDirections, OpenccAgreement, ::testing::Values("s2t.json", "t2s.json"),
                         [](const auto& info) { return std::string(info.param).substr(0, 3); });

}  // namespace
}  // namespace paiban::platform
