// The common dialogs as the window shows them: message boxes with their
// exact titles, texts, buttons and icons; the file dialogs with the program's
// filters turned into Qt's; the folder picker with its prompt and folder.

#include "ui/qt/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QPushButton>

#include "qt_session.h"
#include "support/test_support.h"
#include "ui/qt/qt_text.h"

namespace paiban::ui::qt {
namespace {

using testing::G;
using testing::U;

// Each row gives a filter in the pipe form (names and semicolon-separated patterns alternating)
// and the Qt name filters it must yield. "*.*" becomes "*", a name with no pattern after it gets
// "*", blanks around patterns are dropped, and an empty filter gives an empty list. For example,
// "配置文件|*.ini" yields the single entry "配置文件 (*.ini)".
TEST(NameFiltersTest, ThePipeFormBecomesQtsFilters) {
  const struct {
    const char* name;
    const char* filter;
    QStringList expected;
  } rows[] = {
      {"batch files",
       "文本文件(*.txt)|*.txt|网页文件(*.htm)|*.htm|全部文件|*.*",
       {"文本文件(*.txt) (*.txt)", "网页文件(*.htm) (*.htm)", "全部文件 (*)"}},
      {"several patterns",
       "文本文本|*.txt;*.text;*.ini;*.htn;*.html|全部文件|*.*",
       {"文本文本 (*.txt *.text *.ini *.htn *.html)", "全部文件 (*)"}},
      {"settings", "配置文件|*.ini", {"配置文件 (*.ini)"}},
      {"a name without patterns takes every file", "名字", {"名字 (*)"}},
      {"blanks around patterns", "文本| *.txt ; *.text |", {"文本 (*.txt *.text)"}},
      {"empty", "", {}},
  };
  for (const auto& row : rows) {
    // The trace tags any failure with the row's name, so a failing case inside the loop can be
    // told apart from the others.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NameFilters(G(row.filter)), row.expected);
  }
}

// Each row pairs a Message (title, text, buttons, icon and, in one row, a modality) with the
// QMessageBox icon, button captions and escape button it must produce. Escape gives Ok for an
// Ok-only box, Cancel for OkCancel and No for YesNo.
TEST(MessageBoxTest, BoxesCarryTheirTitleTextIconAndTheButtonsInChinese) {
  const struct {
    Message message;
    QMessageBox::Icon icon;
    QStringList buttons;
    QMessageBox::StandardButton escape;
  } rows[] = {
      {{G("信息："), G("保存完毕！"), Buttons::Ok, Icon::None},
       QMessageBox::NoIcon,
       {"确定"},
       QMessageBox::Ok},
      {{G("信息："), G("确定要清空所有已添加的功能吗？"), Buttons::OkCancel, Icon::None},
       QMessageBox::NoIcon,
       {"确定", "取消"},
       QMessageBox::Cancel},
      {{G("柘沐："), G("内容已被改动，是否要放弃？"), Buttons::YesNo, Icon::Information, Modality::System},
       QMessageBox::Information,
       {"是(&Y)", "否(&N)"},
       QMessageBox::No},
      {{G("信息："), G("x"), Buttons::Ok, Icon::Warning}, QMessageBox::Warning, {"确定"}, QMessageBox::Ok},
      {{G("信息："), G("x"), Buttons::Ok, Icon::Error}, QMessageBox::Critical, {"确定"}, QMessageBox::Ok},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(U(row.message.text));
    std::unique_ptr<QMessageBox> box = MakeMessageBox(row.message, nullptr);
    EXPECT_EQ(box->windowTitle(), QString::fromStdString(U(row.message.title)));
    EXPECT_EQ(box->text(), QString::fromStdString(U(row.message.text)));
    EXPECT_EQ(box->icon(), row.icon);
    QStringList buttons;
    // The order of buttons() is not pinned down, so both lists are sorted before comparing; only
    // the set of captions is checked.
    for (QAbstractButton* button : box->buttons()) buttons << button->text();
    buttons.sort();
    QStringList expected = row.buttons;
    expected.sort();
    EXPECT_EQ(buttons, expected);
    // escapeButton() is the button that Escape or the close box triggers; standardButton maps it
    // back so it can be compared with the row's value.
    EXPECT_EQ(box->standardButton(box->escapeButton()), row.escape);
    // Only a System-modal message sets the stay-on-top flag; every other row expects it clear.
    EXPECT_EQ(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
              row.message.modality == Modality::System);
  }
  // "\r\n" line ends are shown as "\n", so the blank line in "一\r\n\r\n二" survives as "\n\n".
  std::unique_ptr<QMessageBox> lines = MakeMessageBox({G("信息："), G("一\r\n\r\n二"), Buttons::Ok}, nullptr);
  EXPECT_EQ(lines->text(), QStringLiteral("一\n\n二"));
}

// A box closed with no button (NoButton) maps to its set's cancelling answer: Ok when Ok is the
// only button, Cancel for OkCancel, No for YesNo. A pressed button maps straight across, as Yes
// shows.
TEST(MessageBoxTest, ABoxClosedWithoutAButtonGivesItsCancel) {
  EXPECT_EQ(AnswerOf(QMessageBox::NoButton, Buttons::Ok), Answer::Ok);
  EXPECT_EQ(AnswerOf(QMessageBox::NoButton, Buttons::OkCancel), Answer::Cancel);
  EXPECT_EQ(AnswerOf(QMessageBox::NoButton, Buttons::YesNo), Answer::No);
  EXPECT_EQ(AnswerOf(QMessageBox::Yes, Buttons::YesNo), Answer::Yes);
}

// The program's font for 12-pixel characters, its icon, and Qt's own dialog
// texts in the program's language.
TEST(AppearanceTest, TheFontIsTwelvePixelsTheIconIsDrawnAndQtsOwnTextsAreChinese) {
  EXPECT_EQ(QApplication::font().pixelSize(), 12);
  EXPECT_EQ(QApplication::font().families().value(0), QStringLiteral("WenQuanYi Micro Hei"));
  // QFontInfo reports the family actually resolved, so this fails when the font is missing even
  // though the request above names it.
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("WenQuanYi Micro Hei")) << "installed";
  // A translated "Look in:" shows that a translator for Qt's own dialogs is loaded.
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  EXPECT_TRUE(QApplication::windowIcon().availableSizes().contains(QSize(32, 32)));
}

// A fresh QtSession, and with it a freshly shown main window, is built for each test; desktop()
// reaches the scripted desktop that records the dialogs.
class WindowDialogsTest : public ::testing::Test {
 protected:
  QtSession session_;
  ScriptedDesktop& desktop() { return session_.desktop(); }
};

// Each of the four actions raises one message box. The first three are unscripted and close as if
// Escape were pressed; only the right click, which asks a question, gets a scripted answer.
TEST_F(WindowDialogsTest, TheWindowsMessagesReachTheDesktopExactly) {
  session_.Click("图片框保存配置");
  session_.SelectPage(5);
  session_.Click("按钮标点帮助");
  session_.SelectPage(0);
  session_.Click("按钮7");
  // The answer is queued only after the first three boxes have run, so the fourth box, the clear
  // question, takes it, and Cancel leaves everything in place.
  desktop().message_answers.push_back(QMessageBox::Cancel);
  session_.RightClick("按钮删除");

  const auto& shown = desktop().messages;
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(U(shown[0].title), "信息：");
  EXPECT_EQ(U(shown[0].text), "保存完毕！");
  EXPECT_EQ(shown[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(shown[0].buttons, QStringList{"确定"});
  EXPECT_EQ(shown[1].icon, QMessageBox::Information);
  // rfind with a starting position of 0 matches only at the start, so this is a starts-with test.
  EXPECT_EQ(U(shown[1].text).rfind("已内置常用标点自动转换。", 0), 0u);
  EXPECT_NE(U(shown[1].text).find("\r\n\r\n这些更多标点"), std::string::npos);
  EXPECT_EQ(shown[2].icon, QMessageBox::NoIcon);
  EXPECT_EQ(U(shown[3].text), "确定要清空所有已添加的功能吗？");
  EXPECT_EQ(shown[3].buttons.size(), 2);
  // problems stays empty only if no scripted answer named a button its box lacked.
  EXPECT_TRUE(desktop().problems.empty());
}

// Nothing is scripted, so each of the four dialogs is cancelled; the test checks only what they
// showed.
TEST_F(WindowDialogsTest, FileDialogsShowTheTitlesFiltersAndStartFolders) {
  const std::filesystem::path start = session_.dir() / "起点";
  std::filesystem::create_directories(start);
  // The tags give the two batch buttons the folder their dialogs open in, which is compared below.
  session_.w().SetTag("按钮批量处理", G(start.string()));
  session_.w().SetTag("按钮批量处理文件夹", G(start.string()));
  session_.Click("按钮批量处理");
  session_.Click("按钮导出");
  session_.Click("按钮导入");
  session_.Click("按钮批量处理文件夹");

  const auto& files = desktop().file_dialogs;
  // Three of the clicks open file dialogs; the folder button's dialog is recorded separately in
  // folder_dialogs.
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].title, QStringLiteral("请选择多个需要处理的文件："));
  EXPECT_EQ(files[0].filters,
            (QStringList{"文本文件(*.txt) (*.txt)", "网页文件(*.htm) (*.htm)", "全部文件 (*)"}));
  EXPECT_EQ(files[0].mode, QFileDialog::ExistingFiles);
  EXPECT_EQ(files[0].accept, QFileDialog::AcceptOpen);
  EXPECT_EQ(files[0].directory, PathToQString(start));
  EXPECT_EQ(files[1].title, QStringLiteral("将配置文件导出"));
  EXPECT_EQ(files[1].accept, QFileDialog::AcceptSave);
  EXPECT_EQ(files[1].default_suffix, QStringLiteral("ini"));
  EXPECT_EQ(files[1].filters, (QStringList{"配置文件 (*.ini)", "全部文件 (*)"}));
  EXPECT_EQ(files[2].mode, QFileDialog::ExistingFile);

  ASSERT_EQ(desktop().folder_dialogs.size(), 1u);
  EXPECT_EQ(desktop().folder_dialogs[0].title, QStringLiteral("请选择需要处理的文件所在文件夹(*.*)："));
  EXPECT_EQ(desktop().folder_dialogs[0].mode, QFileDialog::Directory);
  EXPECT_EQ(desktop().folder_dialogs[0].directory, PathToQString(start));
  // Every dialog was cancelled: nothing ran, and the buttons are idle.
  EXPECT_EQ(U(session_.w().Text("按钮批量处理文件夹")), "    批量处理(文件夹)..");
  EXPECT_TRUE(desktop().messages.empty());
}

}  // namespace
}  // namespace paiban::ui::qt
