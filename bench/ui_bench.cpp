// The window logic where sizes grow: importing files into the text-input
// dialog and carrying a keyword list between item and screen (1, 16 and 64
// MB, which must grow with the size), and saving and loading a pipeline
// of 10 and 100 items into a settings file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "platform/gb18030.h"
#include "settings/settings_file.h"
#include "support/corpus.h"
#include "support/scripted_controls.h"
#include "ui/function_list.h"
#include "ui/headless_controls.h"
#include "ui/item_screen.h"
#include "ui/pipeline_store.h"
#include "ui/text_input.h"

namespace paiban::bench {
namespace {

constexpr int64_t kMiB = 1 << 20;
// Each file holds 64 KiB, so 1 MiB takes 16 files and 64 MiB takes 1024.
constexpr int64_t kFileBytes = 64 * 1024;

std::filesystem::path ScratchFolder(const char* name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  // Removing the folder first keeps files from an earlier run out of the set.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Files of 64 KB of Chinese prose, as many as make `total` bytes.
const std::vector<std::filesystem::path>& FilesOf(int64_t total) {
  // Cached by total, so the files are written once per process however often the benchmark
  // function is called.
  static std::map<int64_t, std::vector<std::filesystem::path>> made;
  std::vector<std::filesystem::path>& files = made[total];
  if (!files.empty()) return files;
  const std::filesystem::path folder = ScratchFolder(("paiban-ui-bench-" + std::to_string(total)).c_str());
  // Every file gets the same text, since ChineseProse uses its default seed.
  const std::string text = ChineseProse(kFileBytes);
  // Integer division drops any remainder smaller than one file.
  for (int64_t i = 0; i < total / kFileBytes; ++i) {
    files.push_back(folder / ("f" + std::to_string(i) + ".txt"));
    std::ofstream(files.back(), std::ios::binary) << text;
  }
  return files;
}

void BM_ImportFileContents(benchmark::State& state) {
  const std::vector<std::filesystem::path>& files = FilesOf(state.range(0));
  ui::ScriptedControls host;
  ui::TextInputDialog dialog;
  ui::TextInputRequest request;
  request.editable = true;
  request.file_import = ui::FileImport::Contents;
  for (auto _ : state) {
    size_t imported = 0;
    // Registered before Show. The steps answer the open-file request with the list, import it,
    // measure the editor's text and cancel so that Show returns.
    host.ActInNextDialog([&](ui::HeadlessControls& d) {
      host.AnswerOpen(files);
      d.Click("按钮文件");
      imported = d.Text("编辑框正文").size();
      d.Click("按钮取消");
    });
    dialog.Show(host, request);
    benchmark::DoNotOptimize(imported);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_KeywordListThroughTheScreen(benchmark::State& state) {
  ui::ScriptedControls screen;
  // The prose itself, in CR LF lines, serves as the keyword list and is placed on the screen once.
  std::string list = ChineseProse(state.range(0));
  screen.SetTag("按钮输入关键词列表", list);
  for (auto _ : state) {
    // Each iteration copies the list from the screen into an item and then back onto the screen.
    engine::FunctionItem item =
        ui::BuildItemFromScreen(screen, engine::Kind::KeywordInsertion, ui::EnabledFrom::One);
    ui::ShowItemOnScreen(screen, item, ui::SwitchPage::No);
    benchmark::DoNotOptimize(item);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// A pipeline of `count` items, one of every kind in turn, on a fresh screen.
struct Pipeline {
  // `list` is built from references to `screen` and `items`, so both must stay declared before it.
  // Members are constructed in declaration order.
  explicit Pipeline(int count) : list(screen, items) {
    for (int i = 0; i < count; ++i) {
      // Item i takes tab i mod kKindCount, so the kinds repeat in order when count exceeds their
      // number.
      screen.SetCurrentIndex(ui::kTabControl, i % engine::kKindCount);
      list.Add();
    }
  }
  ui::ScriptedControls screen;
  std::vector<engine::FunctionItem> items;
  ui::FunctionList list;
};

void BM_SavePipeline(benchmark::State& state) {
  Pipeline pipeline(static_cast<int>(state.range(0)));
  ui::PipelineStore store(pipeline.screen, pipeline.list);
  const std::filesystem::path folder = ScratchFolder("paiban-ui-bench-save");
  for (auto _ : state) {
    // Clearing what the previous save left behind and opening a fresh file happen with the clock
    // paused, so only SaveAll is timed.
    state.PauseTiming();
    std::filesystem::remove_all(folder / "inibin");
    std::filesystem::remove(folder / "save.ini");
    settings::SettingsFile file;
    file.Open(folder / "save.ini");
    state.ResumeTiming();
    benchmark::DoNotOptimize(store.SaveAll(file));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LoadPipeline(benchmark::State& state) {
  Pipeline pipeline(static_cast<int>(state.range(0)));
  ui::PipelineStore store(pipeline.screen, pipeline.list);
  const std::filesystem::path folder = ScratchFolder("paiban-ui-bench-load");
  {
    settings::SettingsFile file;
    file.Open(folder / "load.ini");
    store.SaveAll(file);
  }
  settings::SettingsFile file;
  file.Open(folder / "load.ini");
  for (auto _ : state) {
    // Each iteration loads the same saved pipeline again.
    store.LoadPipeline(file);
    benchmark::DoNotOptimize(pipeline.items.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 1 MB fits the processor's caches and 16 MB does not; 64 MB shows the
// growth beyond them.
BENCHMARK(BM_ImportFileContents)->Arg(kMiB)->Arg(16 * kMiB)->Arg(64 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeywordListThroughTheScreen)
    ->Arg(kMiB)
    ->Arg(16 * kMiB)
    ->Arg(64 * kMiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePipeline)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPipeline)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paiban::bench
