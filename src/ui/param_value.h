#pragma once

// Reading a parameter value as the type a control or a stored key wants. A
// value of another type reads as the nearest sensible one, never throws.

#include <cmath>
#include <limits>
#include <string>

#include "engine/catalogue.h"

namespace paiban::ui {

inline int AsInt(const engine::ParamValue& value) {
  if (const int* v = std::get_if<int>(&value)) return *v;
  if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  return 0;
}

inline bool AsBool(const engine::ParamValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b;
  if (const int* v = std::get_if<int>(&value)) return *v != 0;
  return false;
}

// The text a value holds, without copying it; the empty text for a number or flag.
inline const std::string& AsText(const engine::ParamValue& value) {
  static const std::string kNone;
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  return kNone;
}

// A stored number as a whole number: truncated toward zero, held to the int
// range, and 0 for what is no number at all.
inline int WholeNumber(double number) {
  if (std::isnan(number)) return 0;
  if (number >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (number <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(number);
}

}  // namespace paiban::ui
