/*
 * Turns the command line's arguments into an Options value, or a UsageError whose message is in
 * both languages, and holds the help text. The first argument picks the command. Each later
 * argument is a path, a flag or an option with a value, and is checked against the command it
 * belongs to. Values are converted by EncodingChoice, ByteSize and the shard parser as they are
 * met. The first error ends parsing, a --help or --version after the command wins over everything
 * that follows it, and paths are checked only after the last argument.
 */
#include "app/cli/options.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "engine/runner.h"
#include "platform/gb18030.h"

namespace paiban::cli {
namespace {

// Folds only A to Z, so the bytes of other scripts, such as a Chinese name, must match exactly;
// strings of different lengths never match.
bool SameAsciiCaseless(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<files::OutputEncoding> EncodingChoice(std::string_view text) {
  // Each name's position is the index passed to OutputEncodingAt. The index form is compared with
  // to_string, so "1" picks ANSI but "01" and "+1" match nothing.
  static constexpr std::string_view kItems[] = {"原编码保存", "ANSI", "UTF-8", "Unicode", "UnicodeBE"};
  for (int i = 0; i < 5; ++i) {
    if (text == std::to_string(i) || SameAsciiCaseless(text, kItems[i])) return files::OutputEncodingAt(i);
  }
  return std::nullopt;
}

std::optional<size_t> ByteSize(std::string_view text) {
  uint64_t number = 0;
  // from_chars reads only the leading digits and takes no sign, so "-1" fails. Zero is refused,
  // and the text after the digits is the unit.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data() || number == 0) return std::nullopt;
  std::string_view unit(end, static_cast<size_t>(text.data() + text.size() - end));
  // K, M or G in either case scales by 2^10, 2^20 or 2^30, and no unit means bytes. Any other
  // suffix is refused, such as "KB", or the ".5G" left over from "1.5G". For "800M", 800 shifted
  // by 20 gives 838860800.
  int shift = 0;
  if (SameAsciiCaseless(unit, "K")) {
    shift = 10;
  } else if (SameAsciiCaseless(unit, "M")) {
    shift = 20;
  } else if (SameAsciiCaseless(unit, "G")) {
    shift = 30;
  } else if (!unit.empty()) {
    return std::nullopt;
  }
  // Refuses a number that the shift would carry past SIZE_MAX instead of letting it wrap; with a
  // 32-bit size_t, "4G" fails because 4 > SIZE_MAX >> 30, which is 3.
  if (number > (SIZE_MAX >> shift)) return std::nullopt;
  return static_cast<size_t>(number) << shift;
}

std::variant<Options, UsageError> ParseArguments(const std::vector<std::string>& arguments) {
  Options options;
  if (arguments.empty()) return UsageError{"缺少命令 / missing command: apply or run (see --help)"};
  size_t i = 0;
  const std::string& first = arguments[0];
  if (first == "--help" || first == "-h" || first == "help") {
    options.command = Command::Help;
    return options;
  }
  if (first == "--version") {
    options.command = Command::Version;
    return options;
  }
  if (first == "apply") {
    options.command = Command::Apply;
  } else if (first == "run") {
    options.command = Command::Run;
  } else {
    return UsageError{"未知命令 / unknown command: " + first + " (see --help)"};
  }
  ++i;

  bool only_paths = false;
  // Options and paths may come in any order. A repeated option overwrites its earlier value, so
  // "--seed 1 --seed 2" seeds with 2.
  for (; i < arguments.size(); ++i) {
    std::string arg = arguments[i];
    // An empty argument, a lone "-" and everything after "--" count as paths, so under apply they
    // lead to the no-path error at the end.
    if (only_paths || arg.empty() || arg[0] != '-' || arg == "-") {
      options.paths.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      only_paths = true;
      continue;
    }
    std::optional<std::string> inline_value;
    // Only a long option may carry its value after '='. "--seed=5" splits into "--seed" and "5",
    // while "-h=x" stays whole and is reported as unknown.
    if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inline_value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    // Without an inline value, the next argument is taken as the value whatever it looks like, so
    // "--config --seed" uses "--seed" as the file name. Advancing i keeps the loop from reading it
    // again.
    auto value = [&]() -> std::optional<std::string> {
      if (inline_value) return inline_value;
      if (i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };
    if (arg == "--help" || arg == "-h") {
      options.command = Command::Help;
      return options;
    }
    if (arg == "--version") {
      options.command = Command::Version;
      return options;
    }
    // Flags, and options with a value, and the command they belong to.
    static constexpr std::string_view kRunFlags[] = {"--recursive", "--dry-run"};
    static constexpr std::string_view kValued[] = {"--config", "--encoding", "--seed",     "--filter",
                                                   "--jobs",   "--shard",    "--max-size", "--report"};
    static constexpr std::string_view kRunOnly[] = {"--filter", "--jobs",      "--shard",
                                                    "--report", "--recursive", "--dry-run"};
    const auto among = [&](std::span<const std::string_view> names) {
      return std::find(names.begin(), names.end(), arg) != names.end();
    };
    // A name is checked for being known before it is checked against the command, so a misspelt
    // run option under apply is reported as unknown.
    if (arg != "--random-names" && !among(kRunFlags) && !among(kValued)) {
      return UsageError{"未知选项 / unknown option: " + arg};
    }
    if (among(kRunOnly) && options.command != Command::Run) {
      return UsageError{arg + " 只用于 run / " + arg + " belongs to run"};
    }
    if (arg == "--random-names" || arg == "--recursive" || arg == "--dry-run") {
      // "--dry-run=yes" is refused rather than read as on or off.
      if (inline_value) return UsageError{arg + " 不带值 / takes no value"};
      (arg == "--random-names" ? options.random_names
       : arg == "--recursive"  ? options.recursive
                               : options.dry_run) = true;
      continue;
    }
    const std::optional<std::string> v = value();
    if (!v) return UsageError{arg + " 缺少值 / needs a value"};
    if (arg == "--config") {
      options.config = std::filesystem::path(*v);
    } else if (arg == "--filter") {
      // The filter replaces the window's own, which is GB18030 text, so the terminal's UTF-8 is
      // converted here; the config and report paths stay as the shell gave them.
      options.filter = platform::Utf8ToGb18030(*v);
    } else if (arg == "--report") {
      options.report = std::filesystem::path(*v);
    } else if (arg == "--max-size") {
      options.most_bytes = ByteSize(*v);
      if (!options.most_bytes) return UsageError{"无效的大小 / invalid size: " + *v + " (e.g. 2G, 800M)"};
    } else if (arg == "--encoding") {
      options.encoding = EncodingChoice(*v);
      if (!options.encoding) {
        return UsageError{"无效的编码 / invalid encoding: " + *v +
                          " (0-4, 原编码保存, ANSI, UTF-8, Unicode, UnicodeBE)"};
      }
    } else if (arg == "--jobs") {
      int jobs = 0;
      const auto [end, error] = std::from_chars(v->data(), v->data() + v->size(), jobs);
      // The whole value must be a number of at least 1: "4x", "0" and counts beyond int's range
      // are all refused.
      if (error != std::errc() || end != v->data() + v->size() || jobs < 1) {
        return UsageError{"无效的线程数 / invalid --jobs: " + *v + " (a whole number from 1)"};
      }
      options.jobs = jobs;
    } else if (arg == "--shard") {
      options.shard = files::ParseShard(*v);
      if (!options.shard)
        return UsageError{"无效的分片 / invalid --shard: " + *v + " (K/N with 1 <= K <= N)"};
    } else {
      // --seed is the one valued name left. Any 64-bit number, 0 included, is accepted, but
      // nothing may follow the digits.
      uint64_t seed = 0;
      const auto [end, error] = std::from_chars(v->data(), v->data() + v->size(), seed);
      if (error != std::errc() || end != v->data() + v->size()) {
        return UsageError{"无效的种子 / invalid seed: " + *v};
      }
      options.seed = seed;
    }
  }
  // These checks run after every argument has been read, so an option error anywhere in the line
  // is reported ahead of a path error.
  if (options.command == Command::Apply && !options.paths.empty()) {
    return UsageError{"apply 从标准输入读取，不接受路径 / apply reads standard input and takes no path"};
  }
  if (options.command == Command::Run && options.paths.empty()) {
    return UsageError{"run 需要至少一个路径 / run needs at least one PATH"};
  }
  return options;
}

// Ties the default ceiling to the "512M" written in both halves of HelpText, so changing the
// default stops the build until the text is changed too.
static_assert(engine::kDefaultMostTextBytes == size_t{512} << 20, "the help text states the default ceiling");

// Both halves give exit statuses 0, 1 and 2, which are kExitOk, kExitFailed and kExitUsage in
// commands.h.
std::string HelpText() {
  return R"(用法：
  paiban-cli apply [--config 文件] [--encoding 编码] [--seed 数字] [--max-size 大小]
  paiban-cli run [--config 文件] [--filter 过滤] [--encoding 编码] [--random-names] [--seed 数字]
                 [--jobs N] [--shard K/N] [--max-size 大小] [--recursive] [--report 文件]
                 [--dry-run] 路径...

  apply    从标准输入读取一个文件的内容，按配置处理，结果写到标准输出。
  run      批量处理：一个文件夹（按过滤选取其中的文件），或若干文件；
           结果写入第一个文件旁边的“处理结果”文件夹。按 Ctrl+C 在正在处理的文件完成后停止。

选项：
  --config 文件     配置文件（主程序的配置或导出的配置）；默认为主程序自己的配置文件
  --filter 过滤     文件名过滤，如 "*.txt" 或 "*.txt|*.htm"；默认取配置中的“文件过滤”，否则 *.*
  --encoding 编码   输出编码：0 到 4，或 原编码保存、ANSI、UTF-8、Unicode、UnicodeBE
  --random-names    以处理后文本中随机的一句话为结果文件命名
  --seed 数字       随机数种子：同样的输入、配置和种子得到同样的结果
  --jobs N          同时处理的线程数；默认为本进程可用的全部核心；--jobs 1 逐个处理。
                    结果与线程数无关
  --shard K/N       只处理 N 份中的第 K 份文件（按相对路径的固定规则划分，各机器一致），
                    用于多台机器分担一个批次；各份的结果合起来与一次运行相同，
                    除非流程带有跨文件的状态（顺序调用或不重复随机的关键词、随机改名），
                    此时会在标准错误上说明
  --max-size 大小   单个文件及其处理结果的大小上限，如 2G、800M；默认 512M。
                    超过上限的文件不处理、不写入，报告“文件过大”或“结果过大”；
                    apply 读取标准输入到上限为止，超过则以状态 1 退出
  --recursive       包括文件夹下各层子文件夹中的文件，结果放在“处理结果”下相同的相对路径；
                    不进入“处理结果”文件夹和隐藏文件夹。配置中主界面的“包含子文件夹”也会打开它
  --report 文件     每个文件一行的报告：输入、检测到的编码及依据、输出路径和编码、读写字节数、
                    是否改动及改动它的步骤、写成 &#N; 或替代字符的字符数、失败的步骤和原因。
                    文件名以 .jsonl 结尾时为 JSON Lines，否则为带表头的 TSV；整体写入
  --dry-run         试运行：读取并处理所有文件，但不写入任何东西（不建文件夹、不写文件）；
                    报告写到 --report 或标准输出，摘要和退出状态与真正运行时相同
  --help, --version

退出状态：0 全部成功；1 有文件失败或没有匹配的文件；2 用法或配置错误。

Usage:
  paiban-cli apply [--config FILE] [--encoding E] [--seed N] [--max-size SIZE]
  paiban-cli run [--config FILE] [--filter F] [--encoding E] [--random-names] [--seed N]
                 [--jobs N] [--shard K/N] [--max-size SIZE] [--recursive] [--report FILE]
                 [--dry-run] PATH...

  apply    Reads one file's content from standard input, processes it as the
           configuration says, and writes the result to standard output.
  run      A batch: one folder (its files that match the filter) or several
           files; results go into the folder "处理结果" beside the first file.
           Ctrl+C stops after the files in progress.

Options:
  --config FILE     the configuration (the window's settings or an exported file);
                    default: the window's own settings file
  --filter F        file-name filter such as "*.txt" or "*.txt|*.htm"; default:
                    the configuration's 文件过滤, else *.*
  --encoding E      output encoding: 0 to 4, or 原编码保存, ANSI, UTF-8, Unicode, UnicodeBE
  --random-names    name each result after a random sentence of its text
  --seed N          seed of the random source: the same input, configuration and
                    seed give the same result
  --jobs N          worker threads; default: every core the process may use;
                    --jobs 1 takes the files one by one. Results do not depend on N
  --shard K/N       only the K-th of N shares of the files (a stable rule on their
                    relative paths, the same on every machine), to spread one batch
                    over several machines; the shares' results together equal one
                    run, unless the pipeline carries state from file to file
                    (keywords in sequence or without repetition, random names),
                    which is then said on standard error
  --max-size SIZE   the size ceiling of each file and of its result, such as 2G or
                    800M; default 512M. A file or result above it fails with "file
                    too large" or "result too large" and nothing is written; apply
                    reads standard input up to it and exits with status 1 beyond
  --recursive       also the files of every folder below, with results at the same
                    relative path under 处理结果; 处理结果 folders and hidden folders
                    are never entered. The configuration's 包含子文件夹 turns it on too
  --report FILE     one line per file: input, detected encoding and how it was decided,
                    output path and encoding, bytes in and out, changed and the steps
                    that changed it, characters written as &#N; or as substitutes, the
                    failed step and its reason. JSON Lines when FILE ends in .jsonl,
                    else TSV with a header line; written whole or not at all
  --dry-run         read and process everything, write nothing at all (no folder, no
                    file); the report goes to --report or standard output, and the
                    summary and exit status are those a real run would give
  --help, --version

Exit status: 0 all done; 1 a file failed or none matched; 2 usage or configuration error.
)";
}

}  // namespace paiban::cli
