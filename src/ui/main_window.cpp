/*
 * Routes the main window's events to the right collaborator. Pipeline edits go to the function
 * list, and loading, saving, import and export go to the pipeline store. The three batch buttons
 * go to the batch driver, and small local handlers serve the help, paste, link and clipboard
 * buttons. The store's host is registered with the settings file at construction and removed in
 * the destructor. OnCreated loads the settings, applies the enable rules and raises the window,
 * and OnMayClose tells a running batch to stop and then saves. A timer slides the banner back and
 * forth between the contact picture and the right edge.
 */
#include "ui/main_window.h"

#include "engine/text.h"
#include "platform/cores.h"
#include "platform/gb18030.h"
#include "platform/path_text.h"
#include "ui/enable_rules.h"
#include "ui/help_texts.h"
#include "ui/item_screen.h"

namespace paiban::ui {

namespace {

constexpr std::string_view kBanner = "图片框官网";
constexpr std::string_view kBannerTimer = "时钟官网";
constexpr std::string_view kMorePunctuation = "编辑框更多标点";
constexpr std::string_view kKeywordButton = "按钮输入关键词列表";
// The maker's own page, which the banner opens.
constexpr std::string_view kMakerAddress = "https://zhemu.example.cn/";
// The banner turns this far from the window's right edge and from the contact picture.
constexpr int kBannerRightGap = 30;
constexpr int kBannerLeftGap = 20;

// Buttons that replace a box's text with the clipboard's.
struct PasteButton {
  std::string_view button;
  std::string_view box;
};
constexpr PasteButton kPasteButtons[] = {
    {"按钮2", "编辑框欲替换"}, {"按钮3", "编辑框替换为"},      {"按钮4", "编辑框行首"},
    {"按钮5", "编辑框行尾"},   {"按钮粘贴", "编辑框测试内容"},
};

// Picture buttons that open the address of the hyperlink beside them.
struct LinkedPicture {
  std::string_view picture;
  std::string_view link;
};
constexpr LinkedPicture kLinkedPictures[] = {{"图片框软件主页", "链接软件主页"},
                                             {"图片框联络号", "链接联络号"}};

bool IsBatchButton(std::string_view name) {
  return name == "按钮批量处理" || name == "按钮批量处理文件夹" || name == "按钮预览一篇";
}

}  // namespace

// list_ is given pipeline_ by reference. This works because pipeline_ is declared, and so
// constructed, before list_ in the class; store_ is likewise declared after list_, which it uses.
MainWindow::MainWindow(Controls& controls, settings::SettingsFile& settings)
    : controls_(controls), settings_(settings), list_(controls, pipeline_), store_(controls, list_) {
  settings_.SetHost(&store_.host());
}

// The settings file may outlive the window; it must not call a host that is gone.
MainWindow::~MainWindow() {
  settings_.SetHost(nullptr);
}

engine::PipelineSwitch MainWindow::pipeline_switch() const {
  // The tick box is read on every call, so a run uses the switch exactly as it is shown at that
  // moment.
  return controls_.Ticked("选择框启用功能组") ? engine::PipelineSwitch::On : engine::PipelineSwitch::Off;
}

engine::FunctionItem MainWindow::CurrentPageItem() const {
  return BuildCurrentPageItem(controls_, EnabledFrom::One);
}

std::vector<engine::FunctionItem> MainWindow::RunItems() const {
  // The current page item is passed as a callable, so the page is read only if ChooseRunItems asks
  // for it.
  return engine::ChooseRunItems(pipeline_, pipeline_switch(), [this] { return CurrentPageItem(); });
}

BatchChoices MainWindow::CurrentBatchChoices() const {
  BatchChoices choices;
  choices.filter = controls_.Text("编辑框过滤");
  choices.recursive = controls_.Ticked("选择框包含子文件夹");
  // An item the list does not have keeps each file's own encoding.
  choices.settings.output_encoding = files::OutputEncodingAt(controls_.CurrentIndex("组合框输出编码"))
                                         .value_or(files::OutputEncoding::Original);
  choices.settings.random_names = controls_.Ticked("选择框随机一句改名");
  // Every batch uses as many jobs as platform::AvailableCores reports; no control sets this
  // number.
  choices.settings.jobs = platform::AvailableCores();
  return choices;
}

bool MainWindow::SaveSettings() {
  // The main settings and the pipeline are written inside one batch of the settings file, as
  // PipelineStore::SaveAll arranges.
  return store_.SaveAll(settings_);
}

// "Saved" is said only when the file holds what was saved.
void MainWindow::SaveSettingsWithMessage() {
  if (SaveSettings()) {
    controls_.ShowMessage({platform::Gb("信息："), platform::Gb("保存完毕！"), Buttons::Ok, Icon::None});
    return;
  }
  controls_.ShowMessage(
      {platform::Gb("信息："),
       platform::Gb("保存失败！\r\n\r\n配置文件无法写入：") + platform::PathText(settings_.path()),
       Buttons::Ok, Icon::Warning});
}

void MainWindow::OnCreated() {
  // The main settings load before the pipeline, and the enable rules are applied after both, so
  // controls are enabled according to the ticks just loaded.
  store_.LoadMainSettings(settings_);
  store_.LoadPipeline(settings_);
  ApplyEnableRules(controls_, Pages::All);
  controls_.LinkScrolling("编辑框测试内容", "编辑框预览内容");
  BringToFront();
}

// Clearing and setting "stay on top" is what brings a window in front of the
// others on desktops that refuse to let a program take the focus.
void MainWindow::BringToFront() {
  const bool was_on_top = controls_.StaysOnTop();
  controls_.SetStaysOnTop(false);
  // Lets the window system act on the cleared flag before the window is shown or moved.
  controls_.ProcessEvents();
  if (!controls_.Visible("")) controls_.SetVisible("", true);
  if (controls_.StateOfWindow() == WindowState::Minimized) {
    controls_.SetWindowState(WindowState::Normal);
    const Geometry screen = controls_.ScreenArea();
    Geometry frame = controls_.GeometryOf("");
    // Centres the restored window. For example, on a 1920×1080 screen an 800×600 frame gets left
    // (1920−800)/2 = 560 and top (1080−600)/2 = 240.
    frame.left = (screen.width - frame.width) / 2;
    frame.top = (screen.height - frame.height) / 2;
    controls_.SetGeometry("", frame);
  }
  controls_.SetStaysOnTop(true);
  // Raising always passes through "on top"; a window that was not on top before drops the flag
  // again afterwards.
  if (!was_on_top) controls_.SetStaysOnTop(false);
  controls_.SetFocus("");
}

bool MainWindow::OnMayClose() {
  // The batch driver is told first, then the settings are saved; closing is never refused.
  if (batch_) batch_->OnWindowClosing();
  SaveSettings();
  return true;
}

void MainWindow::OnClick(std::string_view name) {
  // The branches below are tried in order, so a name matched by an earlier test never reaches a
  // later one.
  if (BearsEnableRules(name)) {
    ApplyEnableRules(controls_, Pages::Current);
    return;
  }
  if (name == "单选框中到英" || name == "单选框英到中") {
    ApplyEnableRules(controls_, Pages::Current);
    // True for 单选框中到英, in which case the box's marks are rewritten to full width.
    ConvertMorePunctuation(name == "单选框中到英");
    return;
  }
  if (IsBatchButton(name)) {
    // Without a batch driver set through SetBatchButtons, the click is dropped rather than passed
    // on.
    if (batch_) batch_->OnBatchClick(name);
    return;
  }
  if (const HelpMessage* help = FindHelpMessage(name)) {
    // Help texts are UTF-8 and go through platform::Gb before display, like every message text in
    // this window.
    controls_.ShowMessage({platform::Gb("信息："), platform::Gb(help->text), Buttons::Ok, help->icon});
    return;
  }
  for (const PasteButton& paste : kPasteButtons) {
    if (name == paste.button) {
      controls_.SetText(paste.box, controls_.ClipboardText());
      return;
    }
  }
  for (const LinkedPicture& picture : kLinkedPictures) {
    if (name == picture.picture || name == picture.link) {
      // Both the picture and its hyperlink open the address kept in the hyperlink's tag.
      controls_.OpenAddress(controls_.Tag(picture.link));
      return;
    }
  }
  if (name == "按钮添加") {
    list_.Add();
  } else if (name == "按钮修改") {
    list_.Modify();
  } else if (name == "按钮删除") {
    list_.Delete();
  } else if (name == "按钮上移") {
    list_.MoveUp();
  } else if (name == "按钮下移") {
    list_.MoveDown();
  } else if (name == "按钮导入") {
    store_.Import();
  } else if (name == "按钮导出") {
    store_.Export();
  } else if (name == "按钮复制") {
    // Copies the preview box's text, the processed result, not the test box.
    controls_.SetClipboardText(controls_.Text("编辑框预览内容"));
  } else if (name == kKeywordButton) {
    EditKeywordList();
  } else if (name == "图片框保存配置") {
    SaveSettingsWithMessage();
  } else if (name == "图片框疑点说明") {
    ShowHelpText(controls_, text_input_);
  } else if (name == kBanner) {
    controls_.OpenAddress(kMakerAddress);
  }
}

void MainWindow::OnLeftButtonDown(std::string_view name) {
  // These hyperlinks act on mouse-down, while the picture buttons with the same purpose act on
  // click in OnClick.
  if (name == "链接保存配置") {
    SaveSettingsWithMessage();
  } else if (name == "链接疑点说明") {
    ShowHelpText(controls_, text_input_);
  }
}

void MainWindow::OnRightButtonDown(std::string_view name) {
  // A right press on the delete button clears the whole list instead of deleting one entry.
  if (name == "按钮删除") {
    list_.ClearAll();
  } else if (name == "按钮批量处理文件夹" && batch_) {
    batch_->OnBatchRightButtonDown(name);
  }
}

void MainWindow::OnEntrySelected(std::string_view name) {
  if (name == kFunctionList) list_.EntrySelected();
}

void MainWindow::OnEntryDoubleClicked(std::string_view name) {
  if (name == kFunctionList) list_.EntryDoubleClicked();
}

void MainWindow::OnTimer(std::string_view name) {
  if (name == kBannerTimer) MoveBanner();
}

void MainWindow::MoveBanner() {
  Geometry banner = controls_.GeometryOf(kBanner);
  // Moves one pixel per tick. It turns once its right edge passes the client width minus
  // kBannerRightGap; with a width of 600 that is 570, and the check comes after the move.
  if (!banner_moves_left_) {
    banner.left += 1;
    if (banner.right() > controls_.ClientArea("").width - kBannerRightGap) banner_moves_left_ = true;
  } else {
    banner.left -= 1;
    // Turns back once its left edge comes closer than kBannerLeftGap to the contact picture's
    // right edge.
    if (banner.left < controls_.GeometryOf("图片框联络号").right() + kBannerLeftGap)
      banner_moves_left_ = false;
  }
  controls_.SetGeometry(kBanner, banner);
}

void MainWindow::EditKeywordList() {
  TextInputRequest request;
  // The keyword list lives in the button's tag, not in a box, and the dialog starts from that tag.
  request.initial_text = controls_.Tag(kKeywordButton);
  request.show_prompt = true;
  request.prompt = platform::Gb("请输入关键词列表，一行一个：");
  request.owner = DialogOwner::ThisWindow;
  request.editable = true;
  // A cancelled dialog gives no value and leaves the tag as it was.
  if (std::optional<std::string> list = text_input_.Show(controls_, std::move(request))) {
    controls_.SetTag(kKeywordButton, *list);
  }
}

// In Chinese-to-English mode the extra marks are given in their full-width
// form (they are turned to half width), and the other way round.
void MainWindow::ConvertMorePunctuation(bool to_full_width) {
  const std::string text = controls_.Text(kMorePunctuation);
  // The whole box is rewritten every time the direction radio is clicked.
  controls_.SetText(kMorePunctuation, to_full_width ? engine::FullWidth(text) : engine::HalfWidth(text));
}

}  // namespace paiban::ui
