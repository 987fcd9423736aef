#pragma once

// The main window's logic: start-up and close, the handlers of its controls,
// the banner's movement. The window (Qt, or the headless controls) forwards
// its events here and does nothing of its own.

#include <string>
#include <string_view>
#include <vector>

#include "engine/function_item.h"
#include "engine/runner.h"
#include "files/batch.h"
#include "settings/settings_file.h"
#include "ui/controls.h"
#include "ui/function_list.h"
#include "ui/pipeline_store.h"
#include "ui/text_input.h"

namespace paiban::ui {

// The three buttons that start (and stop) batches and the preview belong to
// the batch driver; the main window hands it their events.
class BatchButtons {
 public:
  virtual ~BatchButtons() = default;
  // A click on 按钮批量处理, 按钮批量处理文件夹 or 按钮预览一篇.
  virtual void OnBatchClick(std::string_view button) = 0;
  // The right mouse button pressed on 按钮批量处理文件夹.
  virtual void OnBatchRightButtonDown(std::string_view button) = 0;
  // The window is closing; a run still going should stop after its file.
  virtual void OnWindowClosing() {}
};

// What a batch runs with besides its items.
struct BatchChoices {
  std::string filter;             // which files of a folder, internal text
  bool recursive = false;         // a folder with every folder below it
  files::BatchSettings settings;  // the output encoding, random names
};

class MainWindow final : public WindowEvents {
 public:
  // `settings` is the main settings file, already open; the window becomes
  // the host of its messages and event processing.
  MainWindow(Controls& controls, settings::SettingsFile& settings);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  void SetBatchButtons(BatchButtons* batch) { batch_ = batch; }

  // The items of a run: the pipeline when it is switched on and not empty,
  // else the item of the page shown.
  std::vector<engine::FunctionItem> RunItems() const;
  // The choices of a batch as the window holds them now.
  BatchChoices CurrentBatchChoices() const;

  const std::vector<engine::FunctionItem>& pipeline() const { return pipeline_; }
  engine::PipelineSwitch pipeline_switch() const;
  engine::FunctionItem CurrentPageItem() const;

  Controls& controls() { return controls_; }
  FunctionList& list() { return list_; }
  PipelineStore& store() { return store_; }
  TextInputDialog& text_input() { return text_input_; }

  // Main settings and pipeline into the main settings file.
  bool SaveSettings();
  void SaveSettingsWithMessage();

  void OnCreated() override;
  bool OnMayClose() override;
  void OnClick(std::string_view name) override;
  void OnLeftButtonDown(std::string_view name) override;
  void OnRightButtonDown(std::string_view name) override;
  void OnEntrySelected(std::string_view name) override;
  void OnEntryDoubleClicked(std::string_view name) override;
  void OnTimer(std::string_view name) override;

 private:
  void BringToFront();
  void MoveBanner();
  void EditKeywordList();
  void ConvertMorePunctuation(bool to_full_width);

  Controls& controls_;
  settings::SettingsFile& settings_;
  std::vector<engine::FunctionItem> pipeline_;
  FunctionList list_;
  PipelineStore store_;
  TextInputDialog text_input_;
  BatchButtons* batch_ = nullptr;
  bool banner_moves_left_ = false;
};

}  // namespace paiban::ui
