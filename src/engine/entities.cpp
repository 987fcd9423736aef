#include "engine/entities.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/entity_table.h"
#include "engine/text.h"
#include "platform/gb18030.h"
#include "platform/text_buffer.h"

namespace paiban::engine {
namespace {

const std::vector<std::string>& EncodedCharacters() {
  static const std::vector<std::string> encoded = [] {
    std::vector<std::string> v;
    for (const Entity& e : kEntities) v.push_back(platform::CodePointToGb18030(e.character));
    return v;
  }();
  return encoded;
}

// Only these two names differ from another by letter case alone.
Case NameCase(std::string_view name) {
  return (name == "&prime;" || name == "&Prime;") ? Case::Sensitive : Case::Insensitive;
}

bool NameAt(std::string_view text, size_t at, std::string_view name) {
  if (at + name.size() > text.size()) return false;
  const std::string_view here = text.substr(at, name.size());
  if (NameCase(name) == Case::Sensitive) return here == name;
  for (size_t i = 0; i < name.size(); ++i) {
    char a = here[i], b = name[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

// One pass that gives the same result as one ReplacePairs pass per table entry:
// every name starts with "&" and consists of letters, and no character of the
// table is a letter or (but for the last entry) "&", so a replacement can never
// create or complete a name that a later entry would match.
std::optional<std::string> DecodeNamed(std::string_view text) {
  const std::vector<std::string>& chars = EncodedCharacters();
  std::string out;
  size_t copied = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const void* amp = std::memchr(text.data() + pos, '&', text.size() - pos);
    if (!amp) break;
    const size_t target = static_cast<const char*>(amp) - text.data();
    pos = CharStartFrom(text, pos, target);
    if (pos != target) continue;  // the "&" was the second byte of a character
    size_t matched = 0;
    for (size_t k = 0; k < kEntities.size(); ++k) {
      if (NameAt(text, pos, kEntities[k].name)) {
        if (out.empty()) out = platform::TakeTextBuffer(text.size());
        out.append(text.substr(copied, pos - copied));
        out.append(chars[k]);
        matched = kEntities[k].name.size();
        break;
      }
    }
    if (matched) {
      pos += matched;
      copied = pos;
    } else {
      ++pos;
    }
  }
  if (copied == 0) return std::nullopt;
  out.append(text.substr(copied));
  return out;
}

// The numeric step works backwards and, after each decoded reference, looks
// again from where that reference stood, so a decoded "&" or "#" can take part
// in a further reference, as the step has always behaved. To stay linear it
// keeps the text as an untouched prefix of the input plus a processed suffix,
// stored reversed so that its front can grow and shrink cheaply.
class BackwardText {
 public:
  explicit BackwardText(std::string_view text) : text_(text), prefix_end_(text.size()) {}

  size_t size() const { return prefix_end_ + suffix_rev_.size(); }
  size_t prefix_end() const { return prefix_end_; }
  char at(size_t i) const {
    return i < prefix_end_ ? text_[i] : suffix_rev_[suffix_rev_.size() - 1 - (i - prefix_end_)];
  }

  // The last "&#" whose "&" stands at or before `limit`.
  std::optional<size_t> LastReferenceStart(size_t limit) const {
    long i = static_cast<long>(std::min(limit, size() - 1));
    for (; i >= static_cast<long>(prefix_end_); --i) {
      if (IsStart(i)) return i;
    }
    while (i >= 0) {
      const void* amp = memrchr(text_.data(), '&', i + 1);
      if (!amp) return std::nullopt;
      const long q = static_cast<const char*>(amp) - text_.data();
      if (IsStart(q)) return q;
      i = q - 1;
    }
    return std::nullopt;
  }

  // Replaces the bytes [at, at + length) by `bytes`; `at` is below prefix_end + 1.
  void Replace(size_t at, size_t length, std::string_view bytes) {
    const size_t end = at + length;
    if (end < prefix_end_) {
      for (size_t j = prefix_end_; j > end; --j) suffix_rev_ += text_[j - 1];
    } else {
      suffix_rev_.resize(suffix_rev_.size() - (end - prefix_end_));
    }
    for (size_t j = bytes.size(); j > 0; --j) suffix_rev_ += bytes[j - 1];
    prefix_end_ = at;
  }

  std::string Result() const {
    std::string out(text_.substr(0, prefix_end_));
    out.append(suffix_rev_.rbegin(), suffix_rev_.rend());
    return out;
  }

 private:
  bool IsStart(long i) const {
    return at(i) == '&' && static_cast<size_t>(i) + 1 < size() && at(i + 1) == '#';
  }
  std::string_view text_;
  size_t prefix_end_;
  std::string suffix_rev_;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Reference {
  size_t length;
  char32_t code_point;
};

// A well-formed reference at `at`: "&#", 1 to 7 decimal digits or "x"/"X" and
// 1 to 6 hex digits, ";", naming a character (not 0, no surrogate, at most
// U+10FFFF). Anything else is not a reference and stays as it is.
std::optional<Reference> ParseReference(const BackwardText& t, size_t at) {
  size_t i = at + 2;
  const bool hex = i < t.size() && (t.at(i) == 'x' || t.at(i) == 'X');
  if (hex) ++i;
  const size_t max_digits = hex ? 6 : 7;
  const size_t digits_start = i;
  uint32_t value = 0;
  while (i < t.size() && i - digits_start < max_digits) {
    const int d = hex ? HexValue(t.at(i)) : (t.at(i) >= '0' && t.at(i) <= '9' ? t.at(i) - '0' : -1);
    if (d < 0) break;
    value = value * (hex ? 16 : 10) + d;
    ++i;
  }
  if (i == digits_start || i >= t.size() || t.at(i) != ';') return std::nullopt;
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return Reference{i + 1 - at, value};
}

std::optional<std::string> DecodeNumeric(std::string_view text) {
  if (text.find("&#") == std::string_view::npos) return std::nullopt;
  BackwardText t(text);
  size_t limit = text.size();
  bool decoded = false;
  while (const std::optional<size_t> at = t.LastReferenceStart(limit)) {
    if (const std::optional<Reference> ref = ParseReference(t, *at)) {
      t.Replace(*at, ref->length, platform::CodePointToGb18030(ref->code_point));
      decoded = true;
      limit = *at;
    } else if (*at == 0) {
      break;
    } else {
      limit = *at - 1;
    }
  }
  if (!decoded) return std::nullopt;
  return t.Result();
}

}  // namespace

std::optional<std::string> DecodeEntitiesIfAny(std::string_view text, EntitySteps steps) {
  std::optional<std::string> named = DecodeNamed(text);
  if (steps == EntitySteps::NamedOnly) return named;
  if (std::optional<std::string> numeric = DecodeNumeric(named ? std::string_view(*named) : text)) return numeric;
  return named;
}

std::string DecodeEntities(std::string_view text, EntitySteps steps) {
  std::optional<std::string> decoded = DecodeEntitiesIfAny(text, steps);
  return decoded ? std::move(*decoded) : std::string(text);
}

std::string Utf16UnitToText(int unit) {
  if (unit <= 0 || unit > 0xFFFF) return {};
  return platform::CodePointToGb18030(static_cast<char32_t>(unit));
}

std::string_view EntityNames() {
  static const std::string names = [] {
    std::string s;
    for (const Entity& e : kEntities) {
      if (!s.empty()) s += '|';
      s += e.name;
    }
    return s;
  }();
  return names;
}

const std::string& EntityCharacters() {
  static const std::string chars = [] {
    std::string s;
    for (const std::string& c : EncodedCharacters()) {
      if (!s.empty()) s += '|';
      s += c;
    }
    return s;
  }();
  return chars;
}

}  // namespace paiban::engine
