// The text-input dialog as a real modal Qt dialog: its layout rule, OK and
// Cancel, the question before edited text is thrown away, the read-only
// viewer, and the editing buttons.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "qt_session.h"
#include "support/test_support.h"
#include "ui/text_input.h"

namespace paiban::ui::qt {
namespace {

using testing::G;
using testing::U;

// The fixture opens text-input dialogs from the main window; the checks for each dialog are queued
// on the scripted desktop and run inside its modal loop.
class TextInputWindowTest : public ::testing::Test {
 protected:
  QtControls& w() { return session_.w(); }
  ScriptedDesktop& desktop() { return session_.desktop(); }
  // Opens the keyword list from its button on page 8.
  void EditKeywords(std::function<void(QDialog&)> actions) {
    session_.SelectPage(8);
    // The actions must be queued before the click, because RunModal takes them from the queue when
    // the dialog starts.
    desktop().modal_actions.push_back(std::move(actions));
    session_.Click("按钮输入关键词列表");
  }
  static QWidget* Child(QDialog& dialog, const char* name) {
    // findChild searches descendants by object name. A missing child is reported and null is
    // returned, so callers can guard.
    QWidget* child = dialog.findChild<QWidget*>(QString::fromUtf8(name));
    if (!child) ADD_FAILURE() << "no " << name;
    return child;
  }
  static void ClickIn(QDialog& dialog, const char* name) {
    if (QWidget* button = Child(dialog, name)) QTest::mouseClick(button, Qt::LeftButton);
  }
  // Uses the same select-all-then-commit method as QtSession::Type, on a child of the dialog.
  static void TypeIn(QDialog& dialog, const char* name, const QString& text) {
    auto* box = qobject_cast<QPlainTextEdit*>(Child(dialog, name));
    ASSERT_TRUE(box);
    box->setFocus();
    box->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
  }

  QtSession session_;
};

TEST_F(TextInputWindowTest, TheKeywordListIsEditedAndConfirmedInALaidOutDialog) {
  EditKeywords([](QDialog& dialog) {
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("柘沐："));
    auto* prompt = qobject_cast<QTextEdit*>(Child(dialog, "编辑框提示"));
    auto* text = qobject_cast<QPlainTextEdit*>(Child(dialog, "编辑框正文"));
    ASSERT_TRUE(prompt && text);
    EXPECT_EQ(prompt->toPlainText(), QStringLiteral("请输入关键词列表，一行一个："));
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("【关键词1】\n【关键词2】")));
    EXPECT_TRUE(text->hasFocus());

    // The layout: margin 5, the prompt's 12-pixel lines, the text below it
    // down to the tool strip, the two buttons at the right in the strip's middle.
    const int width = dialog.width();
    const int height = dialog.height();
    // With a margin of 5 and a one-line, 12-pixel prompt, the text starts at y 22 (5 + 12 + 5) and
    // leaves 34 pixels at the bottom for the tool strip.
    EXPECT_EQ(prompt->geometry(), QRect(5, 5, width - 10, 12));
    EXPECT_EQ(text->geometry(), QRect(5, 22, width - 10, height - 22 - 34));
    QWidget* strip = Child(dialog, "外形框");
    EXPECT_EQ(strip->geometry().topLeft(), QPoint(5, text->geometry().bottom() + 1));
    QWidget* cancel = Child(dialog, "按钮取消");
    QWidget* ok = Child(dialog, "按钮确定");
    EXPECT_EQ(cancel->x(), width - 5 - cancel->width());
    EXPECT_EQ(ok->x(), cancel->x() - ok->width());
    // The cancel button is centred vertically on the strip.
    EXPECT_EQ(cancel->y(), strip->y() + strip->height() / 2 - cancel->height() / 2);

    // Every size runs the layout again.
    dialog.resize(700, 500);
    // processEvents delivers the resize event that reruns the layout. At 700 × 500 the text is 700
    // − 10 = 690 wide and 500 − 22 − 34 = 444 high.
    QApplication::processEvents();
    EXPECT_EQ(text->geometry(), QRect(5, 22, 690, 500 - 22 - 34));
    EXPECT_EQ(cancel->x(), 700 - 5 - cancel->width());

    TypeIn(dialog, "编辑框正文", QStringLiteral("春天\n夏天"));
    ClickIn(dialog, "按钮确定");
    EXPECT_FALSE(dialog.isVisible());
  });
  // The text typed with "\n" is stored in the tag with "\r\n" line ends; the button's caption
  // stays the same.
  EXPECT_EQ(U(w().Tag("按钮输入关键词列表")), "春天\r\n夏天");
  EXPECT_EQ(U(w().Text("按钮输入关键词列表")), "输入关键词列表..");
  EXPECT_TRUE(desktop().problems.empty());
}

TEST_F(TextInputWindowTest, ClosingAnEditedListAsksAndNoKeepsTheDialogOpen) {
  const std::string before = w().Tag("按钮输入关键词列表");
  EditKeywords([this](QDialog& dialog) {
    dialog.close();  // unchanged: closes without a question
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_TRUE(desktop().messages.empty());

  // No answers the first close request and keeps the edited dialog open; Yes answers the Escape
  // request and closes it, discarding the edit, so the tag keeps its old value.
  desktop().message_answers = {QMessageBox::No, QMessageBox::Yes};
  EditKeywords([](QDialog& dialog) {
    TypeIn(dialog, "编辑框正文", QStringLiteral("改动"));
    dialog.close();
    EXPECT_TRUE(dialog.isVisible()) << "No keeps it open";
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "Escape is a close request too, answered Yes";
  });
  ASSERT_EQ(desktop().messages.size(), 2u);
  const auto& question = desktop().messages[0];
  EXPECT_EQ(U(question.title), "柘沐：");
  EXPECT_EQ(U(question.text), "内容已被改动，是否要放弃？");
  EXPECT_EQ(question.icon, QMessageBox::Information);
  EXPECT_EQ(question.buttons, (QStringList{"是(&Y)", "否(&N)"}));
  EXPECT_EQ(w().Tag("按钮输入关键词列表"), before);

  EditKeywords([](QDialog& dialog) {
    TypeIn(dialog, "编辑框正文", QStringLiteral("又改动"));
    ClickIn(dialog, "按钮取消");
    EXPECT_FALSE(dialog.isVisible()) << "Cancel asks nothing";
  });
  // Still two messages: Cancel closed the edited dialog without asking.
  EXPECT_EQ(desktop().messages.size(), 2u);
  EXPECT_EQ(w().Tag("按钮输入关键词列表"), before);
  EXPECT_TRUE(desktop().problems.empty());
}

TEST_F(TextInputWindowTest, TheEditingButtonsRestoreClearAndPaste) {
  QGuiApplication::clipboard()->setText(QStringLiteral("剪贴\n板"));
  EditKeywords([](QDialog& dialog) {
    auto* text = qobject_cast<QPlainTextEdit*>(Child(dialog, "编辑框正文"));
    ClickIn(dialog, "按钮清空");
    EXPECT_EQ(text->toPlainText(), QString());
    ClickIn(dialog, "按钮恢复");
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("【关键词1】")));
    ClickIn(dialog, "按钮粘贴");
    EXPECT_EQ(text->toPlainText(), QStringLiteral("剪贴\n板"));
    // Clearing the clipboard checks that pasting from an empty clipboard empties the text.
    QGuiApplication::clipboard()->clear();
    ClickIn(dialog, "按钮粘贴");
    EXPECT_EQ(text->toPlainText(), QString()) << "an empty clipboard empties the text";
    QGuiApplication::clipboard()->setText(QStringLiteral("剪贴\n板"));
    ClickIn(dialog, "按钮粘贴");
    ClickIn(dialog, "按钮确定");
  });
  // Pasted text keeps its "\n" line ends, whereas the typed text in the first test came back with
  // "\r\n".
  EXPECT_EQ(U(w().Tag("按钮输入关键词列表")), "剪贴\n板") << "the clipboard's own line ends are kept";
}

TEST_F(TextInputWindowTest, TheHelpTextIsAReadOnlyViewerWithOneButton) {
  desktop().modal_actions.push_back([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("柘沐："));
    EXPECT_EQ(dialog.parentWidget(), nullptr) << "it has no owner";
    auto* text = qobject_cast<QPlainTextEdit*>(Child(dialog, "编辑框正文"));
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("-----------------【软件介绍】")));
    EXPECT_FALSE(Child(dialog, "按钮确定")->isVisible());
    EXPECT_FALSE(Child(dialog, "外形框")->isVisible());
    auto* close = qobject_cast<QPushButton*>(Child(dialog, "按钮取消"));
    EXPECT_EQ(close->text(), QStringLiteral("关闭(&G)"));
    EXPECT_TRUE(close->isDefault());
    // The viewer has no prompt, so the prompt box gets zero height.
    EXPECT_EQ(Child(dialog, "编辑框提示")->height(), 0);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
  });
  // The help viewer is opened by pressing its link; it asks nothing and raises no messages.
  session_.LeftClickLink("链接疑点说明");
  EXPECT_TRUE(desktop().messages.empty());
  EXPECT_TRUE(desktop().problems.empty());
}

// Callers may give a longer prompt; its lines are 12 pixels apart, as the
// layout counts them, and a second request while open gives nothing.
TEST_F(TextInputWindowTest, ALongPromptFitsItsLinesAndASecondRequestIsRefused) {
  // The dialog is built directly instead of through the window, so a second Show can be tried
  // while this one's modal loop is running.
  TextInputDialog dialog;
  TextInputRequest request;
  request.initial_text = G("甲");
  request.show_prompt = true;
  // With a 60-character run before the question and a 40-character run after it, the prompt wraps
  // to two lines at the dialog's width, so PromptHeight must give 24, two 12-pixel lines.
  request.prompt = G(std::string(60, 'x') + "，请输入多行的数据：" + std::string(40, 'y'));
  request.editable = true;
  request.file_import = FileImport::Paths;
  // The file answer is queued before Show; clicking the file-name button inside the dialog opens
  // the file dialog that takes it.
  desktop().file_answers.push_back({QStringLiteral("/tmp/一.txt"), QStringLiteral("/tmp/二.txt")});
  desktop().modal_actions.push_back([&](QDialog& d) {
    auto* prompt = qobject_cast<QTextEdit*>(Child(d, "编辑框提示"));
    EXPECT_EQ(prompt->height(), PromptHeight(request.prompt, d.width(), 5));
    EXPECT_EQ(prompt->height(), 24);
    // Lines stand 12 pixels apart, and the last one's letters end inside the box.
    QTextLayout* layout = prompt->document()->firstBlock().layout();
    ASSERT_EQ(layout->lineCount(), 2);
    EXPECT_DOUBLE_EQ(layout->lineAt(1).y() - layout->lineAt(0).y(), 12.0);
    EXPECT_LE(layout->lineAt(1).y() + layout->lineAt(1).ascent(), prompt->height());
    TextInputRequest again;
    // Calling Show again on a dialog that is already open returns nullopt at once and opens no
    // second modal dialog.
    EXPECT_FALSE(dialog.Show(w(), again).has_value());
    EXPECT_TRUE(Child(d, "按钮文件名")->isVisible());
    EXPECT_FALSE(Child(d, "按钮文件")->isVisible());
    ClickIn(d, "按钮文件名");
    ClickIn(d, "按钮确定");
  });
  const std::optional<std::string> result = dialog.Show(w(), request);
  ASSERT_TRUE(result.has_value());
  // The chosen paths come after the initial "甲", each followed by "\r\n".
  EXPECT_EQ(U(*result), "甲/tmp/一.txt\r\n/tmp/二.txt\r\n");
  ASSERT_EQ(desktop().file_dialogs.size(), 1u);
  EXPECT_EQ(desktop().file_dialogs[0].title, QStringLiteral("选择多个文件，将导入其文件路径"));
  EXPECT_EQ(desktop().file_dialogs[0].mode, QFileDialog::ExistingFiles);
  // The empty queue shows that only one modal dialog ran; the refused second Show took no actions.
  EXPECT_EQ(desktop().modal_actions.size(), 0u);
  EXPECT_TRUE(desktop().problems.empty());
}

}  // namespace
}  // namespace paiban::ui::qt
