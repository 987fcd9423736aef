#pragma once

// One direction of the script conversion as a process uses it: made on first
// use from the cache or else from OpenCC's data, and harmless when neither
// can be had.

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/chinese_script.h"
#include "platform/script_table.h"

namespace paiban::platform {

struct ScriptSetup {
  std::string config;                  // "s2t.json", "t2s.json", or the path of a configuration
  std::filesystem::path cache_folder;  // where the dictionaries are kept between runs; empty for nowhere
  // Hears, once, why OpenCC's data cannot be read; the text then stays as it is.
  std::function<void(const std::string& problem)> tell;
};

// Where the conversion comes from.
enum class ScriptSource {
  Cache,         // the table, from the cache
  Dictionaries,  // the table, from OpenCC's dictionaries (and now in the cache)
  Opencc,        // OpenCC itself, for a configuration the table cannot follow
  Nothing,       // no data: the text stays as it is
};

class ScriptConverter {
 public:
  explicit ScriptConverter(ScriptSetup setup) : setup_(std::move(setup)) {}

  // Safe to call from several threads at once; the first call loads.
  std::string Convert(std::string_view text);
  ScriptSource Source();
  // The table, when the conversion has one.
  const ScriptTable* Table();

 private:
  void Load();
  void LoadOnce() {
    std::call_once(loaded_, [this] { Load(); });
  }

  ScriptSetup setup_;
  std::once_flag loaded_;
  ScriptSource source_ = ScriptSource::Nothing;
  std::optional<ScriptTable> table_;
  // OpenCC itself: the whole conversion without a table, or the redoing of a
  // piece that an entry does not line up with.
  Utf8Conversion opencc_;
};

}  // namespace paiban::platform
