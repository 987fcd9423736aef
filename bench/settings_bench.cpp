// Saving a pipeline into the settings file: 10 keys for each of n items in one
// section, the burst of writes the window makes when it closes. Each write
// rewrites the whole file and waits for the disk, unless a batch groups them.
//
//   build/bench/settings_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The files go to $PAIBAN_BENCH_DIR, or the temporary folder; the disk under
// it decides most of the figures.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gb18030.h"
#include "settings/settings_file.h"

namespace {

using paiban::settings::SettingsFile;

std::filesystem::path ScratchFolder() {
  const char* base = getenv("PAIBAN_BENCH_DIR");
  std::string pattern =
      ((base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) / "paiban-bench-XXXXXX")
          .string();
  return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// The keys of a web clean-up item after its prefix: a name, a flag and eight parameters.
const std::vector<std::string> kItemKeys = {"启用",         "功能名称",         "删除指定标签", "指定的标签",
                                            "删除标签区间", "要删除区间的标签", "删除所有标签", "保留标签",
                                            "保留的标签",   "转换网页转义符"};

// Writes the pipeline; `round` changes every value so that each write changes the file.
void SavePipeline(SettingsFile& file, int items, int round) {
  static const std::string name = paiban::platform::Gb("网页处理");
  const std::string tags = "script|style|iframe|" + std::to_string(round);
  file.SetSection("功能组");
  file.WriteNumber("功能数", items + round);
  for (int i = 1; i <= items; ++i) {
    const std::string prefix = std::to_string(i) + "_";
    const bool flag = (i + round) % 2 == 0;
    file.WriteFlag(prefix + kItemKeys[0], flag);
    file.WriteText(prefix + kItemKeys[1], name);
    file.WriteFlag(prefix + kItemKeys[2], flag);
    file.WriteText(prefix + kItemKeys[3], tags);
    file.WriteFlag(prefix + kItemKeys[4], !flag);
    file.WriteText(prefix + kItemKeys[5], tags);
    file.WriteFlag(prefix + kItemKeys[6], flag);
    file.WriteFlag(prefix + kItemKeys[7], !flag);
    file.WriteText(prefix + kItemKeys[8], "p|br|" + std::to_string(i + round));
    file.WriteFlag(prefix + kItemKeys[9], flag);
  }
}

enum class Mode { NewFile, NewFileInBatch, ChangedValues, SameValues };

void Save(benchmark::State& state, Mode mode) {
  const int items = static_cast<int>(state.range(0));
  const std::filesystem::path folder = ScratchFolder();
  const std::filesystem::path path = folder / "settings.ini";
  SettingsFile file;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (mode == Mode::NewFile || mode == Mode::NewFileInBatch) {
      file.Close();
      std::filesystem::remove(path);
      file.Open(path);
    } else if (!file.IsOpen()) {
      file.Open(path);
      SettingsFile::Batch batch(file);
      SavePipeline(file, items, round);
    }
    if (mode != Mode::SameValues) ++round;
    state.ResumeTiming();
    if (mode == Mode::NewFileInBatch) {
      SettingsFile::Batch batch(file);
      SavePipeline(file, items, round);
    } else {
      SavePipeline(file, items, round);
    }
  }
  state.counters["file_bytes"] = static_cast<double>(file.content().size());
  file.Close();
  std::filesystem::remove_all(folder);
}

void BM_SaveIntoNewFile(benchmark::State& state) {
  Save(state, Mode::NewFile);
}
void BM_SaveIntoNewFileInBatch(benchmark::State& state) {
  Save(state, Mode::NewFileInBatch);
}
void BM_ResaveChangedValues(benchmark::State& state) {
  Save(state, Mode::ChangedValues);
}
void BM_ResaveSameValues(benchmark::State& state) {
  Save(state, Mode::SameValues);
}

BENCHMARK(BM_SaveIntoNewFile)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveIntoNewFileInBatch)
    ->Arg(100)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ResaveChangedValues)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResaveSameValues)->Arg(100)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
