#include "ui/qt/appearance.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/qt/toolbar_art.h"

namespace paiban::ui::qt {

void SetUpApplication(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("paiban"));
  QApplication::setWindowIcon(ProgramIcon());
  // The controls are placed for characters 12 pixels high; the size is in
  // device-independent pixels, so a high-density screen scales it with the rest.
  QFont font = QApplication::font();
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("Source Han Sans SC"), QStringLiteral("Droid Sans Fallback"),
                    QStringLiteral("sans-serif")});
  font.setPixelSize(12);
  QApplication::setFont(font);

  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace paiban::ui::qt
