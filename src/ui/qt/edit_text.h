#pragma once

// The text of an edit box as the logic sees it. Qt's editors normalise what
// they hold (line ends become paragraphs, a non-breaking space reads back as
// a space), so the text the logic last put in is kept beside the editor and
// given back byte for byte until the user changes it. From then on the
// editor's own text counts, with CR LF line ends.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>
#include <string_view>

namespace paiban::ui::qt {

class EditText {
 public:
  // One of the two must be given.
  EditText(QLineEdit* line, QPlainTextEdit* lines) : line_(line), lines_(lines) {}

  std::string Text() const;
  void SetText(std::string_view text);
  // Adds to the end without putting the whole text in again.
  void Append(std::string_view text);
  // Whether the user has changed the text since the logic last set it.
  bool ChangedByUser() const;

 private:
  QLineEdit* line_;
  QPlainTextEdit* lines_;
  std::string shown_;  // what the logic put in, while the user has not changed it
};

}  // namespace paiban::ui::qt
