#include "platform/script_cache.h"

#include <dlfcn.h>
#include <gnu/libc-version.h>
#include <opencc/opencc.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/file_io.h"
#include "platform/opencc_data.h"

namespace paiban::platform {
namespace {

namespace fs = std::filesystem;

// Raised whenever the layout of a cache file or the meaning of its entries
// changes, so that files of an older program are rebuilt.
constexpr std::string_view kMagic = "paiban script dictionary 1\n";

// One line for a file: where it is, and what changes whenever it is replaced
// or written (size, modification and change times, inode). A file that is
// not there is named as it was looked for, so that processes in different
// working folders without OpenCC's files agree on the line.
std::string Describe(const fs::path& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return path.string() + " -\n";
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  std::string line = (error ? path : absolute).string();
  line += ' ' + std::to_string(st.st_size) + ' ' + std::to_string(st.st_mtim.tv_sec) + '.' +
          std::to_string(st.st_mtim.tv_nsec) + ' ' + std::to_string(st.st_ctim.tv_sec) + '.' +
          std::to_string(st.st_ctim.tv_nsec) + ' ' + std::to_string(st.st_dev) + ':' +
          std::to_string(st.st_ino);
  return line + '\n';
}

// The file names a configuration gives its dictionaries ("file": "X"); nothing
// when a name holds an escape, which this reading does not undo.
std::optional<std::vector<std::string>> DictionaryNames(std::string_view json) {
  std::vector<std::string> names;
  constexpr std::string_view kFile = "\"file\"";
  for (size_t at = json.find(kFile); at != std::string_view::npos; at = json.find(kFile, at)) {
    at += kFile.size();
    auto skip_space = [&] {
      while (at < json.size() &&
             (json[at] == ' ' || json[at] == '\t' || json[at] == '\r' || json[at] == '\n'))
        ++at;
    };
    skip_space();
    if (at >= json.size() || json[at] != ':') continue;
    ++at;
    skip_space();
    if (at >= json.size() || json[at] != '"') continue;
    const size_t close = json.find('"', at + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view name = json.substr(at + 1, close - at - 1);
    if (name.find('\\') != std::string_view::npos) return std::nullopt;
    names.emplace_back(name);
    at = close + 1;
  }
  return names;
}

uint64_t Checksum(std::string_view bytes) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001B3ull;
  return h ^ (h >> 29);
}

void PutU32(std::string& out, uint32_t v) {
  out.append(reinterpret_cast<const char*>(&v), 4);
}

// Reads the cache's fields in order; once a read fails, every later one does.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return at_ == bytes_.size(); }
  std::string_view Take(size_t n) {
    if (!ok_ || bytes_.size() - at_ < n) {
      ok_ = false;
      return {};
    }
    at_ += n;
    return bytes_.substr(at_ - n, n);
  }
  uint32_t U32() {
    uint32_t v = 0;
    const std::string_view b = Take(4);
    if (ok_) std::memcpy(&v, b.data(), 4);
    return v;
  }
  uint8_t U8() {
    const std::string_view b = Take(1);
    return ok_ ? static_cast<uint8_t>(b[0]) : 0;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

bool ReadEntries(Reader& in, uint32_t count, std::vector<ScriptEntry>& into) {
  // Every entry takes at least three bytes: no count beyond that is believed.
  into.reserve(std::min<size_t>(count, 1 << 22));
  for (uint32_t i = 0; i < count && in.ok(); ++i) {
    ScriptEntry e;
    const uint8_t lines_up = in.U8();
    const uint8_t size = in.U8();
    e.key = in.Take(size);
    e.replacement = in.Take(size);
    e.lines_up = lines_up != 0;
    if (lines_up > 1 || size == 0) return false;
    into.push_back(std::move(e));
  }
  return in.ok();
}

bool PutEntries(std::string& out, const std::vector<ScriptEntry>& entries) {
  PutU32(out, static_cast<uint32_t>(entries.size()));
  for (const ScriptEntry& e : entries) {
    if (e.key.empty() || e.key.size() > 255 || e.replacement.size() != e.key.size()) return false;
    out += static_cast<char>(e.lines_up ? 1 : 0);
    out += static_cast<char>(e.key.size());
    out += e.key;
    out += e.replacement;
  }
  return true;
}

}  // namespace

std::optional<std::string> OpenccFingerprint(const std::string& config) {
  const std::optional<std::string> found = FindOpenccConfig(config);
  if (!found) return std::nullopt;
  const FileBytes json = ReadWholeFile(*found);
  if (json.error) return std::nullopt;
  const std::optional<std::vector<std::string>> names = DictionaryNames(json.bytes);
  if (!names) return std::nullopt;
  std::string print = "configuration " + Describe(*found);
  print += "content " + std::to_string(Checksum(json.bytes)) + '\n';
  // OpenCC looks for a dictionary in the working folder, beside the
  // configuration and in its data folder: a change in any of them counts.
  const fs::path beside = fs::path(*found).parent_path();
  for (const std::string& name : *names) {
    print += "dictionary " + Describe(name);
    if (!beside.empty()) print += "dictionary " + Describe(beside / name);
    print += "dictionary " + Describe(std::string(kOpenccDataFolder) + name);
  }
  // The library reads the dictionaries and the C library's GB18030 tables
  // give the bytes of every entry.
  Dl_info library{};
  if (dladdr(reinterpret_cast<void*>(&opencc_convert_utf8), &library) != 0 && library.dli_fname) {
    print += "library " + Describe(library.dli_fname);
  }
  print += std::string("libc ") + gnu_get_libc_version() + '\n';
  return print;
}

std::optional<ScriptDictionary> ReadScriptCache(const fs::path& file, std::string_view fingerprint) {
  const FileBytes content = ReadWholeFile(file);
  if (content.error || content.bytes.size() < kMagic.size() + 8) return std::nullopt;
  const std::string_view bytes = content.bytes;
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  uint64_t sum;
  std::memcpy(&sum, bytes.data() + body.size(), 8);
  if (sum != Checksum(body)) return std::nullopt;
  Reader in(body);
  if (in.Take(kMagic.size()) != kMagic) return std::nullopt;
  if (in.Take(in.U32()) != fingerprint || !in.ok()) return std::nullopt;
  ScriptDictionary dictionary;
  if (!ReadEntries(in, in.U32(), dictionary.phrases)) return std::nullopt;
  if (!ReadEntries(in, in.U32(), dictionary.characters)) return std::nullopt;
  if (!in.AtEnd()) return std::nullopt;
  return dictionary;
}

bool WriteScriptCache(const fs::path& file, std::string_view fingerprint,
                      const ScriptDictionary& dictionary) {
  std::string out(kMagic);
  PutU32(out, static_cast<uint32_t>(fingerprint.size()));
  out += fingerprint;
  if (!PutEntries(out, dictionary.phrases) || !PutEntries(out, dictionary.characters)) return false;
  const uint64_t sum = Checksum(out);
  out.append(reinterpret_cast<const char*>(&sum), 8);
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  return !ReplaceFileContent(file, {out});
}

}  // namespace paiban::platform
