#pragma once

// The three buttons that start work, each of which turns into the stop button
// of the run it started: chosen files (按钮批量处理), a folder (按钮批量处理文件夹;
// a click lists it one way, the right mouse button the other), and the
// preview of the test text (按钮预览一篇). A button's caption is its state.

#include <atomic>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/runner.h"
#include "files/batch.h"
#include "files/folder_list.h"
#include "ui/main_window.h"

namespace paiban::ui {

// Where a folder batch's files came from; empty for chosen files.
struct FolderRun {
  std::filesystem::path folder;
  bool tree = false;  // every folder below it too
  std::vector<files::ListingFailure> unreadable = {};
};

class BatchDriver final : public BatchButtons {
 public:
  explicit BatchDriver(MainWindow& window);
  ~BatchDriver() override;
  BatchDriver(const BatchDriver&) = delete;
  BatchDriver& operator=(const BatchDriver&) = delete;

  void OnBatchClick(std::string_view button) override;
  void OnBatchRightButtonDown(std::string_view button) override;
  void OnWindowClosing() override;

  // Files or a folder dropped onto the window: a batch of those files, or a
  // folder batch with the filter, as if chosen in the dialogs. Nothing when a
  // run is going.
  void RunDroppedFiles(const std::vector<std::filesystem::path>& files);
  void RunDroppedFolder(const std::filesystem::path& folder);

  bool running() const { return running_; }

 private:
  void ChosenFilesClick();
  void FolderBatch(files::ListingMode mode);
  void PreviewClick();
  void StartChosenFiles(const std::vector<std::filesystem::path>& files);
  void StartFolder(const std::filesystem::path& folder, files::ListingMode mode);
  void RunBatch(const std::vector<std::filesystem::path>& files, const FolderRun& folder = {});
  void RunPreview();
  void Prepare(engine::Runner& runner);
  void ReportProblems(const std::vector<engine::PatternProblem>& problems);
  void Busy(std::string_view own_button);
  void Idle();

  MainWindow& window_;
  Controls& controls_;
  std::atomic<bool> stop_ = false;  // read by the batch's workers
  bool running_ = false;
  bool closing_ = false;  // the window is closing: nothing new starts
};

}  // namespace paiban::ui
