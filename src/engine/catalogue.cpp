/*
 * Looks kinds up in kCatalogue by their enum value and by name. On first use, the names are
 * converted once with platform::Gb from the table's UTF-8 into internal text. KindByName compares
 * against those converted names.
 */
#include "engine/catalogue.h"

#include <array>

#include "platform/gb18030.h"

namespace paiban::engine {

extern const std::array<KindEntry, kKindCount> kCatalogue;

const KindEntry& KindEntryOf(Kind kind) {
  // Indexing by the enum value works only while kCatalogue lists the kinds in enum order.
  return kCatalogue[IndexOf(kind)];
}

std::optional<Kind> KindAt(int index) {
  if (index < 0 || index >= kKindCount) return std::nullopt;
  return kAllKinds[index];
}

namespace {
const std::array<std::string, kKindCount>& NameTexts() {
  static const std::array<std::string, kKindCount> names = [] {
    std::array<std::string, kKindCount> n;
    for (Kind kind : kAllKinds) n[IndexOf(kind)] = platform::Gb(KindEntryOf(kind).name);
    return n;
  }();
  return names;
}
}  // namespace

const std::string& KindNameText(Kind kind) {
  return NameTexts()[IndexOf(kind)];
}

std::optional<Kind> KindByName(std::string_view name_text) {
  // A linear scan with exact byte comparison that returns none when no name matches.
  for (Kind kind : kAllKinds) {
    if (NameTexts()[IndexOf(kind)] == name_text) return kind;
  }
  return std::nullopt;
}

}  // namespace paiban::engine
