#pragma once

// A batch cut into shares for several machines: each file belongs to exactly
// one share, by a rule that depends only on its path relative to the batch,
// so every machine that sees the same tree cuts it the same way.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace paiban::files {

struct Shard {
  int index = 1;  // which share, from 1
  int count = 1;  // how many shares
};

// "K/N" with 1 <= K <= N; none for anything else.
std::optional<Shard> ParseShard(std::string_view text);

// The files of the share, in their order in the list. `root` is the batch's
// folder, from which the paths are taken.
std::vector<std::filesystem::path> FilesOfShard(const std::vector<std::filesystem::path>& files,
                                                const std::filesystem::path& root, Shard shard);

}  // namespace paiban::files
