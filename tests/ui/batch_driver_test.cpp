/*
 * Drives the batch driver through a UI session on scripted controls, clicking the buttons a user
 * would and checking captions, enabled states, dialogs, messages and the files written under 处理结果.
 * What happens during a run is observed through WhenDuringRun, which hooks pending events: each
 * time the program processes events, the watcher either acts or queues itself again. Each test
 * scripts its folder, files and message answers before the click, because the choosers pop their
 * answers from queues as they are shown.
 */
#include "ui/batch_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "support/scripted_controls.h"
#include "support/test_support.h"
#include "ui/ui_session.h"

namespace paiban::ui {
namespace {

namespace fs = std::filesystem;
using testing::FileContent;
using testing::G;
using testing::ScratchDir;
using testing::U;

class BatchDriverTest : public ::testing::Test {
 protected:
  ScriptedControls& w() { return session_.w(); }
  const std::vector<Message>& messages() { return w().desktop().messages; }

  // A folder of ten small files, each holding "a".
  fs::path TenFiles() {
    const fs::path folder = inputs_.path() / "in";
    fs::create_directories(folder);
    for (int i = 0; i < 10; ++i) UiSession::WriteBytes(folder / ("f" + std::to_string(i) + ".txt"), "a");
    return folder;
  }

  // The replacement page set to turn "a" into "b"; the pipeline stays empty,
  // so the page's own function runs.
  void ReplaceAWithB() {
    // Page 1 is the replacement page; typing into its two fields is enough while the pipeline list
    // stays empty.
    session_.Page(1);
    w().Type("编辑框欲替换", "a");
    w().Type("编辑框替换为", "b");
  }

  // Calls `action` during the first pending-events call at which `when` holds.
  void WhenDuringRun(std::function<bool()> when, std::function<void()> action) {
    // The watcher reaches itself through the member watch_ so it can queue the same function
    // again; each re-queue lands in the next ProcessEvents because the desktop swaps its queue out
    // before running it.
    watch_ = [this, when, action] {
      if (when()) {
        action();
      } else {
        w().DuringNextEvents(watch_);
      }
    };
    w().DuringNextEvents(watch_);
  }

  // Members are built in declaration order, so session_ exists before driver_ takes its logic.
  ScratchDir inputs_;
  UiSession session_;
  BatchDriver driver_{session_.logic()};
  std::function<void()> watch_;
};

TEST_F(BatchDriverTest, AFolderBatchRunsFromButtonToSummary) {
  const fs::path folder = TenFiles();
  ReplaceAWithB();
  std::vector<std::string> captions;
  // Progress of at least 1 means a file is done, so the snapshot is taken while the run is under
  // way.
  WhenDuringRun([&] { return w().Progress("进度条") >= 1; },
                [&] {
                  captions = {U(w().Text("按钮批量处理文件夹")),
                              std::to_string(w().Enabled("按钮批量处理")),
                              std::to_string(w().Enabled("按钮预览一篇")),
                              std::to_string(w().TimerPeriod("时钟官网")),
                              U(w().Text("分组框3")),
                              std::to_string(w().Visible("进度条"))};
                });
  // The spaces around the path check that the chosen folder is trimmed: the results and the tag
  // below use the bare path.
  w().AnswerFolder("  " + folder.string() + "  ");
  // Yes to the closing question opens the result folder, which shows up in desktop().folders.
  w().AnswerMessages({Answer::Yes});
  ASSERT_TRUE(w().Click("按钮批量处理文件夹"));

  // During the run the button reads as a stop button, the two other buttons are disabled, the
  // timer's period is 0, the group box caption is empty and the progress bar is shown.
  EXPECT_EQ(captions, (std::vector<std::string>{"    停止处理", "0", "0", "0", "", "1"}));
  ASSERT_EQ(w().desktop().folder_dialogs.size(), 1u);
  EXPECT_EQ(U(w().desktop().folder_dialogs[0].prompt), "请选择需要处理的文件所在文件夹(*.*)：");
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(FileContent(folder / "处理结果" / ("f" + std::to_string(i) + ".txt")), "b");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(U(messages()[0].title), "信息：");
  EXPECT_EQ(messages()[0].buttons, Buttons::YesNo);
  // rfind at position 0 tests for a prefix; the elapsed time after it varies from run to run.
  EXPECT_EQ(U(messages()[0].text).rfind("处理完成，已处理文件数 10，耗费 ", 0), 0u) << U(messages()[0].text);
  EXPECT_NE(U(messages()[0].text).find("\r\n\r\n请问是否打开这个目录？"), std::string::npos);
  EXPECT_EQ(w().desktop().folders, std::vector<fs::path>{folder / "处理结果"});
  // Everything back as it was, and the folder remembered.
  EXPECT_EQ(U(w().Text("按钮批量处理文件夹")), "    批量处理(文件夹)..");
  EXPECT_TRUE(w().Enabled("按钮批量处理"));
  EXPECT_TRUE(w().Enabled("按钮预览一篇"));
  EXPECT_EQ(w().TimerPeriod("时钟官网"), 20);
  EXPECT_EQ(U(w().Text("分组框3")), "预览区 - 请添加要处理的功能到列表，如没有添加，自动使用当前栏目的功能");
  EXPECT_FALSE(w().Visible("进度条"));
  EXPECT_FALSE(w().Visible("透明标签"));
  EXPECT_EQ(U(w().Tag("按钮批量处理文件夹")), folder.string());
}

TEST_F(BatchDriverTest, AStopClickEndsTheRunAfterTheFilesInFlight) {
  // Enough files that the run is still going when the click is handled; the
  // workers finish what they hold, and every result they wrote is whole.
  const fs::path folder = inputs_.path() / "in";
  fs::create_directories(folder);
  // 3000 files keep the workers busy past the third progress step, so the stop click lands
  // mid-run.
  constexpr int kFiles = 3000;
  for (int i = 0; i < kFiles; ++i) {
    char name[16];
    // Zero-padded names make f0002 the third file in name order, which matches the label expected
    // below.
    std::snprintf(name, sizeof name, "f%04d.txt", i);
    UiSession::WriteBytes(folder / name, "a");
  }
  ReplaceAWithB();
  std::string label;
  // The condition holds when exactly 3 files are done; the label then reads total:done followed by
  // the file name without its extension.
  WhenDuringRun([&] { return w().Progress("进度条") == 3; },
                [&] {
                  label = U(w().Text("透明标签"));
                  w().Click("按钮批量处理文件夹");
                  EXPECT_EQ(U(w().Text("按钮批量处理文件夹")), "    停止中..");
                });
  w().AnswerFolder(folder.string());
  // No declines opening the folder, which is why desktop().folders stays empty.
  w().AnswerMessages({Answer::No});
  w().Click("按钮批量处理文件夹");
  EXPECT_EQ(label, "(3000:3) f0002");
  ASSERT_EQ(messages().size(), 1u);
  const std::string text = U(messages()[0].text);
  const std::string count_at = "处理完成，已处理文件数 ";
  ASSERT_EQ(text.rfind(count_at, 0), 0u) << text;
  const int processed = std::stoi(text.substr(count_at.size()));
  // Files already in flight may finish after the stop, so the count is only bounded: at least the
  // three seen, and fewer than all.
  EXPECT_GE(processed, 3);
  EXPECT_LT(processed, kFiles);
  int results = 0;
  for (const fs::directory_entry& result : fs::directory_iterator(folder / "处理结果")) {
    ++results;
    EXPECT_EQ(testing::FileContent(result.path()), "b") << result.path();
  }
  // Every counted file has a whole result, and there are no extra files.
  EXPECT_EQ(results, processed);
  EXPECT_TRUE(w().desktop().folders.empty());
  EXPECT_EQ(U(w().Text("按钮批量处理文件夹")), "    批量处理(文件夹)..");
}

// The window may close while the folder is still being listed; the run that
// would follow must not start, unseen and beyond any stop button.
TEST_F(BatchDriverTest, ClosingTheWindowWhileTheFolderIsListedStartsNoRun) {
  const fs::path folder = TenFiles();
  ReplaceAWithB();
  // This caption shows while the files are being read; closing the window at that point must leave
  // no run behind.
  WhenDuringRun([&] { return U(w().Text("按钮批量处理文件夹")) == "    正在读取文件中.."; },
                [&] { EXPECT_TRUE(w().RequestClose()); });
  w().AnswerFolder(folder.string());
  w().Click("按钮批量处理文件夹");
  // No result folder and no message show that the run never started.
  EXPECT_FALSE(fs::exists(folder / "处理结果"));
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(U(w().Text("按钮批量处理文件夹")), "    批量处理(文件夹)..");
  EXPECT_FALSE(driver_.running());
}

TEST_F(BatchDriverTest, AnEmptyFolderIsSaidAndStartsNoRun) {
  const fs::path folder = inputs_.path() / "empty";
  fs::create_directories(folder);
  // The filter appears word for word in the empty-folder message.
  w().Type("编辑框过滤", "*.htm");
  w().AnswerFolder(folder.string());
  w().Click("按钮批量处理文件夹");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(U(messages()[0].text),
            "该目录中读取的文件数为空！\r\n文件过滤：*.htm\r\n读取目录：" + folder.string());
  EXPECT_EQ(U(w().Text("按钮批量处理文件夹")), "    批量处理(文件夹)..");
  EXPECT_FALSE(fs::exists(folder / "处理结果"));
  // Cancelling the folder picker does nothing at all.
  w().AnswerFolder(std::nullopt);
  w().Click("按钮批量处理文件夹");
  EXPECT_EQ(messages().size(), 1u);
}

TEST_F(BatchDriverTest, TheRightButtonListsPatternByPattern) {
  const fs::path folder = inputs_.path() / "mixed";
  fs::create_directories(folder);
  for (const char* name : {"a.htm", "b.txt", "c.htm", "d.txt", "e.doc"})
    UiSession::WriteBytes(folder / name, "a");
  w().Type("编辑框过滤", "*.txt|*.htm");
  std::vector<std::string> labels;
  WhenDuringRun(
      [&] {
        const std::string label = U(w().Text("透明标签"));
        if (!label.empty() && (labels.empty() || labels.back() != label)) labels.push_back(label);
        return false;
      },
      [] {});
  w().AnswerFolder(folder.string());
  w().AnswerMessages({Answer::No});
  // The right button lists the filter's patterns one by one, so the .txt files b and d come before
  // the .htm files a and c, and e.doc matches neither.
  ASSERT_TRUE(w().RightButtonDown("按钮批量处理文件夹"));
  EXPECT_NE(U(messages().at(0).text).find("已处理文件数 4"), std::string::npos);
  EXPECT_EQ(labels, (std::vector<std::string>{"(4:1) b", "(4:2) d", "(4:3) a", "(4:4) c"}));
  EXPECT_FALSE(fs::exists(folder / "处理结果" / "e.doc"));
}

// The results of files from two folders all go into a 处理结果 folder beside the first file, and the
// button's tag keeps that first folder.
TEST_F(BatchDriverTest, ChosenFilesFromTwoFoldersGoBesideTheFirst) {
  fs::create_directories(inputs_.path() / "x");
  fs::create_directories(inputs_.path() / "y");
  UiSession::WriteBytes(inputs_.path() / "x" / "1.txt", "a");
  UiSession::WriteBytes(inputs_.path() / "y" / "2.txt", "a");
  ReplaceAWithB();
  w().AnswerOpen({inputs_.path() / "x" / "1.txt", inputs_.path() / "y" / "2.txt"});
  w().AnswerMessages({Answer::No});
  w().Click("按钮批量处理");
  const ScriptedDesktop::FileDialogShown& dialog = w().desktop().file_dialogs.at(0);
  EXPECT_EQ(U(dialog.dialog.title), "请选择多个需要处理的文件：");
  EXPECT_EQ(U(dialog.dialog.filter), "文本文件(*.txt)|*.txt|网页文件(*.htm)|*.htm|全部文件|*.*");
  EXPECT_EQ(dialog.selection, Selection::Multiple);
  EXPECT_EQ(FileContent(inputs_.path() / "x" / "处理结果" / "1.txt"), "b");
  EXPECT_EQ(FileContent(inputs_.path() / "x" / "处理结果" / "2.txt"), "b");
  EXPECT_EQ(U(w().Tag("按钮批量处理")), (inputs_.path() / "x").string());
  EXPECT_EQ(U(w().Text("按钮批量处理")), "批量处理..");
}

TEST_F(BatchDriverTest, APreviewShowsTheResultAndAStopLetsItFinish) {
  ReplaceAWithB();
  w().Type("编辑框测试内容", "banana");
  // A condition that always holds acts at the first event processing of the preview.
  WhenDuringRun([] { return true; },
                [&] {
                  EXPECT_FALSE(w().Enabled("按钮批量处理"));
                  w().Click("按钮预览一篇");
                  EXPECT_EQ(U(w().Text("按钮预览一篇")), "停止中..");
                });
  w().Click("按钮预览一篇");
  // Replacing a with b turns banana into bbnbnb, so the stopped preview still finishes its text.
  EXPECT_EQ(w().Text("编辑框预览内容"), "bbnbnb");
  EXPECT_EQ(U(w().Text("按钮预览一篇")), "预览一篇");
  EXPECT_TRUE(w().Enabled("按钮批量处理"));
  EXPECT_TRUE(messages().empty());
}

TEST_F(BatchDriverTest, APatternThatDoesNotCompileIsSaidOnceNamingTheItem) {
  ReplaceAWithB();
  // Ticking regex mode turns "(" into an unbalanced pattern.
  w().Click("选择框使用正则替换");
  w().Type("编辑框欲替换", "(");
  w().Type("编辑框测试内容", "a(b");
  w().Click("按钮预览一篇");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].icon, Icon::Warning);
  EXPECT_EQ(U(messages()[0].text).rfind("第 1 项功能（文本替换）的正则表达式无法使用", 0), 0u)
      << U(messages()[0].text);
  // The preview keeps the original test text when the item cannot run.
  EXPECT_EQ(w().Text("编辑框预览内容"), "a(b");
}

}  // namespace
}  // namespace paiban::ui
