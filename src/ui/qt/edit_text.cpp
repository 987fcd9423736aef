/*
 * Keeps the text the logic last put into an edit box beside the Qt editor, and chooses on each
 * call which text counts. The editor's modified flag is the only sign of a user change: SetText
 * clears it after filling the editor, and Append puts it back as it was before the append. Text,
 * SetText and Append all read that flag through ChangedByUser.
 */
#include "ui/qt/edit_text.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/qt/qt_text.h"

namespace paiban::ui::qt {

bool EditText::ChangedByUser() const {
  return line_ ? line_->isModified() : document_->isModified();
}

std::string EditText::Text() const {
  if (!ChangedByUser()) return shown_;
  if (line_) return FromQString(line_->text());
  return FromEditorText(document_->toRawText());
}

void EditText::SetText(std::string_view text) {
  // Setting the same text again leaves the editor, its cursor and its flag untouched.
  if (!ChangedByUser() && text == shown_) return;
  shown_.assign(text);
  if (line_) {
    line_->setText(ToQString(text));
    line_->setModified(false);
    return;
  }
  if (plain_) plain_->setPlainText(ToEditorText(text));
  if (rich_) rich_->setPlainText(ToEditorText(text));
  FixLineHeight();
  document_->setModified(false);
}

void EditText::Append(std::string_view text) {
  if (text.empty()) return;
  const bool user_text = ChangedByUser();
  if (line_) {
    line_->setText(line_->text() + ToQString(text));
    line_->setModified(user_text);
  } else {
    QTextCursor end(document_);
    end.movePosition(QTextCursor::End);
    end.insertText(ToEditorText(text));
    FixLineHeight();
    document_->setModified(user_text);
  }
  // shown_ follows the editor only while the user has not changed it; after a user change, Text
  // reads the editor and shown_ is left as it stands.
  if (!user_text) shown_.append(text);
}

void EditText::FixLineHeight() {
  if (line_height_ <= 0) return;
  QTextBlockFormat fixed;
  fixed.setLineHeight(line_height_, QTextBlockFormat::FixedHeight);
  QTextCursor all(document_);
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(fixed);
}

}  // namespace paiban::ui::qt
