/*
 * Pairs each of the 40 named character references with its character.
 */
#pragma once

#include <array>
#include <string_view>

namespace paiban::engine {

struct Entity {
  std::string_view name;  // with "&" and ";"
  char32_t character;
};

extern const std::array<Entity, 40> kEntities;

}  // namespace paiban::engine
