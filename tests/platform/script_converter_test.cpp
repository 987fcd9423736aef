#include "platform/script_converter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/opencc_data.h"
#include "platform/script_cache.h"
#include "support/test_support.h"

// OpenCC keeps the buffer it reads a dictionary's header into when the header
// is wrong (it throws before freeing it): the library's leak of a few bytes,
// which the damaged-data test below meets on purpose.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:opencc::MarisaDict::NewFromFile\n";
}

namespace paiban::platform {
namespace {
namespace fs = std::filesystem;
using testing::FileContent;
using testing::G;
using testing::PutFile;
using testing::ScratchDir;
using testing::U;

// A copy of OpenCC's s2t data in a folder of its own, which a test may damage
// or change, and a cache folder beside it.
class CopiedData : public ::testing::Test {
 protected:
  CopiedData() {
    fs::create_directories(data());
    for (const char* name : {"s2t.json", "STPhrases.ocd2", "STCharacters.ocd2"}) {
      fs::copy_file(fs::path(kOpenccDataFolder) / name, data() / name);
    }
  }
  fs::path data() const { return scratch_.path() / "data"; }
  fs::path cache() const { return scratch_.path() / "cache"; }
  fs::path cache_file() const { return cache() / "opencc-s2t.table"; }

  ScriptSetup Copied() {
    return {(data() / "s2t.json").string(), cache(), [this](const std::string& problem) {
              ++told_;
              problem_ = problem;
            }};
  }

  ScratchDir scratch_;
  std::atomic<int> told_ = 0;
  std::string problem_;
};

// 简体 is 簡體 through s2t's characters; 头发 is 頭髮 through its phrases.
const char kSample[] = "简体头发";

TEST_F(CopiedData, TheTableIsMadeFromTheDictionariesThenTakenFromTheCache) {
  ScriptConverter first(Copied());
  EXPECT_EQ(U(first.Convert(G(kSample))), "簡體頭髮");
  EXPECT_EQ(first.Source(), ScriptSource::Dictionaries);
  ASSERT_TRUE(fs::exists(cache_file()));

  ScriptConverter second(Copied());
  EXPECT_EQ(U(second.Convert(G(kSample))), "簡體頭髮");
  EXPECT_EQ(second.Source(), ScriptSource::Cache);
  EXPECT_EQ(told_, 0);
}

TEST_F(CopiedData, AChangedDictionaryOrADamagedCacheIsRebuilt) {
  ScriptConverter(Copied()).Convert("");
  const std::string written = FileContent(cache_file());

  std::string damaged = written;
  damaged[damaged.size() / 2] ^= 0x20;
  PutFile(cache_file(), damaged);
  ScriptConverter after_damage(Copied());
  EXPECT_EQ(U(after_damage.Convert(G(kSample))), "簡體頭髮");
  EXPECT_EQ(after_damage.Source(), ScriptSource::Dictionaries);
  EXPECT_EQ(FileContent(cache_file()), written);

  // The characters of the other direction know nothing of 简 and 体: a table
  // from the stale cache would still give 簡體.
  fs::copy_file(fs::path(kOpenccDataFolder) / "TSCharacters.ocd2", data() / "STCharacters.ocd2",
                fs::copy_options::overwrite_existing);
  ScriptConverter after_update(Copied());
  EXPECT_EQ(U(after_update.Convert(G(kSample))), "简体頭髮");
  EXPECT_EQ(after_update.Source(), ScriptSource::Dictionaries);
  ScriptConverter next_run(Copied());
  EXPECT_EQ(U(next_run.Convert(G(kSample))), "简体頭髮");
  EXPECT_EQ(next_run.Source(), ScriptSource::Cache);
}

TEST_F(CopiedData, WithoutAWritableCacheFolderTheTableIsMadeEachTime) {
  PutFile(cache(), "a file where the folder would be");
  for (int run = 0; run < 2; ++run) {
    ScriptConverter converter(Copied());
    EXPECT_EQ(U(converter.Convert(G(kSample))), "簡體頭髮");
    EXPECT_EQ(converter.Source(), ScriptSource::Dictionaries);
  }
}

TEST_F(CopiedData, MissingOrDamagedDataIsToldOnceAndLeavesTheTextAlone) {
  const std::vector<std::pair<const char*, std::function<void()>>> damages = {
      {"no configuration", [&] { fs::remove(data() / "s2t.json"); }},
      {"a configuration that is no JSON", [&] { PutFile(data() / "s2t.json", "{\"segmentation\": "); }},
      // OpenCC would find a dictionary missing here in its own folder: the
      // configuration names one that is nowhere.
      {"no phrase dictionary",
       [&] {
         std::string json = FileContent(data() / "s2t.json");
         for (size_t at; (at = json.find("STPhrases")) != std::string::npos;)
           json.replace(at, 9, "NoPhrases");
         PutFile(data() / "s2t.json", json);
       }},
      {"a phrase dictionary cut short",
       [&] { PutFile(data() / "STPhrases.ocd2", FileContent(data() / "STPhrases.ocd2").substr(0, 5000)); }},
      {"a character dictionary of other bytes",
       [&] { PutFile(data() / "STCharacters.ocd2", "not a dictionary"); }},
      {"a folder in place of a dictionary",
       [&] {
         fs::remove(data() / "STCharacters.ocd2");
         fs::create_directory(data() / "STCharacters.ocd2");
       }},
  };
  for (const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    fs::remove_all(data());
    fs::remove_all(cache());
    fs::create_directories(data());
    for (const char* file : {"s2t.json", "STPhrases.ocd2", "STCharacters.ocd2"}) {
      fs::copy_file(fs::path(kOpenccDataFolder) / file, data() / file);
    }
    damage();
    told_ = 0;
    ScriptConverter converter(Copied());
    const std::string text = G(kSample) + "\x81";
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(converter.Convert(text), text);
      });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(converter.Source(), ScriptSource::Nothing);
    EXPECT_EQ(told_, 1);
    EXPECT_NE(problem_, "");
    EXPECT_FALSE(fs::exists(cache_file()));
  }
}

// Regression: the working folder once went into every line, so processes
// started in different folders rebuilt the cache in turn.
TEST(OpenccFingerprintTest, TheWorkingFolderCountsOnlyWhenItHoldsOpenccFiles) {
  const fs::path before = fs::current_path();
  ScratchDir elsewhere;
  const std::optional<std::string> here = OpenccFingerprint("s2t.json");
  fs::current_path(elsewhere.path());
  const std::optional<std::string> there = OpenccFingerprint("s2t.json");
  // OpenCC reads a dictionary from the working folder first.
  fs::copy_file(fs::path(kOpenccDataFolder) / "STCharacters.ocd2", elsewhere.path() / "STCharacters.ocd2");
  const std::optional<std::string> with_a_dictionary = OpenccFingerprint("s2t.json");
  fs::current_path(before);
  ASSERT_TRUE(here && there && with_a_dictionary);
  EXPECT_EQ(*here, *there);
  EXPECT_NE(*here, *with_a_dictionary);
}

}  // namespace
}  // namespace paiban::platform
