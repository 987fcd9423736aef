#include "files/output_name.h"

#include <algorithm>
#include <array>

#include "engine/text.h"
#include "platform/gb18030.h"
#include "platform/path_text.h"

namespace paiban::files {
namespace {

constexpr std::string_view kNotAllowed = "\\/:*?|<>";
constexpr std::array<std::string_view, 8> kFullWidthUtf8 = {"＼", "／", "：", "＊", "？", "｜", "＜", "＞"};

bool Dropped(char c) {
  return c == '"' || c == '\r' || c == '\n' || c == '\t';
}

// One pass over the name. `next` gives the end of the character at a
// position, so only whole one-byte characters are ever replaced or dropped.
template <typename Next>
std::string Clean(std::string_view name, const std::array<std::string, 8>& full_width, Next next) {
  std::string out;
  out.reserve(name.size() + 8);
  for (size_t pos = 0; pos < name.size();) {
    const size_t end = next(name, pos);
    if (end == pos + 1) {
      const size_t k = kNotAllowed.find(name[pos]);
      if (k != std::string_view::npos) {
        out += full_width[k];
      } else if (!Dropped(name[pos])) {
        out += name[pos];
      }
    } else {
      out.append(name, pos, end - pos);
    }
    pos = end;
  }
  return out;
}

const std::array<std::string, 8>& FullWidthGb() {
  static const std::array<std::string, 8> forms = [] {
    std::array<std::string, 8> out;
    for (size_t k = 0; k < out.size(); ++k) out[k] = platform::Gb(kFullWidthUtf8[k]);
    return out;
  }();
  return forms;
}

const std::array<std::string, 8>& FullWidthUtf8() {
  static const std::array<std::string, 8> forms = [] {
    std::array<std::string, 8> out;
    for (size_t k = 0; k < out.size(); ++k) out[k] = std::string(kFullWidthUtf8[k]);
    return out;
  }();
  return forms;
}

// A name as it is on disk, taken byte by byte: in UTF-8 a byte below 0x80 is
// always a character of its own.
std::string CleanDiskName(std::string_view name) {
  return Clean(name, FullWidthUtf8(), [](std::string_view, size_t pos) { return pos + 1; });
}

}  // namespace

std::string CleanFileName(std::string_view name) {
  return Clean(name, FullWidthGb(), [](std::string_view s, size_t pos) { return engine::NextChar(s, pos); });
}

std::filesystem::path OutputFileName(const std::filesystem::path& input) {
  return CleanDiskName(input.filename().native());
}

std::filesystem::path RandomOutputFileName(std::string_view name) {
  std::string cleaned = CleanFileName(name);
  while (!cleaned.empty() && cleaned.back() == '.') cleaned.pop_back();
  return platform::TextPath(cleaned);
}

std::filesystem::path FitFileName(const std::filesystem::path& name, std::string_view suffix) {
  constexpr size_t kMostNameBytes = 255;
  constexpr size_t kLongestKeptExtension = 32;
  std::string stem = name.stem().native();
  std::string extension = name.extension().native();
  if (extension.size() > kLongestKeptExtension) {
    stem += extension;
    extension.clear();
  }
  const size_t room = kMostNameBytes - std::min(kMostNameBytes, suffix.size() + extension.size());
  if (stem.size() > room) {
    // A cut inside a UTF-8 sequence moves back to its lead byte, so that no
    // character is parted; a name that is no UTF-8 is cut where it must be.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(stem[i]); };
    size_t keep = room;
    size_t lead = keep;
    while (lead > 0 && keep - lead < 3 && (byte(lead) & 0xC0) == 0x80) --lead;
    const unsigned char b = byte(lead);
    const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (lead < keep && lead + length > keep) keep = lead;
    stem.resize(keep);
  }
  return stem.append(suffix).append(extension);
}

}  // namespace paiban::files
