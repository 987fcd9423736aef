/*
 * Converts paths between UTF-8 file names and GB18030 internal text, through the GB18030
 * converters, in both directions.
 */
#include "platform/path_text.h"

#include "platform/gb18030.h"

namespace paiban::platform {

std::string PathText(const std::filesystem::path& path) {
  return Utf8ToGb18030(path.native());
}

std::filesystem::path TextPath(std::string_view text) {
  return Gb18030ToUtf8(text);
}

}  // namespace paiban::platform
