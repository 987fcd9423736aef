#pragma once

// A batch's report: one line per file, saying what became of it. Written as
// TSV with a header line, or as JSON Lines.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "files/encoding.h"
#include "files/reader.h"

namespace paiban::files {

enum class FailedStep;  // files/batch.h

// A step of the run that changed a file's text.
struct ChangedStep {
  int item = 0;      // its 1-based position in the run's list
  std::string name;  // its kind's name, internal text
};

struct FileReport {
  std::filesystem::path input;  // relative to the batch's folder
  bool read = false;            // the file was read; `detected` and `detection` mean something
  EncodingCode detected = EncodingCode::Ansi;
  Detection detection = Detection::Ansi;
  std::filesystem::path output;  // relative to the batch's folder; empty when no result is due
  std::optional<EncodingCode> output_encoding;
  uint64_t bytes_in = 0;
  uint64_t bytes_out = 0;
  bool changed = false;              // some step changed the text
  std::vector<ChangedStep> steps;    // those that did, in order
  size_t references = 0;             // characters written as "&#N;"
  size_t substitutions = 0;          // bytes that were no character, written as U+FFFD
  std::optional<FailedStep> failed;  // and where
  std::error_code error;             // why
};

enum class ReportFormat { Tsv, JsonLines };

// JSON Lines for a name ending in ".jsonl", else TSV.
ReportFormat ReportFormatFor(const std::filesystem::path& file);

// The whole report, in UTF-8.
std::string ReportText(const std::vector<FileReport>& lines, ReportFormat format);

}  // namespace paiban::files
