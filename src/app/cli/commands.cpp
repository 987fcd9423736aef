#include "app/cli/commands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_set>

#include "app/cli/progress.h"
#include "engine/runner.h"
#include "files/batch.h"
#include "files/folder_list.h"
#include "files/reader.h"
#include "files/shard.h"
#include "files/writer.h"
#include "platform/chinese_script.h"
#include "platform/file_io.h"
#include "platform/gb18030.h"
#include "platform/random.h"
#include "settings/location.h"
#include "settings/settings_file.h"
#include "ui/headless_controls.h"
#include "ui/main_window.h"
#include "ui/pipeline_store.h"

namespace paiban::cli {
namespace {

namespace fs = std::filesystem;

// Internal text for the terminal: UTF-8, with the window's CR LF as LF.
std::string ForTerminal(std::string_view text) {
  std::string utf8 = platform::Gb18030ToUtf8(text);
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    out += utf8[i];
  }
  return out;
}

// The configuration on a window without a screen.
class Session {
 public:
  // False, with the reason in `error`, when the file cannot be read or holds
  // no configuration of this program. The file itself is never changed.
  bool Load(const std::optional<fs::path>& config, std::string& error) {
    const fs::path path = config ? *config : settings::MainSettingsPath();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      error = "找不到配置文件 / configuration file not found: " + path.string();
      return false;
    }
    if (!file_.OpenForReading(path)) {
      error = "无法读取配置文件 / cannot read configuration file: " + path.string();
      return false;
    }
    if (!ui::HoldsConfiguration(file_)) {
      error = "不是本程序的配置文件 / not a configuration of this program: " + path.string();
      return false;
    }
    window_ = std::make_unique<ui::MainWindow>(controls_, file_);
    controls_.Attach(window_.get());
    controls_.Create();
    return true;
  }

  std::vector<engine::FunctionItem> RunItems() const { return window_->RunItems(); }

  // The window's batch choices with the command line's over them.
  ui::BatchChoices Choices(const Options& options) const {
    ui::BatchChoices choices = window_->CurrentBatchChoices();
    if (options.filter) choices.filter = *options.filter;
    if (options.encoding) choices.settings.output_encoding = *options.encoding;
    choices.settings.random_names = choices.settings.random_names || options.random_names;
    if (options.jobs) choices.settings.jobs = *options.jobs;
    // The files' random sources come from the seed; without one, from a draw
    // of the clock-seeded source.
    choices.settings.seed = options.seed ? *options.seed : platform::ProcessRandom().Below(UINT64_MAX);
    choices.recursive = choices.recursive || options.recursive;
    return choices;
  }

 private:
  settings::SettingsFile file_;
  ui::HeadlessControls controls_;
  std::unique_ptr<ui::MainWindow> window_;
};

void Report(std::FILE* err, const std::vector<engine::PatternProblem>& problems) {
  for (const engine::PatternProblem& p : problems) {
    std::fprintf(err, "paiban-cli: %s\n",
                 ForTerminal(engine::PatternProblemText(p, engine::ProblemTelling::Terminal)).c_str());
  }
}

enum class ReadEnd { Whole, Failed, TooLarge };

// All bytes of `fd`, but never more than one past `most_bytes`: an endless
// input such as /dev/zero stops at the ceiling.
ReadEnd ReadAll(int fd, std::string& bytes, size_t most_bytes) {
  char buffer[1 << 16];
  for (;;) {
    const size_t room = most_bytes - std::min(most_bytes, bytes.size()) + 1;
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, room));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadEnd::Failed;
    if (n == 0) return ReadEnd::Whole;
    // Grown as append would grow it, but never beyond one byte past the ceiling.
    if (bytes.capacity() - bytes.size() < static_cast<size_t>(n)) {
      bytes.reserve(std::min(std::max(bytes.capacity() * 2, bytes.size() + static_cast<size_t>(n)),
                             most_bytes == SIZE_MAX ? SIZE_MAX : most_bytes + 1));
    }
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > most_bytes) return ReadEnd::TooLarge;
  }
}

// What of a run goes on from one file to the next, in both languages, for
// the note of a sharded run.
struct Crossing {
  const char* chinese;
  const char* english;
};

std::optional<Crossing> StateAcrossFiles(const engine::Runner& runner, const files::BatchSettings& settings,
                                         const std::vector<fs::path>& list) {
  for (const engine::Stage& stage : runner.stages()) {
    if (stage.enabled() && stage.CarriesState()) {
      return Crossing{"关键词的顺序调用或不重复随机", "the keyword sequence or no-repeat pool"};
    }
  }
  if (settings.random_names) return Crossing{"随机改名的重名编号", "the numbering of equal random names"};
  std::unordered_set<std::string> names;
  for (const fs::path& file : list) {
    if (!names.insert(file.filename().native()).second) {
      return Crossing{"同名结果的编号", "the numbering of results of equal names"};
    }
  }
  return std::nullopt;
}

std::string SizeText(size_t bytes);

// "结果过大 / result too large: more than 512M (--max-size)" and its kin.
std::string AboveCeiling(std::string_view what, size_t most_bytes) {
  return std::string(what) + ": more than " + SizeText(most_bytes) + " (--max-size)";
}

std::string SizeText(size_t bytes) {
  if (bytes % (size_t{1} << 30) == 0) return std::to_string(bytes >> 30) + "G";
  if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + "M";
  if (bytes % (size_t{1} << 10) == 0) return std::to_string(bytes >> 10) + "K";
  return std::to_string(bytes);
}

// Seeds the random source and loads the configuration; false (said on
// standard error) when there is none to run.
bool Start(const Options& options, Session& session, std::FILE* err) {
  if (options.seed) platform::SeedRandom(*options.seed);
  // The script tables, made from OpenCC's dictionaries once, are kept beside
  // the window's settings, where the window keeps them too.
  platform::SetChineseScriptCacheFolder(settings::MainSettingsPath().parent_path());
  std::string error;
  if (session.Load(options.config, error)) return true;
  std::fprintf(err, "paiban-cli: %s\n", error.c_str());
  return false;
}

}  // namespace

int Apply(const Options& options, int input_fd, std::FILE* out, std::FILE* err) {
  Session session;
  if (!Start(options, session, err)) return kExitUsage;
  const size_t most_bytes = options.most_bytes.value_or(engine::kDefaultMostTextBytes);
  std::string bytes;
  switch (ReadAll(input_fd, bytes, most_bytes)) {
    case ReadEnd::Whole: break;
    case ReadEnd::Failed:
      std::fprintf(err, "paiban-cli: 无法读取标准输入 / cannot read standard input: %s\n",
                   std::strerror(errno));
      return kExitUsage;
    case ReadEnd::TooLarge:
      std::fprintf(err, "paiban-cli: %s\n", AboveCeiling("输入过大 / input too large", most_bytes).c_str());
      return kExitFailed;
  }
  // Memory running out anywhere on the way fails this input with a message,
  // as it fails one file of a batch.
  try {
    files::DecodedText input = files::DecodeFileContent(std::move(bytes));
    engine::Runner runner;
    runner.SetMostTextBytes(most_bytes);
    runner.Prepare(session.RunItems());
    Report(err, runner.TakeNewProblems());
    engine::AppliedText applied = runner.ApplyChecked(std::move(input.text));
    Report(err, runner.TakeNewProblems());
    runner.End();
    if (applied.failure) {
      std::fprintf(err, "paiban-cli: %s\n",
                   *applied.failure == engine::TextFailure::TooLarge
                       ? AboveCeiling("结果过大 / result too large", most_bytes).c_str()
                       : "内存不足 / out of memory");
      return kExitFailed;
    }
    const files::EncodingCode encoding =
        files::EncodingFor(session.Choices(options).settings.output_encoding, input.encoding);
    auto put = [out](std::string_view bytes) {
      return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    };
    bool written;
    if (encoding == files::EncodingCode::Ansi) {
      // The text's own bytes, up to its first NUL: no copy of a large result.
      const std::string_view text = applied.text;
      written = put(text.substr(0, text.find('\0'))) && std::fflush(out) == 0;
    } else {
      const files::EncodedText encoded = files::EncodeForFile(applied.text, encoding);
      std::string().swap(applied.text);
      written = put(encoded.mark) && put(encoded.bytes) && std::fflush(out) == 0;
    }
    if (!written) {
      std::fprintf(err, "paiban-cli: 无法写入标准输出 / cannot write standard output: %s\n",
                   std::strerror(errno));
      return kExitFailed;
    }
  } catch (const std::bad_alloc&) {
    std::fprintf(err, "paiban-cli: 内存不足 / out of memory\n");
    return kExitFailed;
  }
  return kExitOk;
}

int Run(const Options& options, std::FILE* out, std::FILE* err) {
  // A report that could not be written is found out before anything runs.
  if (options.report) {
    std::error_code ec;
    const fs::path folder =
        options.report->parent_path().empty() ? fs::path(".") : options.report->parent_path();
    if (!fs::is_directory(folder, ec) || fs::is_directory(*options.report, ec)) {
      std::fprintf(err, "paiban-cli: 报告无法写在这里 / the report cannot be written there: %s\n",
                   options.report->c_str());
      return kExitUsage;
    }
  }
  Session session;
  if (!Start(options, session, err)) return kExitUsage;
  ui::BatchChoices choices = session.Choices(options);
  choices.settings.dry_run = options.dry_run;
  choices.settings.report = options.report.has_value() || options.dry_run;

  std::vector<fs::path> list;
  std::vector<files::ListingFailure> unreadable;
  std::error_code ec;
  if (options.paths.size() == 1 && fs::is_directory(options.paths[0], ec)) {
    if (choices.recursive) {
      files::TreeListing tree =
          files::ListTree(options.paths[0], choices.filter, files::ListingMode::Collection);
      list = std::move(tree.files);
      unreadable = std::move(tree.failures);
      choices.settings.keep_tree = true;
    } else {
      list = files::ListFolder(options.paths[0], choices.filter, files::ListingMode::Collection);
    }
    if (list.empty() && unreadable.empty()) {
      std::fprintf(err, "%s\n",
                   ForTerminal(files::EmptyFolderText(choices.filter, options.paths[0])).c_str());
      return kExitFailed;
    }
    choices.settings.root = options.paths[0];
  } else {
    list = options.paths;
  }

  engine::Runner runner;
  if (options.most_bytes) runner.SetMostTextBytes(*options.most_bytes);
  runner.Prepare(session.RunItems());
  Report(err, runner.TakeNewProblems());
  if (options.shard) {
    if (const std::optional<Crossing> crossing = StateAcrossFiles(runner, choices.settings, list)) {
      std::fprintf(err,
                   "paiban-cli: 注意：%s在文件之间延续，每一份各自从头开始，各份的结果合起来与一次运行不同 / "
                   "note: %s carries on from file to file; each share starts it afresh, so the shares "
                   "together differ from one run\n",
                   crossing->chinese, crossing->english);
    }
    const fs::path root =
        choices.settings.root.empty() && !list.empty() ? list.front().parent_path() : choices.settings.root;
    list = files::FilesOfShard(list, root, *options.shard);
    choices.settings.root = root;
    if (list.empty()) {
      std::fprintf(err, "paiban-cli: 这一份没有文件 / this share holds no file (%d/%d)\n",
                   options.shard->index, options.shard->count);
      runner.End();
      return kExitOk;
    }
  }
  CatchStopRequests();
  TerminalProgress progress(
      err, isatty(fileno(err)) ? TerminalProgress::Style::LiveBar : TerminalProgress::Style::PlainLines);
  files::BatchSummary summary = files::RunBatch(list, runner, choices.settings, progress);
  progress.Finish();
  runner.End();
  if (summary.output_folder.empty()) summary.output_folder = choices.settings.root / "处理结果";
  files::AddListingFailures(summary, unreadable, choices.settings);
  if (choices.settings.report) {
    const std::string text = files::ReportText(
        summary.report, options.report ? files::ReportFormatFor(*options.report) : files::ReportFormat::Tsv);
    if (options.report) {
      // Whole or not at all: a crash leaves the old report, or none.
      if (const std::error_code error = platform::ReplaceFileContent(*options.report, {text})) {
        std::fprintf(err, "paiban-cli: 无法写入报告 / cannot write the report: %s: %s\n",
                     options.report->c_str(), error.message().c_str());
      }
    } else {
      std::fwrite(text.data(), 1, text.size(), out);
      std::fflush(out);
    }
  }

  // Problems met while running are told by the summary, with the pattern.
  if (summary.folder_error) {
    std::fprintf(err, "paiban-cli: 无法创建文件夹 / cannot create folder: %s: %s\n",
                 summary.output_folder.c_str(), summary.folder_error.message().c_str());
  }
  for (const files::FileFailure& f : summary.failures) {
    switch (f.step) {
      case files::FailedStep::Read:
        std::fprintf(err, "paiban-cli: 无法读取 / cannot read: %s: %s\n", f.file.c_str(),
                     f.error == std::errc::file_too_large
                         ? AboveCeiling("文件过大 / file too large", runner.most_text_bytes()).c_str()
                         : f.error.message().c_str());
        break;
      case files::FailedStep::Process:
        std::fprintf(err, "paiban-cli: 无法处理 / cannot process: %s: %s\n", f.file.c_str(),
                     f.error == std::errc::file_too_large
                         ? AboveCeiling("结果过大 / result too large", runner.most_text_bytes()).c_str()
                         : "内存不足 / out of memory");
        break;
      case files::FailedStep::Write:
        // Without a result path the folder could not be made, which was said once above.
        if (!f.target.empty()) {
          std::fprintf(err, "paiban-cli: 无法写入 / cannot write: %s: %s\n", f.target.c_str(),
                       f.error.message().c_str());
        }
        break;
    }
  }
  if (summary.dry_run)
    std::fprintf(err, "paiban-cli: 试运行，没有写入任何文件 / dry run: nothing was written\n");
  std::fprintf(err, "%s\n", ForTerminal(files::SummaryText(summary, files::SummaryFor::CommandLine)).c_str());
  const bool all_done = summary.failures.empty() && !summary.stopped && summary.processed == summary.total;
  return all_done ? kExitOk : kExitFailed;
}

}  // namespace paiban::cli
