// paiban-cli: the system without a window, for shells, scripts and servers.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "app/cli/options.h"

int main(int argc, char** argv) {
  using namespace paiban::cli;
  // Drops argv[0], the program name, before parsing.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto parsed = ParseArguments(arguments);
  // A usage error prints one prefixed line on standard error and exits with kExitUsage without
  // running any command.
  if (const auto* usage = std::get_if<UsageError>(&parsed)) {
    std::fprintf(stderr, "paiban-cli: %s\n", usage->message.c_str());
    return kExitUsage;
  }
  const Options& options = std::get<Options>(parsed);
  switch (options.command) {
    case Command::Help: std::fputs(HelpText().c_str(), stdout); return kExitOk;
    case Command::Version: std::puts("paiban-cli 1.21"); return kExitOk;
    // Only Apply is given the standard input descriptor.
    case Command::Apply: return Apply(options, STDIN_FILENO, stdout, stderr);
    case Command::Run: return Run(options, stdout, stderr);
  }
  // Reached only when command holds a value outside the four enumerators.
  return kExitUsage;
}
