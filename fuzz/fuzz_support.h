#pragma once

// What the fuzz targets share: a time bound in proportion to the bytes an
// input made the system handle, and a scratch folder for the targets that go
// through files.

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace paiban::fuzz {

// Every step of the system is meant to take time linear in the bytes it
// reads and writes. An input that takes longer than a fixed allowance plus so
// much per byte is a finding: the target stops the process there, and
// libFuzzer keeps the input as a crash, so that a cliff (time quadratic in the
// size of a text) fails the run instead of passing slowly. The time is the
// thread's processor time, which other programs on a busy machine hardly
// change; the allowance is generous for sanitizer builds, and
// PAIBAN_FUZZ_SLACK multiplies it.
class TimeBound {
 public:
  TimeBound(int base_ms, int us_per_kb);
  // Stops the process when the input has taken longer than the bound for
  // `bytes` (what it read and wrote).
  void Check(size_t bytes, std::string_view what) const;

 private:
  double start_us_;
  int base_ms_;
  int us_per_kb_;
};

// Loads what the system loads once per process on first use (the
// simplified/traditional dictionaries, the entity table, compiled patterns of
// its own), so that the time bound of the first input measures the input.
void WarmUp();

// A folder of this process under the system's temporary folder, made at the
// first call and kept for the process's life.
const std::filesystem::path& ScratchFolder();

// Replaces `path` with exactly `bytes`.
void PutFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace paiban::fuzz
