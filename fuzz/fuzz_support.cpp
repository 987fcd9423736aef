/*
 * Provides helpers for the fuzz targets. TimeBound records the thread's CPU time when it is built,
 * and Check aborts if the time spent since then exceeds a base allowance plus an allowance per
 * kilobyte. Both allowances are scaled by the PAIBAN_FUZZ_SLACK factor. WarmUp runs each kind once
 * so that first-use costs are not charged to an input. ScratchFolder gives each process one
 * folder, which is removed at exit, and PutFile writes bytes into it.
 */
#include "fuzz_support.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runner.h"
#include "platform/gb18030.h"

namespace paiban::fuzz {
namespace {

double Slack() {
  static const double slack = [] {
    const char* value = std::getenv("PAIBAN_FUZZ_SLACK");
    // A value that is missing, non-numeric (atof gives 0) or not positive leaves the factor at
    // 1.0; for example, "2.5" makes every bound 2.5 times longer.
    const double parsed = value ? std::atof(value) : 0;
    return parsed > 0 ? parsed : 1.0;
  }();
  return slack;
}

double ThreadMicroseconds() {
  timespec now{};
  // This is the calling thread's CPU time, so waiting and other threads do not count against the
  // bound.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

}  // namespace

TimeBound::TimeBound(int base_ms, int us_per_kb)
    : start_us_(ThreadMicroseconds()), base_ms_(base_ms), us_per_kb_(us_per_kb) {}

void TimeBound::Check(size_t bytes, std::string_view what) const {
  // Example: with base 500 ms, 20000 µs per KB and 10,240 bytes, the allowance is 500,000 +
  // 200,000 µs, which is 700 ms at slack 1.
  const double allowed_us =
      Slack() * (base_ms_ * 1000.0 + static_cast<double>(us_per_kb_) * static_cast<double>(bytes) / 1024.0);
  const double spent_us = ThreadMicroseconds() - start_us_;
  if (spent_us <= allowed_us) return;
  std::fprintf(stderr, "==%d== ERROR: slow input: %s took %.0f ms for %zu bytes; the bound is %.0f ms\n",
               getpid(), std::string(what).c_str(), spent_us / 1000, bytes, allowed_us / 1000);
  std::abort();
}

void WarmUp() {
  using namespace paiban::engine;
  std::vector<FunctionItem> items;
  // The indexing below expects item i to have the kind whose value is i, which holds when
  // kAllKinds lists the kinds in that order.
  for (const Kind kind : kAllKinds) {
    FunctionItem item;
    item.enabled = true;
    item.InUse(kind) = true;
    items.push_back(item);
  }
  items[static_cast<int>(Kind::CharConversion)].convert.script = ScriptConversion::ToTraditional;
  // The copy converts back, so both directions of script conversion get warmed.
  FunctionItem back = items[static_cast<int>(Kind::CharConversion)];
  back.convert.script = ScriptConversion::ToSimplified;
  items.push_back(back);
  items[static_cast<int>(Kind::WebCleanup)].web.decode_entities = true;
  Runner runner;
  runner.Prepare(items);
  runner.Apply(platform::Gb("<p>简体 繁體 &amp; text, 1.5!</p>\r\n"));
  runner.End();
}

const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("paiban-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    // Registered inside the once-only initializer, so it is registered once. The error_code form
    // keeps a failed removal from throwing during exit.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return p;
  }();
  return folder;
}

void PutFile(const std::filesystem::path& path, std::string_view bytes) {
  // trunc replaces whatever an earlier input wrote to the same path.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace paiban::fuzz
