// Text crossing into and out of the Qt window at 1 and 16 MB, which must grow
// with the size: the conversion between internal text and an editor's
// paragraphs, the test box given a text and read back after the user changed
// it, and the clipboard there and back. Runs on Qt's offscreen platform
// unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <map>

#include "support/corpus.h"
#include "ui/control_catalogue.h"
#include "ui/qt/qt_controls.h"
#include "ui/qt/qt_text.h"

namespace paiban::bench {
namespace {

constexpr int64_t kMiB = 1 << 20;

const std::string& Prose(int64_t bytes) {
  static std::map<int64_t, std::string> made;
  std::string& text = made[bytes];
  if (text.empty()) text = ChineseProse(static_cast<size_t>(bytes));
  return text;
}

void BM_EditorTextThereAndBack(benchmark::State& state) {
  const std::string& text = Prose(state.range(0));
  for (auto _ : state) {
    const QString shown = ui::qt::ToEditorText(text);
    benchmark::DoNotOptimize(ui::qt::FromEditorText(shown));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EditorTextThereAndBack)->Arg(kMiB)->Arg(4 * kMiB)->Arg(16 * kMiB)->Unit(benchmark::kMillisecond);

// What a paste and a preview do to the test box: the text goes in, the user
// types one character, and the whole text is read back from the editor.
void BM_TestBoxSetEditRead(benchmark::State& state) {
  const std::string& text = Prose(state.range(0));
  ui::qt::QtControls window(ui::kMainWindow, nullptr);
  auto* box = qobject_cast<QPlainTextEdit*>(window.widget("编辑框测试内容"));
  for (auto _ : state) {
    window.SetText("编辑框测试内容", text);
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("字"));
    QApplication::sendEvent(box, &typed);
    benchmark::DoNotOptimize(window.Text("编辑框测试内容"));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TestBoxSetEditRead)->Arg(kMiB)->Arg(4 * kMiB)->Arg(16 * kMiB)->Unit(benchmark::kMillisecond);

void BM_ClipboardThereAndBack(benchmark::State& state) {
  const std::string& text = Prose(state.range(0));
  ui::qt::QtControls window(ui::kMainWindow, nullptr);
  for (auto _ : state) {
    window.SetClipboardText(text);
    benchmark::DoNotOptimize(window.ClipboardText());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClipboardThereAndBack)->Arg(kMiB)->Arg(4 * kMiB)->Arg(16 * kMiB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paiban::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
