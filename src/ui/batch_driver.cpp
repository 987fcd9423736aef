/*
 * Drives the files, folder and preview buttons of the main window. A click on an idle button opens
 * its dialog and runs the work inside the same call, between Busy and Idle. The runner and the
 * batch host pump window events meanwhile, so a second click on the running button arrives during
 * the run. It finds a non-idle caption and sets stop_, which WindowHost reports to the batch as a
 * stop request. running_ refuses dropped files and folders while work is going, and closing_ keeps
 * anything new from starting once the window closes.
 */
#include "ui/batch_driver.h"

#include "files/folder_list.h"
#include "platform/gb18030.h"
#include "platform/path_text.h"
#include "platform/random.h"

namespace paiban::ui {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFilesButton = "按钮批量处理";
constexpr std::string_view kFolderButton = "按钮批量处理文件夹";
constexpr std::string_view kPreviewButton = "按钮预览一篇";
constexpr std::string_view kStartButtons[] = {kFilesButton, kFolderButton, kPreviewButton};
// The period restored to 时钟官网 after a batch; it equals that timer's period in the control
// catalogue.
constexpr int kBannerPeriod = 20;

// Captions, as internal text, made once.
struct Captions {
  // The idle captions have the same characters as the buttons' captions in the control catalogue,
  // leading spaces included. The state checks compare captions, so the two must stay equal or an
  // idle button would read as running.
  std::string files_idle = platform::Gb("批量处理..");
  std::string files_running = platform::Gb("停止处理");
  std::string stopping = platform::Gb("停止中..");
  std::string folder_idle = platform::Gb("    批量处理(文件夹)..");
  std::string folder_running = platform::Gb("    停止处理");
  std::string folder_listing = platform::Gb("    正在读取文件中..");
  std::string folder_stopping = platform::Gb("    停止中..");
  std::string preview_idle = platform::Gb("预览一篇");
  std::string preview_running = platform::Gb("停止预览");
  std::string info_title = platform::Gb("信息：");
};

// Built on first call, so each Gb conversion runs only once.
const Captions& Text() {
  static const Captions captions;
  return captions;
}

using platform::PathText;
using platform::TextPath;

// Leading and trailing blanks of a typed folder path.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // "  a b \t" gives "a b". A text of blanks only gives an empty view.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The batch as the window shows it: progress bar and label, stop button.
class WindowHost final : public files::BatchHost {
 public:
  WindowHost(Controls& controls, const std::atomic<bool>& stop) : controls_(controls), stop_(stop) {}
  void ProcessEvents() override { controls_.ProcessEvents(); }
  void FileFinished(const files::FileDone& done) override {
    controls_.SetProgress("进度条", done.done);
    // With 12 files and the third one finished, the label reads "(12:3) " followed by the file's
    // progress name.
    controls_.SetText("透明标签", "(" + std::to_string(done.total) + ":" + std::to_string(done.done) + ") " +
                                      files::ProgressName(done.file));
  }
  // Reads the atomic at each call, so a stop click pumped in during the run is seen at the next
  // check.
  bool StopRequested() override { return stop_; }

 private:
  Controls& controls_;
  const std::atomic<bool>& stop_;
};

}  // namespace

BatchDriver::BatchDriver(MainWindow& window) : window_(window), controls_(window.controls()) {
  // Registers with the window so that its button events come here; the destructor unregisters
  // before this object goes away.
  window_.SetBatchButtons(this);
}

BatchDriver::~BatchDriver() {
  window_.SetBatchButtons(nullptr);
}

void BatchDriver::OnBatchClick(std::string_view button) {
  if (button == kFilesButton) {
    ChosenFilesClick();
  } else if (button == kFolderButton) {
    FolderBatch(files::ListingMode::Collection);
  } else if (button == kPreviewButton) {
    PreviewClick();
  }
}

void BatchDriver::OnBatchRightButtonDown(std::string_view button) {
  if (button == kFolderButton) FolderBatch(files::ListingMode::Search);
}

void BatchDriver::OnWindowClosing() {
  // stop_ ends a running batch or preview. closing_ keeps a folder listing that finishes later,
  // and any dropped work, from starting a run.
  closing_ = true;
  stop_ = true;
}

void BatchDriver::ChosenFilesClick() {
  // Any caption other than the idle one, running or stopping, means this button's run is going, so
  // the click is a stop request.
  if (controls_.Text(kFilesButton) != Text().files_idle) {
    controls_.SetText(kFilesButton, Text().stopping);
    stop_ = true;
    return;
  }
  const std::vector<fs::path> chosen =
      controls_.ChooseFilesToOpen({platform::Gb("请选择多个需要处理的文件："),
                                   platform::Gb("文本文件(*.txt)|*.txt|网页文件(*.htm)|*.htm|全部文件|*.*"),
                                   TextPath(controls_.Tag(kFilesButton)), ""},
                                  Selection::Multiple);
  if (chosen.empty()) return;
  StartChosenFiles(chosen);
}

void BatchDriver::StartChosenFiles(const std::vector<fs::path>& files) {
  // Callers pass at least one file: the dialog path returns on an empty choice, and
  // RunDroppedFiles returns on an empty list.
  controls_.SetTag(kFilesButton, PathText(files.front().parent_path()));
  controls_.SetText(kFilesButton, Text().files_running);
  Busy(kFilesButton);
  RunBatch(files);
  Idle();
  controls_.SetText(kFilesButton, Text().files_idle);
}

void BatchDriver::FolderBatch(files::ListingMode mode) {
  if (controls_.Text(kFolderButton) != Text().folder_idle) {
    controls_.SetText(kFolderButton, Text().folder_stopping);
    stop_ = true;
    return;
  }
  // The filter only goes into the dialog's prompt; StartFolder reads the choices again when it
  // lists the folder.
  const std::string filter = window_.CurrentBatchChoices().filter;
  const std::optional<std::string> answer =
      controls_.ChooseFolder({platform::Gb("请选择需要处理的文件所在文件夹(") + filter + platform::Gb(")："),
                              TextPath(controls_.Tag(kFolderButton))});
  // A cancelled dialog, or an answer of blanks only, gives an empty folder, and nothing starts.
  const std::string_view folder = answer ? Trimmed(*answer) : std::string_view();
  if (folder.empty()) return;
  StartFolder(TextPath(folder), mode);
}

void BatchDriver::StartFolder(const fs::path& folder, files::ListingMode mode) {
  const BatchChoices choices = window_.CurrentBatchChoices();
  const std::string& filter = choices.filter;
  controls_.SetText(kFolderButton, Text().folder_listing);
  const auto pump = [this] { controls_.ProcessEvents(); };
  files::TreeListing listing;
  if (choices.recursive) {
    // With recursion chosen the whole tree is listed, failures included. Otherwise only the folder
    // itself is listed, and the failure list stays empty.
    listing = files::ListTree(folder, filter, mode, pump);
  } else {
    listing.files = files::ListFolder(folder, filter, mode, pump);
  }
  const std::vector<fs::path>& listed = listing.files;
  // The window closed while the folder was listed: no run starts that no one
  // could see or stop.
  if (closing_) {
    controls_.SetText(kFolderButton, Text().folder_idle);
    return;
  }
  // A listing with unreadable folders but no files still goes on to a run, so that its failures
  // reach the summary.
  if (listed.empty() && listing.failures.empty()) {
    controls_.SetText(kFolderButton, Text().folder_idle);
    controls_.ShowMessage(
        {Text().info_title, files::EmptyFolderText(filter, folder), Buttons::Ok, Icon::None});
    return;
  }
  // The tag keeps the folder only for a run that starts, and becomes the next dialog's starting
  // folder.
  controls_.SetTag(kFolderButton, PathText(folder));
  controls_.SetText(kFolderButton, Text().folder_running);
  Busy(kFolderButton);
  RunBatch(listed, {.folder = folder, .tree = choices.recursive, .unreadable = listing.failures});
  Idle();
  controls_.SetText(kFolderButton, Text().folder_idle);
}

void BatchDriver::PreviewClick() {
  if (controls_.Text(kPreviewButton) != Text().preview_idle) {
    controls_.SetText(kPreviewButton, Text().stopping);
    stop_ = true;
    return;
  }
  controls_.SetText(kPreviewButton, Text().preview_running);
  Busy(kPreviewButton);
  RunPreview();
  Idle();
  controls_.SetText(kPreviewButton, Text().preview_idle);
}

void BatchDriver::RunDroppedFiles(const std::vector<fs::path>& files) {
  // Dropped work is refused during a run, once the window is closing, and while the button is
  // disabled, as Busy leaves it while another start button runs.
  if (running_ || closing_ || files.empty() || !controls_.Enabled(kFilesButton)) return;
  StartChosenFiles(files);
}

void BatchDriver::RunDroppedFolder(const fs::path& folder) {
  if (running_ || closing_ || !controls_.Enabled(kFolderButton)) return;
  StartFolder(folder, files::ListingMode::Collection);
}

// The other two start buttons wait while one runs, and the banner rests.
void BatchDriver::Busy(std::string_view own_button) {
  running_ = true;
  // Without this reset, a stop left over from the last run would end this one at once.
  stop_ = false;
  for (std::string_view b : kStartButtons) {
    if (b != own_button) controls_.SetEnabled(b, false);
  }
  // The banner timer stops for batches only; a preview leaves it running.
  if (own_button != kPreviewButton) controls_.SetTimerPeriod("时钟官网", 0);
}

void BatchDriver::Idle() {
  // Only a timer that Busy stopped is restarted, so after a preview its period is left as it was.
  if (controls_.TimerPeriod("时钟官网") == 0) controls_.SetTimerPeriod("时钟官网", kBannerPeriod);
  for (std::string_view b : kStartButtons) controls_.SetEnabled(b, true);
  running_ = false;
}

void BatchDriver::Prepare(engine::Runner& runner) {
  runner.Prepare(window_.RunItems());
  // A pattern that does not compile is said before the files run, so the
  // user can stop a batch that would not do what was meant.
  ReportProblems(runner.TakeNewProblems());
}

void BatchDriver::ReportProblems(const std::vector<engine::PatternProblem>& problems) {
  for (const engine::PatternProblem& p : problems) {
    controls_.ShowMessage({Text().info_title, engine::PatternProblemText(p, engine::ProblemTelling::Warning),
                           Buttons::Ok, Icon::Warning});
  }
}

void BatchDriver::RunBatch(const std::vector<fs::path>& files, const FolderRun& folder) {
  engine::Runner runner([this] { controls_.ProcessEvents(); });
  Prepare(runner);
  controls_.SetVisible("透明标签", true);
  controls_.SetVisible("进度条", true);
  // One step per file, matching the done counts that FileFinished sets.
  controls_.SetProgressRange("进度条", static_cast<int>(files.size()));
  const std::string group_caption = controls_.Text("分组框3");
  // The group box caption is cleared while the bar and label lie over its top row, and is put back
  // before the summary shows.
  controls_.SetText("分组框3", "");
  const Geometry bar = controls_.GeometryOf("进度条");
  Geometry label = controls_.GeometryOf("透明标签");
  // The label sits 10 pixels right of the bar, on the bar's row. With the bar at left 9 in the
  // catalogue, the label's left becomes 19.
  label.left = bar.left + 10;
  label.top = bar.top;
  controls_.SetGeometry("透明标签", label);

  WindowHost host(controls_, stop_);
  files::BatchSettings settings = window_.CurrentBatchChoices().settings;
  // Each run a seed of its own, from which every file gets its random source.
  settings.seed = platform::ProcessRandom().Below(UINT64_MAX);
  settings.root = folder.folder;
  settings.keep_tree = folder.tree;
  files::BatchSummary summary = files::RunBatch(files, runner, settings, host);
  // Chosen files have no folder, so for them the fallback is the relative path 处理结果.
  if (summary.output_folder.empty()) summary.output_folder = folder.folder / "处理结果";
  files::AddListingFailures(summary, folder.unreadable, settings);

  controls_.SetText("分组框3", group_caption);
  const Answer open =
      controls_.ShowMessage({Text().info_title, files::SummaryText(summary, files::SummaryFor::Window),
                             summary.folder_exists ? Buttons::YesNo : Buttons::Ok, Icon::None});
  if (open == Answer::Yes) controls_.OpenFolder(summary.output_folder);
  controls_.SetVisible("透明标签", false);
  controls_.SetVisible("进度条", false);
  // End comes last, after the summary has been answered and the bar hidden.
  runner.End();
}

void BatchDriver::RunPreview() {
  engine::Runner runner([this] { controls_.ProcessEvents(); });
  Prepare(runner);
  // Lets pending events run before the test text is read.
  controls_.ProcessEvents();
  const std::string result = runner.Apply(controls_.Text("编辑框测试内容"));
  // Problems found while applying the text are reported after those that Prepare reported.
  ReportProblems(runner.TakeNewProblems());
  controls_.SetText("编辑框预览内容", result);
  runner.End();
}

}  // namespace paiban::ui
