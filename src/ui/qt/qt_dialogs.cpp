/*
 * Builds Qt message boxes and file and folder pickers from the program's dialog descriptions, runs
 * them modally, and turns their results back into program values. Each Make function configures a
 * widget; the QtDesktop Run methods execute it and read out the choice, and AnswerOf maps the
 * pressed button to an Answer. NameFilters turns the bar-separated filter text into Qt name
 * filters for both file pickers.
 */
#include "ui/qt/qt_dialogs.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QPushButton>

#include "engine/text.h"
#include "platform/gb18030.h"
#include "ui/qt/qt_text.h"

namespace paiban::ui::qt {

// If the box closed without a recorded button, standardButton yields NoButton, which AnswerOf maps
// to the button set's cancelling answer.
QMessageBox::StandardButton QtDesktop::RunMessageBox(QMessageBox& box) {
  box.exec();
  return box.standardButton(box.clickedButton());
}

QStringList QtDesktop::RunFileDialog(QFileDialog& dialog) {
  // A cancelled picker gives an empty list, the same as choosing nothing.
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

std::optional<QString> QtDesktop::RunFolderDialog(QFileDialog& dialog) {
  // Cancel gives nullopt, while an accepted picker with no selection gives an empty string, so
  // callers can tell the two apart.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.front();
}

void QtDesktop::RunModal(QDialog& dialog) {
  dialog.exec();
}

void QtDesktop::OpenUrl(const QUrl& url) {
  QDesktopServices::openUrl(url);
}

// Pieces alternate name and patterns, with patterns separated by ';'. For example, "Text|*.txt;
// *.md|All|*.*" gives "Text (*.txt *.md)" and "All (*)".
QStringList NameFilters(std::string_view filter) {
  static const std::string kBar = "|";
  const std::vector<std::string_view> parts = engine::SplitText(filter, kBar);
  QStringList filters;
  for (size_t i = 0; i < parts.size(); i += 2) {
    const QString name = ToQString(parts[i]);
    QStringList patterns;
    // A trailing name with no pattern piece still yields an entry, with "*" added below.
    if (i + 1 < parts.size()) {
      for (const QString& pattern : ToQString(parts[i + 1]).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (trimmed.isEmpty()) continue;
        // Qt's "*.*" matches only names containing a dot, so it is widened to "*" to cover files
        // without an extension.
        patterns << (trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
      }
    }
    // A pair with an empty name and no patterns adds nothing, so stray bars are skipped.
    if (name.isEmpty() && patterns.isEmpty()) continue;
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    filters << name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

namespace {

QMessageBox::Icon IconOf(Icon icon) {
  switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Error: return QMessageBox::Critical;
  }
  // Reached only for a value outside the enum.
  return QMessageBox::NoIcon;
}

// The buttons speak the program's language whatever the desktop's is.
void AddButton(QMessageBox& box, QMessageBox::StandardButton which, const QString& caption) {
  box.addButton(which)->setText(caption);
}

void ConfigureFileDialog(QFileDialog& chooser, const FileDialog& dialog) {
  chooser.setWindowTitle(ToQString(dialog.title));
  chooser.setNameFilters(NameFilters(dialog.filter));
  // The filter list then shows only the names, not the patterns appended in NameFilters.
  chooser.setOption(QFileDialog::HideNameFilterDetails);
  if (!dialog.start_folder.empty()) chooser.setDirectory(PathToQString(dialog.start_folder));
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const Message& message, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setWindowTitle(ToQString(message.title));
  // Plain text keeps markup-like characters in the message from being rendered.
  box->setTextFormat(Qt::PlainText);
  box->setText(ToEditorText(message.text));
  box->setIcon(IconOf(message.icon));
  switch (message.buttons) {
    case Buttons::Ok:
      // Default and escape buttons match each set: Escape picks Ok, Cancel or No.
      AddButton(*box, QMessageBox::Ok, QStringLiteral("确定"));
      box->setDefaultButton(QMessageBox::Ok);
      box->setEscapeButton(QMessageBox::Ok);
      break;
    case Buttons::OkCancel:
      AddButton(*box, QMessageBox::Ok, QStringLiteral("确定"));
      AddButton(*box, QMessageBox::Cancel, QStringLiteral("取消"));
      box->setDefaultButton(QMessageBox::Ok);
      box->setEscapeButton(QMessageBox::Cancel);
      break;
    case Buttons::YesNo:
      AddButton(*box, QMessageBox::Yes, QStringLiteral("是(&Y)"));
      AddButton(*box, QMessageBox::No, QStringLiteral("否(&N)"));
      box->setDefaultButton(QMessageBox::Yes);
      box->setEscapeButton(QMessageBox::No);
      break;
  }
  // Qt has no system-wide modality; the box stays above every window instead.
  box->setWindowModality(message.modality == Modality::System || !parent ? Qt::ApplicationModal
                                                                         : Qt::WindowModal);
  if (message.modality == Modality::System) box->setWindowFlag(Qt::WindowStaysOnTopHint);
  return box;
}

std::unique_ptr<QFileDialog> MakeOpenDialog(const FileDialog& dialog, Selection selection, QWidget* parent) {
  auto chooser = std::make_unique<QFileDialog>(parent);
  ConfigureFileDialog(*chooser, dialog);
  chooser->setAcceptMode(QFileDialog::AcceptOpen);
  chooser->setFileMode(selection == Selection::Multiple ? QFileDialog::ExistingFiles
                                                        : QFileDialog::ExistingFile);
  return chooser;
}

std::unique_ptr<QFileDialog> MakeSaveDialog(const FileDialog& dialog, QWidget* parent) {
  auto chooser = std::make_unique<QFileDialog>(parent);
  ConfigureFileDialog(*chooser, dialog);
  chooser->setAcceptMode(QFileDialog::AcceptSave);
  chooser->setFileMode(QFileDialog::AnyFile);
  // Qt adds the suffix when the typed name has none.
  if (!dialog.default_suffix.empty()) chooser->setDefaultSuffix(ToQString(dialog.default_suffix));
  return chooser;
}

// The prompt is the title: Qt's picker has no text area of its own. It opens
// in the preselected folder, so confirming at once takes that folder, and it
// has a line for typing a path.
std::unique_ptr<QFileDialog> MakeFolderDialog(const FolderDialog& dialog, QWidget* parent) {
  auto chooser = std::make_unique<QFileDialog>(parent);
  chooser->setWindowTitle(ToQString(dialog.prompt));
  chooser->setAcceptMode(QFileDialog::AcceptOpen);
  chooser->setFileMode(QFileDialog::Directory);
  chooser->setOption(QFileDialog::ShowDirsOnly);
  if (!dialog.preselected.empty()) chooser->setDirectory(PathToQString(dialog.preselected));
  return chooser;
}

// The four standard buttons map directly. Any other value, such as NoButton, falls back to the
// set's cancelling answer: Ok for Ok, Cancel for OkCancel, No for YesNo.
Answer AnswerOf(QMessageBox::StandardButton button, Buttons buttons) {
  switch (button) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: break;
  }
  switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::OkCancel: return Answer::Cancel;
    case Buttons::YesNo: return Answer::No;
  }
  // Reached only for a Buttons value outside the enum.
  return Answer::Ok;
}

}  // namespace paiban::ui::qt
