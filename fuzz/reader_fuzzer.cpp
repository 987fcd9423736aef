// The reader with its detection: any bytes are a file's content. Whatever the
// detection decides, a text kept beside its own bytes must give exactly those
// bytes again when written in the encoding it was read in.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/reader.h"
#include "files/writer.h"
#include "fuzz_support.h"

using namespace paiban;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::TimeBound bound(500, 20000);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const files::KeepBytes keep :
       {files::KeepBytes::No, files::KeepBytes::IfSame, files::KeepBytes::InsteadOfText}) {
    files::DecodedText decoded = files::DecodeFileContent(bytes, keep);
    if (keep == files::KeepBytes::IfSame && decoded.same_bytes) {
      const files::EncodedText again = files::EncodeForFile(decoded.text, decoded.encoding);
      if (again.bytes != decoded.same_bytes->content()) {
        std::fprintf(stderr, "the text kept beside its bytes does not give them back\n");
        std::abort();
      }
    }
  }
  bound.Check(size, "reading");
  return 0;
}
