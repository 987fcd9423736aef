#pragma once

// The program's window as a whole: the main settings file, opened first; the
// Qt main window built from the catalogue; its logic and the batch driver;
// and what a desktop user expects beyond the buttons (files dropped onto the
// window start a batch, F5 previews, Ctrl+Enter adds the page's function).

#include <filesystem>
#include <memory>

#include "settings/settings_file.h"
#include "ui/batch_driver.h"
#include "ui/main_window.h"
#include "ui/qt/qt_controls.h"

namespace paiban::ui::qt {

class PaibanWindow {
 public:
  // Opens the settings file at `settings_path` and builds the window; nothing
  // is shown yet. Without a desktop, dialogs run modally as usual.
  explicit PaibanWindow(const std::filesystem::path& settings_path,
                        std::shared_ptr<QtDesktop> desktop = nullptr);
  ~PaibanWindow();
  PaibanWindow(const PaibanWindow&) = delete;
  PaibanWindow& operator=(const PaibanWindow&) = delete;

  // The window is created: its settings are loaded and it comes to the front.
  void Start();

  // Files dropped onto the window: one folder is a folder batch with the
  // filter, otherwise the files among them are a batch of chosen files.
  void Dropped(const std::vector<std::filesystem::path>& paths);

  settings::SettingsFile& settings() { return settings_; }
  QtControls& controls() { return controls_; }
  MainWindow& logic() { return logic_; }
  BatchDriver& batch() { return batch_; }
  QWidget* window() const { return controls_.window(); }
  bool settings_open() const { return settings_open_; }

 private:
  void AddShortcuts();

  settings::SettingsFile settings_;
  bool settings_open_;
  QtControls controls_;
  MainWindow logic_;
  BatchDriver batch_;
};

}  // namespace paiban::ui::qt
