#include "files/batch.h"

#include <new>
#include <optional>
#include <unordered_set>

#include "engine/random_text.h"
#include "files/elapsed_time.h"
#include "files/folder_path.h"
#include "files/output_name.h"
#include "files/reader.h"
#include "files/writer.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gb18030.h"
#include "platform/text_buffer.h"

namespace paiban::files {
namespace {

namespace fs = std::filesystem;

// The result's file name. A random name whose sentence came out empty (a text
// of tags only) would be ".htm", a hidden file here; the input's own name is
// the better fallback.
fs::path ResultName(const fs::path& file, const std::string& text, const BatchSettings& settings) {
  if (!settings.random_names) return OutputFileName(file);
  const std::string name =
      engine::RandomFileName(text, platform::Utf8ToGb18030(file.filename().string()));
  if (name.empty() || name.front() == '.') return OutputFileName(file);
  return RandomOutputFileName(name);
}

// A name not yet given to another file of this batch: "name (2).ext" and so on.
// Sets of paths by path equality, hashed: a batch looks up every output name
// among thousands. The hash is of the last element only (what follows the
// last "/"), which equal paths share, and which tells a batch's files apart.
struct PathHash {
  size_t operator()(const fs::path& path) const {
    const std::string& whole = path.native();
    const size_t slash = whole.rfind('/');
    return std::hash<std::string_view>{}(std::string_view(whole).substr(slash == std::string::npos ? 0 : slash + 1));
  }
};
// Without a doubled "/" a path's string spells its elements one way only, so
// two such paths are equal exactly when their strings are; comparing the
// strings spares walking the elements of an output and of the input of the
// same name.
struct PathEqual {
  bool operator()(const fs::path& a, const fs::path& b) const {
    if (a.native().find("//") == std::string::npos && b.native().find("//") == std::string::npos) {
      return a.native() == b.native();
    }
    return a == b;
  }
};
using PathSet = std::unordered_set<fs::path, PathHash, PathEqual>;

fs::path UniqueTarget(const fs::path& folder, const fs::path& name, PathSet& used) {
  fs::path target = folder / FitFileName(name);
  for (int k = 2; used.count(target); ++k) target = folder / FitFileName(name, " (" + std::to_string(k) + ")");
  used.insert(target);
  return target;
}

std::string Number(size_t n) { return std::to_string(n); }

}  // namespace

fs::path OutputFolderFor(const fs::path& first_file) {
  return first_file.parent_path() / "处理结果";
}

BatchSummary RunBatch(const std::vector<fs::path>& files, engine::Runner& runner, const BatchSettings& settings,
                      BatchHost& host) {
  BatchSummary summary;
  summary.total = static_cast<int>(files.size());
  if (files.empty()) return summary;
  const int64_t start = platform::MillisecondsNow();
  summary.output_folder = OutputFolderFor(files.front());
  // Made when the first result is due, so that a run whose inputs cannot be
  // read (a mistyped path) leaves the file system as it was.
  std::optional<bool> folder_made;

  CanonicalPaths canonical;
  PathSet inputs;
  for (const fs::path& file : files) inputs.insert(canonical.Of(file));
  PathSet used;
  const bool unchanged = runner.LeavesTextsAlone();

  // Runs a text that was read through the items and writes the result.
  auto process_file = [&](const fs::path& file, DecodedText& content) {
    const EncodingCode detected = content.encoding;
    engine::AppliedText applied = runner.ApplyChecked(std::move(content.text));
    for (engine::PatternProblem& p : runner.TakeNewProblems()) summary.problems.push_back(std::move(p));
    if (applied.failure) {
      summary.failures.push_back({file, FailedStep::Process,
                                  std::make_error_code(*applied.failure == engine::TextFailure::TooLarge
                                                           ? std::errc::file_too_large
                                                           : std::errc::not_enough_memory)});
      return;
    }
    std::string& text = applied.text;
    const fs::path target = UniqueTarget(summary.output_folder, ResultName(file, text, settings), used);
    if (!folder_made) {
      folder_made = MakeFolderPath(summary.output_folder, summary.folder_error);
      // What an earlier run killed in the middle of a replacement left there.
      if (*folder_made) platform::RemoveStaleTemporaries(summary.output_folder);
    }
    if (!*folder_made) {
      summary.failures.push_back({file, FailedStep::Write, summary.folder_error});
    } else if (inputs.count(canonical.Of(target))) {
      // The output folder is also where an input lives: never write over it.
      summary.failures.push_back(
          {file, FailedStep::Write, std::make_error_code(std::errc::file_exists), target});
    } else {
      const EncodingCode encoding = EncodingForChoice(settings.output_choice, detected);
      const WriteResult written = content.same_bytes && encoding == detected
                                      ? WriteSameBytes(target, content.same_bytes->content(), encoding)
                                      : WriteTextFile(target, text, encoding);
      if (written.ok) {
        ++summary.processed;
        summary.references += written.references;
      } else {
        summary.failures.push_back({file, FailedStep::Write, written.error, target});
      }
    }
    platform::GiveBackTextBuffer(std::move(text));
    if (content.same_bytes) platform::GiveBackTextBuffer(std::move(content.same_bytes->file));
  };

  for (size_t i = 0; i < files.size(); ++i) {
    const fs::path& file = files[i];
    host.ProcessEvents();
    host.FileStarting(summary.total, static_cast<int>(i) + 1, file);
    if (folder_made && !*folder_made) {
      // Nothing can be written: the reason is said once, with the folder.
      summary.failures.push_back({file, FailedStep::Write, summary.folder_error});
    } else {
      // A run that changes nothing writes each text back as the bytes it was
      // read from where they are sure to be the same, sparing the conversion;
      // in each file's own encoding and without names from the text, it does
      // not even need the text.
      ReadResult read =
          ReadTextFile(file,
                       !unchanged                                              ? KeepBytes::No
                       : settings.output_choice == 0 && !settings.random_names ? KeepBytes::InsteadOfText
                                                                               : KeepBytes::IfSame,
                       runner.most_text_bytes());
      if (read.status != ReadStatus::Ok) {
        summary.failures.push_back({file, FailedStep::Read, read.error});
      } else {
        try {
          process_file(file, read.content);
        } catch (const std::bad_alloc&) {
          // Naming or writing a result ran out of memory: this file fails,
          // the batch goes on.
          summary.failures.push_back(
              {file, FailedStep::Process, std::make_error_code(std::errc::not_enough_memory)});
        }
      }
    }
    if (host.StopRequested()) {
      summary.stopped = i + 1 < files.size();
      break;
    }
  }
  std::error_code error;
  summary.folder_exists = folder_made ? *folder_made : fs::is_directory(summary.output_folder, error);
  summary.elapsed_ms = platform::MillisecondsNow() - start;
  return summary;
}

std::string SummaryText(const BatchSummary& summary, SummaryFor where) {
  static const std::string kDone = platform::Gb("处理完成，已处理文件数 ");
  static const std::string kTook = platform::Gb("，耗费 ");
  static const std::string kStoredIn = platform::Gb("\r\n\r\n处理结果被存放在 ");
  static const std::string kOpen = platform::Gb("\r\n\r\n请问是否打开这个目录？");
  static const std::string kFailed = platform::Gb(" 个文件处理失败：");
  static const std::string kCannotRead = platform::Gb("（无法读取）");
  static const std::string kCannotWrite = platform::Gb("（无法写入）");
  static const std::string kFileTooLarge = platform::Gb("（文件过大）");
  static const std::string kResultTooLarge = platform::Gb("（结果过大）");
  static const std::string kOutOfMemory = platform::Gb("（内存不足）");
  static const std::string kNoFolder = platform::Gb("\r\n\r\n无法创建文件夹 ");
  static const std::string kMore = platform::Gb("……");
  static const std::string kReferences =
      platform::Gb(" 个字符在 Big5 中没有，已写成网页转义符（&#NNNNN;），浏览器中显示不变。");
  static const std::string kItem = platform::Gb("第 ");
  static const std::string kItemOpen = platform::Gb(" 项功能（");
  static const std::string kPatternFailed = platform::Gb("）的正则表达式无法使用，已跳过：");

  std::string text = kDone + Number(summary.processed) + kTook + ElapsedTimeText(summary.elapsed_ms);
  // No result went anywhere when every file failed: no folder to tell of.
  if (summary.folder_exists) {
    text += kStoredIn + platform::Utf8ToGb18030((summary.output_folder / "").string());
    if (where == SummaryFor::Window) text += kOpen;
  }
  if (!summary.failures.empty()) {
    constexpr size_t kShown = 5;
    text += "\r\n\r\n" + Number(summary.failures.size()) + kFailed;
    for (size_t i = 0; i < summary.failures.size() && i < kShown; ++i) {
      const FileFailure& f = summary.failures[i];
      const bool too_large = f.error == std::errc::file_too_large;
      const std::string& why = f.error == std::errc::not_enough_memory ? kOutOfMemory
                               : f.step == FailedStep::Read    ? (too_large ? kFileTooLarge : kCannotRead)
                               : f.step == FailedStep::Process ? kResultTooLarge
                                                               : kCannotWrite;
      text += "\r\n" + platform::Utf8ToGb18030(f.file.filename().string()) + why;
    }
    if (summary.failures.size() > kShown) text += "\r\n" + kMore;
  }
  if (summary.folder_error) {
    text += kNoFolder + platform::Utf8ToGb18030(summary.output_folder.string()) + platform::Gb("：") +
            platform::Utf8ToGb18030(summary.folder_error.message());
  }
  if (summary.references) text += "\r\n\r\n" + Number(summary.references) + kReferences;
  for (const engine::PatternProblem& p : summary.problems) {
    text += "\r\n\r\n" + kItem + Number(p.item) + kItemOpen + p.kind_name + kPatternFailed + p.pattern + "\r\n" +
            p.error.message;
  }
  return text;
}

std::string ProgressName(const fs::path& file) { return platform::Utf8ToGb18030(file.stem().string()); }

}  // namespace paiban::files
