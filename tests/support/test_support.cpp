#include "support/test_support.h"

#include <stdlib.h>

#include "platform/file_io.h"
#include "platform/gb18030.h"

namespace paiban::testing {

std::string G(std::string_view utf8) { return platform::Utf8ToGb18030(utf8); }
std::string U(std::string_view gb) { return platform::Gb18030ToUtf8(gb); }

std::string FileContent(const std::filesystem::path& path, std::string_view missing) {
  platform::FileBytes file = platform::ReadWholeFile(path);
  return file.error ? std::string(missing) : std::move(file.bytes);
}

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "paiban-test-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace paiban::testing
