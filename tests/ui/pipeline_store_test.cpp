/*
 * Checks that the main window and the function list survive a save and a load through the settings
 * file, an export and an import, and hand-written or damaged files. Each fixture owns a
 * `UiSession`, which gives the scripted controls through `w()` and the pipeline through `logic()`,
 * and keeps giving them after `Restart`, `Stop` and `Start`. `BuildThreeItemPipeline` sets up a
 * known screen. `Capture` turns every control's state into a flat key-value map, so that a whole
 * window can be compared before and after a restart with `ExpectSameScreen`. `ExpectSameItems`
 * compares the pipelines parameter by parameter.
 */
#include "ui/pipeline_store.h"

#include <gtest/gtest.h>

#include <map>

#include "support/scripted_controls.h"
#include "support/test_support.h"
#include "ui/control_catalogue.h"
#include "ui/ui_session.h"

namespace paiban::ui {
namespace {

using engine::Kind;
using testing::G;

// Everything the tab pages, the list and the main settings show.
struct ScreenState {
  // Keys join the control name and an aspect, such as "编辑框过滤.text" or a list name plus ".entry0".
  // Because the map is ordered, the defaulted == compares the same keys in the same order.
  std::map<std::string, std::string> values;
  friend bool operator==(const ScreenState&, const ScreenState&) = default;
};

// Walks the main window's design, not the live widgets, so both captures cover the same controls.
// For each control it stores text, tag, tick, current index, enabled and visible as strings. It
// adds one key per entry: an entry "插入" that is checked becomes "插入 [x]".
ScreenState Capture(const ScriptedControls& w) {
  ScreenState state;
  for (const ControlDesign& control : FindWindow(kMainWindow)->controls) {
    const std::string name(control.name);
    // Timers and file dialogs have nothing on screen to compare, so they get no keys.
    if (control.kind == ControlKind::Timer || control.kind == ControlKind::FileDialog) continue;
    state.values[name + ".text"] = testing::U(w.Text(name));
    state.values[name + ".tag"] = testing::U(w.Tag(name));
    state.values[name + ".tick"] = w.Ticked(name) ? "1" : "0";
    state.values[name + ".current"] = std::to_string(w.CurrentIndex(name));
    state.values[name + ".enabled"] = w.Enabled(name) ? "1" : "0";
    state.values[name + ".visible"] = w.Visible(name) ? "1" : "0";
    for (int i = 0; i < w.EntryCount(name); ++i) {
      state.values[name + ".entry" + std::to_string(i)] =
          testing::U(w.EntryText(name, i)) + (w.EntryChecked(name, i) ? " [x]" : " [ ]");
    }
  }
  return state;
}

// Looks up each key of `before` in `after`. The final size check catches keys that only `after`
// has, such as an extra list entry. A failing ASSERT_NE ends only this helper, and the test goes
// on.
void ExpectSameScreen(const ScreenState& before, const ScreenState& after) {
  for (const auto& [key, value] : before.values) {
    auto it = after.values.find(key);
    ASSERT_NE(it, after.values.end()) << key;
    EXPECT_EQ(it->second, value) << key;
  }
  EXPECT_EQ(before.values.size(), after.values.size());
}

// Compares the items by position: name and enabled first, then the same set of kinds in use. For
// every kind in use it compares each catalogue parameter through its getter. Parameters of kinds
// an item does not use are ignored. The trace counts from 1, like the "1_" key prefixes in the
// file.
void ExpectSameItems(const std::vector<engine::FunctionItem>& a, const std::vector<engine::FunctionItem>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i + 1));
    EXPECT_EQ(a[i].name, b[i].name);
    EXPECT_EQ(a[i].enabled, b[i].enabled);
    for (Kind kind : engine::kAllKinds) {
      ASSERT_EQ(a[i].InUse(kind), b[i].InUse(kind));
      if (!a[i].InUse(kind)) continue;
      for (const engine::ParamEntry& param : engine::KindEntryOf(kind).params) {
        EXPECT_EQ(param.get(a[i]), param.get(b[i])) << param.key;
      }
    }
  }
}

// A plain substring search over raw file bytes. "启用=真" would therefore also be found inside a
// longer line such as "1_启用=真".
bool Holds(const std::string& bytes, std::string_view utf8) {
  return bytes.find(G(utf8)) != std::string::npos;
}

class PipelineStoreTest : public ::testing::Test {
 protected:
  // Each accessor asks `session_` again, so after `Restart` it reaches the new window and logic.
  // The tests copy `pipeline()` into their own vector before a restart and compare it with a fresh
  // call afterwards.
  ScriptedControls& w() { return session_.w(); }
  const std::vector<engine::FunctionItem>& pipeline() { return session_.logic().pipeline(); }
  const std::vector<Message>& messages() { return w().desktop().messages; }

  // Three items from three pages, one of them switched off, and values
  // changed on pages that hold no item.
  void BuildThreeItemPipeline() {
    // Page 0 gets values but no item added, so restoring a page does not depend on it holding an
    // item.
    session_.Page(0);
    w().Click("选择框删除所有标签");
    w().Type("编辑框保留的标签", "p|br");

    session_.Page(1);
    w().Click("选择框使用正则替换");
    // The replacement ends in a line break. The file test later expects it stored as "1_替换为=$1
    // 元┊*┊".
    w().Type("编辑框欲替换", G("(\\d+)元"));
    w().Type("编辑框替换为", G("$1 元\r\n"));
    w().Click("按钮添加");

    // This becomes item 2, which is switched off further down.
    session_.Page(3);
    w().Click("选择框转换汉字");
    w().Click("单选框繁到简");
    w().Click("选择框转换字节");
    w().Click("按钮添加");

    session_.Page(8);
    // The dialog script must be queued before the click that opens the dialog, because the click
    // runs the dialog at once.
    w().ActInNextDialog([](HeadlessControls& d) {
      d.Type("编辑框正文", G("苹果\r\n香蕉"));
      d.Click("按钮确定");
    });
    w().Click("按钮输入关键词列表");
    w().SetCurrentIndex("组合框调用方式", 2);
    w().Click("单选框每隔字数");
    w().Type("编辑框每隔字数", "50");
    w().Click("按钮添加");

    // Unchecking entry 1 switches item 2 off. The file shows this as "2_启用=假", and the pipeline as
    // `pipeline()[1].enabled == false`.
    w().ToggleEntryCheck(kFunctionList, 1);
    w().DoubleClickEntry(kFunctionList, 1);

    // Page 7 is changed without adding an item. Its separator must come back from the page's own
    // section.
    session_.Page(7);
    w().Click("单选框自己输入");
    w().Type("编辑框分割符", G("；"));

    w().SetCurrentIndex("组合框输出编码", 2);
    w().Type("编辑框过滤", "*.txt|*.htm");
    w().Type("编辑框测试内容", G("测试\r\n内容"));
    w().Click("选择框随机一句改名");
    // Button tags hold folder paths. The second one appears in the file as "批量处理文件夹=/srv/www".
    w().SetTag("按钮批量处理", G("/home/用户/文档"));
    w().SetTag("按钮批量处理文件夹", "/srv/www");

    // Entry 1's kind lives on page 3, yet tab 5 is left current. The remembered list index and tab
    // index therefore differ from what selecting the entry would show.
    w().SelectEntry(kFunctionList, 1);
    session_.Page(5);
  }

  UiSession session_;
};

TEST_F(PipelineStoreTest, AWindowComesBackIdenticalAfterARestart) {
  BuildThreeItemPipeline();
  const ScreenState before = Capture(w());
  const std::vector<engine::FunctionItem> items = pipeline();

  // Anything the restart failed to restore shows up as a differing key in the captured maps.
  session_.Restart();

  ExpectSameScreen(before, Capture(w()));
  ExpectSameItems(items, pipeline());
  EXPECT_EQ(w().CurrentIndex(kFunctionList), 1);
  EXPECT_EQ(w().CurrentIndex(kTabControl), 5);
  EXPECT_FALSE(pipeline()[1].enabled);
  // A clean load raises no message boxes.
  EXPECT_TRUE(w().desktop().messages.empty());
}

TEST_F(PipelineStoreTest, AClickOnTheRememberedEntryShowsIt) {
  BuildThreeItemPipeline();
  // After the restart, entry 1 is current but tab 5 is still showing.
  session_.Restart();
  ASSERT_EQ(w().CurrentIndex(kFunctionList), 1);
  ASSERT_EQ(w().CurrentIndex(kTabControl), 5) << "start-up makes the entry current without showing it";
  // Selecting the remembered entry again is what switches to its page 3 and fills it from item 2.
  w().SelectEntry(kFunctionList, 1);
  EXPECT_EQ(w().CurrentIndex(kTabControl), 3);
  EXPECT_TRUE(w().Ticked("单选框繁到简"));
}

TEST_F(PipelineStoreTest, TheFileHoldsTheLayoutOtherProgramsAndOlderCopiesRead) {
  BuildThreeItemPipeline();
  // Closing the window writes the settings file that `IniBytes` then reads.
  w().RequestClose();
  const std::string ini = session_.IniBytes();
  for (const char* line : {"[主界面]",
                           "输出编码=2",
                           "文件过滤=*.txt|*.htm",
                           "选择框随机一句改名=真",
                           "批量处理文件夹=/srv/www",
                           "[功能组]",
                           "功能数=3",
                           "列表框现行项=1",
                           "选择夹现行项=5",
                           "启用=真",
                           "1_功能名称=文本替换",
                           "1_替换为=$1 元┊*┊",
                           "1_使用正则替换=真",
                           "2_启用=假",
                           "2_转换字母=2",
                           "2_转换汉字=0",
                           "2_转换字节=1",
                           "3_调用方式=2",
                           "3_插入类型=1",
                           "3_每隔字数=50",
                           "[去重打乱]",
                           "功能名称=去重打乱",
                           "数据分割符=；",
                           "[关键词插入]"}) {
    EXPECT_TRUE(Holds(ini, line)) << line;
  }
  // Byte values stay out of the ini text and go to files named "<section>-<key>.ibn" in the
  // "inibin" folder.
  EXPECT_FALSE(Holds(ini, "关键词数据=")) << "byte values live in side files";
  EXPECT_FALSE(Holds(ini, "测试内容="));
  // Only the first line is checked. If the first "\r\n" starts at byte 6, the first "\n" must be
  // at byte 7.
  EXPECT_EQ(ini.find("\n"), ini.find("\r\n") + 1) << "CR LF lines";

  const std::filesystem::path side = session_.dir() / "inibin";
  // The keyword list is stored twice: once for item 3 under 功能组 with its "3_" prefix, and once for
  // the page section.
  EXPECT_EQ(UiSession::ReadBytes(side / "功能组-3_关键词数据.ibn"), G("苹果\r\n香蕉"));
  EXPECT_EQ(UiSession::ReadBytes(side / "关键词插入-关键词数据.ibn"), G("苹果\r\n香蕉"));
  EXPECT_EQ(UiSession::ReadBytes(side / "主界面-测试内容.ibn"), G("测试\r\n内容"));
}

TEST_F(PipelineStoreTest, ExportClearImport) {
  BuildThreeItemPipeline();
  const std::vector<engine::FunctionItem> items = pipeline();
  const std::string main_ini = session_.IniBytes();
  const std::filesystem::path exported = session_.dir() / "导出的配置.ini";

  // The save answer is queued before the click, as with `ActInNextDialog`.
  w().AnswerSave(exported);
  w().Click("按钮导出");
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0],
            (Message{G("信息："),
                     G("导出配置成功：") + G(exported.string()) + G("\r\n\r\n下次你可以重新导入进来！"),
                     Buttons::Ok, Icon::None}));
  const auto& shown = w().desktop().file_dialogs.back();
  EXPECT_EQ(shown.dialog.title, G("将配置文件导出"));
  EXPECT_EQ(shown.dialog.filter, G("配置文件|*.ini|全部文件|*.*"));
  EXPECT_EQ(shown.dialog.default_suffix, "ini");
  const std::string exported_bytes = UiSession::ReadBytes(exported);
  EXPECT_TRUE(Holds(exported_bytes, "功能数=3"));
  // The exported file holds the pipeline and the pages, but not the [主界面] section.
  EXPECT_FALSE(Holds(exported_bytes, "[主界面]")) << "export leaves the main settings out";
  EXPECT_EQ(session_.IniBytes(), main_ini) << "the main settings file is untouched";

  // A right-button press on the delete button asks for confirmation and clears the whole pipeline.
  // Answering Ok lets it go through.
  w().AnswerMessages({Answer::Ok});
  w().RightButtonDown("按钮删除");
  ASSERT_TRUE(pipeline().empty());
  // These page changes should be undone by the import, which proves the pages are read from the
  // file.
  session_.Page(7);
  w().Click("单选框换行");
  w().Click("选择框启用功能组");

  w().AnswerOpen({exported});
  w().Click("按钮导入");
  ExpectSameItems(items, pipeline());
  EXPECT_EQ(w().EntryCount(kFunctionList), 3);
  EXPECT_FALSE(w().EntryChecked(kFunctionList, 1));
  EXPECT_EQ(w().CurrentIndex(kFunctionList), 1);
  EXPECT_EQ(w().CurrentIndex(kTabControl), 5);
  EXPECT_TRUE(w().Ticked("选择框启用功能组"));
  EXPECT_TRUE(w().Ticked("单选框自己输入")) << "the pages come back from the file";
  EXPECT_EQ(w().Text("编辑框分割符"), G("；"));
  // Two messages: the export notice and the delete confirmation. The import adds none.
  EXPECT_EQ(messages().size(), 2u) << "import says nothing";
  EXPECT_EQ(w().desktop().file_dialogs.back().dialog.title, G("将配置文件导入"));
  EXPECT_EQ(w().desktop().file_dialogs.back().selection, Selection::Single);
}

TEST_F(PipelineStoreTest, CancelledDialogsChangeNothing) {
  BuildThreeItemPipeline();
  const ScreenState before = Capture(w());
  // No save or open answer is queued, so both dialogs come back cancelled.
  w().Click("按钮导出");
  w().Click("按钮导入");
  ExpectSameScreen(before, Capture(w()));
  EXPECT_EQ(pipeline().size(), 3u);
  EXPECT_TRUE(messages().empty());
}

TEST_F(PipelineStoreTest, ExportThatCannotBeWrittenSaysSo) {
  // The parent folder does not exist, so the write must fail.
  const std::filesystem::path nowhere = session_.dir() / "没有这个文件夹" / "配置.ini";
  w().AnswerSave(nowhere);
  w().Click("按钮导出");
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back().text,
            G("导出配置失败：") + G(nowhere.string()) + G("\r\n\r\n无法写入这个文件，请换一个位置再试。"));
  EXPECT_EQ(messages().back().icon, Icon::Warning);
}

TEST_F(PipelineStoreTest, ImportOfAMissingFileOrOfNoConfigurationKeepsThePipeline) {
  BuildThreeItemPipeline();
  const std::filesystem::path missing = session_.dir() / "不存在.ini";
  const std::filesystem::path binary = session_.dir() / "图片.ini";
  // The length 16 is given explicitly because the bytes contain NULs, which would end a C string
  // early.
  UiSession::WriteBytes(binary, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  w().AnswerOpen({missing});
  w().Click("按钮导入");
  w().AnswerOpen({binary});
  w().Click("按钮导入");
  EXPECT_EQ(pipeline().size(), 3u);
  // A failed import must not leave an empty file behind at the chosen path.
  EXPECT_FALSE(std::filesystem::exists(missing)) << "importing never creates the file";
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[0].text,
            G("导入配置失败：") + G(missing.string()) + G("\r\n\r\n这个文件不存在或无法读取。"));
  EXPECT_EQ(messages()[1].text, G("导入配置失败：") + G(binary.string()) +
                                    G("\r\n\r\n这不是一个配置文件，现有的功能列表保持不变。"));
}

TEST_F(PipelineStoreTest, ImportOfPagesWithoutAPipelineEmptiesTheListAndKeepsOtherPages) {
  BuildThreeItemPipeline();
  w().Click("选择框启用功能组");
  const std::filesystem::path pages = session_.dir() / "页面.ini";
  // The file holds only an [插入] page section and no [功能组] section.
  UiSession::WriteBytes(pages, G("[插入]\r\n功能名称=插入\r\n插入内容=来自文件"));
  w().AnswerOpen({pages});
  w().Click("按钮导入");
  EXPECT_TRUE(pipeline().empty());
  EXPECT_EQ(w().EntryCount(kFunctionList), 0);
  // The enable box keeps the tick set just before the import, since the file has no value for it.
  EXPECT_TRUE(w().Ticked("选择框启用功能组"));
  EXPECT_EQ(w().Text("编辑框插入内容"), G("来自文件"));
  EXPECT_EQ(w().Text("编辑框分割符"), G("；")) << "pages the file does not hold keep what they show";
}

TEST_F(PipelineStoreTest, SavingFewerItemsLeavesTheOldKeysAndLoadsOnlyTheCount) {
  // One item from each of pages 0–4 gives five items. The first save writes keys up to "5_".
  for (int page : {0, 1, 2, 3, 4}) {
    session_.Page(page);
    w().Click("按钮添加");
  }
  w().LeftButtonDown("链接保存配置");
  // Two deletes starting at entry 4 leave three items. The second save writes 功能数=3 but does not
  // remove the "5_" keys.
  w().SelectEntry(kFunctionList, 4);
  w().Click("按钮删除");
  w().Click("按钮删除");
  w().LeftButtonDown("链接保存配置");
  const std::string ini = session_.IniBytes();
  EXPECT_TRUE(Holds(ini, "功能数=3"));
  EXPECT_TRUE(Holds(ini, "5_功能名称=行首尾插入"));
  session_.Restart();
  EXPECT_EQ(pipeline().size(), 3u);
  // Loading reads only as many items as the count says, so the stale "5_" keys do nothing.
  EXPECT_EQ(w().EntryText(kFunctionList, 2), G("空行空格缩进"));
}

TEST_F(PipelineStoreTest, EmptyByteValuesFallBackToTheirDefaultsOnTheNextLoad) {
  const auto clear_keywords = [this] {
    w().ActInNextDialog([](HeadlessControls& d) {
      d.Click("按钮清空");
      d.Click("按钮确定");
    });
    w().Click("按钮输入关键词列表");
    // The scripted dialog empties the list, so the button's tag holds the empty byte value.
    ASSERT_EQ(w().Tag("按钮输入关键词列表"), "");
  };
  session_.Page(8);
  clear_keywords();
  w().Type("编辑框测试内容", "");
  session_.Restart();
  // An empty saved value is replaced by the design-time content when the file is next loaded.
  EXPECT_TRUE(w().Tag("按钮输入关键词列表") == G(DesignKeywordList())) << "the design-time list";
  EXPECT_TRUE(w().Text("编辑框测试内容") == G(DesignTestText())) << "the design-time sample";

  // A pipeline item's default is the empty list; the page then shows the
  // last loaded item of its kind.
  clear_keywords();
  w().Click("按钮添加");
  session_.Restart();
  ASSERT_EQ(pipeline().size(), 1u);
  // An item's own empty keyword list stays empty after loading. The page then shows that item's
  // empty list instead of the design default.
  EXPECT_EQ(pipeline()[0].keywords.keyword_data, "");
  EXPECT_EQ(w().Tag("按钮输入关键词列表"), "");
}

TEST_F(PipelineStoreTest, AHugeKeywordListSurvivesARestart) {
  std::string list;
  // 200000 numbered lines make a large byte value that has to pass through the side file.
  for (int i = 0; i < 200000; ++i) list += G("关键词") + std::to_string(i) + "\r\n";
  session_.Page(8);
  w().ActInNextDialog([&](HeadlessControls& d) {
    d.Type("编辑框正文", list);
    d.Click("按钮确定");
  });
  w().Click("按钮输入关键词列表");
  w().Click("按钮添加");
  session_.Restart();
  EXPECT_TRUE(w().Tag("按钮输入关键词列表") == list);
  ASSERT_EQ(pipeline().size(), 1u);
  EXPECT_TRUE(pipeline()[0].keywords.keyword_data == list);
}

// Settings files written by hand or damaged: each loads to a defined state.
class DamagedSettingsTest : public ::testing::Test {
 protected:
  // Writes the main settings file, then starts the program on it.
  void StartWith(std::string_view utf8_ini) {
    // Stopping comes first, so the file holds exactly these bytes when `Start` reads it.
    session_.Stop();
    UiSession::WriteBytes(session_.ini_path(), G(utf8_ini));
    session_.Start();
  }
  ScriptedControls& w() { return session_.w(); }
  const std::vector<engine::FunctionItem>& pipeline() { return session_.logic().pipeline(); }

  UiSession session_;
};

TEST_F(DamagedSettingsTest, CountLargerThanTheStoredItemsGivesBlankEnabledItems) {
  // The count says 3, but only item 1 has keys. Items 2 and 3 load as blank and enabled, with no
  // kind.
  StartWith("[功能组]\r\n功能数=3\r\n1_功能名称=插入\r\n1_启用=假\r\n1_插入内容=头");
  ASSERT_EQ(pipeline().size(), 3u);
  EXPECT_FALSE(pipeline()[0].enabled);
  EXPECT_EQ(pipeline()[0].insert.content, G("头"));
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(pipeline()[i].name, "");
    EXPECT_TRUE(pipeline()[i].enabled);
    EXPECT_FALSE(pipeline()[i].FirstKindInUse());
    EXPECT_TRUE(w().EntryChecked(kFunctionList, static_cast<int>(i)));
  }
  // No list index is stored, so entry 0 becomes current.
  EXPECT_EQ(w().CurrentIndex(kFunctionList), 0);
}

TEST_F(DamagedSettingsTest, NegativeOrUnreadableCountsGiveAnEmptyListButStillLoadThePages) {
  // A negative, a non-numeric and an empty count each give an empty pipeline, while the [插入] page
  // still loads.
  for (const char* count : {"-2", "abc", ""}) {
    SCOPED_TRACE(count);
    StartWith(std::string("[功能组]\r\n功能数=") + count + "\r\n1_功能名称=插入\r\n[插入]\r\n插入内容=页面");
    EXPECT_TRUE(pipeline().empty());
    EXPECT_EQ(w().EntryCount(kFunctionList), 0);
    EXPECT_EQ(w().Text("编辑框插入内容"), G("页面"));
  }
}

TEST_F(DamagedSettingsTest, AnAbsurdCountIsCapped) {
  // "1e15" is read as a huge count and cut to `PipelineStore::kMostItems`. Item 1 still gets its
  // insert kind.
  StartWith("[功能组]\r\n功能数=1e15\r\n1_功能名称=插入");
  EXPECT_EQ(pipeline().size(), static_cast<size_t>(PipelineStore::kMostItems));
  EXPECT_EQ(pipeline()[0].FirstKindInUse(), Kind::PositionalInsertion);
}

TEST_F(DamagedSettingsTest, UnknownKindNamesKeepTheirNameAndDoNothing) {
  // An unknown kind name is kept as the entry text and loads with no kind in use.
  StartWith("[功能组]\r\n功能数=2\r\n1_功能名称=未来的功能\r\n1_启用=假\r\n2_功能名称=插入");
  ASSERT_EQ(pipeline().size(), 2u);
  EXPECT_EQ(w().EntryText(kFunctionList, 0), G("未来的功能"));
  EXPECT_FALSE(w().EntryChecked(kFunctionList, 0));
  EXPECT_FALSE(pipeline()[0].FirstKindInUse());
  w().SelectEntry(kFunctionList, 1);
  w().SelectEntry(kFunctionList, 0);  // shows nothing and changes no page
  // Tab 9 comes from selecting entry 1. Selecting the unknown entry 0 afterwards leaves it there.
  EXPECT_EQ(w().CurrentIndex(kTabControl), 9);

  session_.Restart();
  ASSERT_EQ(pipeline().size(), 2u);
  EXPECT_EQ(w().EntryText(kFunctionList, 0), G("未来的功能")) << "a save keeps the unknown name";
}

TEST_F(DamagedSettingsTest, MissingKeysLeaveThePageAsTheLastItemOrTheDesignLeftIt) {
  // 调用方式=9 is beyond the combo box's entries. 插入次数1 holds a full-width seven, which reads back as
  // "7".
  StartWith(
      "[功能组]\r\n功能数=1\r\n1_功能名称=插入\r\n1_指定字符=锚\r\n1_插入位置=3\r\n"
      "[插入]\r\n功能名称=插入\r\n插入内容=正文\r\n"
      "[关键词插入]\r\n调用方式=9\r\n插入次数1=７");
  // The page gets its anchor and position from the file's last item of that kind. Keys the item
  // lacks read as a blank item's values.
  EXPECT_EQ(w().Text("编辑框指定字符"), G("锚")) << "from the last item of the kind";
  EXPECT_TRUE(w().Ticked("单选框指定字符前"));
  EXPECT_EQ(w().Text("编辑框插入内容"), G("正文"));
  EXPECT_EQ(w().Text("编辑框指定位置"), "0") << "the item's own missing keys read as a blank item's";
  EXPECT_EQ(pipeline()[0].insert.content, "");
  EXPECT_EQ(w().CurrentIndex("组合框调用方式"), 0) << "an index the list lacks keeps its choice";
  EXPECT_EQ(w().Text("编辑框插入次数1"), "7");
  // The file holds no key for this box, so it keeps its design text.
  EXPECT_EQ(w().Text("编辑框再组合词"), "<b>*</b>");
}

TEST_F(DamagedSettingsTest, OutOfRangeIndicesSelectNothingOrKeepTheDesign) {
  // Indices past the end (7 of 2 entries, tab 42, encoding 9) select nothing in the list and leave
  // the tab control and combo box as designed.
  StartWith(
      "[主界面]\r\n输出编码=9\r\n[功能组]\r\n功能数=2\r\n列表框现行项=7\r\n选择夹现行项=42\r\n"
      "1_功能名称=插入\r\n2_功能名称=插入");
  EXPECT_EQ(w().CurrentIndex(kFunctionList), -1);
  EXPECT_EQ(w().CurrentIndex(kTabControl), 0);
  EXPECT_EQ(w().CurrentIndex("组合框输出编码"), 0);
  // Negative indices are treated the same way.
  StartWith(
      "[功能组]\r\n功能数=2\r\n列表框现行项=-1\r\n选择夹现行项=-3\r\n1_功能名称=插入\r\n2_功能名称=插入");
  EXPECT_EQ(w().CurrentIndex(kFunctionList), -1);
  EXPECT_EQ(w().CurrentIndex(kTabControl), 0);
}

TEST_F(DamagedSettingsTest, LineBreakMarksInTextsComeBackAsLineBreaks) {
  // "┊*┊" in a stored text is read back as "\r\n". Example: "<div>┊*┊  " becomes "<div>\r\n  ".
  StartWith("[行首尾插入]\r\n行首=<div>┊*┊  \r\n[主界面]\r\n文件过滤=*.txt┊*┊");
  EXPECT_EQ(w().Text("编辑框行首"), "<div>\r\n  ");
  EXPECT_EQ(w().Text("编辑框过滤"), "*.txt\r\n");
}

// A tick is saved under the control's own name as "真". Restoring it from the file ticks the box
// again.
TEST(CheckBoxStoreTest, ATickIsAFlagNamedAfterTheControl) {
  const testing::ScratchDir dir;
  settings::SettingsFile file;
  ASSERT_TRUE(file.Open(dir.path() / "a.ini"));
  ScriptedControls boxes;
  boxes.SetTicked("选择框随机一句改名", true);
  file.SetSection("主界面");
  SaveCheckBox(file, boxes, "选择框随机一句改名");
  EXPECT_EQ(testing::U(testing::FileContent(dir.path() / "a.ini")), "[主界面]\r\n选择框随机一句改名=真");

  boxes.SetTicked("选择框随机一句改名", false);
  RestoreCheckBox(file, boxes, "选择框随机一句改名");
  EXPECT_TRUE(boxes.Ticked("选择框随机一句改名"));
  // A missing key leaves the box as it is.
  for (bool ticked : {true, false}) {
    boxes.SetTicked("选择框启用功能组", ticked);
    RestoreCheckBox(file, boxes, "选择框启用功能组");
    EXPECT_EQ(boxes.Ticked("选择框启用功能组"), ticked);
  }
}

}  // namespace
}  // namespace paiban::ui
