#include "settings/settings_file.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "platform/codec.h"
#include "platform/file_io.h"
#include "platform/gb18030.h"
#include "platform/path_text.h"

namespace paiban::settings {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
// How often a write appends its section's header before it gives up.
constexpr int kMostHeaderAppends = 11;

// Where CR LF + `rest` first starts at or after `from`. The search runs on
// `rest` and checks the CR LF before it: every line of the file starts after a
// CR LF, so a search led by those two bytes stops at every line, while the
// C library's search for the rest skips most of the text.
size_t FindAtLineStart(std::string_view text, std::string_view rest, size_t from) {
  for (size_t pos = from + 2; pos < text.size();) {
    const void* hit = memmem(text.data() + pos, text.size() - pos, rest.data(), rest.size());
    if (!hit) break;
    const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    if (text[at - 2] == '\r' && text[at - 1] == '\n') return at - 2;
    pos = at + 1;
  }
  return std::string_view::npos;
}

bool HoldsLineBreakByte(std::string_view name) {
  return name.find_first_of("\r\n") != std::string_view::npos;
}

bool ValidSection(std::string_view section) {
  return !HoldsLineBreakByte(section);
}

bool ValidKey(std::string_view key) {
  // A key with "=" would be found by the lookup of its own first part.
  return !HoldsLineBreakByte(key) && key.find('=') == std::string_view::npos;
}

std::string Utf16BytesToGb(std::string_view bytes, bool big_endian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    units += static_cast<char16_t>(big_endian ? (b0 << 8) | b1 : (b1 << 8) | b0);
  }
  return platform::Utf16ToGb18030(units);
}

// The content of a loaded file. The program itself never writes a byte-order
// mark; a file that has one was saved by a text editor in a Unicode encoding,
// and reading its bytes as GBK would lose every setting in it.
std::string ContentFromFileBytes(std::string bytes) {
  const std::optional<platform::ByteOrderMark> mark = platform::SniffByteOrderMark(bytes);
  if (!mark) return bytes;
  const std::string_view content = std::string_view(bytes).substr(mark->length);
  switch (mark->charset) {
    case platform::Charset::Utf8: return platform::Utf8ToGb18030(content);
    case platform::Charset::Utf16Le: return Utf16BytesToGb(content, false);
    default: return Utf16BytesToGb(content, true);
  }
}

bool CreateEmptyFile(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  return close(fd) == 0;
}

}  // namespace

SettingsFile::~SettingsFile() {
  Close();
}

bool SettingsFile::Open(const std::filesystem::path& path) {
  Close();
  path_ = path;
  target_ = path;
  told_cannot_save_ = false;
  // Writing replaces the file, which would turn a symbolic link into a plain
  // file; the link's target is what gets written.
  std::error_code error;
  if (std::filesystem::is_symlink(path, error)) {
    std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (!error) target_ = std::move(resolved);
  }

  struct stat st;
  const bool exists = stat(target_.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return false;  // a folder, say: nothing to read or write
  // A file nobody may write is meant to stay as it is, even for a privileged user.
  const bool read_only = exists && ((st.st_mode & 0222) == 0 || access(target_.c_str(), W_OK) != 0);
  // Lock before loading, so that no other writer changes the file in between.
  if (!read_only && lock_.Acquire(target_) && !exists && !CreateEmptyFile(target_)) lock_.Release();

  platform::FileBytes file = platform::ReadWholeFile(target_);
  // Writing a file that could not be read would wipe what it holds.
  if (file.error) lock_.Release();
  content_ = ContentFromFileBytes(std::move(file.bytes));
  return lock_.held();
}

bool SettingsFile::OpenForReading(const std::filesystem::path& path) {
  Close();
  path_ = path;
  target_ = path;
  told_cannot_save_ = true;  // there is nobody to tell: reading was all that was asked
  platform::FileBytes file = platform::ReadWholeFile(path);
  if (file.error) return false;
  content_ = ContentFromFileBytes(std::move(file.bytes));
  return true;
}

void SettingsFile::Close() {
  if (unsaved_ && lock_.held()) WriteToDisk();
  lock_.Release();
  content_.clear();
  unsaved_ = false;
}

std::optional<size_t> SettingsFile::FindSectionHeader(std::string_view section, size_t from) const {
  std::string header;
  header.reserve(section.size() + 2);
  header += '[';
  header += section;
  header += ']';
  for (size_t at = content_.find(header, from); at != std::string::npos; at = content_.find(header, at + 1)) {
    if (at == 0 || (at >= 2 && content_.compare(at - 2, 2, kLineBreak) == 0)) return at;
  }
  return std::nullopt;
}

std::optional<size_t> SettingsFile::HeaderEnd(std::string_view section, size_t from) const {
  const std::optional<size_t> header = FindSectionHeader(section, from);
  if (!header || *header + section.size() + 2 > content_.size()) return std::nullopt;
  return *header + section.size() + 1;
}

std::optional<size_t> SettingsFile::FindSectionHeaderBetween(size_t from, size_t to) const {
  // A header is a line that starts with "[" and whose first CR LF follows "]".
  for (size_t pos = from;;) {
    const size_t open = FindAtLineStart(content_, "[", pos);
    if (open == std::string::npos || open >= to) return std::nullopt;
    const size_t bracket = open + 2;
    const size_t line_end = content_.find(kLineBreak, bracket);
    if (line_end == std::string::npos) return std::nullopt;
    if (content_[line_end - 1] == ']') {
      if (line_end - 1 > to) return std::nullopt;
      return bracket;
    }
    pos = bracket;
  }
}

std::optional<size_t> SettingsFile::FindValue(size_t header_end, std::string_view key) const {
  std::string line_start;
  line_start.reserve(key.size() + 1);
  line_start += key;
  line_start += '=';
  const size_t at = FindAtLineStart(content_, line_start, header_end);
  if (at == std::string::npos) return std::nullopt;
  if (FindSectionHeaderBetween(header_end + 1, at + 1)) return std::nullopt;  // a later section's key
  return at + 2 + line_start.size();
}

size_t SettingsFile::ValueEnd(size_t value_start) const {
  const size_t end = content_.find(kLineBreak, value_start);
  return end == std::string::npos ? content_.size() : end;
}

std::string SettingsFile::ReadValue(std::string_view section, std::string_view key,
                                    std::string_view default_value) {
  if (!ValidSection(section) || !ValidKey(key)) return std::string(default_value);
  ProcessEvents();
  const std::optional<size_t> header_end = HeaderEnd(section, 0);
  if (!header_end) return std::string(default_value);
  const std::optional<size_t> start = FindValue(*header_end, key);
  if (!start) return std::string(default_value);
  return content_.substr(*start, ValueEnd(*start) - *start);
}

WriteResult SettingsFile::WriteValue(std::string_view section, std::string_view key, std::string_view value) {
  pending_.push_back({std::string(section), std::string(key), std::string(value)});
  if (busy_) return WriteResult::Queued;
  return RunPendingWrites();
}

WriteResult SettingsFile::RunPendingWrites() {
  if (busy_) return WriteResult::Queued;
  if (pending_.empty()) return WriteResult::Failed;
  std::optional<WriteResult> first;
  while (!pending_.empty()) {
    const PendingWrite write = std::move(pending_.front());
    pending_.pop_front();
    busy_ = true;
    const WriteResult answer = CarryOutWrite(write);
    busy_ = false;
    if (!first) first = answer;
  }
  return *first;
}

WriteResult SettingsFile::CarryOutWrite(const PendingWrite& write) {
  if (!ValidSection(write.section) || !ValidKey(write.key) ||
      write.value.find(kLineBreak) != std::string::npos) {
    return WriteResult::Failed;
  }
  bool changed = false;
  int appends = 0;
  // The second pass finds the key the first one inserted.
  for (int pass = 0; pass < 2; ++pass) {
    ProcessEvents();  // a handler may change the content here; positions are found afresh
    std::optional<size_t> header_end = HeaderEnd(write.section, 0);
    while (!header_end) {
      if (appends == kMostHeaderAppends) {
        Finish(changed, WriteResult::Failed);
        static const std::string title = platform::Gb("柘沐：");
        static const std::string text =
            platform::Gb("配置模块出现意外，可能导致无法正常保存！详情请咨询柘沐。");
        static const std::string info = platform::Gb("信息：");
        Notify({title, text, Severity::Warning});
        Notify({info, content_, Severity::Plain});
        return WriteResult::Failed;
      }
      const size_t old_end = content_.size();
      if (!content_.empty()) content_ += kLineBreak;
      content_ += '[';
      content_ += write.section;
      content_ += ']';
      ++appends;
      changed = true;
      header_end = HeaderEnd(write.section, old_end);
    }

    if (const std::optional<size_t> start = FindValue(*header_end, write.key)) {
      const size_t length = ValueEnd(*start) - *start;
      if (content_.compare(*start, length, write.value) != 0) {
        content_.replace(*start, length, write.value);
        changed = true;
      }
      return Finish(changed, WriteResult::Stored);
    }
    if (pass == 1) break;

    std::string line;
    line.reserve(write.key.size() + 5);
    line += kLineBreak;
    line += write.key;
    line += '=';
    // The new line ends where the header's line ended. Should the header's
    // line go on (text after "]", or lines ended by LF alone), that rest
    // gets a line of its own instead of becoming the new key's old value,
    // which the write would then throw away.
    const size_t after = *header_end + 1;
    if (after < content_.size() && content_.compare(after, 2, kLineBreak) != 0) line += kLineBreak;
    content_.insert(after, line);
    changed = true;
  }
  // The inserted key was not found again: only a handler that emptied or
  // reloaded the content during event processing gets here.
  return Finish(changed, WriteResult::Failed);
}

WriteResult SettingsFile::Finish(bool changed, WriteResult answer) {
  if (!changed && !unsaved_) return answer;  // the file already holds the content
  return Persist() ? answer : WriteResult::Failed;
}

bool SettingsFile::Persist() {
  if (batch_depth_ == 0) return WriteToDisk();
  unsaved_ = true;
  if (lock_.held()) return true;
  TellCannotSave();
  return false;
}

bool SettingsFile::EndBatch() {
  if (batch_depth_ > 0 && --batch_depth_ > 0) return true;
  if (!unsaved_) return true;
  return WriteToDisk();
}

bool SettingsFile::WriteToDisk() {
  unsaved_ = true;
  if (!lock_.held() || platform::ReplaceFileContent(target_, {content_}, platform::Durability::Synced)) {
    TellCannotSave();
    return false;
  }
  unsaved_ = false;
  return true;
}

void SettingsFile::TellCannotSave() {
  if (told_cannot_save_ || path_.empty()) return;
  told_cannot_save_ = true;
  static const std::string title = platform::Gb("柘沐：");
  static const std::string before = platform::Gb("配置文件无法写入，本次运行中更改的设置将不会被保存：\r\n");
  static const std::string after =
      platform::Gb("\r\n\r\n文件可能是只读的、正被另一个程序使用，或者磁盘已满。");
  Notify({title, before + platform::PathText(path_) + after, Severity::Warning});
}

void SettingsFile::Notify(Notice notice) {
  if (host_) {
    host_->Notify(notice);
    return;
  }
  const std::string text = platform::Gb18030ToUtf8(notice.title + notice.text);
  std::fprintf(stderr, "paiban: %s\n", text.c_str());
}

void SettingsFile::ProcessEvents() {
  if (host_) host_->ProcessEvents();
}

}  // namespace paiban::settings
