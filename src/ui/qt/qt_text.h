#pragma once

// Where the internal text (GB18030 bytes) meets Qt's UTF-16 strings, and
// where paths meet them. Both directions are lossless: a byte that is no
// GB18030 character travels as a lone surrogate and comes back as itself.

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace paiban::ui::qt {

QString ToQString(std::string_view internal);
std::string FromQString(const QString& text);

// Control names are UTF-8 in the source and object names in Qt.
QString NameToQString(std::string_view utf8_name);
std::string NameFromQString(const QString& name);

// File names on disk are bytes; Qt decodes them the way the system does.
QString PathToQString(const std::filesystem::path& path);
std::filesystem::path PathFromQString(const QString& path);

// A multi-line edit box keeps one paragraph per line. The internal text ends
// its lines with CR LF; what the user typed or pasted comes back that way too.
QString ToEditorText(std::string_view internal);
std::string FromEditorText(const QString& text);

}  // namespace paiban::ui::qt
