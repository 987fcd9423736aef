// `paiban-cli apply` as a whole: the input is a configuration file and the
// content of standard input, parted by the first line "----". Standard
// output goes nowhere; only what the command does on the way counts.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/cli/commands.h"
#include "fuzz_support.h"

using namespace paiban;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WarmUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound bound(500, 20000);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find("\n----\n");
  const std::string_view config = cut == std::string_view::npos ? input : input.substr(0, cut);
  const std::string_view content = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 6);

  const std::filesystem::path path = fuzz::ScratchFolder() / "config.ini";
  fuzz::PutFile(path, config);
  const int fd = memfd_create("stdin", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
    close(fd);
    return 0;
  }
  lseek(fd, 0, SEEK_SET);
  static std::FILE* const nowhere = std::fopen("/dev/null", "w");
  cli::Options options;
  options.command = cli::Command::Apply;
  options.config = path;
  options.seed = 7;
  options.most_bytes = size_t{16} << 20;
  const long before = std::ftell(nowhere);
  const int status = cli::Apply(options, fd, nowhere, nowhere);
  close(fd);
  const long written = std::ftell(nowhere) - before;
  // A text that failed at the ceiling was built up to it first.
  const size_t failed = status == cli::kExitFailed ? *options.most_bytes : 0;
  bound.Check(size + failed + static_cast<size_t>(written > 0 ? written : 0), "apply");
  return 0;
}
