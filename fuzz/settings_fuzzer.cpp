// The settings file and the pipeline loader: the input is a configuration
// file, loaded as the command line loads it onto a window without a screen;
// the items it gives then run over a short text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/runner.h"
#include "fuzz_support.h"
#include "platform/gb18030.h"
#include "platform/random.h"
#include "settings/settings_file.h"
#include "ui/headless_controls.h"
#include "ui/main_window.h"
#include "ui/pipeline_store.h"

using namespace paiban;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WarmUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound bound(500, 20000);
  const std::filesystem::path path = fuzz::ScratchFolder() / "settings.ini";
  fuzz::PutFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  platform::SeedRandom(7);

  settings::SettingsFile file;
  if (!file.OpenForReading(path)) return 0;
  (void)file.ReadValue(platform::Gb("功能组"), platform::Gb("功能数"), "0");
  if (!ui::HoldsConfiguration(file)) return 0;
  ui::HeadlessControls controls;
  auto window = std::make_unique<ui::MainWindow>(controls, file);
  controls.Attach(window.get());
  controls.Create();
  engine::Runner runner;
  runner.SetMostTextBytes(size_t{16} << 20);
  runner.Prepare(engine::ChooseRunItems(window->pipeline(), window->pipeline_switch(),
                                        [&] { return window->CurrentPageItem(); }));
  static const std::string text = platform::Gb(
      "<p>第一行  text, 1.5 元!</p>\r\n\r\n  第二行：“引号” &amp; <a href=\"http://a.b/c\">链接</a>\r\n");
  const engine::AppliedText applied = runner.ApplyChecked(text);
  // A text that failed at the ceiling was built up to it first.
  // Loading an item costs about what reading a few kilobytes does, and a
  // count of up to ten thousand items may stand in a short file.
  constexpr size_t kBytesPerItem = 4096;
  const size_t handled = size + window->pipeline().size() * kBytesPerItem +
                         (applied.failure ? runner.most_text_bytes() : applied.text.size());
  runner.End();
  bound.Check(handled, "a configuration");
  return 0;
}
