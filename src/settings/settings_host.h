#pragma once

// What a settings file needs of the program around it. The settings module sits
// below the window, so it asks for messages and event processing through this
// small interface; the window implements it.

#include <string>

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

}  // namespace paiban::settings
