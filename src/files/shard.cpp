/*
 * Parses a share written as K/N and picks that share's files. Each file is placed by the value
 * platform::SeedFor gives for a fixed salt and the file's batch key, taken modulo N; a file whose
 * remainder is K-1 belongs to share K.
 */
#include "files/shard.h"

#include <charconv>

#include "files/batch.h"
#include "platform/random.h"

namespace paiban::files {
namespace {

std::optional<int> PositiveNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects empty text, a plus sign, spaces, trailing characters, values beyond int, zero and
  // negatives: "07" gives 7, while "+7" and "7x" give none.
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

// Any fixed value serves; it keeps the shares apart from the files' seeds.
constexpr uint64_t kShardSalt = 0x5348415244ull;

}  // namespace

std::optional<Shard> ParseShard(std::string_view text) {
  // Only the first slash splits, so "1/2/3" fails, because "2/3" is not a number.
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::optional<int> index = PositiveNumber(text.substr(0, slash));
  const std::optional<int> count = PositiveNumber(text.substr(slash + 1));
  if (!index || !count || *index > *count) return std::nullopt;
  return Shard{*index, *count};
}

std::vector<std::filesystem::path> FilesOfShard(const std::vector<std::filesystem::path>& files,
                                                const std::filesystem::path& root, Shard shard) {
  std::vector<std::filesystem::path> share;
  for (const std::filesystem::path& file : files) {
    const uint64_t place =
        platform::SeedFor(kShardSalt, BatchKey(file, root)) % static_cast<uint64_t>(shard.count);
    // The remainder lies in 0..count-1, so each file lands in exactly one share; with a count of
    // 1, every file is in share 1.
    if (place == static_cast<uint64_t>(shard.index - 1)) share.push_back(file);
  }
  return share;
}

}  // namespace paiban::files
