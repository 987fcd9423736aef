#include "files/reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

#include "files/html_charset.h"
#include "platform/codec.h"
#include "platform/file_io.h"
#include "platform/gb18030.h"
#include "platform/text_buffer.h"

namespace paiban::files {
namespace {

using platform::Charset;

bool IsAscii(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  for (; end - p >= 8; p += 8) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; p < end; ++p) {
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  }
  return true;
}

// The text up to its first NUL, at `nul` when the caller has found it already.
DecodedText Decoded(std::string text, EncodingCode encoding, size_t substitutions = 0,
                    std::optional<size_t> known_nul = std::nullopt) {
  DecodedText out;
  const size_t nul = known_nul ? *known_nul : text.find('\0');
  if (nul != std::string::npos) {
    text.resize(nul);
    out.cut_at_nul = true;
  }
  out.text = std::move(text);
  out.encoding = encoding;
  out.substitutions = substitutions;
  return out;
}

// Keeps the file's bytes beside a text that gives them back: from `begin`,
// up to the first NUL character of the encoding.
void KeepSameBytes(DecodedText& decoded, std::string& bytes, size_t begin) {
  size_t end = bytes.size();
  if (decoded.encoding == EncodingCode::Utf8) {
    end = std::min(end, bytes.find('\0', begin));
  } else {
    for (size_t i = begin; i + 1 < bytes.size(); i += 2) {
      if (bytes[i] == '\0' && bytes[i + 1] == '\0') {
        end = i;
        break;
      }
    }
  }
  decoded.same_bytes = SameBytes{std::move(bytes), begin, end};
}

// UTF-8 from `begin` that the crossing takes whole, kept as it is in place
// of its text; none when it would not cross. `malformed` tells when it would
// not cross because it is no UTF-8 at all, so that no decoder need try again.
std::optional<DecodedText> Utf8Unconverted(std::string& bytes, size_t begin, bool* malformed = nullptr) {
  if (!platform::Utf8CrossesToGb18030(std::string_view(bytes).substr(begin), malformed)) return std::nullopt;
  DecodedText decoded;
  decoded.encoding = EncodingCode::Utf8;
  decoded.cut_at_nul = bytes.find('\0', begin) != std::string::npos;
  KeepSameBytes(decoded, bytes, begin);
  return decoded;
}

// A byte-order mark names the encoding outright; content that is not valid in
// it is converted as far as it goes, with U+FFFD for the rest.
DecodedText DecodeMarked(std::string& bytes, size_t mark, Charset charset, EncodingCode encoding,
                         KeepBytes keep) {
  if (keep == KeepBytes::InsteadOfText && charset == Charset::Utf8) {
    if (std::optional<DecodedText> kept = Utf8Unconverted(bytes, mark)) return std::move(*kept);
  }
  platform::LenientResult converted = platform::DecodeLenient(charset, std::string_view(bytes).substr(mark));
  DecodedText decoded = Decoded(std::move(converted.bytes), encoding, converted.substitutions);
  if (keep != KeepBytes::No && converted.round_trips) {
    KeepSameBytes(decoded, bytes, mark);
  } else {
    platform::GiveBackTextBuffer(std::move(bytes));
  }
  return decoded;
}

Charset CharsetOf(EncodingCode declared) {
  switch (declared) {
    case EncodingCode::Big5: return Charset::Big5;
    case EncodingCode::Big5Hkscs: return Charset::Big5Hkscs;
    default: return Charset::Utf8;
  }
}

}  // namespace

DecodedText DecodeFileContent(std::string bytes, KeepBytes keep) {
  const auto found = [](DecodedText decoded, Detection how) {
    decoded.detection = how;
    return decoded;
  };
  const std::string_view all = bytes;
  if (const std::optional<platform::ByteOrderMark> mark = platform::SniffByteOrderMark(all)) {
    const EncodingCode encoding = mark->charset == Charset::Utf8      ? EncodingCode::Utf8
                                  : mark->charset == Charset::Utf16Le ? EncodingCode::Utf16Le
                                                                      : EncodingCode::Utf16Be;
    return found(DecodeMarked(bytes, mark->length, mark->charset, encoding, keep), Detection::ByteOrderMark);
  }

  const size_t nul = all.find('\0');
  const std::string_view head = all.substr(0, nul);
  const std::optional<EncodingCode> declared = FindHtmlCharset(head);
  bool round_trips = false;
  if (declared == EncodingCode::Utf8 && keep == KeepBytes::InsteadOfText) {
    if (std::optional<DecodedText> kept = Utf8Unconverted(bytes, 0))
      return found(std::move(*kept), Detection::Declaration);
  }
  if (declared) {
    if (std::optional<std::string> text = platform::DecodeStrict(CharsetOf(*declared), all, &round_trips)) {
      DecodedText decoded = Decoded(std::move(*text), *declared);
      if (keep != KeepBytes::No && round_trips) {
        KeepSameBytes(decoded, bytes, 0);
      } else {
        platform::GiveBackTextBuffer(std::move(bytes));
      }
      return found(std::move(decoded), Detection::Declaration);
    }
    // The page was saved in another encoding than the one it declares (a UTF-8
    // template around GBK text is common); decoding it as declared would garble
    // it, so it is detected as if it declared nothing.
  }
  // Without a declaration that held, how the rest decides.
  const auto undeclared = [&](Detection how) { return declared ? Detection::DeclarationIgnored : how; };
  if (IsAscii(all))
    return found(Decoded(std::move(bytes), EncodingCode::Ansi, 0, nul), undeclared(Detection::Ansi));
  // Valid UTF-8 with anything beyond ASCII is UTF-8 without a mark, whatever
  // the lengths of its sequences: GBK text is practically never valid UTF-8.
  bool malformed = false;
  if (declared != EncodingCode::Utf8 && keep == KeepBytes::InsteadOfText) {
    if (std::optional<DecodedText> kept = Utf8Unconverted(bytes, 0, &malformed)) {
      return found(std::move(*kept), undeclared(Detection::ValidUtf8));
    }
  }
  // Malformed UTF-8 (GBK text, say) fails the decoding as it failed the check.
  if (declared != EncodingCode::Utf8 && !malformed) {
    if (std::optional<std::string> text = platform::DecodeStrict(Charset::Utf8, all, &round_trips)) {
      DecodedText decoded = Decoded(std::move(*text), EncodingCode::Utf8);
      if (keep != KeepBytes::No && round_trips) {
        KeepSameBytes(decoded, bytes, 0);
      } else {
        platform::GiveBackTextBuffer(std::move(bytes));
      }
      return found(std::move(decoded), undeclared(Detection::ValidUtf8));
    }
  }
  return found(Decoded(std::move(bytes), EncodingCode::Ansi, 0, nul), undeclared(Detection::Ansi));
}

ReadResult ReadTextFile(const std::filesystem::path& path, KeepBytes keep, size_t most_bytes) {
  ReadResult result;
  // A file too large for memory is a file that cannot be read, not the end
  // of the batch.
  try {
    platform::FileBytes file = platform::ReadWholeFile(path, most_bytes);
    if (file.error) {
      result.error = file.error;
      return result;
    }
    result.bytes = file.bytes.size();
    result.content = DecodeFileContent(std::move(file.bytes), keep);
    result.status = ReadStatus::Ok;
  } catch (const std::bad_alloc&) {
    result = ReadResult{};
    result.error = std::make_error_code(std::errc::not_enough_memory);
  } catch (const std::length_error&) {
    result = ReadResult{};
    result.error = std::make_error_code(std::errc::file_too_large);
  }
  return result;
}

}  // namespace paiban::files
