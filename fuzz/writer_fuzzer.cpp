// The writers: any internal text, in every output encoding. A file written
// with a byte-order mark is read back as the encoding it was written in.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/reader.h"
#include "files/writer.h"
#include "fuzz_support.h"

using namespace paiban;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound bound(500, 20000);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t handled = size;
  using files::EncodingCode;
  for (const EncodingCode code : {EncodingCode::Ansi, EncodingCode::Utf8, EncodingCode::Utf16Le,
                                  EncodingCode::Utf16Be, EncodingCode::Big5, EncodingCode::Big5Hkscs}) {
    const files::EncodedText encoded = files::EncodeForFile(text, code);
    handled += encoded.bytes.size();
    if (!encoded.mark.empty()) {
      const files::DecodedText back = files::DecodeFileContent(std::string(encoded.mark) + encoded.bytes);
      if (back.encoding != code) {
        std::fprintf(stderr, "written as encoding %d, read back as %d\n", static_cast<int>(code),
                     static_cast<int>(back.encoding));
        std::abort();
      }
    }
  }
  bound.Check(handled, "writing");
  return 0;
}
