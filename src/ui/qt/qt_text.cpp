#include "ui/qt/qt_text.h"

#include <QFile>

#include "platform/gb18030.h"

namespace paiban::ui::qt {

QString ToQString(std::string_view internal) {
  const std::u16string utf16 = platform::Gb18030ToUtf16(internal);
  return QString(reinterpret_cast<const QChar*>(utf16.data()), static_cast<qsizetype>(utf16.size()));
}

std::string FromQString(const QString& text) {
  return platform::Utf16ToGb18030(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}

QString NameToQString(std::string_view utf8_name) {
  return QString::fromUtf8(utf8_name.data(), static_cast<qsizetype>(utf8_name.size()));
}

std::string NameFromQString(const QString& name) {
  return name.toStdString();
}

QString PathToQString(const std::filesystem::path& path) {
  const std::string& bytes = path.native();
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::filesystem::path PathFromQString(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::filesystem::path(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// One pass that drops each CR before an LF; QString::replace moves the rest
// of the text for every batch of matches, which grows with the square of the
// line count.
QString ToEditorText(std::string_view internal) {
  std::u16string utf16 = platform::Gb18030ToUtf16(internal);
  size_t kept = 0;
  for (size_t i = 0; i < utf16.size(); ++i) {
    if (utf16[i] == u'\r' && i + 1 < utf16.size() && utf16[i + 1] == u'\n') continue;
    utf16[kept++] = utf16[i];
  }
  return QString(reinterpret_cast<const QChar*>(utf16.data()), static_cast<qsizetype>(kept));
}

// The document gives its paragraphs separated by U+2029, and a line broken
// inside a paragraph (Shift+Enter) as U+2028; both are a line end here.
std::string FromEditorText(const QString& text) {
  std::u16string out;
  out.reserve(static_cast<size_t>(text.size()) + static_cast<size_t>(text.size()) / 16);
  const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = units[i];
    if (u == 0x2029 || u == 0x2028 || u == u'\n') {
      out += u"\r\n";
    } else {
      out += u;
    }
  }
  return platform::Utf16ToGb18030(out);
}

}  // namespace paiban::ui::qt
