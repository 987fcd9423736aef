#pragma once

// The rules that enable, disable, show and hide tab-page controls from the
// state of the page's check boxes and radio buttons. Each effect follows its
// condition every time the rules run, so a control disabled while the
// condition holds comes back when it no longer does.

#include <string_view>

#include "ui/controls.h"

namespace paiban::ui {

enum class Pages { Current, All };

// Runs the rules of every page, or of the current page of the tab control,
// in table order.
void ApplyEnableRules(Controls& controls, Pages pages);
void ApplyEnableRulesOfPage(Controls& controls, int page);

// Whether a click on this control runs the rules of the current page.
bool BearsEnableRules(std::string_view control);

}  // namespace paiban::ui
