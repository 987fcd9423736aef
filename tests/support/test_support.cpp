/*
 * Implements the test helpers. Text conversions go to the platform layer, files are read and
 * written with standard streams, and scratch folders come from mkdtemp. The simulated full disk
 * swaps the file layer's write call for one that spends a byte budget. That budget and the
 * displaced call live in file-scope globals shared by every DiskThatFillsUp.
 */
#include "support/test_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "platform/file_io.h"
#include "platform/gb18030.h"

namespace paiban::testing {

std::string G(std::string_view utf8) { return platform::Utf8ToGb18030(utf8); }
std::string U(std::string_view gb) { return platform::Gb18030ToUtf8(gb); }

std::string FileContent(const std::filesystem::path& path, std::string_view missing) {
  std::error_code ec;
  std::ifstream in(path, std::ios::binary);
  // The regular-file check also sends a folder to `missing`; passing ec keeps the check from
  // throwing.
  if (!in || !std::filesystem::is_regular_file(path, ec)) return std::string(missing);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "paiban-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place; when it fails, path_ stays empty and the destructor
  // removes nothing.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

namespace {

size_t g_room = 0;
platform::WriteCall g_previous = nullptr;

ssize_t WriteUntilFull(int fd, const void* data, size_t size) {
  // Once the budget is spent, every non-empty write fails with ENOSPC; a zero-byte write still
  // passes through.
  if (g_room == 0 && size > 0) {
    errno = ENOSPC;
    return -1;
  }
  // Capping at the room left gives a short write: with room 3, a 10-byte write writes 3 bytes, and
  // the retry gets ENOSPC.
  const size_t n = std::min(size, g_room);
  const ssize_t written = ::write(fd, data, n);
  if (written > 0) g_room -= static_cast<size_t>(written);
  return written;
}

}  // namespace

DiskThatFillsUp::DiskThatFillsUp(size_t room) {
  g_room = room;
  // The displaced write call is kept so that the destructor can put it back.
  g_previous = platform::SetWriteCallForTesting(WriteUntilFull);
}

DiskThatFillsUp::~DiskThatFillsUp() { platform::SetWriteCallForTesting(g_previous); }

void DiskThatFillsUp::set_room(size_t room) { g_room = room; }

}  // namespace paiban::testing
