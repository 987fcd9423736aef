#include "platform/chinese_script.h"

#include <opencc/opencc.h>

#include <memory>

namespace paiban::platform {
namespace {

// OpenCC behind a wall: its exceptions (missing data, bad configuration) stop
// here and become "no conversion".
class OpenccConverter {
 public:
  explicit OpenccConverter(const std::string& config) {
    for (const std::string& name : {config, "/usr/share/opencc/" + config}) {
      try {
        converter_ = std::make_unique<opencc::SimpleConverter>(name);
        return;
      } catch (...) {
        converter_.reset();
      }
    }
  }

  bool Loaded() const { return converter_ != nullptr; }

  std::optional<std::string> Convert(std::string_view utf8) const {
    if (!converter_) return std::nullopt;
    try {
      return converter_->Convert(utf8.data(), utf8.size());
    } catch (...) {
      return std::nullopt;
    }
  }

 private:
  std::unique_ptr<opencc::SimpleConverter> converter_;
};

const OpenccConverter& ConverterFor(ChineseScript direction) {
  if (direction == ChineseScript::SimplifiedToTraditional) {
    static const OpenccConverter s2t("s2t.json");
    return s2t;
  }
  static const OpenccConverter t2s("t2s.json");
  return t2s;
}

}  // namespace

std::string ConvertChineseScript(std::string_view text, ChineseScript direction) {
  const OpenccConverter& converter = ConverterFor(direction);
  if (!converter.Loaded()) return std::string(text);
  return ConvertChineseScriptWith(text, [&](std::string_view utf8) { return converter.Convert(utf8); });
}

bool ChineseScriptAvailable(ChineseScript direction) {
  return ConverterFor(direction).Loaded();
}

}  // namespace paiban::platform
