#pragma once

// Hides the HTML tags of a text behind a placeholder around a transformation,
// and puts them back afterwards, or deletes them. A tag is "<", then any bytes
// other than "<" and ">", then ">"; unbalanced brackets are ordinary text.

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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
  // The same, taking over a text its caller no longer needs: tags that simply
  // vanish are squeezed out where they stand, and a text without tags comes
  // back as it was, uncopied.
  template <class Text, std::enable_if_t<std::is_same_v<Text, std::string>, int> = 0>
  std::string HideTags(Text&& text, std::string_view placeholder, TagFate fate) {
    return HideTagsOwned(std::move(text), placeholder, fate);
  }

  // Puts the kept tags back into the placeholders of the text, from its end
  // backwards: the last tag into the last placeholder, and so on. Placeholders
  // without a tag stay; tags without a placeholder are dropped.
  std::string RestoreTags(std::string_view text) const;
  template <class Text, std::enable_if_t<std::is_same_v<Text, std::string>, int> = 0>
  std::string RestoreTags(Text&& text) const {
    return RestoreTagsOwned(std::move(text));
  }

  static std::string_view DefaultPlaceholder() { return "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"; }

 private:
  std::string HideTagsOwned(std::string&& text, std::string_view placeholder, TagFate fate);
  std::string RestoreTagsOwned(std::string&& text) const;

  std::string placeholder_;
  std::vector<std::string> hidden_;  // the last tag of the text first
};

}  // namespace paiban::engine
