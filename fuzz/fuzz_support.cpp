#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace paiban::fuzz {
namespace {

double Slack() {
  static const double slack = [] {
    const char* value = std::getenv("PAIBAN_FUZZ_SLACK");
    const double parsed = value ? std::atof(value) : 0;
    return parsed > 0 ? parsed : 1.0;
  }();
  return slack;
}

}  // namespace

TimeBound::TimeBound(int base_ms, int us_per_kb)
    : start_(std::chrono::steady_clock::now()), base_ms_(base_ms), us_per_kb_(us_per_kb) {}

void TimeBound::Check(size_t bytes, std::string_view what) const {
  const auto spent = std::chrono::steady_clock::now() - start_;
  const double allowed_us =
      Slack() * (base_ms_ * 1000.0 + static_cast<double>(us_per_kb_) * static_cast<double>(bytes) / 1024.0);
  const double spent_us = std::chrono::duration<double, std::micro>(spent).count();
  if (spent_us <= allowed_us) return;
  std::fprintf(stderr, "==%d== ERROR: slow input: %s took %.0f ms for %zu bytes; the bound is %.0f ms\n",
               getpid(), std::string(what).c_str(), spent_us / 1000, bytes, allowed_us / 1000);
  std::abort();
}

const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("paiban-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return p;
  }();
  return folder;
}

void PutFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace paiban::fuzz
