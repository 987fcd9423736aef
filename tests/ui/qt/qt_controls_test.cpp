// The named controls on real Qt widgets: built from the catalogue, first
// values as designed, texts without loss, the rules every implementation of
// the interface keeps, and the user's actions reaching the logic as events.

#include "ui/qt/qt_controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>

#include "platform/gb18030.h"
#include "qt_session.h"
#include "support/test_support.h"
#include "ui/control_catalogue.h"
#include "ui/qt/toolbar_art.h"

namespace paiban::ui::qt {
namespace {

using testing::G;
using testing::U;

// Every event, in order, as "Kind:name".
class Recorder final : public WindowEvents {
 public:
  // Each override appends one "Kind:name" string. `OnMayClose` also returns `allow_close`, so a
  // test can refuse a close.
  void OnCreated() override { events.push_back("Created"); }
  bool OnMayClose() override {
    events.push_back("MayClose");
    return allow_close;
  }
  void OnClick(std::string_view name) override { events.push_back("Click:" + std::string(name)); }
  void OnLeftButtonDown(std::string_view name) override { events.push_back("Left:" + std::string(name)); }
  void OnRightButtonDown(std::string_view name) override { events.push_back("Right:" + std::string(name)); }
  void OnEntrySelected(std::string_view name) override { events.push_back("Selected:" + std::string(name)); }
  void OnEntryDoubleClicked(std::string_view name) override {
    events.push_back("Double:" + std::string(name));
  }
  void OnTabChanged(std::string_view name) override { events.push_back("Tab:" + std::string(name)); }
  void OnTimer(std::string_view name) override { events.push_back("Timer:" + std::string(name)); }

  std::vector<std::string> events;
  bool allow_close = true;
};

class QtControlsTest : public ::testing::Test {
 protected:
  // The timer is stopped in the constructor so its ticks do not show up in `recorder_.events`. Its
  // design period is 20, as the catalogue test checks on a fresh window.
  QtControlsTest() : w_(kMainWindow, desktop_) {
    w_.Attach(&recorder_);
    w_.SetTimerPeriod("时钟官网", 0);
  }
  void Show() {
    w_.SetVisible("", true);
    // Mouse clicks and focus need a window that is really on screen, so the tests that use them
    // call `Show` first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w_.window()));
  }
  QWidget* W(std::string_view name) { return w_.widget(name); }

  // Shared, so a second window built in a test reports to the same desktop.
  std::shared_ptr<ScriptedDesktop> desktop_ = std::make_shared<ScriptedDesktop>();
  QtControls w_;
  Recorder recorder_;
};

TEST_F(QtControlsTest, TheWindowIsBuiltFromTheCatalogueWithItsDesignValues) {
  const WindowDesign* design = FindWindow(kMainWindow);
  ASSERT_TRUE(design);
  EXPECT_EQ(U(w_.Text("")), "柘沐·多功能批量排版 v1.21 - 多功能一键排版的站长必备新型文本批处理工具");
  EXPECT_EQ(w_.window()->size(), QSize(1000, 758));
  EXPECT_EQ(w_.window()->pos(), QPoint(50, 50));
  for (const ControlDesign& control : design->controls) {
    SCOPED_TRACE(std::string(control.name));
    const QString name = QString::fromUtf8(control.name.data(), control.name.size());
    // File dialogs have no widget, and timers are looked up as `QTimer` objects under the
    // control's name.
    if (control.kind == ControlKind::FileDialog) continue;
    if (control.kind == ControlKind::Timer) {
      ASSERT_TRUE(w_.window()->findChild<QTimer*>(name));
      continue;
    }
    QWidget* widget = w_.window()->findChild<QWidget*>(name);
    ASSERT_TRUE(widget) << "no widget named after the control";
    const Geometry& g = control.geometry;
    EXPECT_EQ(widget->geometry(), QRect(g.left, g.top, g.width, g.height));
    // Tab controls, combo boxes and checked lists show entries rather than a caption, so their
    // caption is not compared as text.
    const bool holds_text = control.kind != ControlKind::TabControl &&
                            control.kind != ControlKind::ComboBox &&
                            control.kind != ControlKind::CheckedListBox;
    if (holds_text) {
      EXPECT_EQ(w_.Text(control.name), G(control.caption));
    }
    EXPECT_EQ(w_.Ticked(control.name), control.ticked);
    EXPECT_EQ(w_.Tag(control.name), G(control.tag));
    EXPECT_EQ(w_.Visible(control.name), control.visible);
    if (control.kind == ControlKind::ComboBox || control.kind == ControlKind::TabControl) {
      ASSERT_EQ(w_.EntryCount(control.name), static_cast<int>(control.items.size()));
      for (size_t i = 0; i < control.items.size(); ++i)
        EXPECT_EQ(w_.EntryText(control.name, static_cast<int>(i)), G(control.items[i]));
      EXPECT_EQ(w_.CurrentIndex(control.name), control.current);
    }
  }
  // Tab-page controls sit on their page.
  auto* tabs = qobject_cast<QTabWidget*>(W("选择夹"));
  ASSERT_TRUE(tabs);
  // Controls of page 7 are children of the tab control's page at index 6, not of the main window.
  EXPECT_EQ(W("选择框删除网址")->parentWidget(), tabs->widget(6));
  EXPECT_EQ(W("按钮粘贴")->parentWidget(), W("分组框3"));
  // Where controls overlap, the later one of the catalogue lies on top.
  const QObjectList& preview = W("分组框3")->children();
  EXPECT_LT(preview.indexOf(W("按钮粘贴")), preview.indexOf(W("进度条")));
  EXPECT_LT(preview.indexOf(W("进度条")), preview.indexOf(W("透明标签")));
  // Where controls overlap at this point, the filter box is the one that gets the hit.
  EXPECT_EQ(w_.window()->childAt(QPoint(530, 290))->objectName(), QStringLiteral("编辑框过滤"));
  EXPECT_EQ(w_.TimerPeriod("时钟官网"), 0);
  // A new window shows the design period, 20, because only the fixture stopped its own timer.
  QtControls fresh(kMainWindow, desktop_);
  EXPECT_EQ(fresh.TimerPeriod("时钟官网"), 20);
}

TEST_F(QtControlsTest, TextsCrossToQtAndBackWithoutLoss) {
  const struct {
    const char* name;
    std::string text;
  } rows[] = {
      {"line ends", G("第一行\r\n第二行\r\n")},
      {"lone LF and CR", "a\nb\rc\r\r\n"},
      {"non-breaking space", G("a\u00a0b")},
      {"bytes that are no character", std::string("x\x80y\xff") + "\x81"},
      {"four-byte character", G("𠀀字")},
      {"empty", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A multi-line box, a line edit, a button, a label and a group box: the same round trip must
    // hold for every kind of text control.
    for (const char* control : {"编辑框测试内容", "编辑框过滤", "按钮添加", "标签9", "分组框3"}) {
      SCOPED_TRACE(control);
      w_.SetText(control, row.text);
      EXPECT_EQ(w_.Text(control), row.text);
    }
    w_.SetClipboardText(row.text);
    EXPECT_EQ(w_.ClipboardText(), row.text);
    w_.SetText("编辑框预览内容", "");
    // Appending twice must give exactly the two texts joined, with nothing added in between.
    w_.AppendText("编辑框预览内容", row.text);
    w_.AppendText("编辑框预览内容", row.text);
    EXPECT_EQ(w_.Text("编辑框预览内容"), row.text + row.text);
  }
}

TEST_F(QtControlsTest, WhatTheUserTypesReadsWithLineEndsAndKeepsItsSpaces) {
  Show();
  w_.SetText("编辑框测试内容", G("原\r\n文"));
  auto* box = qobject_cast<QPlainTextEdit*>(W("编辑框测试内容"));
  box->setFocus();
  box->moveCursor(QTextCursor::End);
  // A Return typed by the user must read back as "\r\n", like the line ends the logic set.
  QTest::keyClick(box, Qt::Key_Return);
  // An input-method commit stands in for typed Chinese text. The no-break space in it must not
  // become an ordinary space.
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("中文\u00a0输入"));
  QApplication::sendEvent(box, &commit);
  EXPECT_EQ(U(w_.Text("编辑框测试内容")), "原\r\n文\r\n中文\u00a0输入");

  auto* filter = qobject_cast<QLineEdit*>(W("编辑框过滤"));
  filter->setFocus();
  filter->selectAll();
  QInputMethodEvent filter_commit;
  filter_commit.setCommitString(QStringLiteral("*.文本"));
  QApplication::sendEvent(filter, &filter_commit);
  EXPECT_EQ(U(w_.Text("编辑框过滤")), "*.文本");
  // The logic's next text counts again, byte for byte.
  w_.SetText("编辑框过滤", "\x80");
  EXPECT_EQ(w_.Text("编辑框过滤"), "\x80");
}

TEST_F(QtControlsTest, SettersRaiseNoEventsAndTheUsersActionsDo) {
  Show();
  w_.SetCurrentIndex("选择夹", 3);
  w_.SetTicked("选择框启用功能组", false);
  w_.AddEntry("列表框", G("网页处理"));
  w_.AddEntry("列表框", G("插入"));
  w_.SetCurrentIndex("列表框", 1);
  w_.SetEntryChecked("列表框", 0, true);
  w_.RemoveEntry("列表框", 1);
  w_.SetText("编辑框过滤", "*.txt");
  w_.SetCurrentIndex("组合框输出编码", 2);
  // The message only builds when the check fails, so `front()` is reached only when events exist.
  EXPECT_TRUE(recorder_.events.empty()) << recorder_.events.front();

  QTabBar* bar = qobject_cast<QTabWidget*>(W("选择夹"))->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  // A click on a check box reports the press first and then the click.
  QTest::mouseClick(W("选择框启用功能组"), Qt::LeftButton, {}, QPoint(7, 12));
  auto* list = qobject_cast<QListWidget*>(W("列表框"));
  const QRect entry = list->visualItemRect(list->item(0));
  // The click lands near the entry's right edge, away from its check mark, so it selects the entry
  // without toggling it.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(entry.right() - 4, entry.center().y()));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(entry.right() - 4, entry.center().y()));
  QTest::mouseClick(W("按钮删除"), Qt::RightButton);
  QTest::mouseClick(W("链接软件主页"), Qt::LeftButton);
  QTest::mouseClick(W("图片框保存配置"), Qt::LeftButton);
  // A disabled button reports neither a left nor a right click, so no events for 按钮修改 appear in
  // the expected list.
  w_.SetEnabled("按钮修改", false);
  QTest::mouseClick(W("按钮修改"), Qt::LeftButton);
  QTest::mouseClick(W("按钮修改"), Qt::RightButton);
  // With a period of 1, the wait ends at the first timer tick. The timer is then stopped again.
  w_.SetTimerPeriod("时钟官网", 1);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !recorder_.events.empty() && recorder_.events.back() == "Timer:时钟官网"; }));
  w_.SetTimerPeriod("时钟官网", 0);

  const std::vector<std::string> expected = {
      "Tab:选择夹",          "Left:选择框启用功能组", "Click:选择框启用功能组", "Selected:列表框",
      "Double:列表框",       "Right:按钮删除",        "Left:链接软件主页",      "Click:链接软件主页",
      "Left:图片框保存配置", "Click:图片框保存配置",  "Timer:时钟官网",
  };
  EXPECT_EQ(recorder_.events, expected);
  // The setter cleared the tick, and the user's click set it back.
  EXPECT_TRUE(w_.Ticked("选择框启用功能组")) << "the click ticked it again";
}

TEST_F(QtControlsTest, AClickOnTheCurrentEntrySelectsItAgainAndOneOnItsMarkDoesNot) {
  Show();
  w_.AddEntry("列表框", G("网页处理"));
  w_.AddEntry("列表框", G("插入"));
  w_.SetCurrentIndex("列表框", 0);
  auto* list = qobject_cast<QListWidget*>(W("列表框"));
  const QRect entry = list->visualItemRect(list->item(0));
  QStyleOptionViewItem option;
  option.initFrom(list->viewport());
  option.rect = entry;
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  // The check mark's position comes from the current style's own indicator rectangle, so the click
  // hits it on any style.
  const QPoint mark =
      list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(entry.right() - 4, entry.center().y()));
  EXPECT_EQ(recorder_.events, std::vector<std::string>{"Selected:列表框"});
  // A click on the mark toggles the check but reports no new selection.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, mark);
  EXPECT_TRUE(w_.EntryChecked("列表框", 0)) << "the click was on the mark";
  EXPECT_EQ(recorder_.events, std::vector<std::string>{"Selected:列表框"});
}

TEST_F(QtControlsTest, RadioGroupsExcludeEachOtherAndTheLogicMayLeaveOneEmpty) {
  // Three groups share page 2; each keeps its own selection.
  w_.SetTicked("单选框删除空行", true);
  // Each of the three groups on page 2 keeps its own choice, so ticking one button does not untick
  // the others.
  w_.SetTicked("单选框全部空", true);
  EXPECT_TRUE(w_.Ticked("单选框删除空行"));
  EXPECT_FALSE(w_.Ticked("单选框间隔一行"));
  EXPECT_TRUE(w_.Ticked("单选框全部空"));
  EXPECT_FALSE(w_.Ticked("单选框行首尾空"));
  // This button's design tick is untouched because it belongs to a third group.
  EXPECT_TRUE(w_.Ticked("单选框2空格"));

  // The logic may untick the chosen button and leave its group with none.
  w_.SetTicked("单选框换行", false);
  EXPECT_FALSE(w_.Ticked("单选框换行"));
  EXPECT_FALSE(w_.Ticked("单选框自己输入"));
  Show();
  w_.SetCurrentIndex("选择夹", 7);
  // After a user's click, the group excludes again: the next click unticks the previous choice.
  QTest::mouseClick(W("单选框自己输入"), Qt::LeftButton, {}, QPoint(7, 10));
  EXPECT_TRUE(w_.Ticked("单选框自己输入"));
  QTest::mouseClick(W("单选框换行"), Qt::LeftButton, {}, QPoint(7, 10));
  EXPECT_TRUE(w_.Ticked("单选框换行"));
  EXPECT_FALSE(w_.Ticked("单选框自己输入"));
}

TEST_F(QtControlsTest, CurrentItemsFollowTheInterfacesRules) {
  for (const char* entry : {"a", "b", "c"}) w_.AddEntry("列表框", entry);
  auto* list = qobject_cast<QListWidget*>(W("列表框"));
  // List entries are created checkable and unchecked.
  EXPECT_TRUE(list->item(0)->flags() & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(w_.EntryChecked("列表框", 0));

  w_.SetCurrentIndex("列表框", 1);
  w_.RemoveEntry("列表框", 1);
  EXPECT_EQ(w_.CurrentIndex("列表框"), -1) << "the removed entry was current";
  w_.SetCurrentIndex("列表框", 1);
  w_.RemoveEntry("列表框", 0);
  // Removing an entry above the current one keeps the same entry current, now at index 0.
  EXPECT_EQ(w_.CurrentIndex("列表框"), 0) << "the current entry moved up with the list";
  EXPECT_EQ(w_.EntryText("列表框", 0), "c");
  // An index past the end clears the list's current entry.
  w_.SetCurrentIndex("列表框", 5);
  EXPECT_EQ(w_.CurrentIndex("列表框"), -1);

  // A combo box given an index past the end selects nothing and shows empty text.
  w_.SetCurrentIndex("组合框输出编码", 7);
  EXPECT_EQ(w_.CurrentIndex("组合框输出编码"), -1);
  EXPECT_EQ(w_.Text("组合框输出编码"), "");
  w_.SetCurrentIndex("选择夹", 4);
  // A tab control ignores an index past the end and stays on its page.
  w_.SetCurrentIndex("选择夹", 99);
  EXPECT_EQ(w_.CurrentIndex("选择夹"), 4) << "a tab control stays on its page";
  EXPECT_EQ(U(w_.Text("选择夹")), "行首尾插入");

  w_.ClearEntries("列表框");
  EXPECT_EQ(w_.EntryCount("列表框"), 0);
  EXPECT_EQ(w_.CurrentIndex("列表框"), -1);
}

TEST_F(QtControlsTest, VisibleAndEnabledReadTheControlsOwnSetting) {
  Show();
  // Hiding the group box and disabling the picture box affect their child controls, but those
  // controls still report their own flags.
  w_.SetVisible("分组框3", false);
  w_.SetEnabled("图片框15", false);
  EXPECT_TRUE(w_.Visible("按钮粘贴"));
  EXPECT_FALSE(W("按钮粘贴")->isVisible());
  EXPECT_TRUE(w_.Enabled("链接保存配置"));
  EXPECT_FALSE(W("链接保存配置")->isEnabled());
  EXPECT_TRUE(w_.Visible("选择框删除网址")) << "its page is not shown, yet it is visible";
  EXPECT_FALSE(w_.Visible("进度条"));
  // An unknown name reads as invisible with empty text. Setting its text does nothing, and the
  // window itself still reads as visible.
  EXPECT_EQ(w_.Visible("不存在"), false);
  EXPECT_EQ(w_.Text("不存在"), "");
  w_.SetText("不存在", "x");
  EXPECT_TRUE(w_.Visible(""));
}

TEST_F(QtControlsTest, TheTestBoxScrollsThePreviewBoxAndNotTheOtherWay) {
  std::string many;
  // Lines of over 300 characters and 400 of them make both scroll bars of both boxes scrollable.
  for (int i = 0; i < 400; ++i) many += "line " + std::to_string(i) + std::string(300, 'x') + "\r\n";
  w_.SetText("编辑框测试内容", many);
  w_.SetText("编辑框预览内容", many);
  w_.LinkScrolling("编辑框测试内容", "编辑框预览内容");
  Show();
  auto* test_box = qobject_cast<QPlainTextEdit*>(W("编辑框测试内容"));
  auto* preview = qobject_cast<QPlainTextEdit*>(W("编辑框预览内容"));

  QScrollBar* bar = test_box->verticalScrollBar();
  // A click near the bottom of the scroll track pages down.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 30));  // a page down
  ASSERT_GT(bar->value(), 0);
  EXPECT_EQ(preview->verticalScrollBar()->value(), bar->value());
  test_box->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_GT(preview->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(preview->horizontalScrollBar()->value(), test_box->horizontalScrollBar()->value());
  // Setting the slider position is how a drag of the thumb is simulated here.
  bar->setSliderPosition(100);  // dragging the thumb
  EXPECT_EQ(preview->verticalScrollBar()->value(), 100);

  // Linking works in one direction only: scrolling the preview box leaves the test box where it
  // was.
  const int before = bar->value();
  preview->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(bar->value(), before);
}

TEST_F(QtControlsTest, AnEmptyClipboardReadsAsTheEmptyText) {
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(w_.ClipboardText(), "");
}

TEST_F(QtControlsTest, TimersProgressAndWindowStateFollowTheLogic) {
  w_.SetTimerPeriod("时钟官网", 20);
  EXPECT_EQ(w_.TimerPeriod("时钟官网"), 20);
  w_.SetTimerPeriod("时钟官网", 0);
  EXPECT_EQ(w_.TimerPeriod("时钟官网"), 0);

  // With a range of 3, setting progress to 2 reads back as 2.
  w_.SetProgressRange("进度条", 3);
  w_.SetProgress("进度条", 2);
  EXPECT_EQ(w_.Progress("进度条"), 2);

  EXPECT_FALSE(w_.StaysOnTop());
  w_.SetStaysOnTop(true);
  EXPECT_TRUE(w_.StaysOnTop());
  Show();
  w_.SetStaysOnTop(false);
  EXPECT_FALSE(w_.StaysOnTop());
  // Changing a window flag on a Qt window that is already shown can hide it, so the test checks
  // that the window is still visible.
  EXPECT_TRUE(w_.window()->isVisible()) << "changing the flag on a shown window keeps it shown";

  w_.SetFocus("编辑框过滤");
  EXPECT_EQ(w_.Focused(), "编辑框过滤");
  w_.SetFocus("编辑框测试内容");
  EXPECT_EQ(w_.Focused(), "编辑框测试内容");
  // Focusing "" clears the focus, and `Focused()` then reads "".
  w_.SetFocus("");
  EXPECT_EQ(w_.Focused(), "");
}

TEST_F(QtControlsTest, AddressesAndFoldersGoToTheDesktop) {
  // Each request reaches the desktop as a URL, in call order. The folder arrives as a local-file
  // URL.
  w_.OpenAddress("https://paiban.example.cn/contact");
  w_.OpenFolder(std::filesystem::path("/tmp/处理结果"));
  ASSERT_EQ(desktop_->opened.size(), 2u);
  EXPECT_EQ(desktop_->opened[0], QUrl(QStringLiteral("https://paiban.example.cn/contact")));
  EXPECT_EQ(desktop_->opened[1], QUrl::fromLocalFile(QStringLiteral("/tmp/处理结果")));
}

TEST_F(QtControlsTest, ClosingAsksTheLogicUnlessTheLogicCloses) {
  Show();
  recorder_.allow_close = false;
  // The logic refuses this close, so the window stays shown and is not marked closed.
  w_.window()->close();
  EXPECT_TRUE(w_.window()->isVisible());
  EXPECT_FALSE(w_.closed());
  recorder_.allow_close = true;
  w_.window()->close();
  EXPECT_FALSE(w_.window()->isVisible());
  EXPECT_TRUE(w_.closed());
  EXPECT_EQ(std::count(recorder_.events.begin(), recorder_.events.end(), "MayClose"), 2);
  // A closed window asks nothing more.
  EXPECT_EQ(w_.ShowMessage({G("信息："), G("?"), Buttons::YesNo, Icon::None}), Answer::No);
  EXPECT_TRUE(desktop_->messages.empty());
}

// The pictures are painted where they are shown, so a screen of twice the
// density gets twice the detail, not a picture blown up.
TEST(ToolbarArtTest, PicturesAreDrawnAtTheDevicePixelRatio) {
  for (Picture picture : {Picture::SaveSettings, Picture::HelpText, Picture::HomePage, Picture::Contact}) {
    // The image is 128×128 pixels at a ratio of 2, so a 64×64 logical picture gets one device
    // pixel per half unit.
    QImage sharp(128, 128, QImage::Format_ARGB32_Premultiplied);
    sharp.setDevicePixelRatio(2);
    sharp.fill(Qt::white);
    {
      QPainter painter(&sharp);
      DrawPicture(painter, picture, QRectF(0, 0, 64, 64), false);
    }
    // A picture drawn at 64 pixels and enlarged would have all four pixels
    // of every 2x2 square alike.
    int detailed = 0;
    // This counts 2×2 blocks whose pixels differ. Of the 64×64 = 4096 blocks, more than 40 must
    // differ.
    for (int y = 0; y < 128; y += 2) {
      for (int x = 0; x < 128; x += 2) {
        const QRgb p = sharp.pixel(x, y);
        if (sharp.pixel(x + 1, y) != p || sharp.pixel(x, y + 1) != p || sharp.pixel(x + 1, y + 1) != p)
          ++detailed;
      }
    }
    EXPECT_GT(detailed, 40) << static_cast<int>(picture);
  }
}

}  // namespace
}  // namespace paiban::ui::qt
