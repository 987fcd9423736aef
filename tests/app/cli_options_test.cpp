/*
 * Checks the argument parser of the command-line front end without running any program.
 * ParseArguments gives either Options or a UsageError, and the helpers EncodingChoice and ByteSize
 * turn a single option value into an encoding choice or a byte count. Each table row pairs an
 * input with its expected outcome, where nullopt marks a value that must be refused.
 */
#include <gtest/gtest.h>

#include "app/cli/options.h"
#include "support/test_support.h"

namespace paiban::cli {
namespace {
using testing::G;

TEST(CliOptionsTest, CommandsAndOptionsAsTheContractSpellsThem) {
  // The filter is given with '=' and the other options take the next argument, so one call covers
  // both spellings of an option value. The last bare argument becomes the only path.
  auto parsed = ParseArguments({"run", "--config", "c.ini", "--filter=*.txt|*.htm", "--encoding", "UTF-8",
                                "--random-names", "--seed", "42", "dir"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  const Options& o = std::get<Options>(parsed);
  EXPECT_EQ(o.command, Command::Run);
  EXPECT_EQ(o.config, std::filesystem::path("c.ini"));
  EXPECT_EQ(o.filter, std::string("*.txt|*.htm"));
  EXPECT_EQ(o.encoding, files::OutputEncoding::Utf8);
  EXPECT_TRUE(o.random_names);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.paths, std::vector<std::filesystem::path>{"dir"});

  // An empty string is a real filter value, not a missing one. Everything after "--" is a path,
  // even when it looks like an option.
  parsed = ParseArguments({"run", "--filter", "", "--", "--not-an-option"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  EXPECT_EQ(std::get<Options>(parsed).filter, std::string());
  EXPECT_EQ(std::get<Options>(parsed).paths, std::vector<std::filesystem::path>{"--not-an-option"});
}

TEST(CliOptionsTest, EncodingsByIndexOrItemText) {
  // The encoding is compared as an int so that a choice and a refusal (nullopt) fit in one column.
  // Indexes 0 to 4 and item names are accepted, among them lower-case ansi and unicodebe. Index 5,
  // the dashless utf8 and the empty text are refused.
  const struct {
    const char* text;
    std::optional<int> choice;
  } rows[] = {
      {"0", 0},         {"原编码保存", 0}, {"ansi", 1},         {"UTF-8", 2},           {"Unicode", 3},
      {"unicodebe", 4}, {"4", 4},          {"5", std::nullopt}, {"utf8", std::nullopt}, {"", std::nullopt}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const std::optional<files::OutputEncoding> choice = EncodingChoice(row.text);
    EXPECT_EQ(choice ? std::optional<int>(static_cast<int>(*choice)) : std::nullopt, row.choice);
  }
}

TEST(CliOptionsTest, UsageErrorsAreNamed) {
  // Each list must be refused with a non-empty message: no command, an unknown command, run
  // without paths, an encoding out of range, a negative or partly numeric seed, an option without
  // its value, an unknown option, and apply given a path or a filter.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {},
           {"frobnicate"},
           {"run"},
           {"run", "--encoding", "9", "x"},
           {"run", "--seed", "-1", "x"},
           {"run", "--seed", "12x", "x"},
           {"run", "--config"},
           {"run", "--bogus", "x"},
           {"apply", "file.txt"},
           {"apply", "--filter", "*.txt"},
       }) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const auto parsed = ParseArguments(args);
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
    EXPECT_FALSE(std::get<UsageError>(parsed).message.empty());
  }
  // --help and --version are commands, not errors, whether they follow run or stand alone.
  EXPECT_EQ(std::get<Options>(ParseArguments({"run", "--help"})).command, Command::Help);
  EXPECT_EQ(std::get<Options>(ParseArguments({"--version"})).command, Command::Version);
}

TEST(CliOptionsTest, MaxSizeTakesBytesOrKMG) {
  // K, M and G multiply by 1024, 1024² and 1024³. For example, 800m is 800 << 20 = 838860800
  // bytes. Zero, empty, negative, an unknown suffix and a suffix without digits give nullopt.
  const struct {
    const char* text;
    std::optional<size_t> size;
  } cases[] = {
      {"1000", 1000},          {"1K", 1024},         {"800m", size_t{800} << 20},
      {"2G", size_t{2} << 30}, {"0", std::nullopt},  {"", std::nullopt},
      {"1T", std::nullopt},    {"-1", std::nullopt}, {"G", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ByteSize(c.text), c.size);
  }
}

}  // namespace
}  // namespace paiban::cli
