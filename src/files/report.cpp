/*
 * Turns each FileReport into one line of a report, either as TSV under a header or as one JSON
 * object per line. FieldsOf renders every field once as UTF-8 text, and both writers draw on it.
 * The TSV writer escapes those texts and joins them with tabs. The JSON writer writes numbers and
 * booleans bare and writes null for fields that mean nothing. Step names are internal text and are
 * turned into UTF-8 before either writer sees them.
 */
#include "files/report.h"

#include <cstdio>

#include "files/batch.h"
#include "platform/gb18030.h"

namespace paiban::files {
namespace {

// The text written for an encoding; the empty string after the switch answers only a value outside
// the enumeration.
const char* EncodingName(EncodingCode code) {
  switch (code) {
    case EncodingCode::Ansi: return "ANSI";
    case EncodingCode::Utf8: return "UTF-8";
    case EncodingCode::Utf16Le: return "UTF-16LE";
    case EncodingCode::Utf16Be: return "UTF-16BE";
    case EncodingCode::Big5: return "Big5";
    case EncodingCode::Big5Hkscs: return "Big5-HKSCS";
  }
  return "";
}

const char* DetectionName(Detection detection) {
  switch (detection) {
    case Detection::ByteOrderMark: return "byte-order mark";
    case Detection::Declaration: return "declaration";
    case Detection::ValidUtf8: return "valid UTF-8";
    case Detection::Ansi: return "ANSI fallback";
    case Detection::DeclarationIgnored: return "declaration ignored (invalid bytes)";
  }
  return "";
}

const char* StepName(FailedStep step) {
  switch (step) {
    case FailedStep::Read: return "read";
    case FailedStep::Process: return "process";
    case FailedStep::Write: return "write";
  }
  return "";
}

// The fields of one line, as UTF-8 texts, in the order of the header.
struct Fields {
  std::string input, detected, detection, output, output_encoding, bytes_in, bytes_out, changed, steps,
      references, substitutions, failed, reason;
};

constexpr const char* kHeader[] = {"input",           "detected_encoding", "detection",     "output",
                                   "output_encoding", "bytes_in",          "bytes_out",     "changed",
                                   "steps",           "references",        "substitutions", "failed",
                                   "reason"};

// Fields that mean nothing stay empty: detected and detection when the file was not read,
// output_encoding when there is none, and failed and reason unless a step failed. Steps are joined
// as item:name with semicolons, so steps 2 and 5 named A and B give "2:A;5:B".
Fields FieldsOf(const FileReport& r) {
  Fields f;
  // generic_string writes the path with forward slashes as separators.
  f.input = r.input.generic_string();
  if (r.read) {
    f.detected = EncodingName(r.detected);
    f.detection = DetectionName(r.detection);
  }
  f.output = r.output.generic_string();
  if (r.output_encoding) f.output_encoding = EncodingName(*r.output_encoding);
  f.bytes_in = std::to_string(r.bytes_in);
  f.bytes_out = std::to_string(r.bytes_out);
  f.changed = r.changed ? "yes" : "no";
  for (const ChangedStep& step : r.steps) {
    if (!f.steps.empty()) f.steps += ';';
    f.steps += std::to_string(step.item) + ':' + platform::Gb18030ToUtf8(step.name);
  }
  f.references = std::to_string(r.references);
  f.substitutions = std::to_string(r.substitutions);
  if (r.failed) {
    f.failed = StepName(*r.failed);
    f.reason = r.error.message();
  }
  return f;
}

// A TSV field holds no tab and no line break: they, and the backslash, are
// written as escapes.
void AppendTsv(std::string& out, const std::string& field) {
  for (char c : field) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
}

// A JSON string; a name that is no UTF-8 shows U+FFFD where its bytes do not
// read, as JSON holds nothing else.
void AppendJsonString(std::string& out, const std::string& text) {
  const std::string utf8 = platform::Gb18030ToUtf8(platform::Utf8ToGb18030(text));
  out += '"';
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

// Keys come in the order of the TSV header. The key lambda puts the opening brace before the first
// key and a comma before each later one. The text lambda writes null when its field means nothing,
// and the number lambda writes the value unquoted.
void AppendJsonLine(std::string& out, const FileReport& r) {
  const Fields f = FieldsOf(r);
  bool first = true;
  auto key = [&](const char* name) {
    out += first ? "{\"" : ",\"";
    first = false;
    out += name;
    out += "\":";
  };
  auto text = [&](const char* name, bool present, const std::string& value) {
    key(name);
    if (present) {
      AppendJsonString(out, value);
    } else {
      out += "null";
    }
  };
  auto number = [&](const char* name, const std::string& value) {
    key(name);
    out += value;
  };
  text("input", true, f.input);
  text("detected_encoding", r.read, f.detected);
  text("detection", r.read, f.detection);
  text("output", !r.output.empty(), f.output);
  text("output_encoding", r.output_encoding.has_value(), f.output_encoding);
  number("bytes_in", f.bytes_in);
  number("bytes_out", f.bytes_out);
  // changed is a JSON boolean, so it goes through number to stay unquoted.
  number("changed", r.changed ? "true" : "false");
  // Unlike the TSV field, steps is written as an array of objects, each with a numeric item and a
  // string name.
  key("steps");
  out += '[';
  for (size_t i = 0; i < r.steps.size(); ++i) {
    if (i) out += ',';
    out += "{\"item\":" + std::to_string(r.steps[i].item) + ",\"name\":";
    AppendJsonString(out, platform::Gb18030ToUtf8(r.steps[i].name));
    out += '}';
  }
  out += ']';
  number("references", f.references);
  number("substitutions", f.substitutions);
  text("failed", r.failed.has_value(), f.failed);
  text("reason", r.failed.has_value(), f.reason);
  out += "}\n";
}

}  // namespace

// The comparison is exact, so "log.JSONL" or a name with no extension gives TSV.
ReportFormat ReportFormatFor(const std::filesystem::path& file) {
  return file.extension() == ".jsonl" ? ReportFormat::JsonLines : ReportFormat::Tsv;
}

std::string ReportText(const std::vector<FileReport>& lines, ReportFormat format) {
  std::string out;
  if (format == ReportFormat::JsonLines) {
    for (const FileReport& line : lines) AppendJsonLine(out, line);
    return out;
  }
  // The header is written even when there are no lines. Comparing each pointer with the first name
  // puts a tab before every later name.
  for (const char* name : kHeader) {
    if (name != kHeader[0]) out += '\t';
    out += name;
  }
  out += '\n';
  for (const FileReport& line : lines) {
    const Fields f = FieldsOf(line);
    // This must stay in the order of kHeader, or the columns shift under the header.
    const std::string* fields[] = {&f.input,           &f.detected,   &f.detection,     &f.output,
                                   &f.output_encoding, &f.bytes_in,   &f.bytes_out,     &f.changed,
                                   &f.steps,           &f.references, &f.substitutions, &f.failed,
                                   &f.reason};
    for (size_t i = 0; i < std::size(fields); ++i) {
      if (i) out += '\t';
      AppendTsv(out, *fields[i]);
    }
    out += '\n';
  }
  return out;
}

}  // namespace paiban::files
