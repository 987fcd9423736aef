/*
 * Keeps one converter for each direction, each built on first use from an OpenCC configuration
 * name and a cache folder. Conversion and availability queries are passed to that converter. The
 * folder is the one last set, or else a default taken from the environment, and it is read under a
 * mutex.
 */
#include "platform/chinese_script.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/script_converter.h"

namespace paiban::platform {
namespace {

std::filesystem::path DefaultCacheFolder() {
  const char* cache = getenv("XDG_CACHE_HOME");
  // Relative values of XDG_CACHE_HOME and HOME are ignored. When neither is usable and there is no
  // passwd home, the empty path means no cache.
  if (cache && cache[0] == '/') return std::filesystem::path(cache) / "paiban";
  const char* home = getenv("HOME");
  if (!home || home[0] != '/') {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || home[0] != '/') return {};
  return std::filesystem::path(home) / ".cache" / "paiban";
}

std::mutex& FolderMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<std::filesystem::path>& ChosenFolder() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

ScriptSetup SetupFor(const char* config) {
  std::filesystem::path folder;
  {
    const std::lock_guard lock(FolderMutex());
    folder = ChosenFolder() ? *ChosenFolder() : DefaultCacheFolder();
  }
  // config is a string literal, so the captured pointer stays valid for as long as the converter
  // lives.
  return {
      config, folder, [config](const std::string& problem) {
        std::fprintf(
            stderr,
            "paiban: 简繁转换（%s）无法使用，文本保持原样：无法读取 OpenCC 的数据 / simplified-traditional "
            "conversion (%s) is unavailable, the text stays as it is: OpenCC's data cannot be read: %s\n",
            config, config, problem.c_str());
      }};
}

ScriptConverter& ConverterFor(ChineseScript direction) {
  // Function-local statics are built once, on the first call for their direction, so a folder set
  // after that call never reaches them.
  if (direction == ChineseScript::SimplifiedToTraditional) {
    static ScriptConverter s2t(SetupFor("s2t.json"));
    return s2t;
  }
  static ScriptConverter t2s(SetupFor("t2s.json"));
  return t2s;
}

}  // namespace

std::string ConvertChineseScript(std::string_view text, ChineseScript direction) {
  return ConverterFor(direction).Convert(text);
}

bool ChineseScriptAvailable(ChineseScript direction) {
  return ConverterFor(direction).Source() != ScriptSource::Nothing;
}

void SetChineseScriptCacheFolder(const std::filesystem::path& folder) {
  const std::lock_guard lock(FolderMutex());
  ChosenFolder() = folder;
}

}  // namespace paiban::platform
