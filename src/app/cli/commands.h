#pragma once

// The two commands of paiban-cli. The configuration is loaded onto a headless
// window exactly as the window loads it at start-up, so a run chooses its
// items by the window's own rule.

#include <cstdio>

#include "app/cli/options.h"

namespace paiban::cli {

// Exit statuses of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a file failed, or none matched
inline constexpr int kExitUsage = 2;   // usage or configuration error, nothing processed

int Apply(const Options& options, int input_fd, std::FILE* out, std::FILE* err);
int Run(const Options& options, std::FILE* out, std::FILE* err);

}  // namespace paiban::cli
