#pragma once

#include <string>
#include <string_view>

namespace paiban::engine {

enum class EntitySteps { NamedOnly, NamedAndNumeric };

// HTML character references to characters. The named step knows the 40
// entities of the web clean-up table (letter case ignored, except that
// "&prime;" and "&Prime;" keep theirs); the numeric step decodes well-formed
// "&#NNN;" and "&#xHHHH;" references from the end of the text backwards.
std::string DecodeEntities(std::string_view text, EntitySteps steps = EntitySteps::NamedAndNumeric);

// One UTF-16 code unit as internal text; 0, surrogates and values outside
// 1..0xFFFF give the empty text.
std::string Utf16UnitToText(int unit);

// The named entity table as two "|"-separated lists in table order, names and
// characters, for use with ReplacePairs.
std::string_view EntityNames();
const std::string& EntityCharacters();

}  // namespace paiban::engine
