#pragma once

// What a settings file needs of the program around it. The settings module sits
// below the window, so it asks for messages and event processing through these
// small interfaces; the window implements them, and headless runs record.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace paiban::settings {

// Warning: a warning icon, shown system-modal. Plain: no icon.
enum class Severity { Warning, Plain };

struct Notice {
  std::string title;  // internal text
  std::string text;   // internal text
  Severity severity = Severity::Plain;
};

class SettingsHost {
 public:
  virtual ~SettingsHost() = default;

  // Shows a message box and returns when the user has closed it.
  virtual void Notify(const Notice& notice) = 0;

  // Lets the window handle pending events. Reads and writes call it once per
  // lookup, so a handler may run in the middle of a write; such a handler's own
  // writes are queued and carried out after the running one.
  virtual void ProcessEvents() {}
};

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

// The part of the named controls that saving and restoring check boxes needs.
// Names are the controls' Chinese names, UTF-8 as in the source.
class CheckBoxes {
 public:
  virtual ~CheckBoxes() = default;
  virtual bool Ticked(std::string_view name) const = 0;
  virtual void SetTicked(std::string_view name, bool ticked) = 0;
};

}  // namespace paiban::settings
