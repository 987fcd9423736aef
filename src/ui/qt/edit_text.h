#pragma once

// The text of an edit box as the logic sees it. Qt's editors normalise what
// they hold (line ends become paragraphs, a non-breaking space reads back as
// a space), so the text the logic last put in is kept beside the editor and
// given back byte for byte until the user changes it. From then on the
// editor's own text counts, with CR LF line ends.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <string>
#include <string_view>

namespace paiban::ui::qt {

class EditText {
 public:
  explicit EditText(QLineEdit* line) : line_(line) {}
  explicit EditText(QPlainTextEdit* lines) : plain_(lines), document_(lines->document()) {}
  // A box whose lines stand `line_height` pixels apart, whatever the font's
  // own spacing, for a window laid out by counting lines.
  EditText(QTextEdit* lines, int line_height)
      : rich_(lines), document_(lines->document()), line_height_(line_height) {}

  std::string Text() const;
  void SetText(std::string_view text);
  // Adds to the end without putting the whole text in again.
  void Append(std::string_view text);
  // Whether the user has changed the text since the logic last set it.
  bool ChangedByUser() const;

 private:
  void FixLineHeight();

  QLineEdit* line_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
  QTextEdit* rich_ = nullptr;
  QTextDocument* document_ = nullptr;
  int line_height_ = 0;
  std::string shown_;  // what the logic put in, while the user has not changed it
};

}  // namespace paiban::ui::qt
