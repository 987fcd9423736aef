#pragma once

// The road of a batch from the file list to the summary: each file is read
// with its encoding detected, passed through the prepared run, named and
// written into the output folder. Files go through on several workers at
// once, and the result is the same whatever their number: each file draws
// from a random source of its own, and whatever crosses from file to file
// (the keyword sequence and pools, random names and their collisions, the
// summary) happens in input order. The window's buttons and the command line
// both drive batches through this; neither the window nor the terminal is
// known here.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/runner.h"
#include "files/encoding.h"
#include "files/folder_list.h"
#include "files/report.h"

namespace paiban::files {

struct BatchSettings {
  OutputEncoding output_encoding = OutputEncoding::Original;
  bool random_names = false;  // name each result after a sentence of its text
  int jobs = 1;               // workers; 1 runs every file on one thread
  // The seed each file's random source is derived from, with the file's path
  // relative to `root` (the folder of the first file when empty).
  uint64_t seed = 0;
  std::filesystem::path root = {};
  // Results at their input's path below `root`, in root/处理结果/..., as a
  // tree of folders is processed; otherwise all in the first file's folder.
  bool keep_tree = false;
  // Everything is read and processed, and nothing at all written.
  bool dry_run = false;
  // A line of the report for every file (BatchSummary::report).
  bool report = false;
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
  size_t references = 0;                         // characters written as "&#NNNNN;" into Big5 files
  std::vector<engine::PatternProblem> problems;  // found while the files ran
  bool dry_run = false;                          // nothing was written
  std::vector<FileReport> report;                // when asked for: one line per file, in input order
};

// A file has gone all the way through; files finish in input order.
struct FileDone {
  int total = 0;
  int done = 0;  // files finished so far, this one included
  const std::filesystem::path& file;
  uint64_t bytes_read = 0;
};

// What a batch asks of whoever drives it. ProcessEvents and FileFinished are
// called on the thread that called RunBatch, which meanwhile only waits for
// the workers.
class BatchHost {
 public:
  virtual ~BatchHost() = default;
  // Called all along, a few dozen times a second at least: let the window
  // handle its events.
  virtual void ProcessEvents() {}
  virtual void FileFinished(const FileDone& /*done*/) {}
  // Asked once after each file has finished, in input order, on whichever
  // thread finished it. When it answers true no new file starts; the files
  // in flight finish, so no file is ever half-written.
  virtual bool StopRequested() { return false; }
};

// Folders of a tree that could not be read, counted as failures of the run
// and told in its report.
void AddListingFailures(BatchSummary& summary, const std::vector<ListingFailure>& failures,
                        const BatchSettings& settings);

// The output folder of a batch: "处理结果" in the folder of the first file.
std::filesystem::path OutputFolderFor(const std::filesystem::path& first_file);

// A file's name in the batch, the same on every machine that sees the same
// tree: its path relative to `root`, with "/" between folders.
std::string BatchKey(const std::filesystem::path& file, const std::filesystem::path& root);

// Runs the files through a prepared runner, whose stages the workers share.
// Files that cannot be read are not written; failed reads and writes are not
// counted as processed. Two files of one batch never get the same output
// name, and no input is ever written over.
BatchSummary RunBatch(const std::vector<std::filesystem::path>& files, engine::Runner& runner,
                      const BatchSettings& settings, BatchHost& host);

// The summary, as internal text: the count, the elapsed time, the output
// folder, in the window the question whether to open it, and what failed.
enum class SummaryFor { Window, CommandLine };
std::string SummaryText(const BatchSummary& summary, SummaryFor where);

// The name a progress line shows for a file: without folder and extension.
std::string ProgressName(const std::filesystem::path& file);

}  // namespace paiban::files
