#include "platform/codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/gb18030.h"
#include "platform/text_buffer.h"

namespace paiban::platform {
namespace {

constexpr const char* kInternal = "GB18030";

// Conversion descriptors are costly to open and cheap to reset, so each
// thread keeps the ones it has used. iconv_t is not safe to share.
class Descriptors {
 public:
  ~Descriptors() {
    for (Entry& e : entries_) iconv_close(e.cd);
  }
  // A descriptor in its initial state, or none when iconv knows a name not.
  std::optional<iconv_t> Get(const char* from, const char* to) {
    for (Entry& e : entries_) {
      if (e.from == from && e.to == to) {
        iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
        return e.cd;
      }
    }
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    entries_.push_back({from, to, cd});
    return cd;
  }

 private:
  struct Entry {
    std::string from;
    std::string to;
    iconv_t cd;
  };
  std::vector<Entry> entries_;
};

std::optional<iconv_t> Descriptor(const char* from, const char* to) {
  thread_local Descriptors descriptors;
  return descriptors.Get(from, to);
}

// Output space for iconv, grown on demand; `out` ends up holding what was written.
class Sink {
 public:
  // Starts small and doubles: a conversion that fails early, as the UTF-8
  // test of a GBK file does, then costs next to nothing.
  Sink(std::string& out, size_t guess) : out_(out) {
    out_.resize(std::clamp<size_t>(guess, 16, 1 << 16));
    next_ = out_.data();
    left_ = out_.size();
  }
  char** next() { return &next_; }
  size_t* left() { return &left_; }
  void Grow() {
    const size_t used = Used();
    out_.resize(out_.size() * 2);
    next_ = out_.data() + used;
    left_ = out_.size() - used;
  }
  void Append(std::string_view bytes) {
    while (left_ < bytes.size()) Grow();
    std::memcpy(next_, bytes.data(), bytes.size());
    next_ += bytes.size();
    left_ -= bytes.size();
  }
  // Writes what a stateful encoder still holds back and returns it to its
  // initial state; false when that fails.
  bool Flush(iconv_t cd) {
    while (iconv(cd, nullptr, nullptr, &next_, &left_) == static_cast<size_t>(-1)) {
      if (errno != E2BIG) return false;
      Grow();
    }
    return true;
  }
  void Finish() { out_.resize(Used()); }

 private:
  size_t Used() const { return static_cast<size_t>(next_ - out_.data()); }
  std::string& out_;
  char* next_;
  size_t left_;
};

std::optional<std::string> Iconv(const char* from, const char* to, std::string_view bytes) {
  const std::optional<iconv_t> cd = Descriptor(from, to);
  if (!cd) return std::nullopt;
  std::string out;
  Sink sink(out, bytes.size() * 2);
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  while (iconv(*cd, &in, &in_left, sink.next(), sink.left()) == static_cast<size_t>(-1)) {
    if (errno != E2BIG) return std::nullopt;  // EILSEQ, or EINVAL for a truncated end
    sink.Grow();
  }
  if (!sink.Flush(*cd)) return std::nullopt;
  sink.Finish();
  return out;
}

// How many bytes at the start of `rest` make the sequence a conversion from
// `from` refused, so that exactly that sequence is replaced and the next one
// is tried again.
size_t RefusedLength(std::string_view from, std::string_view rest) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(rest[i]); };
  const size_t n = rest.size();
  if (from == "UTF-16LE" || from == "UTF-16BE") {
    if (n < 2) return n;
    const bool le = from == "UTF-16LE";
    const auto unit = [&](size_t i) {
      return le ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1);
    };
    const unsigned u = unit(0);
    if (u >= 0xD800 && u <= 0xDBFF && n >= 4 && unit(2) >= 0xDC00 && unit(2) <= 0xDFFF) return 4;
    return 2;
  }
  if (byte(0) < 0x80) return 1;
  if (from == "UTF-8") {
    // A well-formed sequence is a character the target cannot hold: all of it
    // goes. Otherwise one byte goes, and the next is tried on its own.
    const unsigned b0 = byte(0);
    const size_t len = b0 >= 0xC2 && b0 <= 0xDF   ? 2
                       : b0 >= 0xE0 && b0 <= 0xEF ? 3
                       : b0 >= 0xF0 && b0 <= 0xF4 ? 4
                                                  : 0;
    if (len == 0 || len > n) return 1;
    for (size_t i = 1; i < len; ++i) {
      if ((byte(i) & 0xC0) != 0x80) return 1;
    }
    const unsigned b1 = byte(1);
    const bool well_formed = (b0 != 0xE0 || b1 >= 0xA0) && (b0 != 0xED || b1 < 0xA0) &&
                             (b0 != 0xF0 || b1 >= 0x90) && (b0 != 0xF4 || b1 < 0x90);
    return well_formed ? len : 1;
  }
  if (n >= 2 && byte(0) >= 0x81 && byte(0) <= 0xFE) {
    const unsigned b1 = byte(1);
    if (from == kInternal) {
      if (b1 >= 0x30 && b1 <= 0x39) {
        if (n >= 4 && byte(2) >= 0x81 && byte(2) <= 0xFE && byte(3) >= 0x30 && byte(3) <= 0x39) return 4;
        return 1;
      }
      return b1 >= 0x40 && b1 != 0x7F && b1 != 0xFF ? 2 : 1;
    }
    // The Big5 family: lead 81..FE, trail 40..7E or A1..FE.
    return (b1 >= 0x40 && b1 <= 0x7E) || (b1 >= 0xA1 && b1 <= 0xFE) ? 2 : 1;
  }
  return 1;
}

// Converts with iconv; each sequence it refuses is handed to `stand_in`, which
// writes what takes its place. Never fails once both names are known.
template <typename StandIn>
std::optional<std::string> IconvReplacing(const char* from, const char* to, std::string_view bytes,
                                          StandIn&& stand_in) {
  const std::optional<iconv_t> cd = Descriptor(from, to);
  if (!cd) return std::nullopt;
  std::string out;
  Sink sink(out, bytes.size() * 2);
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  while (iconv(*cd, &in, &in_left, sink.next(), sink.left()) == static_cast<size_t>(-1)) {
    if (errno == E2BIG) {
      sink.Grow();
      continue;
    }
    const std::string_view rest(in, in_left);
    const size_t length = errno == EINVAL ? rest.size() : RefusedLength(from, rest);
    // A stateful encoder may hold back a character; it goes out before the stand-in.
    sink.Flush(*cd);
    stand_in(rest.substr(0, length), sink);
    in += length;
    in_left -= length;
  }
  sink.Flush(*cd);
  sink.Finish();
  return out;
}

const std::string& ReplacementIn(const char* charset) {
  // U+FFFD in each charset we substitute into; "?" where a charset has none.
  static const std::string internal = *Iconv("UTF-8", kInternal, "\xEF\xBF\xBD");
  static const std::string utf8 = "\xEF\xBF\xBD";
  static const std::string le = "\xFD\xFF";
  static const std::string be = "\xFF\xFD";
  static const std::string question = "?";
  const std::string_view name = charset;
  if (name == kInternal) return internal;
  if (name == "UTF-8") return utf8;
  if (name == "UTF-16LE") return le;
  if (name == "UTF-16BE") return be;
  return question;
}

// GBK as Windows writes it holds the euro sign as the single byte 0x80, which
// GB18030 left out. A text read from such a file keeps the byte; it leaves for
// Unicode as the euro sign, not as a substitute.
constexpr std::string_view kGbkEuroByte = "\x80";
constexpr char32_t kEuroSign = 0x20AC;

enum class EuroByte { Substituted, AsEuroSign };

LenientResult Replacing(const char* from, const char* to, std::string_view bytes,
                        EuroByte euro_byte = EuroByte::Substituted) {
  LenientResult result;
  const std::string& replacement = ReplacementIn(to);
  std::optional<std::string> euro;
  if (euro_byte == EuroByte::AsEuroSign) euro = Iconv("UTF-8", to, "\u20AC");
  std::optional<std::string> out = IconvReplacing(from, to, bytes, [&](std::string_view refused, Sink& sink) {
    if (euro && refused == kGbkEuroByte) {
      sink.Append(*euro);
      return;
    }
    sink.Append(replacement);
    ++result.substitutions;
  });
  if (out) result.bytes = std::move(*out);
  return result;
}

}  // namespace

std::optional<ByteOrderMark> SniffByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return ByteOrderMark{Charset::Utf8, 3};
  if (bytes.starts_with("\xFF\xFE")) return ByteOrderMark{Charset::Utf16Le, 2};
  if (bytes.starts_with("\xFE\xFF")) return ByteOrderMark{Charset::Utf16Be, 2};
  return std::nullopt;
}

const char* IconvName(Charset charset) {
  switch (charset) {
    case Charset::Utf8: return "UTF-8";
    case Charset::Utf16Le: return "UTF-16LE";
    case Charset::Utf16Be: return "UTF-16BE";
    case Charset::Big5: return "BIG5";
    case Charset::Big5Hkscs: return "BIG5-HKSCS";
    case Charset::Cp950: return "CP950";
  }
  return "UTF-8";
}

std::optional<std::string> ConvertStrict(const char* from, const char* to, std::string_view bytes) {
  return Iconv(from, to, bytes);
}

std::optional<std::string> DecodeStrict(Charset from, std::string_view bytes, bool* round_trips) {
  if (round_trips) *round_trips = false;
  std::string out = TakeTextBuffer(0);
  bool crossed = false;
  switch (from) {
    case Charset::Utf8: {
      bool malformed = false;
      crossed = TryUtf8ToGb18030(bytes, out, &malformed);
      // Text in another encoding (GBK read as UTF-8, say) fails here on its
      // first non-ASCII byte; iconv would only fail again, after converting
      // all the ASCII before it.
      if (!crossed && malformed) {
        GiveBackTextBuffer(std::move(out));
        return std::nullopt;
      }
      break;
    }
    case Charset::Utf16Le: crossed = TryUtf16ToGb18030(bytes, ByteOrder::LittleEndian, out); break;
    case Charset::Utf16Be: crossed = TryUtf16ToGb18030(bytes, ByteOrder::BigEndian, out); break;
    default: break;
  }
  if (crossed) {
    if (round_trips) *round_trips = true;
    return out;
  }
  GiveBackTextBuffer(std::move(out));
  return Iconv(IconvName(from), kInternal, bytes);
}

std::optional<std::string> EncodeStrict(Charset to, std::string_view text) {
  std::string out = TakeTextBuffer(0);
  switch (to) {
    case Charset::Utf8:
      if (TryGb18030ToUtf8(text, out)) return out;
      break;
    case Charset::Utf16Le:
      if (TryGb18030ToUtf16(text, ByteOrder::LittleEndian, out)) return out;
      break;
    case Charset::Utf16Be:
      if (TryGb18030ToUtf16(text, ByteOrder::BigEndian, out)) return out;
      break;
    default: break;
  }
  GiveBackTextBuffer(std::move(out));
  return Iconv(kInternal, IconvName(to), text);
}

LenientResult DecodeLenient(Charset from, std::string_view bytes) {
  bool round_trips = false;
  if (std::optional<std::string> strict = DecodeStrict(from, bytes, &round_trips)) {
    return {std::move(*strict), 0, round_trips};
  }
  return Replacing(IconvName(from), kInternal, bytes);
}

LenientResult EncodeLenient(Charset to, std::string_view text) {
  if (std::optional<std::string> strict = EncodeStrict(to, text)) return {std::move(*strict), 0};
  return Replacing(kInternal, IconvName(to), text, EuroByte::AsEuroSign);
}

ReferencedResult EncodeWithReferences(Charset to, std::string_view text) {
  if (std::optional<std::string> strict = EncodeStrict(to, text)) return {std::move(*strict), 0, 0};
  ReferencedResult result;
  const std::optional<std::string> euro = Iconv("UTF-8", IconvName(to), "\u20AC");
  std::optional<std::string> out =
      IconvReplacing(kInternal, IconvName(to), text, [&](std::string_view refused, Sink& sink) {
        char32_t code_point = 0xFFFD;
        if (refused == kGbkEuroByte) {
          if (euro) {
            sink.Append(*euro);
            return;
          }
          code_point = kEuroSign;
          ++result.references;
        } else if (const std::optional<std::string> utf32 = Iconv(kInternal, "UTF-32LE", refused);
                   utf32 && utf32->size() == 4) {
          const auto* b = reinterpret_cast<const unsigned char*>(utf32->data());
          code_point = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<char32_t>(b[3]) << 24);
          ++result.references;
        } else {
          ++result.substitutions;
        }
        sink.Append("&#" + std::to_string(static_cast<uint32_t>(code_point)) + ";");
      });
  if (out) result.bytes = std::move(*out);
  return result;
}

}  // namespace paiban::platform
