#include "engine/kinds/char_conversion.h"

#include "engine/text.h"
#include "platform/chinese_script.h"
#include "platform/gb18030.h"

namespace paiban::engine::char_conversion {

Prepared Prepare(const CharConversionBlock& block) {
  return {block};
}

std::string Apply(const Prepared& p, std::string text, Workspace& work) {
  const CharConversionBlock& b = p.block;
  // Tags are hidden so that tag names, attributes and addresses keep their
  // spelling. The placeholder holds no ASCII letter and nothing that changes
  // script or width, so it comes through every step intact.
  static const std::string placeholder = platform::Gb("【】【柘沐】【】");
  text = work.tags.HideTags(std::move(text), placeholder, TagFate::Keep);
  if (b.script == ScriptConversion::ToTraditional) {
    text = platform::ConvertChineseScript(text, platform::ChineseScript::SimplifiedToTraditional);
  }
  if (b.script == ScriptConversion::ToSimplified) {
    text = platform::ConvertChineseScript(text, platform::ChineseScript::TraditionalToSimplified);
  }
  if (b.letter_case == LetterCase::ToUpper) text = ToUpper(text);
  if (b.letter_case == LetterCase::ToLower) text = ToLower(text);
  if (b.width == WidthConversion::ToFullWidth) text = FullWidth(text);
  if (b.width == WidthConversion::ToHalfWidth) text = HalfWidth(text);
  return work.tags.RestoreTags(std::move(text));
}

}  // namespace paiban::engine::char_conversion
