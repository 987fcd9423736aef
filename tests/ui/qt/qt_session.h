#pragma once

// One run of the window program on Qt's offscreen platform: the main settings
// file in a scratch folder, the real Qt window, and a desktop whose dialogs
// answer from a script after recording what they showed. The helpers act as
// a user does, with mouse clicks and key presses on the widgets.

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "ui/qt/paiban_window.h"
#include "ui/qt/qt_dialogs.h"

namespace paiban::ui::qt {

class ScriptedDesktop final : public QtDesktop {
 public:
  struct MessageShown {
    std::string title;  // internal text, as the logic gave it
    std::string text;
    QMessageBox::Icon icon;
    QStringList buttons;  // captions, in order
    Qt::WindowModality modality;
  };
  struct FileDialogShown {
    QString title;
    QStringList filters;
    QFileDialog::FileMode mode;
    QFileDialog::AcceptMode accept;
    QString directory;
    QString default_suffix;
  };

  QMessageBox::StandardButton RunMessageBox(QMessageBox& box) override;
  QStringList RunFileDialog(QFileDialog& dialog) override;
  std::optional<QString> RunFolderDialog(QFileDialog& dialog) override;
  // Runs the dialog's real modal loop; the scripted actions run inside it.
  // When they leave it open it is asked to close, and closed anyway (noted
  // as a problem) when it refuses.
  void RunModal(QDialog& dialog) override;
  void OpenUrl(const QUrl& url) override { opened.push_back(url); }

  // The script. An unscripted message box is closed as by Escape; an
  // unscripted file or folder dialog is cancelled.
  std::deque<QMessageBox::StandardButton> message_answers;
  std::deque<QStringList> file_answers;
  std::deque<QString> folder_answers;  // a null QString cancels
  std::deque<std::function<void(QDialog&)>> modal_actions;

  // The record.
  std::vector<MessageShown> messages;
  std::vector<FileDialogShown> file_dialogs;
  std::vector<FileDialogShown> folder_dialogs;
  std::vector<QUrl> opened;
  std::vector<std::string> problems;
};

class QtSession {
 public:
  QtSession();
  ~QtSession();

  // Builds the window on the scratch folder's settings and shows it.
  void Start();
  // Closes the window as the user does (which saves) and starts again.
  void Restart();
  // Closes the window as the user does.
  void CloseByUser();

  PaibanWindow& app() { return *window_; }
  QtControls& w() { return window_->controls(); }
  ScriptedDesktop& desktop() { return *desktop_; }
  const std::filesystem::path& dir() const { return dir_.path(); }
  std::filesystem::path ini_path() const { return dir_.path() / "柘沐·多功能批量排版.ini"; }

  // --- The user.
  QWidget* Widget(std::string_view name);
  // A left click on the control (on a check box or radio button, on its mark).
  void Click(std::string_view name);
  void RightClick(std::string_view name);
  // Presses the left button on a hyperlink and lets go outside it, so only
  // the press counts.
  void LeftClickLink(std::string_view name);
  void SelectPage(int page);
  void SelectEntry(int index);
  void DoubleClickEntry(int index);
  // Selects what the box holds and puts `text` in its place, as an input
  // method commits it.
  void Type(std::string_view name, const QString& text);

 private:
  testing::ScratchDir dir_;
  std::shared_ptr<ScriptedDesktop> desktop_ = std::make_shared<ScriptedDesktop>();
  std::unique_ptr<PaibanWindow> window_;
};

// The UTF-8 form of Qt text, for readable comparisons.
std::string Utf8(const QString& text);

}  // namespace paiban::ui::qt
