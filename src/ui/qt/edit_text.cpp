#include "ui/qt/edit_text.h"

#include <QTextCursor>
#include <QTextDocument>

#include "ui/qt/qt_text.h"

namespace paiban::ui::qt {

bool EditText::ChangedByUser() const {
  return line_ ? line_->isModified() : lines_->document()->isModified();
}

std::string EditText::Text() const {
  if (!ChangedByUser()) return shown_;
  if (line_) return FromQString(line_->text());
  return FromEditorText(lines_->document()->toRawText());
}

void EditText::SetText(std::string_view text) {
  if (!ChangedByUser() && text == shown_) return;
  shown_.assign(text);
  if (line_) {
    line_->setText(ToQString(text));
    line_->setModified(false);
    return;
  }
  lines_->setPlainText(ToEditorText(text));
  lines_->document()->setModified(false);
}

void EditText::Append(std::string_view text) {
  if (text.empty()) return;
  const bool user_text = ChangedByUser();
  if (line_) {
    line_->setText(line_->text() + ToQString(text));
    line_->setModified(user_text);
  } else {
    QTextCursor end(lines_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(ToEditorText(text));
    lines_->document()->setModified(user_text);
  }
  if (!user_text) shown_.append(text);
}

}  // namespace paiban::ui::qt
