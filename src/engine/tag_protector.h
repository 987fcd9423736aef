#pragma once

// Hides the HTML tags of a text behind a placeholder around a transformation,
// and puts them back afterwards, or deletes them. A tag is "<", then any bytes
// other than "<" and ">", then ">"; unbalanced brackets are ordinary text.

#include <string>
#include <string_view>
#include <vector>

namespace paiban::engine {

enum class TagFate { Keep, Discard };

class TagProtector {
 public:
  // Replaces every tag by the placeholder. Kept tags are remembered for
  // RestoreTags, replacing what an earlier hide kept. An empty placeholder
  // stands for ten 0xFF bytes, which no GBK text holds; discarded under it,
  // tags simply vanish.
  std::string HideTags(std::string_view text, std::string_view placeholder, TagFate fate);

  // Puts the kept tags back into the placeholders of the text, from its end
  // backwards: the last tag into the last placeholder, and so on. Placeholders
  // without a tag stay; tags without a placeholder are dropped.
  std::string RestoreTags(std::string_view text) const;

  static std::string_view DefaultPlaceholder() { return "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"; }

 private:
  std::string placeholder_;
  std::vector<std::string> hidden_;  // the last tag of the text first
};

}  // namespace paiban::engine
