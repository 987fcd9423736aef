// Pictures of the windows as they are drawn, written into the build folder
// (screenshots/) for a person to look at: the main window on its first and
// its keyword page and during a batch, the text-input dialog as the keyword
// list opens it, and the help text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "qt_session.h"
#include "ui/qt/qt_text.h"

namespace paiban::ui::qt {
namespace {

QString ShotPath(const char* name) {
  QDir().mkpath(QStringLiteral(PAIBAN_SCREENSHOT_DIR));
  return QStringLiteral(PAIBAN_SCREENSHOT_DIR "/") + QLatin1String(name);
}

// The picture must have been drawn: more than one colour in it.
void ExpectDrawn(const QImage& image) {
  ASSERT_FALSE(image.isNull());
  const QRgb first = image.pixel(0, 0);
  bool varied = false;
  for (int y = 0; y < image.height() && !varied; y += 7) {
    for (int x = 0; x < image.width() && !varied; x += 7) varied = image.pixel(x, y) != first;
  }
  EXPECT_TRUE(varied);
}

TEST(ScreenshotTest, WritesTheMainWindowOnTwoPagesAndTheTextInputDialog) {
  QtSession session;
  // The banner stands still for the picture.
  session.w().SetTimerPeriod("时钟官网", 0);

  const QImage page0 = session.app().window()->grab().toImage();
  ExpectDrawn(page0);
  EXPECT_EQ(page0.size() / page0.devicePixelRatio(), QSize(1000, 758));
  ASSERT_TRUE(page0.save(ShotPath("main_window_page0.png")));
  ASSERT_TRUE(QApplication::windowIcon().pixmap(64).save(ShotPath("program_icon.png")));

  session.SelectPage(8);
  const QImage page8 = session.app().window()->grab().toImage();
  ExpectDrawn(page8);
  ASSERT_TRUE(page8.save(ShotPath("main_window_page8.png")));

  QImage dialog_shot;
  session.desktop().modal_actions.push_back([&](QDialog& dialog) {
    dialog_shot = dialog.grab().toImage();
    dialog.reject();
  });
  session.Click("按钮输入关键词列表");
  ExpectDrawn(dialog_shot);
  ASSERT_TRUE(dialog_shot.save(ShotPath("text_input_dialog.png")));

  QImage help_shot;
  session.desktop().modal_actions.push_back([&](QDialog& dialog) {
    help_shot = dialog.grab().toImage();
    dialog.reject();
  });
  session.Click("图片框疑点说明");
  ExpectDrawn(help_shot);
  ASSERT_TRUE(help_shot.save(ShotPath("help_text_dialog.png")));
  EXPECT_TRUE(session.desktop().problems.empty());
}

// During a batch the progress bar and the label over it take the place of
// the two clipboard buttons.
TEST(ScreenshotTest, WritesTheMainWindowDuringABatch) {
  QtSession session;
  session.w().SetTimerPeriod("时钟官网", 0);
  const std::filesystem::path folder = session.dir() / "输入";
  std::filesystem::create_directories(folder);
  for (const char* name : {"第一篇.txt", "第二篇.txt", "第三篇.txt"}) std::ofstream(folder / name) << "a";

  QImage during;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!session.app().batch().running() || session.w().Progress("进度条") < 2) return;
    watch.stop();
    during = session.app().window()->grab().toImage();
  });
  watch.start();
  session.desktop().folder_answers.push_back(PathToQString(folder));
  session.Click("按钮批量处理文件夹");
  ExpectDrawn(during);
  ASSERT_TRUE(during.save(ShotPath("main_window_batch.png")));
}

}  // namespace
}  // namespace paiban::ui::qt
