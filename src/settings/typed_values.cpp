// The typed layer of SettingsFile: texts, numbers, flags, side files and check
// boxes, each turned into its stored form and handed to the raw values.

#include <system_error>

#include "platform/file_io.h"
#include "platform/gb18030.h"
#include "settings/settings_file.h"
#include "settings/stored_forms.h"

namespace paiban::settings {
namespace {

// Names become parts of a file name; "/" would lead into another folder.
bool UsableInFileName(std::string_view name) {
  return name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace

void SettingsFile::SetSection(std::string_view section) {
  section_ = section;
  section_gb_ = platform::Gb(section);
}

std::filesystem::path SettingsFile::SideFilePath(std::string_view key) const {
  if (path_.empty() || !UsableInFileName(section_) || !UsableInFileName(key)) return {};
  std::string name = section_;
  name += '-';
  name += key;
  name += ".ibn";
  return path_.parent_path() / "inibin" / name;
}

std::string SettingsFile::ReadSideFile(std::string_view key, std::string_view default_bytes) {
  const std::filesystem::path file = SideFilePath(key);
  if (file.empty()) return std::string(default_bytes);
  platform::FileBytes read = platform::ReadWholeFile(file);
  if (read.error || read.bytes.empty()) return std::string(default_bytes);
  return std::move(read.bytes);
}

bool SettingsFile::WriteSideFile(std::string_view key, std::string_view bytes) {
  const std::filesystem::path file = SideFilePath(key);
  if (file.empty()) return false;
  // Side files belong to the settings file: whoever may not write it, because
  // another process has it or it is read-only, leaves its side files alone.
  if (!IsOpen()) {
    TellCannotSave();
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error || platform::ReplaceFileContent(file, {bytes}, platform::Durability::Synced)) {
    TellCannotSave();
    return false;
  }
  return true;
}

bool SettingsFile::WriteText(std::string_view key, std::string_view text) {
  return WriteValue(section_gb_, platform::Gb(key), StoredText(text)) == WriteResult::Stored;
}

std::string SettingsFile::ReadText(std::string_view key, std::string_view default_text) {
  return TextFromStored(ReadValue(section_gb_, platform::Gb(key), StoredText(default_text)));
}

bool SettingsFile::WriteNumber(std::string_view key, double number) {
  return WriteValue(section_gb_, platform::Gb(key), StoredNumber(number)) == WriteResult::Stored;
}

double SettingsFile::ReadNumber(std::string_view key, double default_number) {
  return NumberFromStored(ReadValue(section_gb_, platform::Gb(key), StoredNumber(default_number)));
}

bool SettingsFile::WriteFlag(std::string_view key, bool flag) {
  return WriteValue(section_gb_, platform::Gb(key), StoredFlag(flag)) == WriteResult::Stored;
}

bool SettingsFile::ReadFlag(std::string_view key, bool default_flag) {
  return FlagFromStored(ReadValue(section_gb_, platform::Gb(key), StoredFlag(default_flag)));
}

}  // namespace paiban::settings
