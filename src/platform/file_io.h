#pragma once

// Whole-file reading and atomic whole-file replacement.
//
// A file is read with one open, one fstat and as few reads as its size takes.
// A file is written through a temporary file in its own folder that is renamed
// over it, so a stop, a crash or a full disk leaves either the old file or the
// new one, never a half-written one.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

namespace paiban::platform {

struct FileBytes {
  std::string bytes;
  std::error_code error;  // why the file could not be read; then `bytes` is empty
};

// The content of a regular file (or of what a symbolic link names). Anything
// else, a folder or a pipe, is refused without blocking. A file of more than
// `most_bytes` is refused (file_too_large) without reading more than that.
FileBytes ReadWholeFile(const std::filesystem::path& path, size_t most_bytes = SIZE_MAX);

// Whether a replacement waits until the new content is on the disk before the
// rename. Results of a batch are only renamed: a crash may lose the newest
// ones but never leaves a torn file. Settings are synced: after a save they
// survive a power cut.
enum class Durability { Renamed, Synced };

// Replaces `target` with the pieces one after the other, or creates it. A
// target that exists keeps its permission bits and, where allowed, its owner;
// one that no one may write (read-only) is refused, as is a folder. Answers
// what went wrong, if anything; on failure the target is as it was and no
// temporary file is left behind.
std::error_code ReplaceFileContent(const std::filesystem::path& target,
                                   std::initializer_list<std::string_view> pieces,
                                   Durability durability = Durability::Renamed);

// Removes the temporary files in `folder` that a replacement left behind
// when its process was killed: those whose process is gone. Files of a
// process that still runs, this one included, stay.
void RemoveStaleTemporaries(const std::filesystem::path& folder);

// The write(2) through which ReplaceFileContent writes, so that a test can
// make a disk full or a write fail. Answers the call it replaces; nullptr
// restores the real one.
using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);
WriteCall SetWriteCallForTesting(WriteCall call);

}  // namespace paiban::platform
