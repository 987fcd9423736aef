#pragma once

// The script dictionaries kept on disk between runs: reading them through
// OpenCC costs a few tens of milliseconds, more than converting a large file.
// A cache file is taken only when it was written from the very files OpenCC
// would read now (and by the same OpenCC and C library); anything else, a
// damaged file included, reads as no cache, and the caller rebuilds it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/script_table.h"

namespace paiban::platform {

// What the conversion of configuration `config` is made from, as found now:
// the configuration file, the dictionary files it names wherever OpenCC may
// look for them, OpenCC's library and the C library, each with its size and
// times. Nothing when the configuration cannot be found or read.
std::optional<std::string> OpenccFingerprint(const std::string& config);

// The dictionary in `file` when it was written under `fingerprint`.
std::optional<ScriptDictionary> ReadScriptCache(const std::filesystem::path& file,
                                                std::string_view fingerprint);

// Writes the dictionary under `fingerprint`, in one step (a reader sees the
// old file or the new one); false when it cannot.
bool WriteScriptCache(const std::filesystem::path& file, std::string_view fingerprint,
                      const ScriptDictionary& dictionary);

}  // namespace paiban::platform
