#pragma once

// The help messages of the "?" buttons and the built-in introduction. Texts
// are UTF-8, as in the source.

#include <span>
#include <string_view>

#include "ui/controls.h"

namespace paiban::ui {

struct HelpMessage {
  std::string_view button;
  std::string_view text;
  Icon icon;
};

std::span<const HelpMessage> HelpMessages();
const HelpMessage* FindHelpMessage(std::string_view button);

std::string_view IntroductionText();

}  // namespace paiban::ui
