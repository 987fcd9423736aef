#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/text_buffer.h"

namespace paiban::engine {

enum class EntitySteps { NamedOnly, NamedAndNumeric };

// HTML character references to characters. The named step knows the 40
// entities of the web clean-up table (letter case ignored, except that
// "&prime;" and "&Prime;" keep theirs); the numeric step decodes well-formed
// "&#NNN;" and "&#xHHHH;" references from the end of the text backwards.
std::string DecodeEntities(std::string_view text, EntitySteps steps = EntitySteps::NamedAndNumeric);

// The decoded text; none when there was no reference to decode.
std::optional<std::string> DecodeEntitiesIfAny(std::string_view text, EntitySteps steps = EntitySteps::NamedAndNumeric);

// The same, taking over a text its caller no longer needs: a text without
// references comes back as it was, uncopied.
template <class Text, std::enable_if_t<std::is_same_v<Text, std::string>, int> = 0>
std::string DecodeEntities(Text&& text, EntitySteps steps = EntitySteps::NamedAndNumeric) {
  std::optional<std::string> decoded = DecodeEntitiesIfAny(text, steps);
  if (!decoded) return std::move(text);
  platform::GiveBackTextBuffer(std::move(text));
  return std::move(*decoded);
}

// One UTF-16 code unit as internal text; 0, surrogates and values outside
// 1..0xFFFF give the empty text.
std::string Utf16UnitToText(int unit);

// The named entity table as two "|"-separated lists in table order, names and
// characters, for use with ReplacePairs.
std::string_view EntityNames();
const std::string& EntityCharacters();

}  // namespace paiban::engine
