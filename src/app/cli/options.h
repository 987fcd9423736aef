#pragma once

// The command line of paiban-cli: `apply` and `run`, their options, and the
// help text. Arguments are UTF-8.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "files/encoding.h"
#include "files/shard.h"

namespace paiban::cli {

enum class Command { Apply, Run, Help, Version };

struct Options {
  Command command = Command::Help;
  std::optional<std::filesystem::path> config;
  std::optional<std::string> filter;  // internal text
  std::optional<files::OutputEncoding> encoding;
  bool random_names = false;
  bool recursive = false;                       // run: every folder below the folder too
  bool dry_run = false;                         // run: read and process, write nothing
  std::optional<std::filesystem::path> report;  // run: where the per-file report goes
  std::optional<uint64_t> seed;
  std::optional<int> jobs;            // workers of a run; default every core
  std::optional<files::Shard> shard;  // only this share of the run's files
  std::optional<size_t> most_bytes;   // the size ceiling of an input or a result
  std::vector<std::filesystem::path> paths;
};

struct UsageError {
  std::string message;  // UTF-8, for standard error
};

std::variant<Options, UsageError> ParseArguments(const std::vector<std::string>& arguments);

// The output-encoding choice named by an index 0 to 4 or by its item text.
std::optional<files::OutputEncoding> EncodingChoice(std::string_view text);

// A size in bytes, as --max-size takes it: digits with an optional K, M or G
// (powers of 1024). None when it is no such size or zero.
std::optional<size_t> ByteSize(std::string_view text);

// The help text, in Chinese and in English (UTF-8).
std::string HelpText();

}  // namespace paiban::cli
