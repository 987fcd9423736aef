#pragma once

// A batch as the terminal shows it, on standard error: a live bar with the
// count, the rate and the last file finished when that is a terminal, one
// plain line per file otherwise. Ctrl+C asks the batch to stop after the
// files in progress.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/batch.h"

namespace paiban::cli {

// From now on the first Ctrl+C only asks for a stop; a second one ends the
// program at once, as usual.
void CatchStopRequests();
bool StopWasRequested();

class TerminalProgress final : public files::BatchHost {
 public:
  enum class Style { LiveBar, PlainLines };
  TerminalProgress(std::FILE* out, Style style) : out_(out), style_(style) {}

  void FileFinished(const files::FileDone& done) override;
  bool StopRequested() override { return StopWasRequested(); }
  // Ends the live line, so that what follows starts on a line of its own.
  void Finish();

 private:
  void DrawBar(int total, int index, const std::filesystem::path& file);

  std::FILE* out_;
  Style style_;
  uint64_t bytes_done_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_draw_{};
  bool drew_ = false;
};

}  // namespace paiban::cli
