#pragma once

// The common dialogs and the shell as the Qt windows use them. Each dialog is
// built here, fully configured, and then handed to the desktop to run; the
// desktop's default runs it modally, and a test's desktop answers it without
// a modal loop after looking at what it shows.

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

#include "ui/controls.h"

namespace paiban::ui::qt {

class QtDesktop {
 public:
  virtual ~QtDesktop() = default;
  // The button the user chose; NoButton when the box was closed otherwise.
  virtual QMessageBox::StandardButton RunMessageBox(QMessageBox& box);
  // The files chosen; empty when cancelled.
  virtual QStringList RunFileDialog(QFileDialog& dialog);
  // The folder chosen or typed; none when cancelled.
  virtual std::optional<QString> RunFolderDialog(QFileDialog& dialog);
  // Returns when the dialog has closed.
  virtual void RunModal(QDialog& dialog);
  virtual void OpenUrl(const QUrl& url);
};

// "文本文件(*.txt)|*.txt|全部文件|*.*" as Qt's name filters: one per pair of
// a shown name and a ";"-separated pattern list. "*.*" takes every file, as
// it does where the form comes from.
QStringList NameFilters(std::string_view filter);

// The dialogs, configured; `parent` may be null.
std::unique_ptr<QMessageBox> MakeMessageBox(const Message& message, QWidget* parent);
std::unique_ptr<QFileDialog> MakeOpenDialog(const FileDialog& dialog, Selection selection, QWidget* parent);
std::unique_ptr<QFileDialog> MakeSaveDialog(const FileDialog& dialog, QWidget* parent);
std::unique_ptr<QFileDialog> MakeFolderDialog(const FolderDialog& dialog, QWidget* parent);

// What a message box's button means to the logic; a box closed without a
// button gives what its buttons' cancel would.
Answer AnswerOf(QMessageBox::StandardButton button, Buttons buttons);

}  // namespace paiban::ui::qt
