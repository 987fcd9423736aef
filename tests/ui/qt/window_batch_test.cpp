// Batches on the real window when the user does more than start them: stop
// clicks, closing the window in the middle, clicks on the other start
// buttons, a picker answered with something that is no folder, megabytes in
// the test box, files dropped onto the window and the keyboard shortcuts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "qt_session.h"
#include "support/test_support.h"
#include "ui/qt/qt_text.h"

namespace paiban::ui::qt {
namespace {

namespace fs = std::filesystem;
using testing::FileContent;
using testing::G;
using testing::U;

class WindowBatchTest : public ::testing::Test {
 protected:
  QtControls& w() { return session_.w(); }
  ScriptedDesktop& desktop() { return session_.desktop(); }

  // Files "f01.txt".. each holding "a", in a folder of their own; "f0001.txt"..
  // past 99.
  fs::path Files(int count, const char* name = "输入") {
    const fs::path folder = session_.dir() / name;
    fs::create_directories(folder);
    for (int i = 1; i <= count; ++i) {
      std::ofstream(folder / Name(count, i), std::ios::binary) << "a";
    }
    return folder;
  }
  static std::string Name(int count, int i) {
    char name[16];
    std::snprintf(name, sizeof name, count > 99 ? "f%04d.txt" : "f%02d.txt", i);
    return name;
  }
  fs::path Output(const fs::path& folder, int i, int count = 12) {
    return folder / "处理结果" / Name(count, i);
  }

  // The replacement page turns "a" into "b"; one item in the pipeline.
  void AddAToB() {
    session_.SelectPage(1);
    session_.Type("编辑框欲替换", QStringLiteral("a"));
    session_.Type("编辑框替换为", QStringLiteral("b"));
    session_.Click("按钮添加");
  }

  // Runs `action` once, at the first moment the window handles its events
  // during a run while `when` holds: the user acting during a run.
  void WhenDuringRun(std::function<bool()> when, std::function<void()> action) {
    auto* watch = new QTimer(session_.app().window());
    watch->setInterval(0);
    QObject::connect(watch, &QTimer::timeout, watch, [this, watch, when, action] {
      if (!session_.app().batch().running() || !when()) return;
      watch->stop();
      watch->deleteLater();
      action();
    });
    watch->start();
  }

  // Clicks the folder button with the picker answered by `folder`.
  void FolderBatch(const fs::path& folder) {
    desktop().folder_answers.push_back(PathToQString(folder));
    session_.Click("按钮批量处理文件夹");
  }

  int Processed() {
    for (const auto& message : desktop().messages) {
      const std::string text = U(message.text);
      const std::string head = "处理完成，已处理文件数 ";
      if (text.rfind(head, 0) == 0) return std::stoi(text.substr(head.size()));
    }
    return -1;
  }

  QtSession session_;
};

// Enough files that the run is still going when the click is handled; the
// workers finish the files they hold, and nothing after them starts.
constexpr int kManyFiles = 3000;

TEST_F(WindowBatchTest, AStopClickEndsTheRunAfterTheFilesInFlight) {
  AddAToB();
  const fs::path folder = Files(kManyFiles);
  std::string caption_after_stop;
  int progress_at_stop = 0;
  WhenDuringRun([&] { return w().Progress("进度条") >= 3; },
                [&] {
                  progress_at_stop = w().Progress("进度条");
                  session_.Click("按钮批量处理文件夹");
                  caption_after_stop = U(w().Text("按钮批量处理文件夹"));
                  // Further clicks while stopping change nothing, and the other
                  // start buttons cannot be pressed.
                  session_.Click("按钮批量处理文件夹");
                  QTest::mouseClick(session_.Widget("按钮预览一篇"), Qt::LeftButton);
                  QTest::mouseClick(session_.Widget("按钮批量处理"), Qt::LeftButton);
                });
  FolderBatch(folder);

  EXPECT_EQ(caption_after_stop, "    停止中..");
  const int processed = Processed();
  EXPECT_GE(processed, progress_at_stop);
  EXPECT_LT(processed, kManyFiles) << "the run ends after the files in flight";
  for (int i = 1; i <= kManyFiles; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(FileContent(Output(folder, i, kManyFiles)), i <= processed ? "b" : "<none>")
        << "whole files or none";
  }
  EXPECT_TRUE(desktop().file_dialogs.empty()) << "the disabled button opened no dialog";
  EXPECT_EQ(U(w().Text("按钮批量处理文件夹")), "    批量处理(文件夹)..");
  EXPECT_TRUE(w().Enabled("按钮批量处理"));
  EXPECT_TRUE(w().Enabled("按钮预览一篇"));

  // The same button starts the next run.
  FolderBatch(folder);
  EXPECT_EQ(FileContent(Output(folder, kManyFiles, kManyFiles)), "b");
  EXPECT_TRUE(desktop().problems.empty());
}

TEST_F(WindowBatchTest, ClosingTheWindowDuringARunStopsItAndSavesTheSettings) {
  AddAToB();
  session_.Type("编辑框过滤", QStringLiteral("f*.txt"));
  const fs::path folder = Files(kManyFiles);
  int progress_at_close = 0;
  WhenDuringRun([&] { return w().Progress("进度条") >= 3; },
                [&] {
                  progress_at_close = w().Progress("进度条");
                  session_.CloseByUser();
                });
  FolderBatch(folder);

  EXPECT_FALSE(session_.app().window()->isVisible());
  EXPECT_TRUE(desktop().messages.empty()) << "a closed window shows no summary";
  int written = 0;
  for (int i = 1; i <= kManyFiles; ++i) {
    const std::string content = FileContent(Output(folder, i, kManyFiles));
    if (content != "<none>") {
      EXPECT_EQ(content, "b");
      ++written;
    }
  }
  EXPECT_GE(written, progress_at_close);
  EXPECT_LT(written, kManyFiles);

  session_.Start();
  EXPECT_EQ(w().EntryCount("列表框"), 1);
  EXPECT_EQ(U(w().Text("编辑框过滤")), "f*.txt");
  EXPECT_EQ(PathFromQString(ToQString(w().Tag("按钮批量处理文件夹"))), folder);
}

TEST_F(WindowBatchTest, APickerAnsweredWithNoFolderStartsNothing) {
  const fs::path folder = Files(1);
  const fs::path file = folder / "f01.txt";
  desktop().folder_answers = {PathToQString(file), QStringLiteral("   "), QString()};
  for (int i = 0; i < 3; ++i) session_.Click("按钮批量处理文件夹");

  ASSERT_EQ(desktop().messages.size(), 1u);
  EXPECT_EQ(U(desktop().messages[0].text),
            "该目录中读取的文件数为空！\r\n文件过滤：*.*\r\n读取目录：" + file.string());
  EXPECT_FALSE(fs::exists(folder / "处理结果"));
  EXPECT_FALSE(fs::exists(file / "处理结果"));
  EXPECT_EQ(U(w().Text("按钮批量处理文件夹")), "    批量处理(文件夹)..");
  EXPECT_EQ(w().Tag("按钮批量处理文件夹"), "");
}

TEST_F(WindowBatchTest, RepeatedPreviewClicksEachRunOnce) {
  AddAToB();
  session_.Type("编辑框测试内容", QStringLiteral("aaa"));
  for (int i = 0; i < 3; ++i) session_.Click("按钮预览一篇");
  EXPECT_EQ(w().Text("编辑框预览内容"), "bbb");
  EXPECT_EQ(U(w().Text("按钮预览一篇")), "预览一篇");
  EXPECT_TRUE(w().Enabled("按钮批量处理"));
}

TEST_F(WindowBatchTest, MegabytesPastedIntoTheTestBoxArePreviewedWhole) {
  AddAToB();
  std::string big;
  for (int i = 0; big.size() < 3'000'000; ++i) big += "第" + std::to_string(i) + "行 a<b>春天</b>\r\n";
  const std::string internal = G(big);
  QGuiApplication::clipboard()->setText(ToQString(internal));
  session_.Click("按钮粘贴");
  EXPECT_EQ(w().Text("编辑框测试内容"), internal);
  session_.Click("按钮预览一篇");
  std::string expected = big;
  for (char& c : expected) {
    if (c == 'a') c = 'b';
  }
  EXPECT_EQ(w().Text("编辑框预览内容"), G(expected));
  session_.Click("按钮复制");
  EXPECT_EQ(w().ClipboardText(), G(expected));

  QGuiApplication::clipboard()->clear();
  session_.Click("按钮粘贴");
  EXPECT_EQ(w().Text("编辑框测试内容"), "");
}

QMimeData* Urls(const std::vector<fs::path>& paths) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const fs::path& path : paths) urls << QUrl::fromLocalFile(PathToQString(path));
  data->setUrls(urls);
  return data;
}

// Drops onto `target` as the desktop delivers them: enter, then drop.
bool Drop(QWidget* target, const std::vector<fs::path>& paths) {
  std::unique_ptr<QMimeData> data(Urls(paths));
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

TEST_F(WindowBatchTest, FilesOrAFolderDroppedOntoTheWindowStartABatch) {
  AddAToB();
  const fs::path folder = Files(3);
  auto* test_box = qobject_cast<QPlainTextEdit*>(session_.Widget("编辑框测试内容"));
  const std::string before = w().Text("编辑框测试内容");
  // Two files dropped onto the test box: a batch of those two, not text.
  ASSERT_TRUE(Drop(test_box->viewport(), {folder / "f01.txt", folder / "f03.txt"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Processed() >= 0; }));
  EXPECT_EQ(Processed(), 2);
  EXPECT_EQ(w().Text("编辑框测试内容"), before);
  EXPECT_EQ(FileContent(Output(folder, 1)), "b");
  EXPECT_EQ(FileContent(Output(folder, 2)), "<none>");
  EXPECT_TRUE(desktop().file_dialogs.empty());

  // A folder dropped onto a button: a folder batch with the filter.
  desktop().messages.clear();
  session_.Type("编辑框过滤", QStringLiteral("*02.txt"));
  ASSERT_TRUE(Drop(session_.Widget("按钮添加"), {folder}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Processed() >= 0; }));
  EXPECT_EQ(Processed(), 1);
  EXPECT_EQ(FileContent(Output(folder, 2)), "b");
  EXPECT_EQ(PathFromQString(ToQString(w().Tag("按钮批量处理文件夹"))), folder);
  EXPECT_TRUE(desktop().folder_dialogs.empty());

  // Dropping during a run starts nothing more.
  desktop().messages.clear();
  session_.Type("编辑框过滤", QStringLiteral("*.*"));
  const fs::path more = Files(6, "更多");
  bool second_drop_taken = true;
  WhenDuringRun([&] { return w().Progress("进度条") >= 2; },
                [&] {
                  Drop(session_.app().window(), {folder / "f01.txt"});
                  QTest::qWait(10);
                  second_drop_taken = Processed() >= 0;
                });
  FolderBatch(more);
  EXPECT_FALSE(second_drop_taken);
  EXPECT_EQ(desktop().messages.size(), 1u);
}

TEST_F(WindowBatchTest, F5PreviewsAndCtrlEnterAdds) {
  QWidget* window = session_.app().window();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  session_.SelectPage(1);
  session_.Type("编辑框欲替换", QStringLiteral("a"));
  session_.Type("编辑框替换为", QStringLiteral("b"));
  session_.Type("编辑框测试内容", QStringLiteral("a\na"));
  QTest::keyClick(session_.Widget("编辑框测试内容"), Qt::Key_F5);
  EXPECT_EQ(w().Text("编辑框预览内容"), "b\r\nb");
  QTest::keyClick(session_.Widget("编辑框替换为"), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(w().EntryCount("列表框"), 1);
  EXPECT_EQ(U(w().Text("编辑框替换为")), "b") << "the shortcut went to the button, not into the box";
}

}  // namespace
}  // namespace paiban::ui::qt
