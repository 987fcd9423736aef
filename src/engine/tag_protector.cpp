#include "engine/tag_protector.h"

#include <algorithm>
#include <cstring>

#include "engine/text.h"

namespace paiban::engine {

std::string TagProtector::HideTags(std::string_view text, std::string_view placeholder, TagFate fate) {
  const bool default_used = placeholder.empty();
  placeholder_ = default_used ? DefaultPlaceholder() : placeholder;
  if (fate == TagFate::Keep) hidden_.clear();
  const bool vanish = default_used && fate == TagFate::Discard;

  // Scanning forwards finds the same tags as scanning back from the end: each
  // ">" closes the nearest "<" before it when no other bracket stands between.
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  size_t pos = 0;
  while (true) {
    const void* open = std::memchr(text.data() + pos, '<', text.size() - pos);
    if (!open) break;
    const size_t start = static_cast<const char*>(open) - text.data();
    size_t end = start + 1;
    while (end < text.size() && text[end] != '<' && text[end] != '>') ++end;
    if (end >= text.size()) break;
    if (text[end] == '<') {  // another "<" first: the tag, if any, starts there
      pos = end;
      continue;
    }
    out.append(text.substr(copied, start - copied));
    if (!vanish) out.append(placeholder_);
    if (fate == TagFate::Keep) hidden_.emplace_back(text.substr(start, end + 1 - start));
    copied = pos = end + 1;
  }
  out.append(text.substr(copied));
  if (fate == TagFate::Keep) {
    std::vector<std::string> reversed(std::make_move_iterator(hidden_.rbegin()),
                                      std::make_move_iterator(hidden_.rend()));
    hidden_ = std::move(reversed);
  }
  // Under the default placeholder a discard also deletes any run of it that
  // the text held before.
  if (vanish && out.find(placeholder_) != std::string::npos) {
    out = ReplaceText(out, placeholder_, "", 0, Case::Sensitive);
  }
  return out;
}

std::string TagProtector::RestoreTags(std::string_view text) const {
  if (hidden_.empty() || placeholder_.empty()) return std::string(text);
  std::vector<size_t> found;
  for (size_t from = 0; auto at = FindText(text, placeholder_, Case::Sensitive, from);) {
    found.push_back(*at);
    from = *at + placeholder_.size();
  }
  // Tag k goes into the k-th placeholder counted from the end.
  const size_t filled = std::min(found.size(), hidden_.size());
  const size_t first_filled = found.size() - filled;
  std::string out;
  out.reserve(text.size() + filled * 16);
  size_t copied = 0;
  for (size_t i = first_filled; i < found.size(); ++i) {
    out.append(text.substr(copied, found[i] - copied));
    out.append(hidden_[found.size() - 1 - i]);
    copied = found[i] + placeholder_.size();
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace paiban::engine
