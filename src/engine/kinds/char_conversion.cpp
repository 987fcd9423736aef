#include "engine/kinds/char_conversion.h"

#include "engine/text.h"
#include "platform/chinese_script.h"
#include "platform/gb18030.h"

namespace paiban::engine::char_conversion {

void Prepare(FunctionItem&) {}

std::string Apply(FunctionItem& item, std::string text, KindContext& context) {
  const CharConversionBlock& b = item.convert;
  // Tags are hidden so that tag names, attributes and addresses keep their
  // spelling. The placeholder holds no ASCII letter and nothing that changes
  // script or width, so it comes through every step intact.
  static const std::string placeholder = platform::Gb("【】【柘沐】【】");
  text = context.tags.HideTags(std::move(text), placeholder, TagFate::Keep);
  if (b.script == 1)
    text = platform::ConvertChineseScript(text, platform::ChineseScript::SimplifiedToTraditional);
  if (b.script == 2)
    text = platform::ConvertChineseScript(text, platform::ChineseScript::TraditionalToSimplified);
  if (b.letter_case == 1) text = ToUpper(text);
  if (b.letter_case == 2) text = ToLower(text);
  if (b.width == 1) text = FullWidth(text);
  if (b.width == 2) text = HalfWidth(text);
  return context.tags.RestoreTags(std::move(text));
}

}  // namespace paiban::engine::char_conversion
