// Simplified ↔ traditional conversion: the table against the opencc command,
// its one-time cost, its growth with the text, and its agreement with OpenCC.
// bench/chinese_script.sh prepares real text and runs every part:
//
//   chinese_script_bench speed TEXT.utf8 [PAIRS]   s2t and t2s beside `opencc`, alternating
//   chinese_script_bench build [RUNS]              making the table in fresh processes
//   chinese_script_bench linear TEXT.utf8 [ROUNDS] 1, 4, 16 and 64 MB
//   chinese_script_bench check FILE...             the table against OpenCC, and bad input
//
// Times are wall-clock medians; the machine is shared, so each comparison is
// made in pairs that alternate, and the median of the pairs' ratios is given.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/chinese_script.h"
#include "platform/gb18030.h"
#include "platform/opencc_data.h"
#include "platform/script_converter.h"
#include "platform/script_table.h"

namespace paiban {
namespace {

namespace fs = std::filesystem;
using platform::ChineseScript;

// Bytes in one mebibyte (1,048,576); every size and every MB or MB/s figure in this file divides
// or multiplies by it.
constexpr size_t kMb = 1024 * 1024;

// Takes its argument by value, so sorting never reorders the caller's samples. An odd count gives
// the middle value and an even count the mean of the two middle ones, e.g. {3, 1, 4, 2} sorts to
// {1, 2, 3, 4} and gives (2 + 3) / 2 = 2.5; an empty vector gives 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Elapsed steady-clock time since `since`, in seconds as a double, so sub-millisecond conversions
// keep their precision.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Reads in binary mode, so line ends and NUL bytes come through byte for byte.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A file as the reader makes it internal text: UTF-8 when it is UTF-8, else
// GBK or GB18030 as it stands.
std::string Internal(const std::string& bytes) {
  std::string out;
  // The converted text is used only when the conversion reports success; otherwise the input bytes
  // are returned untouched.
  return platform::TryUtf8ToGb18030(bytes, out) ? out : bytes;
}

// The text repeated or cut to `size` bytes, cut where a character starts.
std::string Sized(const std::string& text, size_t size) {
  // Appends prefixes of `text` until exactly `size` bytes are reached, e.g. a 10-byte text and
  // size 25 give 10 + 10 + 5 bytes.
  std::string out;
  while (out.size() < size) out += text.substr(0, size - out.size());
  // Walks whole characters and stops at the last one that ends at or before `size`. If a two-byte
  // character starts at byte 24 of a 25-byte result, end stays 24, so the result can be a byte or
  // so short of `size`.
  size_t end = 0;
  while (end < out.size()) {
    const size_t next = end + platform::ScriptTable::CharacterLength(out, end);
    if (next > size) break;
    end = next;
  }
  out.resize(end);
  return out;
}

// Maps the direction to the OpenCC configuration name; every direction other than
// SimplifiedToTraditional gives "t2s.json".
const char* Config(ChineseScript d) {
  return d == ChineseScript::SimplifiedToTraditional ? "s2t.json" : "t2s.json";
}

int Speed(const fs::path& utf8_file, int pairs) {
  // The table converts internal GB18030 text while opencc reads the UTF-8 file itself, so the two
  // sizes differ and both are printed.
  const std::string text = platform::Utf8ToGb18030(ReadFile(utf8_file));
  std::printf("speed on %s: %.1f MB as internal text, %.1f MB of UTF-8 for opencc; %d alternating pairs\n",
              utf8_file.filename().c_str(), text.size() / double(kMb), fs::file_size(utf8_file) / double(kMb),
              pairs);
  // The process id in the name keeps concurrent runs from writing the same opencc output file.
  const fs::path out = fs::temp_directory_path() / ("paiban-bench-opencc-" + std::to_string(getpid()));
  for (ChineseScript d : {ChineseScript::SimplifiedToTraditional, ChineseScript::TraditionalToSimplified}) {
    platform::ConvertChineseScript("", d);  // made once per process, measured apart
    const std::string command =
        std::string("opencc -c ") + Config(d) + " -i '" + utf8_file.string() + "' -o '" + out.string() + "'";
    std::vector<double> ours, theirs, ratios;
    // Each pair runs opencc first and the table right after, so both halves of a ratio see nearly
    // the same load on the machine.
    for (int i = 0; i < pairs; ++i) {
      auto start = std::chrono::steady_clock::now();
      if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "the opencc command failed\n");
        return 1;
      }
      theirs.push_back(Seconds(start));
      start = std::chrono::steady_clock::now();
      const std::string converted = platform::ConvertChineseScript(text, d);
      ours.push_back(Seconds(start));
      // The conversion must keep the byte length of its input; any other length ends the run with
      // status 1 and prints nothing more.
      if (converted.size() != text.size()) return 1;
      // A ratio above 1 means the table is faster, e.g. opencc 0.9 s against the table 0.03 s
      // gives 30.
      ratios.push_back(theirs.back() / ours.back());
    }
    const double mb = text.size() / double(kMb);
    // Throughput comes from the median table time; the median of the per-pair ratios and the ratio
    // of the two medians are printed side by side.
    std::printf(
        "  %s: opencc %.3f s, table %.4f s (%.0f MB/s); median of ratios %.1f x, ratio of medians %.1f x\n",
        Config(d), Median(theirs), Median(ours), mb / Median(ours), Median(ratios),
        Median(theirs) / Median(ours));
  }
  // A single output path serves both directions, so it is removed once, after the loop.
  fs::remove(out);
  return 0;
}

// Processor time of the whole process (every thread) in milliseconds, from
// CLOCK_PROCESS_CPUTIME_ID.
double CpuMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One fresh process: the one-time cost of one direction, from the cache when
// there is one, else from OpenCC's dictionaries.
int BuildOnce(const fs::path& cache, ChineseScript d) {
  platform::Gb("中");  // the GB18030 tables exist before any text is converted
  const auto start = std::chrono::steady_clock::now();
  const double cpu = CpuMs();
  // The timed span covers only constructing the converter and asking for its source, with the
  // cache directory passed as the second field.
  platform::ScriptConverter converter({Config(d), cache, nullptr});
  // Build compares this value with Dictionaries for a cold run and Cache for a warm one, and fails
  // on any other.
  const platform::ScriptSource source = converter.Source();
  const double wall_ms = Seconds(start) * 1e3;
  const double cpu_ms = CpuMs() - cpu;
  rusage usage;
  // ru_maxrss is the peak resident size; on Linux it is in kilobytes, which is why Build divides
  // it by 1024 to print MB.
  getrusage(RUSAGE_SELF, &usage);
  const platform::ScriptTable* table = converter.Table();
  // This exact five-field line is what Build parses with fscanf, so the field order must stay in
  // step with it; without a table the memory field is 0.
  std::printf("%d %.3f %.3f %zu %ld\n", static_cast<int>(source), wall_ms, cpu_ms,
              table ? table->MemoryBytes() : 0, usage.ru_maxrss);
  return 0;
}

// Runs its own executable (argv[0]) in "build-once" mode, so each measurement starts in a fresh
// process with no table loaded yet.
int Build(const char* self, int runs) {
  const fs::path cache = fs::temp_directory_path() / ("paiban-bench-cache-" + std::to_string(getpid()));
  std::printf("making the table in fresh processes, %d alternating pairs (cache in %s)\n", runs,
              cache.c_str());
  for (ChineseScript d : {ChineseScript::SimplifiedToTraditional, ChineseScript::TraditionalToSimplified}) {
    std::vector<double> cold_wall, cold_cpu, warm_wall, warm_cpu;
    size_t memory = 0;
    long cold_rss = 0, warm_rss = 0;
    for (int i = 0; i < runs; ++i) {
      // Each run is a cold child after the cache is deleted, then a warm one. The warm child must
      // report Cache, so it relies on the cache the cold child left behind.
      for (bool cold : {true, false}) {
        if (cold) fs::remove_all(cache);
        // The direction is passed as the config name; main maps "s2t.json" to
        // SimplifiedToTraditional and any other name to TraditionalToSimplified.
        const std::string command = std::string(self) + " build-once '" + cache.string() + "' " + Config(d);
        FILE* pipe = popen(command.c_str(), "r");
        int source = -1;
        double wall = 0, cpu = 0;
        long rss = 0;
        // A failed popen, or fewer than five parsed fields, ends the benchmark with 1. `memory`
        // keeps the last child's value, since it is written on every read.
        if (!pipe || std::fscanf(pipe, "%d %lf %lf %zu %ld", &source, &wall, &cpu, &memory, &rss) != 5)
          return 1;
        pclose(pipe);
        const auto expected = cold ? platform::ScriptSource::Dictionaries : platform::ScriptSource::Cache;
        if (source != static_cast<int>(expected)) {
          std::fprintf(stderr, "unexpected source %d\n", source);
          return 1;
        }
        (cold ? cold_wall : warm_wall).push_back(wall);
        (cold ? cold_cpu : warm_cpu).push_back(cpu);
        (cold ? cold_rss : warm_rss) = std::max(cold ? cold_rss : warm_rss, rss);
      }
    }
    std::printf(
        "  %s: from OpenCC's dictionaries %.1f ms (cpu %.1f), from the cache %.1f ms (cpu %.1f); "
        "tables %.2f MB; peak of the process %.0f MB from the dictionaries, %.0f MB from the cache\n",
        Config(d), Median(cold_wall), Median(cold_cpu), Median(warm_wall), Median(warm_cpu),
        memory / double(kMb), cold_rss / 1024.0, warm_rss / 1024.0);
  }
  // The cache is removed once both directions are done.
  fs::remove_all(cache);
  return 0;
}

// Processor time of the calling thread only, in seconds, unlike CpuMs, which counts the whole
// process.
double ThreadCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// The time per megabyte at 1, 4, 16 and 64 MB of the same text. Each round
// converts every size in turn, the smaller ones as often as makes 64 MB; the
// processor time is the figure to read (the machine is shared), with the
// wall-clock time beside it.
int Linear(const fs::path& utf8_file, int rounds) {
  const std::string text = platform::Utf8ToGb18030(ReadFile(utf8_file));
  // Sizes in MB. 64 divides by each of them, so every size adds up to the same volume per round.
  const size_t sizes[] = {1, 4, 16, 64};
  std::printf("growth on %s: milliseconds per MB (processor / wall), medians of %d rounds\n",
              utf8_file.filename().c_str(), rounds);
  for (ChineseScript d : {ChineseScript::SimplifiedToTraditional, ChineseScript::TraditionalToSimplified}) {
    // Converting an empty text builds the table before any timing, as in Speed.
    platform::ConvertChineseScript("", d);
    std::vector<std::vector<double>> cpu(std::size(sizes)), wall(std::size(sizes));
    std::vector<std::string> texts;
    // The sized texts are made once, before the rounds, and cut at character starts, so each may
    // be a few bytes under its nominal size.
    for (size_t mb : sizes) texts.push_back(Sized(text, mb * kMb));
    for (int round = 0; round < rounds; ++round) {
      for (size_t k = 0; k < std::size(sizes); ++k) {
        // The repeat count is 64 / size, e.g. 64 for 1 MB and 1 for 64 MB, so each size converts
        // about 64 MB per round.
        const size_t times = 64 / sizes[k];
        const double cpu_start = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < times; ++i) platform::ConvertChineseScript(texts[k], d);
        // Megabytes come from the actual text length times the repeat count, so a text cut short
        // by Sized does not skew the per-MB figure.
        const double megabytes = static_cast<double>(times * texts[k].size()) / kMb;
        cpu[k].push_back((ThreadCpuSeconds() - cpu_start) * 1e3 / megabytes);
        wall[k].push_back(Seconds(start) * 1e3 / megabytes);
      }
    }
    std::printf("  %s:", Config(d));
    for (size_t k = 0; k < std::size(sizes); ++k) {
      std::printf("  %zu MB %.2f / %.2f", sizes[k], Median(cpu[k]), Median(wall[k]));
    }
    // Processor ms per MB at 64 MB divided by that at 1 MB; 1.00 means linear growth, e.g. 2.10
    // against 2.00 gives 1.05.
    std::printf(";  64 MB against 1 MB: %.2f\n", Median(cpu.back()) / Median(cpu.front()));
  }
  return 0;
}

// Texts that break the usual shape of a text.
std::vector<std::pair<std::string, std::string>> BadInputs(const std::string& sample) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string chinese;  // the sample without ASCII: no line end at all
  // Steps by whole characters and keeps only those whose first byte is 0x80 or above, so every
  // ASCII byte, CR and LF included, is dropped.
  for (size_t at = 0; at < sample.size();) {
    const size_t n = platform::ScriptTable::CharacterLength(sample, at);
    if (static_cast<unsigned char>(sample[at]) >= 0x80) chinese.append(sample, at, n);
    at += n;
  }
  out.push_back({"64 MB without a line end", Sized(chinese, 64 * kMb)});
  // A fixed seed makes every input the same on each run. One generator is shared by the cases
  // below in order, so reordering or resizing one case changes the ones after it.
  std::mt19937 random(3);
  std::string nuls = Sized(sample, 16 * kMb);
  // Overwrites one byte every 1 to 200 bytes with NUL, in place, so the length stays 16 MB.
  for (size_t at = 0; at < nuls.size(); at += 1 + random() % 200) nuls[at] = '\0';
  out.push_back({"NULs over 16 MB", nuls});
  std::string cut = Sized(sample, 16 * kMb);
  // Erases one byte every 1 to 300 bytes, shifting the rest left, so multi-byte characters are
  // split at random points.
  for (size_t at = 0; at + 1 < cut.size(); at += 1 + random() % 300) cut.erase(at, 1);
  out.push_back({"bytes taken out every few hundred, cutting characters", cut});
  std::string four;
  while (four.size() < 16 * kMb) {
    // Three draws in four produce a character index from one of two ranges; the rest draw from a
    // single wider range. Each index becomes four bytes through FourByteCode.
    const bool character = random() % 4 != 0;
    const uint32_t index =
        character ? (random() % 2 ? random() % 39420 : 189000 + random() % 0x100000) : random() % 1587600;
    four += platform::FourByteCode(index);
  }
  out.push_back({"16 MB of four-byte codes only", four});
  return out;
}

// For each direction, loads the OpenCC data, builds the table from its dictionary, and compares
// the table's output with ConvertChineseScriptWith: first on each file, then on the bad inputs
// made from a sample of them.
int Check(const std::vector<fs::path>& files) {
  int differences = 0;
  for (ChineseScript d : {ChineseScript::SimplifiedToTraditional, ChineseScript::TraditionalToSimplified}) {
    platform::OpenccLoad load = platform::LoadOpenccData(Config(d));
    // Missing data or a missing dictionary prints the load problem and the reason given, then
    // returns 1 without checking the other direction.
    if (!load.data || !load.data->dictionary) {
      std::fprintf(stderr, "%s: no table: %s%s\n", Config(d), load.problem.c_str(),
                   load.data ? load.data->why_not.c_str() : "");
      return 1;
    }
    const std::optional<platform::ScriptTable> table = platform::ScriptTable::Build(*load.data->dictionary);
    auto compare = [&](const std::string& name, const std::string& text) {
      const auto start = std::chrono::steady_clock::now();
      // Only the table's conversion is timed inside the comparison; the OpenCC side runs untimed.
      const std::string ours = table->Convert(text, &load.data->convert);
      const double ours_s = Seconds(start);
      const std::string theirs = platform::ConvertChineseScriptWith(text, load.data->convert);
      // Counts as equal only when both outputs match and also keep the input's byte length.
      if (ours == theirs && ours.size() == text.size()) return true;
      ++differences;
      // Finds the first byte where the two outputs differ, which is the position printed.
      size_t at = 0;
      while (at < ours.size() && ours[at] == theirs[at]) ++at;
      std::printf("  %s: %s: DIFFERS at byte %zu (%.0f ms)\n", Config(d), name.c_str(), at, ours_s * 1e3);
      return false;
    };
    size_t bytes = 0, same = 0;
    std::string sample;
    for (const fs::path& file : files) {
      const std::string text = Internal(ReadFile(file));
      bytes += text.size();
      // The bool result adds 1 for each file that matches.
      same += compare(file.string(), text);
      // Whole files are appended until the sample reaches 2 MB, so it can exceed 2 MB by most of
      // one file.
      if (sample.size() < 2 * kMb) sample += text;
    }
    if (!files.empty()) {
      std::printf("  %s: %zu of %zu files (%.1f MB) equal to OpenCC through the one-for-one rule\n",
                  Config(d), same, files.size(), bytes / double(kMb));
    }
    // With no files given, a built-in sentence converted to internal text is the sample for the
    // bad inputs.
    if (sample.empty()) sample = platform::Gb("我们的头发在皇后的后面，這裡有簡體中文和𠀀字。\r\n");
    for (const auto& [name, text] : BadInputs(sample)) {
      const auto start = std::chrono::steady_clock::now();
      const bool equal = compare(name, text);
      // This time covers both sides of the comparison, including OpenCC's.
      std::printf("  %s: %s: %s (%.1f s with OpenCC's side)\n", Config(d), name.c_str(),
                  equal ? "equal" : "DIFFERS", Seconds(start));
    }
  }
  // Any difference in either direction makes the exit status 1.
  std::printf(differences ? "check: %d differences\n" : "check: all equal\n", differences);
  return differences ? 1 : 0;
}

}  // namespace
}  // namespace paiban

int main(int argc, char** argv) {
  using namespace paiban;
  const std::string mode = argc > 1 ? argv[1] : "";
  // Parses argv[at] with atoi and raises it to at least 1, so "0" or non-numeric text gives 1; an
  // absent argument gives the fallback.
  auto number = [&](int at, int fallback) { return argc > at ? std::max(1, std::atoi(argv[at])) : fallback; };
  if (mode == "speed" && argc > 2) return Speed(argv[2], number(3, 5));
  if (mode == "linear" && argc > 2) return Linear(argv[2], number(3, 5));
  if (mode == "build") return Build(argv[0], number(2, 7));
  // The child mode that Build launches: argv[2] is the cache directory and argv[3] the config
  // name.
  if (mode == "build-once" && argc > 3) {
    return BuildOnce(argv[2], std::string(argv[3]) == "s2t.json" ? ChineseScript::SimplifiedToTraditional
                                                                 : ChineseScript::TraditionalToSimplified);
  }
  // Check with no files still runs the bad inputs, on the built-in sample.
  if (mode == "check") return Check(std::vector<fs::path>(argv + 2, argv + argc));
  std::fprintf(
      stderr,
      "usage: %s speed TEXT.utf8 [PAIRS] | build [RUNS] | linear TEXT.utf8 [ROUNDS] | check FILE...\n",
      argv[0]);
  // Status 2 marks a usage error, apart from the 1 that a failed benchmark returns.
  return 2;
}
