#pragma once

// How typed values become the text of an INI line and back. Texts in and out
// are internal text (GB18030).

#include <string>
#include <string_view>

namespace paiban::settings {

// A value line cannot hold a line break, so every CR LF is kept as "┊*┊".
std::string StoredText(std::string_view text);
// Every "┊*┊" becomes CR LF, also one the user typed.
std::string TextFromStored(std::string_view stored);

// The shortest form with up to 13 significant digits, as "%.13g" gives it in
// the C locale whatever the process locale is: 2, -1, 0.5, 0.1, 1e+20.
std::string StoredNumber(double number);
// The leading number after full-width characters are made ASCII: blanks, a
// sign, digits with an optional point, an optional exponent. 0 when there is
// none; a number too large for a double reads as the largest one of its sign.
double NumberFromStored(std::string_view stored);

// "真" or "假".
const std::string& StoredFlag(bool flag);
// True exactly for "真".
bool FlagFromStored(std::string_view stored);

}  // namespace paiban::settings
