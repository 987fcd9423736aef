/*
 * Encodes internal text into the bytes a file in a given encoding holds, and writes them, mark
 * first, by replacing the whole file. EncodeForFile takes a separate path for each encoding: ANSI
 * bytes go out as they are; UTF-8 and UTF-16 get a mark and go through lenient encoding; the Big5
 * forms use character references and get no mark. WriteTextFile and WriteSameBytes both count the
 * bytes the file would hold, and write them only for Writing::ToDisk.
 */
#include "files/writer.h"

#include <new>
#include <optional>
#include <stdexcept>

#include "platform/codec.h"
#include "platform/file_io.h"
#include "platform/text_buffer.h"

namespace paiban::files {
namespace {

using platform::Charset;

// When there is no NUL, find gives npos and the whole text is kept.
std::string_view UpToNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

std::string_view MarkOf(EncodingCode encoding) {
  switch (encoding) {
    case EncodingCode::Utf8: return "\xEF\xBB\xBF";
    case EncodingCode::Utf16Le: return "\xFF\xFE";
    case EncodingCode::Utf16Be: return "\xFE\xFF";
    // Empty, but pointing at something: callers hand it to fwrite, whose
    // buffer must not be null even for no bytes.
    default: return "";
  }
}

}  // namespace

EncodedText EncodeForFile(std::string_view text, EncodingCode encoding) {
  text = UpToNul(text);
  EncodedText out;
  Charset charset = Charset::Utf8;
  switch (encoding) {
    // ANSI content is already internal text, so it is copied unchanged, with no mark and no counts
    // set.
    case EncodingCode::Ansi: out.bytes = text; return out;
    case EncodingCode::Utf8:
      out.mark = MarkOf(encoding);
      charset = Charset::Utf8;
      break;
    case EncodingCode::Utf16Le:
      out.mark = MarkOf(encoding);
      charset = Charset::Utf16Le;
      break;
    case EncodingCode::Utf16Be:
      out.mark = MarkOf(encoding);
      charset = Charset::Utf16Be;
      break;
    case EncodingCode::Big5:
    case EncodingCode::Big5Hkscs: {
      platform::ReferencedResult big5 = platform::EncodeWithReferences(
          encoding == EncodingCode::Big5 ? Charset::Big5 : Charset::Big5Hkscs, text);
      out.bytes = std::move(big5.bytes);
      out.references = big5.references;
      out.substitutions = big5.substitutions;
      return out;
    }
  }
  // Only the three Unicode cases reach this point, and each of them has set charset; ANSI and the
  // Big5 forms have already returned above.
  platform::LenientResult unicode = platform::EncodeLenient(charset, text);
  out.bytes = std::move(unicode.bytes);
  out.substitutions = unicode.substitutions;
  return out;
}

WriteResult WriteTextFile(const std::filesystem::path& path, std::string_view text, EncodingCode encoding,
                          Writing writing) {
  WriteResult result;
  if (encoding == EncodingCode::Ansi) {
    // The bytes as they are: no copy.
    const std::string_view bytes = UpToNul(text);
    result.bytes = bytes.size();
    if (writing == Writing::ToDisk) result.error = platform::ReplaceFileContent(path, {bytes});
  } else {
    // A result too large to convert in memory is a failed write, not the end
    // of the batch.
    try {
      EncodedText encoded = EncodeForFile(text, encoding);
      result.references = encoded.references;
      result.substitutions = encoded.substitutions;
      // The file's size includes the mark: "ab" in UTF-8 is 3 + 2 = 5 bytes.
      result.bytes = encoded.mark.size() + encoded.bytes.size();
      if (writing == Writing::ToDisk)
        result.error = platform::ReplaceFileContent(path, {encoded.mark, encoded.bytes});
      platform::GiveBackTextBuffer(std::move(encoded.bytes));
    } catch (const std::bad_alloc&) {
      result.error = std::make_error_code(std::errc::not_enough_memory);
    } catch (const std::length_error&) {
      result.error = std::make_error_code(std::errc::file_too_large);
    }
  }
  // Under Writing::Nowhere, only a failed conversion can set an error, so a dry run still reports
  // the memory and size failures that a real write would meet.
  result.ok = !result.error;
  return result;
}

WriteResult WriteSameBytes(const std::filesystem::path& path, std::string_view content, EncodingCode encoding,
                           Writing writing) {
  WriteResult result;
  // For ANSI and the Big5 forms MarkOf is empty, so the count is the content alone.
  result.bytes = MarkOf(encoding).size() + content.size();
  if (writing == Writing::ToDisk)
    result.error = platform::ReplaceFileContent(path, {MarkOf(encoding), content});
  result.ok = !result.error;
  return result;
}

}  // namespace paiban::files
