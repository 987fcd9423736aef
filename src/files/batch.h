#pragma once

// The road of a batch from the file list to the summary: each file is read
// with its encoding detected, passed through the prepared run, named and
// written into the output folder, one at a time. The window's buttons and the
// command line both drive batches through this; neither the window nor the
// terminal is known here.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/runner.h"

namespace paiban::files {

struct BatchSettings {
  int output_choice = 0;      // the item of the output-encoding list, 0 to 4
  bool random_names = false;  // name each result after a sentence of its text
};

// Read: the file could not be read, or is larger than the run's ceiling
// (file_too_large). Process: its text passed the ceiling on the way
// (file_too_large) or memory ran out (not_enough_memory). Write: its result
// could not be written.
enum class FailedStep { Read, Write, Process };

struct FileFailure {
  std::filesystem::path file;
  FailedStep step;
  std::error_code error;
  // Write failures: the result that could not be written. Empty when the
  // output folder could not be made (BatchSummary::folder_error says why).
  std::filesystem::path target = {};
};

struct BatchSummary {
  int total = 0;
  int processed = 0;  // read and written
  bool stopped = false;
  int64_t elapsed_ms = 0;
  std::filesystem::path output_folder;
  bool folder_exists = false;    // there to be opened: a result went in, or an earlier run made it
  std::error_code folder_error;  // why the output folder could not be made
  std::vector<FileFailure> failures;
  size_t references = 0;  // characters written as "&#NNNNN;" into Big5 files
  std::vector<engine::PatternProblem> problems;  // found while the files ran
};

// What a batch asks of whoever drives it.
class BatchHost {
 public:
  virtual ~BatchHost() = default;
  // Before each file: let the window handle its events.
  virtual void ProcessEvents() {}
  // A file is about to be read; `index` counts from 1.
  virtual void FileStarting(int /*total*/, int /*index*/, const std::filesystem::path& /*file*/) {}
  // Read after each file has been written: a stop never leaves half a file.
  virtual bool StopRequested() { return false; }
};

// The output folder of a batch: "处理结果" in the folder of the first file.
std::filesystem::path OutputFolderFor(const std::filesystem::path& first_file);

// Runs the files through a prepared runner. Files that cannot be read are not
// written; failed reads and writes are not counted as processed. Two files of
// one batch never get the same output name, and no input is ever written over.
BatchSummary RunBatch(const std::vector<std::filesystem::path>& files, engine::Runner& runner,
                      const BatchSettings& settings, BatchHost& host);

// The summary, as internal text: the count, the elapsed time, the output
// folder, in the window the question whether to open it, and what failed.
enum class SummaryFor { Window, CommandLine };
std::string SummaryText(const BatchSummary& summary, SummaryFor where);

// The name a progress line shows for a file: without folder and extension.
std::string ProgressName(const std::filesystem::path& file);

}  // namespace paiban::files
