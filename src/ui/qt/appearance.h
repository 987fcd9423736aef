#pragma once

// What every window of the program shares: the font its layout was made for
// (12-pixel characters, Chinese first), and Qt's own dialogs in Chinese where
// the translations are installed.

class QApplication;

namespace paiban::ui::qt {

void SetUpApplication(QApplication& app);

}  // namespace paiban::ui::qt
