/*
 * Stores the main window's settings and the function pipeline through a SettingsFile and loads
 * them back into the controls and the function list. Keys are grouped into sections. 主界面 holds the
 * main settings. 功能组 holds the pipeline, where item k's keys carry the prefix 'k_'. Each kind also
 * has its own section, holding its tab page's state without a prefix. Loading and saving walk the
 * pipeline's n items and then one extra step for the pages, handling each parameter by its
 * catalogue type and processing events at every step. Export and import reuse the pipeline
 * routines on a file the user picks, and import first checks that the file holds a configuration.
 */
#include "ui/pipeline_store.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/gb18030.h"
#include "platform/path_text.h"
#include "ui/control_catalogue.h"
#include "ui/item_screen.h"
#include "ui/param_value.h"

namespace paiban::ui {

using engine::FunctionItem;
using engine::Kind;
using engine::ParamEntry;
using engine::ParamType;
using engine::ParamValue;
using settings::SettingsFile;

namespace {

constexpr std::string_view kMainSection = "主界面";
constexpr std::string_view kPipelineSection = "功能组";
constexpr std::string_view kNameKey = "功能名称";
constexpr std::string_view kEnabledKey = "启用";
constexpr std::string_view kTestBox = "编辑框测试内容";
constexpr std::string_view kEncodingBox = "组合框输出编码";
constexpr std::string_view kPipelineSwitch = "选择框启用功能组";
// The tick of the folder tree is kept under a key of its own, as scripts that
// write configurations name it.
constexpr std::string_view kSubfolderBox = "选择框包含子文件夹";
constexpr std::string_view kSubfolderKey = "包含子文件夹";
constexpr std::string_view kConfigFilter = "配置文件|*.ini|全部文件|*.*";

// Byte values end, as texts, at their first zero byte.
std::string AsStoredText(std::string bytes) {
  // For example, a side file holding 'ab', a zero byte and then 'cd' loads as 'ab'.
  if (const size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
  return bytes;
}

ParamValue ReadValue(SettingsFile& file, const ParamEntry& param, const std::string& key,
                     const ParamValue& def) {
  // The caller passes the item's current value as def, so a missing key leaves the parameter
  // unchanged; numbers are read as doubles and truncated by WholeNumber.
  switch (param.type) {
    case ParamType::Flag: return file.ReadFlag(key, AsBool(def));
    case ParamType::Number: return WholeNumber(file.ReadNumber(key, AsInt(def)));
    case ParamType::Text: return file.ReadText(key, AsText(def));
    case ParamType::Bytes: return AsStoredText(file.ReadSideFile(key, AsText(def)));
  }
  // Reached only for a type outside the enum, in which case the default comes back unchanged.
  return def;
}

// False when a side file could not be written; the other writes are queued
// by the settings file and reported there.
bool WriteValue(SettingsFile& file, const ParamEntry& param, const std::string& key,
                const ParamValue& value) {
  switch (param.type) {
    case ParamType::Flag: file.WriteFlag(key, AsBool(value)); return true;
    case ParamType::Number: file.WriteNumber(key, AsInt(value)); return true;
    case ParamType::Text: file.WriteText(key, AsText(value)); return true;
    case ParamType::Bytes: return file.WriteSideFile(key, AsText(value));
  }
  return true;
}

std::string Prefix(int step) {
  // Step 3 gives '3_', so its name key is '3_功能名称'.
  return std::to_string(step) + "_";
}

Message Plain(std::string text, Icon icon = Icon::None) {
  return {platform::Gb("信息："), std::move(text), Buttons::Ok, icon};
}

}  // namespace

void SaveCheckBox(SettingsFile& file, const Controls& controls, std::string_view name) {
  file.WriteFlag(name, controls.Ticked(name));
}

void RestoreCheckBox(SettingsFile& file, Controls& controls, std::string_view name) {
  controls.SetTicked(name, file.ReadFlag(name, controls.Ticked(name)));
}

bool HoldsConfiguration(settings::SettingsFile& file) {
  // A one-byte sentinel tells a missing key apart from any ordinary stored value. True when the
  // pipeline section has a count key or any kind's section has a name key; the file's current
  // section is changed along the way.
  static const std::string kAbsent(1, '\x01');
  file.SetSection(kPipelineSection);
  if (file.ReadText("功能数", kAbsent) != kAbsent) return true;
  for (Kind kind : engine::kAllKinds) {
    file.SetSection(engine::KindEntryOf(kind).name);
    if (file.ReadText(kNameKey, kAbsent) != kAbsent) return true;
  }
  return false;
}

void ControlsSettingsHost::Notify(const settings::Notice& notice) {
  // Warnings get the warning icon and system modality; every other notice is window modal with no
  // icon.
  Message message{notice.title, notice.text, Buttons::Ok, Icon::None, Modality::Window};
  if (notice.severity == settings::Severity::Warning) {
    message.icon = Icon::Warning;
    message.modality = Modality::System;
  }
  controls_.ShowMessage(message);
}

void PipelineStore::LoadMainSettings(SettingsFile& file) {
  file.SetSection(kMainSection);
  // The drop-down's current index is the default, so a missing key keeps the choice that is
  // showing.
  const int encoding = WholeNumber(file.ReadNumber("输出编码", controls_.CurrentIndex(kEncodingBox)));
  // An index the drop-down does not have would leave no encoding chosen.
  if (encoding >= 0 && encoding < controls_.EntryCount(kEncodingBox))
    controls_.SetCurrentIndex(kEncodingBox, encoding);
  controls_.SetText("编辑框过滤", file.ReadText("文件过滤", controls_.Text("编辑框过滤")));
  controls_.SetText(kTestBox, AsStoredText(file.ReadSideFile("测试内容", controls_.Text(kTestBox))));
  RestoreCheckBox(file, controls_, "选择框随机一句改名");
  // Kept under 包含子文件夹 rather than the box's own name, unlike 选择框随机一句改名, which RestoreCheckBox
  // stores under its control name.
  controls_.SetTicked(kSubfolderBox, file.ReadFlag(kSubfolderKey, controls_.Ticked(kSubfolderBox)));
  controls_.SetTag("按钮批量处理", file.ReadText("批量处理路径", controls_.Tag("按钮批量处理")));
  controls_.SetTag("按钮批量处理文件夹",
                   file.ReadText("批量处理文件夹", controls_.Tag("按钮批量处理文件夹")));
}

void PipelineStore::SaveMainSettings(SettingsFile& file) {
  file.SetSection(kMainSection);
  file.WriteNumber("输出编码", controls_.CurrentIndex(kEncodingBox));
  file.WriteText("文件过滤", controls_.Text("编辑框过滤"));
  file.WriteSideFile("测试内容", controls_.Text(kTestBox));
  SaveCheckBox(file, controls_, "选择框随机一句改名");
  file.WriteFlag(kSubfolderKey, controls_.Ticked(kSubfolderBox));
  file.WriteText("批量处理路径", controls_.Tag("按钮批量处理"));
  file.WriteText("批量处理文件夹", controls_.Tag("按钮批量处理文件夹"));
}

void PipelineStore::LoadPipeline(SettingsFile& file) {
  file.SetSection(kPipelineSection);
  // A negative count reads as an empty pipeline, so the tab pages still
  // load; a huge one is a damaged file, not a request for a billion items.
  const int n = std::clamp(WholeNumber(file.ReadNumber("功能数", 0)), 0, kMostItems);
  // The switch defaults to on when the file has no key for it.
  controls_.SetTicked(kPipelineSwitch, file.ReadFlag(std::string(kEnabledKey), true));
  // The list is emptied first, so a load always replaces the pipeline rather than adding to it.
  list_.Clear();
  const int remembered = WholeNumber(file.ReadNumber("列表框现行项", 0));
  const int page = WholeNumber(file.ReadNumber("选择夹现行项", controls_.CurrentIndex(kTabControl)));
  // The tab page is set only when the stored index names a kind; the remembered list entry is
  // applied after all items are appended.
  if (engine::KindAt(page)) controls_.SetCurrentIndex(kTabControl, page);

  // Steps 1 to n read pipeline items from prefixed keys in 功能组, and step n+1 reads each kind's
  // section into its page. For example, with n = 2, steps 1 and 2 read the '1_' and '2_' keys and
  // step 3 reads the pages.
  for (int step = 1; step <= n + 1; ++step) {
    // Handlers may run here while a long load is in progress.
    controls_.ProcessEvents();
    const bool pages = step == n + 1;
    const std::string prefix = pages ? std::string() : Prefix(step);
    std::string name;
    FunctionItem item;
    if (!pages) name = file.ReadText(prefix + std::string(kNameKey), "");

    for (Kind kind : engine::kAllKinds) {
      // For an item, only the kind whose display text equals the stored name is read. A name that
      // matches no kind gives an item with no block in use, which is still appended under that
      // name.
      if (!pages && name != engine::KindNameText(kind)) continue;
      if (pages) {
        file.SetSection(engine::KindEntryOf(kind).name);
        // What the page shows now is the default of every key.
        item = BuildItemFromScreen(controls_, kind, EnabledFrom::One);
      }
      item.InUse(kind) = true;
      for (const ParamEntry& param : engine::KindEntryOf(kind).params) {
        param.set(item, ReadValue(file, param, prefix + std::string(param.key), param.get(item)));
      }
      // Items are shown as they are read, without switching tabs. So a page key missing from a
      // kind's section defaults to the last pipeline item of that kind, because the pages step
      // builds its defaults from the screen.
      ShowItemOnScreen(controls_, item, SwitchPage::No);
    }
    if (!pages) {
      item.name = std::move(name);
      // An item's enabled flag defaults to true.
      item.enabled = file.ReadFlag(prefix + std::string(kEnabledKey), true);
      list_.Append(std::move(item));
    }
  }
  // The remembered index is passed on unchecked; what happens with an index out of range is left
  // to Controls.
  controls_.SetCurrentIndex(kFunctionList, remembered);
}

bool PipelineStore::SavePipeline(SettingsFile& file) {
  // Handlers may run while events are processed below; the save writes the
  // pipeline as it stood when it began.
  const std::vector<FunctionItem> pipeline = list_.pipeline();
  const int n = static_cast<int>(pipeline.size());
  bool complete = true;
  file.SetSection(kPipelineSection);
  file.WriteNumber("功能数", n);
  file.WriteNumber("列表框现行项", controls_.CurrentIndex(kFunctionList));
  file.WriteNumber("选择夹现行项", controls_.CurrentIndex(kTabControl));
  file.WriteFlag(std::string(kEnabledKey), controls_.Ticked(kPipelineSwitch));

  for (int step = 1; step <= n + 1; ++step) {
    controls_.ProcessEvents();
    const bool pages = step == n + 1;
    const std::string prefix = pages ? std::string() : Prefix(step);
    // The pages step builds one item holding every kind from what the pages show now.
    const FunctionItem item = pages ? BuildAllPagesItem(controls_, EnabledFrom::One) : pipeline[step - 1];
    if (!pages) {
      file.WriteFlag(prefix + std::string(kEnabledKey), item.enabled);
      // An item loaded under a name that is no kind keeps that name.
      if (!item.FirstKindInUse()) file.WriteText(prefix + std::string(kNameKey), item.name);
    }
    for (Kind kind : engine::kAllKinds) {
      // Only blocks in use are written, each writing its kind's display text under the name key;
      // an item with several blocks in use ends with the last kind's name.
      if (!item.InUse(kind)) continue;
      // For the pages step, each kind goes into its own section, matching where LoadPipeline reads
      // it.
      if (pages) file.SetSection(engine::KindEntryOf(kind).name);
      file.WriteText(prefix + std::string(kNameKey), engine::KindNameText(kind));
      for (const ParamEntry& param : engine::KindEntryOf(kind).params) {
        // complete turns false once any side file fails and stays false, while the other writes
        // still go ahead.
        complete &= WriteValue(file, param, prefix + std::string(param.key), param.get(item));
      }
    }
  }
  return complete;
}

bool PipelineStore::SaveAll(SettingsFile& file) {
  // The Batch groups every write. The result is true only when End succeeds and every side file
  // was written.
  SettingsFile::Batch batch(file);
  SaveMainSettings(file);
  const bool complete = SavePipeline(file);
  return batch.End() && complete;
}

void PipelineStore::Export() {
  FileDialog dialog;
  dialog.title = platform::Gb("将配置文件导出");
  dialog.filter = platform::Gb(kConfigFilter);
  dialog.default_suffix = "ini";
  const std::optional<std::filesystem::path> path = controls_.ChooseFileToSave(dialog);
  if (!path) return;

  // Success is said only when the file really holds the configuration.
  bool saved = false;
  {
    // A separate settings file, using the store's host for its notices. It is destroyed at the end
    // of this block, before the message is shown.
    SettingsFile file(&host_);
    if (file.Open(*path)) {
      SettingsFile::Batch batch(file);
      // Only the pipeline and the pages are exported; the main settings are not.
      const bool complete = SavePipeline(file);
      saved = batch.End() && complete;
    }
  }
  if (saved) {
    controls_.ShowMessage(Plain(platform::Gb("导出配置成功：") + platform::PathText(*path) +
                                platform::Gb("\r\n\r\n下次你可以重新导入进来！")));
  } else {
    controls_.ShowMessage(Plain(platform::Gb("导出配置失败：") + platform::PathText(*path) +
                                    platform::Gb("\r\n\r\n无法写入这个文件，请换一个位置再试。"),
                                Icon::Warning));
  }
}

void PipelineStore::Import() {
  FileDialog dialog;
  dialog.title = platform::Gb("将配置文件导入");
  dialog.filter = platform::Gb(kConfigFilter);
  const std::vector<std::filesystem::path> chosen = controls_.ChooseFilesToOpen(dialog, Selection::Single);
  if (chosen.empty()) return;
  const std::filesystem::path& path = chosen.front();

  // Opening a settings file creates a missing one, and loading a file that
  // holds no configuration would empty the pipeline: both leave the user's
  // work alone and say why.
  std::error_code error;
  // Given an error code, is_regular_file reports false rather than throwing on a path it cannot
  // inspect.
  if (!std::filesystem::is_regular_file(path, error)) {
    controls_.ShowMessage(Plain(platform::Gb("导入配置失败：") + platform::PathText(path) +
                                    platform::Gb("\r\n\r\n这个文件不存在或无法读取。"),
                                Icon::Warning));
    return;
  }
  SettingsFile file(&host_);
  file.Open(path);
  // The file is loaded only if it holds a configuration, whatever Open returned.
  if (!HoldsConfiguration(file)) {
    controls_.ShowMessage(Plain(platform::Gb("导入配置失败：") + platform::PathText(path) +
                                    platform::Gb("\r\n\r\n这不是一个配置文件，现有的功能列表保持不变。"),
                                Icon::Warning));
    return;
  }
  // The imported pipeline replaces the current one; the main settings are not imported.
  LoadPipeline(file);
}

}  // namespace paiban::ui
