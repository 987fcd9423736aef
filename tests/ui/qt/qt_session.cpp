/*
 * Implements the test session. ScriptedDesktop stands in for the QtDesktop: it records each
 * message box, file dialog and folder dialog as it is shown and answers from queues it pops from
 * the front. QtSession owns the scratch settings path, the shared desktop and the PaibanWindow,
 * which is built with that desktop, so every dialog the window opens passes through the script.
 * Answers must be queued before the action that opens the dialog. A mismatched script is noted in
 * problems instead of failing at once.
 */
#include "qt_session.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "ui/item_screen.h"
#include "ui/qt/qt_text.h"

namespace paiban::ui::qt {

// toStdString encodes as UTF-8.
std::string Utf8(const QString& text) {
  return text.toStdString();
}

// The default answer is the box's escape button, as if Escape were pressed. A queued answer
// replaces it even when the box lacks that button; it is still returned, but the mismatch is
// noted.
QMessageBox::StandardButton ScriptedDesktop::RunMessageBox(QMessageBox& box) {
  QStringList buttons;
  for (QAbstractButton* button : box.buttons()) buttons << button->text();
  messages.push_back({FromQString(box.windowTitle()), FromEditorText(box.text()), box.icon(), buttons,
                      box.windowModality()});
  QMessageBox::StandardButton answer = box.standardButton(box.escapeButton());
  if (!message_answers.empty()) {
    answer = message_answers.front();
    message_answers.pop_front();
    if (!box.button(answer)) problems.push_back("a message box was answered with a button it does not have");
  }
  return answer;
}

// With nothing queued, the empty list stands for a cancelled dialog.
QStringList ScriptedDesktop::RunFileDialog(QFileDialog& dialog) {
  file_dialogs.push_back({dialog.windowTitle(), dialog.nameFilters(), dialog.fileMode(), dialog.acceptMode(),
                          dialog.directory().absolutePath(), dialog.defaultSuffix()});
  if (file_answers.empty()) return {};
  QStringList files = file_answers.front();
  file_answers.pop_front();
  return files;
}

// Both an empty queue and a queued null QString give nullopt, so a test can cancel one folder
// dialog and answer a later one.
std::optional<QString> ScriptedDesktop::RunFolderDialog(QFileDialog& dialog) {
  folder_dialogs.push_back({dialog.windowTitle(), dialog.nameFilters(), dialog.fileMode(),
                            dialog.acceptMode(), dialog.directory().absolutePath(), dialog.defaultSuffix()});
  if (folder_answers.empty()) return std::nullopt;
  const QString folder = folder_answers.front();
  folder_answers.pop_front();
  if (folder.isNull()) return std::nullopt;
  return folder;
}

void ScriptedDesktop::RunModal(QDialog& dialog) {
  std::function<void(QDialog&)> actions;
  if (!modal_actions.empty()) {
    // The actions are taken off the queue before exec starts, so a modal dialog opened from inside
    // them takes the next entry, not this one.
    actions = std::move(modal_actions.front());
    modal_actions.pop_front();
  }
  // The zero-delay timer fires only once exec's event loop is running, so the actions see a shown,
  // modal dialog. Parenting the timer to the dialog ties the timer's lifetime to the dialog.
  QTimer::singleShot(0, &dialog, [this, &dialog, actions] {
    if (!QTest::qWaitForWindowExposed(&dialog)) problems.push_back("the dialog was never shown");
    if (actions) actions(dialog);
    // A dialog may refuse reject(), for example by asking first; done(Rejected) then ends exec
    // regardless.
    if (dialog.isVisible()) dialog.reject();
    if (dialog.isVisible()) {
      problems.push_back("a dialog stayed open after its actions and refused to close");
      dialog.done(QDialog::Rejected);
    }
  });
  // Blocks here, processing events, until the lambda or the actions close the dialog.
  dialog.exec();
}

QtSession::QtSession() {
  Start();
}

QtSession::~QtSession() {
  // Destroys the window before the scratch folder and the desktop it uses.
  window_.reset();
}

// One program at a time holds the settings file.
void QtSession::Start() {
  window_.reset();
  window_ = std::make_unique<PaibanWindow>(ini_path(), desktop_);
  window_->Start();
  // A window that never becomes exposed is reported, but the session carries on.
  if (!QTest::qWaitForWindowExposed(window_->window())) ADD_FAILURE() << "the main window was not shown";
}

void QtSession::CloseByUser() {
  window_->window()->close();
}

void QtSession::Restart() {
  // Closing through close() runs the window's own close handling before the object is destroyed.
  CloseByUser();
  window_.reset();
  Start();
}

QWidget* QtSession::Widget(std::string_view name) {
  QWidget* widget = w().widget(name);
  if (!widget) ADD_FAILURE() << "no control " << name;
  return widget;
}

void QtSession::Click(std::string_view name) {
  QWidget* widget = Widget(name);
  if (!widget) return;
  EXPECT_TRUE(widget->isVisible()) << name << " is not on the screen";
  const bool mark = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
  // Check boxes and radio buttons are hit 7 pixels from the left at half height, on the mark,
  // instead of at the centre of the whole control.
  const QPoint at = mark ? QPoint(7, widget->height() / 2) : widget->rect().center();
  QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

void QtSession::RightClick(std::string_view name) {
  if (QWidget* widget = Widget(name)) QTest::mouseClick(widget, Qt::RightButton, {}, widget->rect().center());
}

void QtSession::LeftClickLink(std::string_view name) {
  QWidget* widget = Widget(name);
  if (!widget) return;
  QTest::mousePress(widget, Qt::LeftButton, {}, widget->rect().center());
  // The release lands at (-5, -5), outside the widget, so only the press reaches the link.
  QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(-5, -5));
}

void QtSession::SelectPage(int page) {
  auto* tabs = qobject_cast<QTabWidget*>(Widget(kTabControl));
  ASSERT_TRUE(tabs);
  QTabBar* bar = tabs->tabBar();
  // tabRect is in the bar's coordinates; clicking the middle of the tab switches pages as a user
  // does, and the resulting index is checked.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
  EXPECT_EQ(tabs->currentIndex(), page);
}

void QtSession::SelectEntry(int index) {
  auto* list = qobject_cast<QListWidget*>(Widget(kFunctionList));
  ASSERT_TRUE(list && list->item(index));
  const QRect item = list->visualItemRect(list->item(index));
  // The click goes to the viewport, which receives the list's mouse events, 4 pixels inside the
  // item's right edge at half height.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(item.right() - 4, item.center().y()));
}

void QtSession::DoubleClickEntry(int index) {
  auto* list = qobject_cast<QListWidget*>(Widget(kFunctionList));
  ASSERT_TRUE(list && list->item(index));
  const QRect item = list->visualItemRect(list->item(index));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(item.right() - 4, item.center().y()));
}

void QtSession::Type(std::string_view name, const QString& text) {
  QWidget* widget = Widget(name);
  if (!widget) return;
  widget->setFocus(Qt::MouseFocusReason);
  // Selecting everything first makes the committed string replace the whole content instead of
  // being inserted.
  if (auto* line = qobject_cast<QLineEdit*>(widget)) line->selectAll();
  if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) lines->selectAll();
  // A commit-only input method event delivers the whole string at once, Chinese characters
  // included, without key-by-key events.
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(widget, &commit);
}

}  // namespace paiban::ui::qt
