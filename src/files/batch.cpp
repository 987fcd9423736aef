#include "files/batch.h"

#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <unordered_set>

#include "engine/catalogue.h"
#include "engine/random_text.h"
#include "files/elapsed_time.h"
#include "files/folder_path.h"
#include "files/output_name.h"
#include "files/reader.h"
#include "files/writer.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gb18030.h"
#include "platform/path_text.h"
#include "platform/text_buffer.h"

namespace paiban::files {
namespace {

namespace fs = std::filesystem;

// The result's file name. A random name whose sentence came out empty (a text
// of tags only) would be ".htm", a hidden file here; the input's own name is
// the better fallback.
fs::path ResultName(const fs::path& file, const std::string& text, const BatchSettings& settings,
                    platform::RandomSource& random) {
  if (!settings.random_names) return OutputFileName(file);
  const std::string name = engine::RandomFileName(text, platform::PathText(file.filename()), {}, random);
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
    return std::hash<std::string_view>{}(
        std::string_view(whole).substr(slash == std::string::npos ? 0 : slash + 1));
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
  for (int k = 2; used.count(target); ++k)
    target = folder / FitFileName(name, " (" + std::to_string(k) + ")");
  used.insert(target);
  return target;
}

std::string Number(size_t n) {
  return std::to_string(n);
}

std::error_code FailureError(engine::TextFailure failure) {
  return std::make_error_code(failure == engine::TextFailure::TooLarge ? std::errc::file_too_large
                                                                       : std::errc::not_enough_memory);
}

// One file on its way through the batch.
struct Job {
  Job(size_t i, const fs::path& f, uint64_t seed) : index(i), file(f), random(seed) {}

  size_t index;
  const fs::path& file;
  platform::RandomSource random;  // every draw the file's steps make
  ReadResult read;
  std::string text;
  std::vector<engine::PatternProblem> problems;
  fs::path target;
  std::optional<FileFailure> failure;
  WriteResult written;
  engine::Trace trace;  // which steps changed the text, for the report
};

// What the workers hand to the thread that called RunBatch: the files that
// finished, in input order, and the end of the run.
class Finishing {
 public:
  void Finished(const FileDone& done) {
    const std::lock_guard lock(mutex_);
    finished_.push_back(done);
    changed_.notify_one();
  }
  void End() {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_one();
  }
  // Waits a little for news; hands over the files finished meanwhile and
  // answers whether the run has ended.
  bool Wait(std::vector<FileDone>& finished) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return ended_ || !finished_.empty(); });
    finished.swap(finished_);
    return ended_ && finished.empty();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<FileDone> finished_;
  bool ended_ = false;
};

// A stretch of the run's stages that a file passes in one go: the stages
// that carry something to the next file take the files one at a time in
// input order, the others take them on any worker at once.
struct Stretch {
  size_t first, last;
  bool ordered;
};

std::vector<Stretch> Stretches(const std::vector<engine::Stage>& stages) {
  std::vector<Stretch> stretches;
  for (size_t i = 0; i < stages.size(); ++i) {
    const bool ordered = stages[i].enabled() && stages[i].CarriesState();
    if (stretches.empty() || stretches.back().ordered || ordered) {
      stretches.push_back({i, i + 1, ordered});
    } else {
      stretches.back().last = i + 1;
    }
  }
  return stretches;
}

// One batch: the steps a file takes, as a pipeline of oneTBB filters. The
// steps marked "in order" see the files one at a time in input order; the
// others run on any worker, several files at once.
class BatchRun {
 public:
  BatchRun(const std::vector<fs::path>& files, engine::Runner& runner, const BatchSettings& settings,
           BatchHost& host)
      : files_(files),
        runner_(runner),
        settings_(settings),
        host_(host),
        root_(settings.root.empty() ? files.front().parent_path() : settings.root) {
    summary_.total = static_cast<int>(files.size());
    summary_.dry_run = settings.dry_run;
    summary_.output_folder = settings.keep_tree ? root_ / "处理结果" : OutputFolderFor(files.front());
    for (const fs::path& file : files) inputs_.insert(canonical_.Of(file));
    // A run that changes nothing writes each text back as the bytes it was
    // read from where they are sure to be the same, sparing the conversion;
    // in each file's own encoding and without names from the text, it does
    // not even need the text.
    keep_ = !runner.LeavesTextsAlone() ? KeepBytes::No
            : settings.output_encoding == OutputEncoding::Original && !settings.random_names
                ? KeepBytes::InsteadOfText
                : KeepBytes::IfSame;
  }

  BatchSummary Run() {
    const int64_t start = platform::MillisecondsNow();
    const int jobs = std::max(settings_.jobs, 1);
    const tbb::filter<void, void> steps = Steps();
    // The workers run on a thread of their own, so that this one can keep
    // the window's events going and show the files as they finish.
    std::thread workers([&] {
      // More workers than cores is the caller's choice (files on a slow
      // disk, say); oneTBB would otherwise cap them at the cores.
      const tbb::global_control workers_allowed(tbb::global_control::max_allowed_parallelism,
                                                static_cast<size_t>(jobs));
      tbb::task_arena arena(jobs);
      // No more files in flight than workers: memory stays a few files'
      // worth whatever the batch, and one worker takes the files strictly
      // one by one.
      arena.execute([&] { tbb::parallel_pipeline(static_cast<size_t>(jobs), steps); });
      finishing_.End();
    });
    // The window handles its events before each file it shows.
    std::vector<FileDone> finished;
    for (size_t shown = 0;;) {
      host_.ProcessEvents();
      if (shown < finished.size()) {
        host_.FileFinished(finished[shown++]);
        continue;
      }
      finished.clear();
      shown = 0;
      if (finishing_.Wait(finished)) break;
    }
    workers.join();

    summary_.stopped = done_ < summary_.total;
    summary_.folder_error = folder_error_;
    std::error_code error;
    summary_.folder_exists = folder_made_        ? *folder_made_
                             : settings_.dry_run ? false
                                                 : fs::is_directory(summary_.output_folder, error);
    summary_.elapsed_ms = platform::MillisecondsNow() - start;
    return std::move(summary_);
  }

 private:
  tbb::filter<void, void> Steps() {
    using tbb::filter_mode;
    tbb::filter<void, Job*> steps =
        tbb::make_filter<void, Job*>(filter_mode::serial_in_order,
                                     [this](tbb::flow_control& control) { return Next(control); }) &
        tbb::make_filter<Job*, Job*>(filter_mode::parallel, [this](Job* job) { return Read(job); });
    for (const Stretch& stretch : Stretches(runner_.stages())) {
      steps = steps & tbb::make_filter<Job*, Job*>(
                          stretch.ordered ? filter_mode::serial_in_order : filter_mode::parallel,
                          [this, stretch](Job* job) { return Apply(job, stretch); });
    }
    return steps &
           tbb::make_filter<Job*, Job*>(filter_mode::serial_in_order,
                                        [this](Job* job) { return Name(job); }) &
           tbb::make_filter<Job*, Job*>(filter_mode::parallel, [this](Job* job) { return Write(job); }) &
           tbb::make_filter<Job*, void>(filter_mode::serial_in_order, [this](Job* job) { Finish(job); });
  }

  // In order: the next file, unless a stop came or none is left.
  Job* Next(tbb::flow_control& control) {
    if (next_ >= files_.size() || stop_) {
      control.stop();
      return nullptr;
    }
    const size_t i = next_++;
    return new Job(i, files_[i], platform::SeedFor(settings_.seed, BatchKey(files_[i], root_)));
  }

  Job* Read(Job* job) {
    if (folder_failed_) {
      // Nothing can be written: the reason is said once, with the folder.
      job->failure = FileFailure{job->file, FailedStep::Write, folder_error_};
      return job;
    }
    job->read = ReadTextFile(job->file, keep_, runner_.most_text_bytes());
    if (job->read.status != ReadStatus::Ok) {
      job->failure = FileFailure{job->file, FailedStep::Read, job->read.error};
    } else {
      job->text = std::move(job->read.content.text);
    }
    return job;
  }

  Job* Apply(Job* job, Stretch stretch) {
    if (job->failure) return job;
    engine::Workspace& work = workspaces_.local();
    work.random = &job->random;
    work.most_bytes = runner_.most_text_bytes();
    engine::AppliedText applied = runner_.ApplyRange(stretch.first, stretch.last, std::move(job->text), work,
                                                     job->problems, settings_.report ? &job->trace : nullptr);
    if (applied.failure) {
      job->failure = FileFailure{job->file, FailedStep::Process, FailureError(*applied.failure)};
    } else {
      job->text = std::move(applied.text);
    }
    return job;
  }

  // In order: the result's name, which must differ from those before it.
  Job* Name(Job* job) {
    if (job->failure) return job;
    // A tree's results keep their folders below the output folder.
    const fs::path folder = settings_.keep_tree
                                ? summary_.output_folder / job->file.parent_path().lexically_relative(root_)
                                : summary_.output_folder;
    try {
      job->target = UniqueTarget(folder.lexically_normal(),
                                 ResultName(job->file, job->text, settings_, job->random), used_);
    } catch (const std::bad_alloc&) {
      job->failure =
          FileFailure{job->file, FailedStep::Process, std::make_error_code(std::errc::not_enough_memory)};
      return job;
    }
    if (inputs_.count(canonical_.Of(job->target))) {
      // The output folder is also where an input lives: never write over it.
      job->failure = FileFailure{job->file, FailedStep::Write, std::make_error_code(std::errc::file_exists),
                                 job->target};
      return job;
    }
    if (!settings_.dry_run) MakeFolderFor(job);
    return job;
  }

  // Folders are made when the first result is due in them, so that a run
  // whose inputs cannot be read (a mistyped path) leaves the file system as
  // it was.
  void MakeFolderFor(Job* job) {
    if (!folder_made_) {
      folder_made_ = MakeFolderPath(summary_.output_folder, folder_error_);
      // What an earlier run killed in the middle of a replacement left there.
      if (*folder_made_) platform::RemoveStaleTemporaries(summary_.output_folder);
      folder_failed_ = !*folder_made_;
      made_.insert(summary_.output_folder.native());
    }
    if (!*folder_made_) {
      job->failure = FileFailure{job->file, FailedStep::Write, folder_error_};
      return;
    }
    const fs::path folder = job->target.parent_path();
    if (made_.count(folder.native())) return;
    std::error_code error;
    if (!MakeFolderPath(folder, error)) {
      job->failure = FileFailure{job->file, FailedStep::Write, error, job->target};
      return;
    }
    platform::RemoveStaleTemporaries(folder);
    made_.insert(folder.native());
  }

  Job* Write(Job* job) {
    if (!job->failure) {
      const EncodingCode detected = job->read.content.encoding;
      const EncodingCode encoding = EncodingFor(settings_.output_encoding, detected);
      const std::optional<SameBytes>& same = job->read.content.same_bytes;
      try {
        const Writing writing = settings_.dry_run ? Writing::Nowhere : Writing::ToDisk;
        job->written = same && encoding == detected
                           ? WriteSameBytes(job->target, same->content(), encoding, writing)
                           : WriteTextFile(job->target, job->text, encoding, writing);
        if (!job->written.ok) {
          job->failure = FileFailure{job->file, FailedStep::Write, job->written.error, job->target};
        }
      } catch (const std::bad_alloc&) {
        // Encoding the result ran out of memory: this file fails, the batch goes on.
        job->failure =
            FileFailure{job->file, FailedStep::Process, std::make_error_code(std::errc::not_enough_memory)};
      }
    }
    // The buffers serve the worker's next file.
    platform::GiveBackTextBuffer(std::move(job->text));
    if (job->read.content.same_bytes)
      platform::GiveBackTextBuffer(std::move(job->read.content.same_bytes->file));
    return job;
  }

  // In order: the file counts, and the host may ask for a stop.
  void Finish(Job* job) {
    const std::unique_ptr<Job> owned(job);
    runner_.NoteProblems(std::move(job->problems));
    for (engine::PatternProblem& p : runner_.TakeNewProblems()) summary_.problems.push_back(std::move(p));
    if (settings_.report) summary_.report.push_back(ReportOf(*job));
    if (job->failure) {
      summary_.failures.push_back(std::move(*job->failure));
    } else {
      ++summary_.processed;
      summary_.references += job->written.references;
    }
    finishing_.Finished({summary_.total, ++done_, job->file, job->read.bytes});
    if (host_.StopRequested()) stop_ = true;
  }

  FileReport ReportOf(const Job& job) const {
    FileReport r;
    r.input = job.file.lexically_relative(root_);
    if (r.input.empty()) r.input = job.file;
    r.read = job.read.status == ReadStatus::Ok;
    r.detected = job.read.content.encoding;
    r.detection = job.read.content.detection;
    r.bytes_in = job.read.bytes;
    for (const engine::StageOutcome& outcome : job.trace.stages) {
      if (!outcome.changed) continue;
      r.changed = true;
      r.steps.push_back({outcome.item, engine::KindNameText(runner_.stages()[StageAt(outcome.item)].kind())});
    }
    if (!job.target.empty()) {
      r.output = job.target.lexically_relative(root_);
      r.output_encoding = EncodingFor(settings_.output_encoding, job.read.content.encoding);
    }
    r.bytes_out = job.written.bytes;
    r.references = job.written.references;
    r.substitutions = job.written.substitutions;
    if (job.failure) {
      r.failed = job.failure->step;
      r.error = job.failure->error;
    }
    return r;
  }

  // The index of the stage of the item at `position`.
  size_t StageAt(int position) const {
    const std::vector<engine::Stage>& stages = runner_.stages();
    for (size_t i = 0; i < stages.size(); ++i) {
      if (stages[i].position() == position) return i;
    }
    return 0;
  }

  const std::vector<fs::path>& files_;
  engine::Runner& runner_;
  const BatchSettings& settings_;
  BatchHost& host_;
  const fs::path root_;
  KeepBytes keep_;
  BatchSummary summary_;
  CanonicalPaths canonical_;
  PathSet inputs_;
  PathSet used_;  // the names given so far
  std::optional<bool> folder_made_;
  std::error_code folder_error_;
  std::unordered_set<std::string>
      made_;  // folders of results made so far             // why the output folder could not be made
  std::atomic<bool> folder_failed_ = false;  // read by the workers: no file is worth reading then
  tbb::enumerable_thread_specific<engine::Workspace> workspaces_;
  std::atomic<bool> stop_ = false;
  size_t next_ = 0;  // the next file to start; only the in-order first step touches it
  int done_ = 0;
  Finishing finishing_;
};

}  // namespace

fs::path OutputFolderFor(const fs::path& first_file) {
  return first_file.parent_path() / "处理结果";
}

void AddListingFailures(BatchSummary& summary, const std::vector<ListingFailure>& failures,
                        const BatchSettings& settings) {
  for (const ListingFailure& failure : failures) {
    summary.failures.push_back({failure.folder, FailedStep::Read, failure.error});
    ++summary.total;
    if (!settings.report) continue;
    FileReport r;
    r.input = failure.folder.lexically_relative(settings.root);
    r.failed = FailedStep::Read;
    r.error = failure.error;
    summary.report.push_back(std::move(r));
  }
}

std::string BatchKey(const fs::path& file, const fs::path& root) {
  const fs::path relative = file.lexically_relative(root);
  return (relative.empty() ? file : relative).generic_string();
}

BatchSummary RunBatch(const std::vector<fs::path>& files, engine::Runner& runner,
                      const BatchSettings& settings, BatchHost& host) {
  if (files.empty()) return BatchSummary{};
  return BatchRun(files, runner, settings, host).Run();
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

  std::string text = kDone + Number(summary.processed) + kTook + ElapsedTimeText(summary.elapsed_ms);
  // No result went anywhere when every file failed: no folder to tell of.
  if (summary.folder_exists) {
    text += kStoredIn + platform::PathText(summary.output_folder / "");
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
      text += "\r\n" + platform::PathText(f.file.filename()) + why;
    }
    if (summary.failures.size() > kShown) text += "\r\n" + kMore;
  }
  if (summary.folder_error) {
    text += kNoFolder + platform::PathText(summary.output_folder) + platform::Gb("：") +
            platform::Gb(summary.folder_error.message());
  }
  if (summary.references) text += "\r\n\r\n" + Number(summary.references) + kReferences;

  for (const engine::PatternProblem& p : summary.problems) {
    text += "\r\n\r\n" + engine::PatternProblemText(p, engine::ProblemTelling::Summary);
  }
  return text;
}

std::string ProgressName(const fs::path& file) {
  return platform::PathText(file.stem());
}

}  // namespace paiban::files
