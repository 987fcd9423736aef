// A person's use of the window, click by click on the real widgets: a
// pipeline from three pages, a preview, a folder batch with the folder picker
// answered, saving, and everything found back after a restart.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include "qt_session.h"
#include "support/test_support.h"
#include "ui/qt/qt_text.h"

namespace paiban::ui::qt {
namespace {

namespace fs = std::filesystem;
using testing::FileContent;
using testing::G;
using testing::U;

// Two inputs of the fixture folder: 春日.txt in GBK, 游记.htm in UTF-8 with
// a byte-order mark.
fs::path CopyFixtureFolder(const fs::path& into) {
  const fs::path folder = into / "输入";
  fs::copy(fs::path(PAIBAN_WINDOW_FIXTURES) / "window_batch", folder, fs::copy_options::recursive);
  return folder;
}

std::string Gbk(const char* utf8) {
  return G(utf8);
}
std::string Utf8WithMark(const char* utf8) {
  return std::string("\xEF\xBB\xBF") + utf8;
}

std::vector<std::string> Entries(QtControls& w) {
  std::vector<std::string> entries;
  for (int i = 0; i < w.EntryCount("列表框"); ++i)
    entries.push_back(U(w.EntryText("列表框", i)) + (w.EntryChecked("列表框", i) ? " ✓" : ""));
  return entries;
}

TEST(WindowUseTest, APipelineFromThreePagesPreviewsRunsAFolderAndComesBackAfterARestart) {
  QtSession session;
  QtControls& w = session.w();
  ScriptedDesktop& desktop = session.desktop();

  // Replace 春 by 秋.
  session.SelectPage(1);
  session.Type("编辑框欲替换", QStringLiteral("春"));
  session.Type("编辑框替换为", QStringLiteral("秋"));
  session.Click("按钮添加");
  EXPECT_EQ(w.Focused(), "列表框");
  // Delete every tag, keeping none.
  session.SelectPage(0);
  session.Click("选择框删除所有标签");
  ASSERT_TRUE(w.Enabled("选择框保留标签"));
  session.Click("选择框保留标签");
  EXPECT_FALSE(w.Enabled("编辑框保留的标签"));
  session.Click("按钮添加");
  // Put every non-empty line into a paragraph.
  session.SelectPage(4);
  session.Click("按钮添加");
  EXPECT_EQ(Entries(w), (std::vector<std::string>{"文本替换 ✓", "网页处理 ✓", "行首尾插入 ✓"}));
  EXPECT_EQ(w.CurrentIndex("列表框"), 2);

  session.Type("编辑框测试内容", QStringLiteral("<b>春天</b>\n<i>来了</i>"));
  session.Click("按钮预览一篇");
  EXPECT_EQ(U(w.Text("编辑框预览内容")), "<p>秋天</p>\r\n<p>来了</p>");
  EXPECT_EQ(U(w.Text("按钮预览一篇")), "预览一篇");

  const fs::path folder = CopyFixtureFolder(session.dir());
  desktop.folder_answers.push_back(QStringLiteral("  ") + PathToQString(folder) + QStringLiteral("  "));
  desktop.message_answers.push_back(QMessageBox::Yes);
  session.Click("按钮批量处理文件夹");
  EXPECT_EQ(FileContent(folder / "处理结果" / "春日.txt"), Gbk("<p>秋风</p>\r\n\r\n<p>秋雨绵绵</p>\r\n"));
  EXPECT_EQ(FileContent(folder / "处理结果" / "游记.htm"), Utf8WithMark("<p>秋天</p>\r\n<p>到了</p>"));
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(U(desktop.messages[0].title), "信息：");
  EXPECT_EQ(U(desktop.messages[0].text).rfind("处理完成，已处理文件数 2，耗费 ", 0), 0u)
      << U(desktop.messages[0].text);
  EXPECT_EQ(desktop.messages[0].buttons, (QStringList{"是(&Y)", "否(&N)"}));
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(PathFromQString(desktop.opened[0].toLocalFile()), folder / "处理结果");
  EXPECT_EQ(U(w.Text("按钮批量处理文件夹")), "    批量处理(文件夹)..");
  EXPECT_FALSE(w.Visible("进度条"));
  EXPECT_EQ(w.TimerPeriod("时钟官网"), 20);

  // A few settings of the window, then the save link.
  session.Type("编辑框过滤", QStringLiteral("*.txt"));
  auto* encoding = qobject_cast<QComboBox*>(session.Widget("组合框输出编码"));
  encoding->setFocus();
  QTest::keyClick(encoding, Qt::Key_Down);
  EXPECT_EQ(w.CurrentIndex("组合框输出编码"), 1);
  session.Click("选择框随机一句改名");
  session.SelectEntry(0);
  QTest::keyClick(session.Widget("列表框"), Qt::Key_Space);  // unticks the entry's mark
  session.DoubleClickEntry(0);                               // and takes it into the item
  EXPECT_FALSE(w.EntryChecked("列表框", 0));
  session.Click("图片框保存配置");
  EXPECT_EQ(U(desktop.messages.back().text), "保存完毕！");

  session.Restart();
  QtControls& again = session.w();
  EXPECT_EQ(Entries(again), (std::vector<std::string>{"文本替换", "网页处理 ✓", "行首尾插入 ✓"}));
  EXPECT_EQ(U(again.Text("编辑框过滤")), "*.txt");
  EXPECT_EQ(again.CurrentIndex("组合框输出编码"), 1);
  EXPECT_TRUE(again.Ticked("选择框随机一句改名"));
  EXPECT_EQ(U(again.Text("编辑框测试内容")), "<b>春天</b>\r\n<i>来了</i>");
  EXPECT_EQ(PathFromQString(ToQString(again.Tag("按钮批量处理文件夹"))), folder);
  EXPECT_EQ(U(again.Text("编辑框欲替换")), "春");
  ASSERT_EQ(again.CurrentIndex("列表框"), 0);
  session.SelectPage(5);
  session.SelectEntry(0);
  EXPECT_EQ(again.CurrentIndex("选择夹"), 1) << "a click on the current entry shows it";
  session.SelectEntry(1);
  EXPECT_EQ(again.CurrentIndex("选择夹"), 0) << "selecting an item shows its page";
  EXPECT_TRUE(again.Ticked("选择框删除所有标签"));
  EXPECT_FALSE(again.Ticked("选择框保留标签"));
  EXPECT_TRUE(desktop.problems.empty());
}

TEST(WindowUseTest, ListButtonsEditThePipelineAndTheBannerMoves) {
  QtSession session;
  QtControls& w = session.w();
  session.SelectPage(9);
  session.Click("按钮添加");
  session.SelectPage(7);
  session.Click("按钮添加");
  session.Click("按钮上移");
  EXPECT_EQ(Entries(w), (std::vector<std::string>{"去重打乱 ✓", "插入 ✓"}));
  session.SelectPage(2);
  session.Click("按钮修改");  // the selected entry becomes the page shown, for about a second
  EXPECT_EQ(U(w.Text("按钮修改")), "修改");
  EXPECT_EQ(U(w.EntryText("列表框", 0)), "空行空格缩进");
  session.Click("按钮删除");
  EXPECT_EQ(Entries(w), (std::vector<std::string>{"插入 ✓"}));
  session.desktop().message_answers.push_back(QMessageBox::Ok);
  session.RightClick("按钮删除");
  EXPECT_EQ(w.EntryCount("列表框"), 0);

  session.Click("图片框软件主页");
  session.Click("链接联络号");
  ASSERT_EQ(session.desktop().opened.size(), 2u);
  EXPECT_EQ(session.desktop().opened[0].toString().toStdString(), w.Tag("链接软件主页"));
  EXPECT_EQ(session.desktop().opened[1].toString().toStdString(), w.Tag("链接联络号"));

  const int left = w.GeometryOf("图片框官网").left;
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.GeometryOf("图片框官网").left != left; }));
}

}  // namespace
}  // namespace paiban::ui::qt
