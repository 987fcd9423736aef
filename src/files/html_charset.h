#pragma once

// The charset declarations of an HTML page's meta tags that choose how the
// page is decoded: UTF-8, Big5-HKSCS and Big5, in that order.

#include <cstddef>
#include <optional>
#include <string_view>

#include "files/encoding.h"

namespace paiban::files {

// The text strictly between the next `start` marker at or after byte `pos`
// (0-based) and the first `end` marker after it, ASCII letters matched in
// either case; `pos` moves just past the end marker. None, and `pos`
// unchanged, when either marker is missing.
std::optional<std::string_view> TextBetweenMarkers(std::string_view text, std::string_view start,
                                                   std::string_view end, size_t& pos);

// Whether the text contains one of the forms of a "[fg]"-separated list, ASCII
// letters matched in either case.
bool ContainsAnyOf(std::string_view text, std::string_view list);

// The encoding a page declares in the body of one of its meta tags, looked for
// between "<head>" and "</head>" when the page has both and in the whole text
// otherwise. Only UTF-8 (code 2), Big5-HKSCS (6) and Big5 (5) are recognised;
// the search ends at the first tag that declares one of them, and at an empty
// tag body. The text is raw bytes of any encoding; only ASCII is compared, and
// "<" is never the second byte of a GBK or Big5 character.
std::optional<EncodingCode> FindHtmlCharset(std::string_view text);

}  // namespace paiban::files
