/*
 * Lists a folder's regular files and subfolders, each list sorted by raw bytes, and matches names
 * against wildcard patterns. Patterns and names are first split into UTF-8 characters, with each
 * malformed byte counted as a character of its own. The pattern is then matched against the name
 * by filling a table from the end of both. Letters match regardless of case only in ASCII.
 */
#include "platform/folder_listing.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace paiban::platform {
namespace {

// The characters of a UTF-8 text as byte ranges; a byte that starts no
// well-formed sequence is a character of its own.
std::vector<std::string_view> Utf8Chars(std::string_view s) {
  std::vector<std::string_view> chars;
  chars.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) {
    const auto b = static_cast<unsigned char>(s[pos]);
    // The lead byte alone sets the length: C3 A9 ("é") is one 2-byte character, while C0, C1 and
    // F5 to FF stand alone.
    size_t len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 1;
    if (b >= 0xF5) len = 1;
    // A sequence cut off by the end of the text, or with a byte that is not 10xxxxxx, counts as
    // one byte.
    if (pos + len > s.size()) len = 1;
    for (size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[pos + k]) & 0xC0) != 0x80) {
        len = 1;
        break;
      }
    }
    chars.push_back(s.substr(pos, len));
    pos += len;
  }
  return chars;
}

char FoldAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameChar(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Only single-byte characters are folded, so "É" and "é" differ.
  if (a.size() == 1) return FoldAscii(a[0]) == FoldAscii(b[0]);
  return a == b;
}

enum class Token { Star, AnyOne, DotOrEnd, Literal };

}  // namespace

namespace {
void SortByBytes(std::vector<std::filesystem::path>& names) {
  std::sort(names.begin(), names.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
    return a.native() < b.native();
  });
}
}  // namespace

FolderEntries ListFolderEntries(const std::filesystem::path& folder) {
  FolderEntries entries;
  // An error while iterating ends the listing; entries gathered so far are kept, sorted.
  std::filesystem::directory_iterator it(folder, entries.error);
  for (const std::filesystem::directory_iterator end; !entries.error && it != end;
       it.increment(entries.error)) {
    // The entry's own type, from the listing where it gives one: a lookup of
    // its own only for a symbolic link.
    std::error_code type_error;
    // A type error is ignored. An entry that is neither a file nor a folder, such as a pipe or a
    // broken link, is skipped.
    if (it->is_regular_file(type_error)) {
      entries.files.push_back(it->path().filename());
    } else if (it->is_directory(type_error)) {
      entries.folders.push_back(it->path().filename());
    }
  }
  // Byte order, so "B" sorts before "a".
  SortByBytes(entries.files);
  SortByBytes(entries.folders);
  return entries;
}

std::vector<std::filesystem::path> ListFileNames(const std::filesystem::path& folder) {
  return ListFolderEntries(folder).files;
}

bool WildcardMatches(std::string_view pattern, std::string_view name) {
  const std::vector<std::string_view> p = Utf8Chars(pattern);
  const std::vector<std::string_view> s = Utf8Chars(name);
  std::vector<Token> tokens(p.size(), Token::Literal);
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == "*") {
      tokens[i] = Token::Star;
    } else if (p[i] == "?") {
      tokens[i] = Token::AnyOne;
    } else if (p[i] == "." && i + 1 < p.size() && (p[i + 1] == "*" || p[i + 1] == "?")) {
      tokens[i] = Token::DotOrEnd;
    }
  }
  // matches[i * (n + 1) + j]: pattern from character i matches name from character j.
  const size_t m = p.size();
  const size_t n = s.size();
  std::vector<char> matches((m + 1) * (n + 1), 0);
  auto at = [&](size_t i, size_t j) -> char& { return matches[i * (n + 1) + j]; };
  at(m, n) = 1;
  // Rows go backward, and each cell reads only cells at higher i or j, which are already filled.
  for (size_t i = m; i-- > 0;) {
    for (size_t j = n + 1; j-- > 0;) {
      const bool more = j < n;
      switch (tokens[i]) {
        case Token::Star: at(i, j) = at(i + 1, j) || (more && at(i, j + 1)); break;
        case Token::AnyOne:
          // "?" takes one character, or none at the end of the name or before a dot: "a?.txt"
          // matches "a.txt".
          at(i, j) = (more && at(i + 1, j + 1)) || ((!more || s[j] == ".") && at(i + 1, j));
          break;
        case Token::DotOrEnd:
          // So "*.*" matches "README": the star takes all of it, and the dot matches the end.
          at(i, j) = (more && s[j] == "." && at(i + 1, j + 1)) || (!more && at(i + 1, j));
          break;
        case Token::Literal: at(i, j) = more && SameChar(p[i], s[j]) && at(i + 1, j + 1); break;
      }
    }
  }
  return at(0, 0);
}

}  // namespace paiban::platform
