#include "engine/tag_protector.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/text.h"
#include "platform/text_buffer.h"

namespace paiban::engine {
namespace {

// The first "<" or ">" at or after `from`, or `n`; sixteen bytes at a time,
// for the insides of tags and the text between them.
size_t NextBracket(const char* data, size_t from, size_t n) {
#if defined(__SSE2__)
  const __m128i open = _mm_set1_epi8('<'), close = _mm_set1_epi8('>');
  for (; from + 16 <= n; from += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
    if (const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, open), _mm_cmpeq_epi8(v, close)))) {
      return from + static_cast<size_t>(__builtin_ctz(mask));
    }
  }
#endif
  while (from < n && data[from] != '<' && data[from] != '>') ++from;
  return from;
}

}  // namespace

std::string TagProtector::HideTags(std::string_view text, std::string_view placeholder, TagFate fate) {
  const bool default_used = placeholder.empty();
  placeholder_ = default_used ? DefaultPlaceholder() : placeholder;
  if (fate == TagFate::Keep) hidden_.clear();
  const bool vanish = default_used && fate == TagFate::Discard;

  // Scanning forwards finds the same tags as scanning back from the end: each
  // ">" closes the nearest "<" before it when no other bracket stands between.
  std::string out = platform::TakeTextBuffer(text.size());
  size_t copied = 0;
  size_t pos = 0;
  while (true) {
    const void* open = std::memchr(text.data() + pos, '<', text.size() - pos);
    if (!open) break;
    const size_t start = static_cast<const char*>(open) - text.data();
    const size_t end = NextBracket(text.data(), start + 1, text.size());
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

std::string TagProtector::HideTagsOwned(std::string&& text, std::string_view placeholder, TagFate fate) {
  const bool vanish = placeholder.empty() && fate == TagFate::Discard;
  if (!vanish) {
    if (text.find('<') == std::string::npos) {  // no tag: only the state changes
      placeholder_ = placeholder.empty() ? DefaultPlaceholder() : placeholder;
      if (fate == TagFate::Keep) hidden_.clear();
      return std::move(text);
    }
    std::string hidden = HideTags(std::string_view(text), placeholder, fate);
    platform::GiveBackTextBuffer(std::move(text));
    return hidden;
  }
  placeholder_ = DefaultPlaceholder();
  // What is kept moves towards the front over the tags; the search always
  // reads ahead of what has been written, so the text can be its own output.
  char* const data = text.data();
  const size_t n = text.size();
  size_t written = 0;
  size_t copied = 0;
  size_t pos = 0;
  while (true) {
    const void* open = std::memchr(data + pos, '<', n - pos);
    if (!open) break;
    const size_t start = static_cast<size_t>(static_cast<const char*>(open) - data);
    const size_t end = NextBracket(data, start + 1, n);
    if (end >= n) break;
    if (data[end] == '<') {
      pos = end;
      continue;
    }
    if (written != copied) std::memmove(data + written, data + copied, start - copied);
    written += start - copied;
    copied = pos = end + 1;
  }
  if (written != copied) std::memmove(data + written, data + copied, n - copied);
  text.resize(written + (n - copied));
  if (text.find(placeholder_) != std::string::npos) text = ReplaceText(text, placeholder_, "", 0, Case::Sensitive);
  return std::move(text);
}

std::string TagProtector::RestoreTagsOwned(std::string&& text) const {
  if (hidden_.empty() || placeholder_.empty()) return std::move(text);
  std::string restored = RestoreTags(std::string_view(text));
  platform::GiveBackTextBuffer(std::move(text));
  return restored;
}

std::string TagProtector::RestoreTags(std::string_view text) const {
  if (hidden_.empty() || placeholder_.empty()) return std::string(text);
  // Every place the placeholder starts, overlapping ones included: a
  // placeholder that begins as it ends ("【】…【】") can start inside the
  // text just before a real one. Looked for byte by byte, as the tags were
  // hidden: a stray lead byte before a tag must not take the placeholder's
  // first byte for its second and hide the placeholder from a search by
  // characters.
  std::vector<size_t> starts;
  for (size_t at = text.find(placeholder_); at != std::string_view::npos; at = text.find(placeholder_, at + 1)) {
    starts.push_back(at);
  }
  // From the end backwards, each tag takes the last placeholder that ends
  // before the one the previous tag took.
  std::vector<size_t> taken;  // from the end of the text
  size_t limit = text.size();
  for (size_t i = starts.size(); i-- > 0 && taken.size() < hidden_.size();) {
    if (starts[i] + placeholder_.size() <= limit) {
      taken.push_back(starts[i]);
      limit = starts[i];
    }
  }
  std::string out = platform::TakeTextBuffer(text.size() + taken.size() * 16);
  size_t copied = 0;
  for (size_t k = taken.size(); k-- > 0;) {
    out.append(text.substr(copied, taken[k] - copied));
    out.append(hidden_[k]);
    copied = taken[k] + placeholder_.size();
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace paiban::engine
