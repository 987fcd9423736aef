// paiban: the window program. The main settings file is opened before the
// window is made; the window loads it when created and writes it back when
// it closes.

#include <QApplication>

#include "settings/location.h"
#include "ui/qt/appearance.h"
#include "ui/qt/paiban_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  paiban::ui::qt::SetUpApplication(app);
  paiban::ui::qt::PaibanWindow window(paiban::settings::MainSettingsPath());
  window.Start();
  return QApplication::exec();
}
