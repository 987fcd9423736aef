#pragma once

// A stand-in for OpenCC over UTF-8 in the tests, written plainly: at each
// place the longest phrase key, else the character's text, else the
// character itself. That is the rule of s2t and t2s; a table of characters
// alone also tries results longer or shorter than their input.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace paiban::platform {

using ScriptPairs = std::vector<std::pair<std::string, std::string>>;  // UTF-8 key, value

class PlainScriptRule {
 public:
  explicit PlainScriptRule(const ScriptPairs& characters, ScriptPairs phrases = {})
      : phrases_(std::move(phrases)) {
    for (const auto& [k, v] : characters) characters_.emplace(k, v);  // the first value of a key wins
  }

  std::optional<std::string> operator()(std::string_view utf8) const {
    ++calls;
    std::string out;
    for (size_t pos = 0; pos < utf8.size();) {
      const std::string* value = nullptr;
      size_t longest = 0;
      for (const auto& [k, v] : phrases_) {
        if (k.size() > longest && utf8.substr(pos).starts_with(k)) {
          longest = k.size();
          value = &v;
        }
      }
      if (value) {
        out += *value;
        pos += longest;
        continue;
      }
      const auto b = static_cast<unsigned char>(utf8[pos]);
      const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      const std::string ch(utf8.substr(pos, n));
      const auto it = characters_.find(ch);
      out += it == characters_.end() ? ch : it->second;
      pos += n;
    }
    return out;
  }

  mutable int calls = 0;

 private:
  ScriptPairs phrases_;
  std::map<std::string, std::string> characters_;
};

}  // namespace paiban::platform
