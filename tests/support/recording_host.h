#pragma once

// A settings host for tests, without a window.

#include <functional>
#include <utility>
#include <vector>

#include "settings/settings_host.h"

namespace paiban::settings {

// A host without a window: messages are kept for whoever asks, and event
// processing runs what the caller installed (a test's nested write, say).
class RecordingHost final : public SettingsHost {
 public:
  void Notify(const Notice& notice) override { notices_.push_back(notice); }
  void ProcessEvents() override {
    if (on_events_) on_events_();
  }

  const std::vector<Notice>& notices() const { return notices_; }
  void SetEventHandler(std::function<void()> handler) { on_events_ = std::move(handler); }

 private:
  std::vector<Notice> notices_;
  std::function<void()> on_events_;
};

}  // namespace paiban::settings
