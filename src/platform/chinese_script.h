#pragma once

// Simplified ↔ traditional Chinese for the internal text, after OpenCC.
//
// OpenCC converts phrase by phrase, so it knows that 头发 is 頭髮 while 发展 is
// 發展, and that 皇后 keeps its 后. Its result is taken one character for one
// character: a character changes only where the result lines up with the
// text one to one and the new character's GB18030 form is as long as the old
// one's (a GBK character for a GBK character). So the byte length of a text
// never changes, characters that are not Chinese stay as they are, and
// characters OpenCC does not know come back unchanged.
//
// The conversion runs on a table made from OpenCC's dictionaries, read
// through OpenCC's own classes once per process (or from a cache of them),
// and gives byte for byte what OpenCC's answer gives through that rule.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace paiban::platform {

enum class ChineseScript { SimplifiedToTraditional, TraditionalToSimplified };

// The text with its Chinese characters in the other script. OpenCC's data is
// loaded on first use, once per process; when it cannot be loaded, that is
// said once on standard error and the text comes back unchanged.
std::string ConvertChineseScript(std::string_view text, ChineseScript direction);

// Whether OpenCC's data for the direction could be loaded (loads it if need be).
bool ChineseScriptAvailable(ChineseScript direction);

// The folder where the dictionaries are kept between runs, for directions not
// yet loaded; empty for none. By default $XDG_CACHE_HOME/paiban, else
// ~/.cache/paiban.
void SetChineseScriptCacheFolder(const std::filesystem::path& folder);

// A conversion of UTF-8 text: the converted text, or nothing when it failed.
using Utf8Conversion = std::function<std::optional<std::string>(std::string_view utf8)>;

// The mapping of ConvertChineseScript over any UTF-8 conversion, so that the
// alignment with the original characters can be tried on conversions OpenCC's
// current data never produces (results longer or shorter than their input).
// Over OpenCC itself, it is what ConvertChineseScript gives.
std::string ConvertChineseScriptWith(std::string_view text, const Utf8Conversion& convert);

}  // namespace paiban::platform
