// paiban: the window program. The main settings file is opened before the
// window is made; the window loads it when created and writes it back when
// it closes.

#include <QApplication>

#include "platform/chinese_script.h"
#include "settings/location.h"
#include "ui/qt/appearance.h"
#include "ui/qt/paiban_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  paiban::ui::qt::SetUpApplication(app);
  const std::filesystem::path settings = paiban::settings::MainSettingsPath();
  // The script tables, made from OpenCC's dictionaries once, are kept beside
  // the settings.
  paiban::platform::SetChineseScriptCacheFolder(settings.parent_path());
  paiban::ui::qt::PaibanWindow window(settings);
  window.Start();
  return QApplication::exec();
}
