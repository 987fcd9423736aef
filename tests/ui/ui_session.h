#pragma once

// One run of the program without a screen: the main settings file in a
// scratch folder, the headless main window and its logic. Restart() ends the
// run as closing the window does and starts a new one on the same folder.

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "settings/settings_file.h"
#include "support/scripted_controls.h"
#include "support/test_support.h"
#include "ui/headless_controls.h"
#include "ui/item_screen.h"
#include "ui/main_window.h"

namespace paiban::ui {

class UiSession {
 public:
  UiSession() { Start(); }

  void Start() {
    settings_ = std::make_unique<settings::SettingsFile>();
    settings_->Open(ini_path());
    window_ = std::make_unique<ScriptedControls>();
    logic_ = std::make_unique<MainWindow>(*window_, *settings_);
    window_->Attach(logic_.get());
    window_->Create();
  }

  // Closes the window (which saves) and starts the program again.
  void Restart() {
    window_->RequestClose();
    Stop();
    Start();
  }

  // Ends the run without saving, as a crash or a killed process would.
  void Stop() {
    logic_.reset();
    window_.reset();
    settings_.reset();
  }

  ScriptedControls& w() { return *window_; }
  MainWindow& logic() { return *logic_; }
  settings::SettingsFile& settings() { return *settings_; }
  const std::filesystem::path& dir() const { return dir_.path(); }
  std::filesystem::path ini_path() const { return dir_.path() / "柘沐·多功能批量排版.ini"; }

  std::string IniBytes() const { return ReadBytes(ini_path()); }
  static std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Selects a tab page as the user does, by clicking its tab.
  void Page(int index) { window_->SelectPage(kTabControl, index); }

 private:
  testing::ScratchDir dir_;
  std::unique_ptr<settings::SettingsFile> settings_;
  std::unique_ptr<ScriptedControls> window_;
  std::unique_ptr<MainWindow> logic_;
};

}  // namespace paiban::ui
