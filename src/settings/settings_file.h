#pragma once

// SettingsFile: the program's own INI engine and the typed values on top of it.
//
// The file is GBK text with CR LF lines: section headers "[name]" and value
// lines "key=value". The object keeps the whole file in memory and, after
// every change, gives the file on disk exactly those bytes, so there is no
// separate save step; a crash leaves the file as it was before or after a
// write, never torn. While an object has a file open for updates, no other
// process of the program (and no other object) can write that file.
//
// Layout rules, all byte for byte:
// - A header counts only at the start of the content or directly after CR LF.
// - A key is found only at the start of a line, between its section's header
//   and the next header; its value runs from the "=" right after the key to
//   the next CR LF or the end. So a value may itself hold "=".
// - A new section is appended at the end (CR LF first unless the content is
//   empty); a new key becomes the first line under its header, so keys written
//   for the first time stand newest first. A file the program creates never
//   ends with CR LF; a loaded file that does keeps it.
// - Lines ended by LF alone are not lines here: their headers (except one at
//   the very start) and keys are not found, and what the program writes goes
//   into a section of its own, leaving those lines as they are.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_host.h"
#include "settings/write_lock.h"

namespace paiban::settings {

enum class WriteResult : int {
  Stored = 0,   // in the content and in the file
  Failed = -1,  // refused, or kept only in memory because the file cannot be written
  Queued = 3,   // another write is running; this one follows when it ends
};

class SettingsFile {
 public:
  // Without a host, messages go to standard error and no events are processed.
  explicit SettingsFile(SettingsHost* host = nullptr) : host_(host) {}
  virtual ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  void SetHost(SettingsHost* host) { host_ = host; }

  // Closes what was open, then loads the file (nothing when it does not
  // exist) and opens it for updates, creating it when missing and locking it
  // against other writers. True when it is open for updates. Otherwise the
  // loaded content can still be read, and changes stay in memory; the user is
  // told so once, at the first change that cannot be saved. A file without
  // any write permission counts as read-only, also for a privileged user.
  // A file that starts with a UTF-8 or UTF-16 byte-order mark was saved by a
  // text editor; it is read in that encoding and written back as GBK.
  bool Open(const std::filesystem::path& path);
  // Loads the file for looking values up only: nothing is created or locked,
  // and changes stay in memory without a word. False when it cannot be read.
  bool OpenForReading(const std::filesystem::path& path);
  // Writes what a batch still holds, lets go of the file and empties the content.
  void Close();
  bool IsOpen() const { return lock_.held(); }
  const std::filesystem::path& path() const { return path_; }
  const std::string& content() const { return content_; }

  // --- Raw values: section, key and value are the file's own bytes (GBK). ---

  // The stored value, or `default_value` when the section or the key is
  // missing. A key stored with an empty value gives the empty text.
  std::string ReadValue(std::string_view section, std::string_view key, std::string_view default_value);

  // Queues the write and, unless another write is running, carries out the
  // queue in order; the answer is that of this write, or Queued. Refused
  // (Failed, nothing changes) are: a section holding CR or LF, a key holding
  // "=", CR or LF, and a value holding CR LF, since any of them would change
  // the file's lines. Failed also when the section cannot be made, with two
  // messages to the user, and when the change could not reach the file.
  WriteResult WriteValue(std::string_view section, std::string_view key, std::string_view value);
  // Carries out queued writes in order: Failed when there are none, Queued
  // while a write is running, otherwise the answer of the first.
  WriteResult RunPendingWrites();

  // 0-based: where the first header starts that begins after `from` and ends
  // before `to`, the test for "this key belongs to a later section".
  std::optional<size_t> FindSectionHeaderBetween(size_t from, size_t to) const;

  // A batch groups a burst of writes, such as a whole save, into one update of
  // the file on disk. Inside it every write changes the content and reads see
  // the change, but the file keeps its state from before the batch until the
  // batch ends and then changes in one step: a crash in the middle of a save
  // leaves the whole old configuration rather than half of the new one, and
  // getting the file to the disk is paid for once instead of per key.
  // Outside a batch, each write that changes the content waits for the disk,
  // which for a burst of a thousand writes adds up to seconds on a slow disk.
  // Batches nest; the outermost end writes. EndBatch is false when the file
  // could not be written.
  void BeginBatch() { ++batch_depth_; }
  bool EndBatch();
  class Batch {
   public:
    explicit Batch(SettingsFile& file) : file_(file) { file_.BeginBatch(); }
    ~Batch() {
      if (!ended_) file_.EndBatch();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    bool End() {
      ended_ = true;
      return file_.EndBatch();
    }

   private:
    SettingsFile& file_;
    bool ended_ = false;
  };

  // --- Typed values. Section names and keys are UTF-8, as in the source; they
  // become GBK at this border. Texts and byte blocks are internal text. ---

  // The section the typed operations below use, until the next call.
  void SetSection(std::string_view section);
  const std::string& section() const { return section_; }

  // The side file of a byte block: the folder "inibin" beside the INI file,
  // file "<section>-<key>.ibn" (UTF-8). Empty when no file is open or a name
  // holds "/" or NUL.
  std::filesystem::path SideFilePath(std::string_view key) const;
  // The side file's bytes, or the default when it is missing, empty or unreadable.
  std::string ReadSideFile(std::string_view key, std::string_view default_bytes);
  // Writes the side file in one step, making "inibin" when needed. False when
  // the settings file is not open for updates or the side file cannot be written.
  bool WriteSideFile(std::string_view key, std::string_view bytes);

  // Writers answer true when the value was stored at once; a queued write is
  // still carried out later. Readers give the default when nothing is stored,
  // after passing it through the stored form (a number keeps 13 digits).
  bool WriteText(std::string_view key, std::string_view text);
  std::string ReadText(std::string_view key, std::string_view default_text);
  bool WriteNumber(std::string_view key, double number);
  double ReadNumber(std::string_view key, double default_number);
  bool WriteFlag(std::string_view key, bool flag);
  bool ReadFlag(std::string_view key, bool default_flag);

 protected:
  // Where the header of `section` starts, searching from `from`. A test may
  // override it to make a header impossible to find.
  virtual std::optional<size_t> FindSectionHeader(std::string_view section, size_t from) const;

 private:
  struct PendingWrite {
    std::string section;
    std::string key;
    std::string value;
  };
  WriteResult CarryOutWrite(const PendingWrite& write);
  WriteResult Finish(bool changed, WriteResult answer);
  // The position of the header's "]", when the header search gave a sound one.
  std::optional<size_t> HeaderEnd(std::string_view section, size_t from) const;
  std::optional<size_t> FindValue(size_t header_end, std::string_view key) const;
  size_t ValueEnd(size_t value_start) const;
  // Gives the file the content's bytes unless a batch runs; false when that failed.
  bool Persist();
  bool WriteToDisk();
  void TellCannotSave();
  void Notify(Notice notice);
  void ProcessEvents();

  SettingsHost* host_ = nullptr;
  std::filesystem::path path_;    // as given to Open
  std::filesystem::path target_;  // the file written: path_ with a symbolic link followed
  std::string content_;
  WriteLock lock_;
  bool busy_ = false;
  std::deque<PendingWrite> pending_;
  int batch_depth_ = 0;
  bool unsaved_ = false;  // the content holds changes the file does not
  bool told_cannot_save_ = false;
  std::string section_;     // UTF-8
  std::string section_gb_;  // the same in the file's bytes
};

}  // namespace paiban::settings
