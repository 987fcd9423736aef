#pragma once

// What of the user's work survives a restart, laid out in a settings file:
// the main window's settings (section 主界面), the pipeline (section 功能组,
// one key prefix "i_" per item), and the ten tab pages (one section per kind,
// named by the kind). Export and import write and read the pipeline and the
// pages in an INI file of the user's choice.

#include <string_view>

#include "settings/settings_file.h"
#include "settings/settings_host.h"
#include "ui/controls.h"
#include "ui/function_list.h"

namespace paiban::ui {

// The window as the settings module sees it: messages and pending events.
class ControlsSettingsHost final : public settings::SettingsHost {
 public:
  explicit ControlsSettingsHost(Controls& controls) : controls_(controls) {}
  void Notify(const settings::Notice& notice) override;
  void ProcessEvents() override { controls_.ProcessEvents(); }

 private:
  Controls& controls_;
};

// A check box's tick, kept as a flag under the control's name in the current
// section.
void SaveCheckBox(settings::SettingsFile& file, const Controls& controls, std::string_view name);
// Ticks the box as the flag says; a missing flag leaves it as it is.
void RestoreCheckBox(settings::SettingsFile& file, Controls& controls, std::string_view name);

// Whether a file holds anything of a configuration: the pipeline's count, or
// the name line of a tab-page section. Every exported file has both.
bool HoldsConfiguration(settings::SettingsFile& file);

class PipelineStore {
 public:
  // Loading more items than this is taken for a damaged count.
  static constexpr int kMostItems = 10000;

  PipelineStore(Controls& controls, FunctionList& list) : controls_(controls), list_(list), host_(controls) {}

  void LoadMainSettings(settings::SettingsFile& file);
  void SaveMainSettings(settings::SettingsFile& file);
  // Replaces the pipeline and the list, and refills the tab pages.
  void LoadPipeline(settings::SettingsFile& file);
  // False when a side file could not be written.
  bool SavePipeline(settings::SettingsFile& file);
  // Both, as one update of the file; false when it could not all be written.
  bool SaveAll(settings::SettingsFile& file);

  void Export();  // 按钮导出
  void Import();  // 按钮导入

  settings::SettingsHost& host() { return host_; }

 private:
  Controls& controls_;
  FunctionList& list_;
  ControlsSettingsHost host_;
};

}  // namespace paiban::ui
