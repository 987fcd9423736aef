/*
 * Reports a batch's progress on a stream and turns the first SIGINT into a stop flag.
 * CatchStopRequests installs the handler that sets g_stop. StopWasRequested reads that flag, and
 * TerminalProgress::StopRequested reads it through StopWasRequested. FileFinished adds each file's
 * bytes, then either prints a plain line or, at a limited rate, calls DrawBar, which rewrites one
 * line in place. Finish closes that line.
 */
#include "app/cli/progress.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "platform/gb18030.h"

namespace paiban::cli {
namespace {

// Set by the signal handler, read by the batch's workers.
std::atomic<bool> g_stop = false;
// A std::atomic<bool> that is not lock-free could take a lock inside OnInterrupt, so the build
// fails instead.
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only set a lock-free flag");

void OnInterrupt(int) {
  g_stop = true;
}

// Falls back to 80 columns when the ioctl fails, as when the stream is not a terminal, or when it
// reports 20 columns or fewer.
int TerminalWidth(std::FILE* out) {
  winsize size{};
  if (ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 20) return size.ws_col;
  return 80;
}

// The first `columns` columns of a UTF-8 name: CJK characters take two.
std::string Fit(const std::string& name, int columns) {
  std::string out;
  int used = 0;
  for (size_t i = 0; i < name.size();) {
    const auto b = static_cast<unsigned char>(name[i]);
    // The lead byte gives the sequence length, and every three- or four-byte sequence counts as
    // two columns. With columns 5, "排版.txt" keeps only "排版.".
    const size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    const int width = length >= 3 ? 2 : 1;
    if (used + width > columns) break;
    out.append(name, i, length);
    used += width;
    i += length;
  }
  return out;
}

}  // namespace

void CatchStopRequests() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  // SA_RESETHAND restores the default action once the handler has run, so a second SIGINT
  // terminates the process.
  action.sa_flags = SA_RESETHAND;  // a second Ctrl+C is not caught
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

bool StopWasRequested() {
  return g_stop;
}

void TerminalProgress::FileFinished(const files::FileDone& done) {
  const int total = done.total, index = done.done;
  const std::filesystem::path& file = done.file;
  bytes_done_ += done.bytes_read;
  if (style_ == Style::PlainLines) {
    std::fprintf(out_, "(%d:%d) %s\n", total, index,
                 platform::Gb18030ToUtf8(files::ProgressName(file)).c_str());
    return;
  }
  // Redrawing a few times a second is enough, and keeps thousands of small
  // files a second from waiting on the terminal.
  const auto now = std::chrono::steady_clock::now();
  // The first file always draws, because drew_ starts false. The last file (index == total) also
  // always draws, so the bar ends full whatever the throttle skipped.
  if (drew_ && index != total && now - last_draw_ < std::chrono::milliseconds(100)) return;
  last_draw_ = now;
  DrawBar(total, index, file);
}

void TerminalProgress::DrawBar(int total, int index, const std::filesystem::path& file) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  // Bytes per second in units of 1048576 bytes: 52428800 bytes after 10 s shows 5.0 MB/s.
  const double rate = seconds > 0 ? bytes_done_ / 1048576.0 / seconds : 0;
  constexpr int kBar = 24;
  // An integer share of the 24 cells: file 5 of 12 gives 24*5/12 = 10 '#' and 14 '.', and a total
  // of 0 shows a full bar.
  const int filled = total > 0 ? kBar * index / total : kBar;
  char head[128];
  std::snprintf(head, sizeof head, "\r[%s%s] %d/%d %7.1f MB/s  ", std::string(filled, '#').c_str(),
                std::string(kBar - filled, '.').c_str(), index, total, rate);
  const int room = TerminalWidth(out_) - static_cast<int>(std::string_view(head).size());
  // The leading \r returns to the start of the line, and \x1b[K clears whatever a longer earlier
  // name left on the right. The name gets only the columns the head leaves.
  std::fprintf(out_, "%s%s\x1b[K", head, Fit(file.filename().string(), room).c_str());
  std::fflush(out_);
  drew_ = true;
}

void TerminalProgress::Finish() {
  // Resetting drew_ makes the next FileFinished draw at once instead of being throttled.
  if (drew_) std::fputc('\n', out_);
  drew_ = false;
}

}  // namespace paiban::cli
