#pragma once

// OpenCC's data for one configuration (s2t.json, t2s.json), read through
// OpenCC's own classes so that OpenCC stays the source of truth: an update of
// its dictionaries needs no change here.

#include <optional>
#include <string>

#include "platform/chinese_script.h"
#include "platform/script_table.h"

namespace paiban::platform {

// Where OpenCC's package keeps its data.
inline constexpr char kOpenccDataFolder[] = "/usr/share/opencc/";

struct OpenccData {
  // The configuration's own converter; its exceptions become "no answer".
  Utf8Conversion convert;
  // The dictionaries in internal text, when the configuration comes down to
  // longest match in one phrase dictionary with character dictionaries
  // behind it; otherwise nothing, and `convert` does all the work.
  std::optional<ScriptDictionary> dictionary;
  std::string why_not;  // why there is no dictionary, in words
};

struct OpenccLoad {
  std::optional<OpenccData> data;
  std::string problem;  // why nothing could be loaded, in words
};

// The configuration file as OpenCC finds it: `config` itself (relative to the
// working folder), else in OpenCC's data folder; the first that opens.
std::optional<std::string> FindOpenccConfig(const std::string& config);

// Loads a configuration. Never throws: missing or damaged data is a problem.
OpenccLoad LoadOpenccData(const std::string& config);

}  // namespace paiban::platform
