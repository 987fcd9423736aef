#include "platform/script_converter.h"

#include "platform/opencc_data.h"
#include "platform/script_cache.h"

namespace paiban::platform {

void ScriptConverter::Load() {
  // The fingerprint is taken before the data is read: should the files change
  // in between, the cache is written under the older description and is
  // simply rebuilt next time.
  const std::optional<std::string> fingerprint =
      setup_.cache_folder.empty() ? std::nullopt : OpenccFingerprint(setup_.config);
  const std::filesystem::path cache_file =
      setup_.cache_folder / ("opencc-" + std::filesystem::path(setup_.config).stem().string() + ".table");
  if (fingerprint) {
    if (const std::optional<ScriptDictionary> cached = ReadScriptCache(cache_file, *fingerprint)) {
      table_ = ScriptTable::Build(*cached);
      if (table_) {
        source_ = ScriptSource::Cache;
        if (table_->NeedsRedo()) {
          OpenccLoad load = LoadOpenccData(setup_.config);
          if (load.data) opencc_ = std::move(load.data->convert);
        }
        return;
      }
    }
  }
  OpenccLoad load = LoadOpenccData(setup_.config);
  if (!load.data) {
    if (setup_.tell) setup_.tell(load.problem);
    return;
  }
  opencc_ = std::move(load.data->convert);
  source_ = ScriptSource::Opencc;
  if (!load.data->dictionary) return;
  table_ = ScriptTable::Build(*load.data->dictionary);
  if (!table_) return;
  source_ = ScriptSource::Dictionaries;
  if (fingerprint) WriteScriptCache(cache_file, *fingerprint, *load.data->dictionary);
  // OpenCC's own tables take several megabytes; they go unless a piece may
  // need them.
  if (!table_->NeedsRedo()) opencc_ = nullptr;
}

std::string ScriptConverter::Convert(std::string_view text) {
  LoadOnce();
  if (table_) return table_->Convert(text, opencc_ ? &opencc_ : nullptr);
  if (opencc_) return ConvertChineseScriptWith(text, opencc_);
  return std::string(text);
}

ScriptSource ScriptConverter::Source() {
  LoadOnce();
  return source_;
}

const ScriptTable* ScriptConverter::Table() {
  LoadOnce();
  return table_ ? &*table_ : nullptr;
}

}  // namespace paiban::platform
