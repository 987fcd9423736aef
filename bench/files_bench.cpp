// Read + detect + write throughput over generated files in each of the six
// encodings, with the output encoding left as each file's own (the batch with
// an all-disabled pipeline), beside the C library's iconv converting the same
// bytes to GB18030.
//
//   build/bench/files_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Beside the iconv command line tool on the same files:
//   PAIBAN_BENCH_DIR=/dev/shm/pb build/bench/files_bench --benchmark_filter=BM_ReadDetectWrite/1/16
//   time iconv -f UTF-8 -t GB18030 /dev/shm/pb/UTF-8-16777216-1 > /dev/null

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "files/reader.h"
#include "files/writer.h"
#include "platform/file_io.h"

namespace {

namespace fs = std::filesystem;
using paiban::files::EncodingCode;

struct Encoding {
  const char* label;
  const char* iconv_name;
  const char* mark;  // as UTF-8, converted with the rest
  bool html;         // Big5 is recognised through the page's declaration
};

const Encoding kEncodings[] = {
    {"ANSI", "GBK", "", false},
    {"UTF-8", "UTF-8", "", false},
    {"UTF-16LE", "UTF-16LE", "\uFEFF", false},
    {"UTF-16BE", "UTF-16BE", "\uFEFF", false},
    {"Big5", "BIG5", "", true},
    {"Big5-HKSCS", "BIG5-HKSCS", "", true},
};

std::string Iconv(const char* to, const char* from, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  std::string out(in.size() * 2 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  const size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return {};
  out.resize(out.size() - dst_left);
  return out;
}

// Web-like text: about three Chinese characters for every ASCII one, in lines
// with punctuation, built from characters that GBK, Big5 and Big5-HKSCS all
// hold, so every encoding carries the same text.
std::string GenerateText(size_t utf8_bytes, unsigned seed) {
  static const std::vector<std::string> chinese = [] {
    std::vector<std::string> pool;
    for (char32_t c = 0x4E00; c < 0x9FA6 && pool.size() < 800; c += 7) {
      std::string u;
      u += static_cast<char>(0xE0 | (c >> 12));
      u += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      u += static_cast<char>(0x80 | (c & 0x3F));
      if (!Iconv("BIG5", "UTF-8", u).empty() && !Iconv("BIG5-HKSCS", "UTF-8", u).empty() &&
          !Iconv("GBK", "UTF-8", u).empty()) {
        pool.push_back(u);
      }
    }
    return pool;
  }();
  static const char* words[] = {"the", "web", "2024", "HTML", "paiban", "a", "of", "UTF-8"};
  std::mt19937 random(seed);
  std::string text;
  text.reserve(utf8_bytes + 64);
  while (text.size() < utf8_bytes) {
    const unsigned r = random() % 100;
    if (r < 70) {
      text += chinese[random() % chinese.size()];
    } else if (r < 90) {
      text += words[random() % 8];
      text += ' ';
    } else if (r < 97) {
      text += "，";
    } else {
      text += "。\r\n";
    }
  }
  return text;
}

struct Sample {
  fs::path input;
  fs::path output;
  size_t size = 0;
};

// The files live in memory (/dev/shm), in a folder removed at the end, so
// that the disk's write-back does not blur what the code costs. When
// PAIBAN_BENCH_DIR names a folder, they are made there and kept, for the
// iconv command line tool to convert the same files.
class BenchFolder {
 public:
  BenchFolder() {
    if (const char* chosen = std::getenv("PAIBAN_BENCH_DIR")) {
      path_ = chosen;
      keep_ = true;
    } else {
      const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
      std::string pattern = (base / "paiban-bench-XXXXXX").string();
      path_ = mkdtemp(pattern.data());
    }
    fs::create_directories(path_ / "out");
  }
  ~BenchFolder() {
    std::error_code ignored;
    if (!keep_) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool keep_ = false;
};

const fs::path& Folder() {
  static const BenchFolder folder;
  return folder.path();
}

// One file of about `utf8_bytes` of text in the encoding; made once.
Sample MakeFile(const Encoding& e, size_t utf8_bytes, unsigned seed) {
  const std::string name =
      std::string(e.label) + "-" + std::to_string(utf8_bytes) + "-" + std::to_string(seed);
  Sample sample{Folder() / name, Folder() / "out" / name, 0};
  if (!fs::exists(sample.input)) {
    std::string text = std::string(e.mark);
    if (e.html) text += "<html><head><meta charset=" + std::string(e.label) + "></head><body>";
    text += GenerateText(utf8_bytes, seed);
    const std::string bytes = Iconv(e.iconv_name, "UTF-8", text);
    std::ofstream(sample.input, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  sample.size = fs::file_size(sample.input);
  return sample;
}

void Process(const Sample& sample, benchmark::State& state) {
  const paiban::files::ReadResult read = paiban::files::ReadTextFile(sample.input);
  const paiban::files::WriteResult written =
      paiban::files::WriteTextFile(sample.output, read.content.text, read.content.encoding);
  if (!written.ok) state.SkipWithError("write failed");
}

void BM_ReadDetectWrite(benchmark::State& state) {
  const Encoding& e = kEncodings[state.range(0)];
  const Sample sample = MakeFile(e, static_cast<size_t>(state.range(1)) << 20, 1);
  for (auto _ : state) Process(sample, state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sample.size));
  state.SetLabel(e.label);
}

// Many files of a few kilobytes: the cost per file (open, fstat, read,
// temporary file, rename) against the cost per byte.
void BM_SmallFiles(benchmark::State& state) {
  const Encoding& e = kEncodings[state.range(0)];
  std::vector<Sample> samples;
  int64_t bytes = 0;
  for (unsigned i = 0; i < 200; ++i) {
    samples.push_back(MakeFile(e, 4096, 100 + i));
    bytes += static_cast<int64_t>(samples.back().size);
  }
  for (auto _ : state) {
    for (const Sample& sample : samples) Process(sample, state);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * samples.size()));
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetLabel(e.label);
}

// The plain conversion by the C library: the file's bytes to GB18030 with
// iconv(3), read from and written to disk like the above, without detection.
void BM_IconvToGb18030(benchmark::State& state) {
  const Encoding& e = kEncodings[state.range(0)];
  const Sample sample = MakeFile(e, static_cast<size_t>(state.range(1)) << 20, 1);
  iconv_t cd = iconv_open("GB18030", e.iconv_name);
  std::string out;
  for (auto _ : state) {
    const std::string bytes = paiban::platform::ReadWholeFile(sample.input).bytes;
    out.resize(bytes.size() * 2 + 16);
    char* src = const_cast<char*>(bytes.data());
    size_t src_left = bytes.size();
    char* dst = out.data();
    size_t dst_left = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1))
      state.SkipWithError("iconv failed");
    std::ofstream(sample.output, std::ios::binary)
        .write(out.data(), static_cast<std::streamsize>(dst - out.data()));
  }
  iconv_close(cd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sample.size));
  state.SetLabel(e.label);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int e = 0; e < 6; ++e) {
    for (int megabytes : {1, 4, 16}) b->Args({e, megabytes});
  }
}

BENCHMARK(BM_ReadDetectWrite)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IconvToGb18030)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallFiles)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
