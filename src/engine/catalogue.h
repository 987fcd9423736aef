#pragma once

// The function catalogue as data: for every kind its index, its name (the tab
// caption) and its parameters in the order they are stored, each with its INI
// key, its stored type, the screen control it comes from, and access to the
// item's field. Settings and window code work from this table, not from lists
// of their own. Keys, names and control names are UTF-8, as in the source.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/function_item.h"

namespace paiban::engine {

enum class ParamType { Flag, Number, Text, Bytes };
using ParamValue = std::variant<bool, int, std::string>;

struct RadioChoice {
  std::string_view control;
  int value;
};

// How a parameter is read from the screen (and shown on it again).
struct ScreenSource {
  enum class Way {
    Tick,        // the tick of `control`
    Text,        // the text of `control`
    Number,      // the text of `control`, read as an integer
    Radio,       // the value of the first selected of `radios`, else `otherwise`
    GatedRadio,  // 0 when `control` is unticked, else 1 when `radios[0]` is selected, else 2
    Separator,   // "\r\n" when `radios[0]` is selected, else the text of `control`
    Tag,         // the tag of `control`
    ComboIndex,  // the current item of `control`
  };
  Way way;
  std::string_view control = {};
  std::span<const RadioChoice> radios = {};
  int otherwise = 0;
};

struct ParamEntry {
  std::string_view key;  // INI key
  ParamType type;
  ScreenSource screen;
  ParamValue (*get)(const FunctionItem&);
  void (*set)(FunctionItem&, const ParamValue&);  // ignores a value of the wrong type
};

struct KindEntry {
  Kind kind;
  std::string_view name;  // tab caption, kind section name, item display name
  std::span<const ParamEntry> params;
};

const KindEntry& KindEntryOf(Kind kind);
inline int IndexOf(Kind kind) {
  return static_cast<int>(kind);
}
std::optional<Kind> KindAt(int index);

// The kind name as internal text, and the kind an internal-text name names.
const std::string& KindNameText(Kind kind);
std::optional<Kind> KindByName(std::string_view name_text);

}  // namespace paiban::engine
