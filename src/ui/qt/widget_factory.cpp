/*
 * Builds one window's widgets by walking the design's controls in order. Each control gets a
 * widget from MakeWidget, named and placed by its design, under the frame or under an already
 * built parent (or one of its tab pages). Timers become QTimers owned by the frame. Radio buttons
 * with a nonzero group number share one QButtonGroup per number. A parent must come before its
 * children in the list, because lookups see only the widgets built so far; a parent that is not
 * found falls back to the frame. Each result points into the design, so the design must outlive
 * the returned vector.
 */
#include "ui/qt/widget_factory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <map>

#include "ui/qt/hyperlink.h"
#include "ui/qt/picture_box.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/toolbar_art.h"

namespace paiban::ui::qt {
namespace {

// Longer texts than Qt's default limit of 32767 characters are kept whole.
constexpr int kLongestLine = 1 << 28;

// There are three shapes: a single-line QLineEdit, a borderless multi-line QTextEdit used as a
// prompt, and a bordered multi-line QPlainTextEdit.
QWidget* MakeEditBox(const ControlDesign& design, QWidget* parent) {
  if (!design.multiline) {
    auto* line = new QLineEdit(parent);
    line->setMaxLength(kLongestLine);
    line->setFrame(design.border);
    return line;
  }
  if (!design.border) {
    // A borderless box shows a prompt: on the window's background, without
    // scrolling of its own, and with lines of the fixed height the dialog's
    // layout counts with (set by the controls with its text).
    auto* prompt = new QTextEdit(parent);
    prompt->setAcceptRichText(false);
    prompt->setFrameShape(QFrame::NoFrame);
    prompt->viewport()->setAutoFillBackground(false);
    prompt->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    prompt->document()->setDocumentMargin(0);
    prompt->setLineWrapMode(QTextEdit::WidgetWidth);
    prompt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    prompt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return prompt;
  }
  auto* lines = new QPlainTextEdit(parent);
  // With both scroll bars, lines are not wrapped and a horizontal bar appears when needed.
  // Otherwise lines wrap at the widget's width and the horizontal bar never shows. The vertical
  // bar is hidden only for ScrollBars::None.
  const bool both = design.scroll_bars == ScrollBars::Both;
  lines->setLineWrapMode(both ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  lines->setHorizontalScrollBarPolicy(both ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  lines->setVerticalScrollBarPolicy(design.scroll_bars == ScrollBars::None ? Qt::ScrollBarAlwaysOff
                                                                           : Qt::ScrollBarAsNeeded);
  return lines;
}

// The label shows plain text, so a caption is never read as rich text.
QWidget* MakeLabel(const ControlDesign& design, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  // A label without caption and two pixels high is a separator line.
  if (design.caption.empty() && design.geometry.height <= 2)
    label->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

QWidget* MakeWidget(const ControlDesign& design, QWidget* parent) {
  switch (design.kind) {
    // The picture is looked up by control name, so a picture box whose name is not in the table
    // draws nothing.
    case ControlKind::PictureBox: return new PictureBox(PictureOf(design.name), parent);
    case ControlKind::Label: return MakeLabel(design, parent);
    // This label lets mouse events pass through to whatever lies beneath it.
    case ControlKind::TransparentLabel: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      return label;
    }
    case ControlKind::Hyperlink: return new Hyperlink(parent);
    // Each item becomes one page, named as the design's name plus "页" plus an index. The index is
    // the count before adding, so pages are numbered from 0; a child picks its page through
    // design.page.
    case ControlKind::TabControl: {
      auto* tabs = new QTabWidget(parent);
      for (std::string_view page : design.items) {
        auto* widget = new QWidget(tabs);
        widget->setObjectName(NameToQString(design.name) + QStringLiteral("页") +
                              QString::number(tabs->count()));
        tabs->addTab(widget, NameToQString(page));
      }
      return tabs;
    }
    case ControlKind::CheckBox: return new QCheckBox(parent);
    case ControlKind::RadioButton: return new QRadioButton(parent);
    case ControlKind::EditBox: return MakeEditBox(design, parent);
    case ControlKind::ComboBox: {
      auto* combo = new QComboBox(parent);
      // Not editable, so only the listed items can be chosen.
      combo->setEditable(false);
      for (std::string_view item : design.items) combo->addItem(NameToQString(item));
      return combo;
    }
    case ControlKind::CheckedListBox: {
      auto* list = new QListWidget(parent);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      return list;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(parent);
      // With auto-default off, a focused button does not take Enter for itself.
      button->setAutoDefault(false);
      return button;
    }
    case ControlKind::GroupBox: return new QGroupBox(parent);
    case ControlKind::Frame: {
      auto* frame = new QFrame(parent);
      frame->setFrameShape(QFrame::NoFrame);
      return frame;
    }
    case ControlKind::ProgressBar: {
      auto* bar = new QProgressBar(parent);
      bar->setTextVisible(false);
      bar->setRange(0, 100);
      bar->setValue(0);
      return bar;
    }
    // No widget is made for these kinds. Timers never reach this point, because BuildControls
    // handles them first.
    case ControlKind::Timer:
    case ControlKind::FileDialog: return nullptr;
  }
  return nullptr;
}

}  // namespace

std::vector<BuiltControl> BuildControls(const WindowDesign& window, QWidget& frame) {
  std::vector<BuiltControl> built;
  built.reserve(window.controls.size());
  // Keys are views into the designs' names, so they stay valid while `window` lives.
  std::map<std::string_view, QWidget*> widgets;
  std::map<int, QButtonGroup*> groups;

  for (const ControlDesign& design : window.controls) {
    BuiltControl control{&design};
    if (design.kind == ControlKind::Timer) {
      control.timer = new QTimer(&frame);
      control.timer->setObjectName(NameToQString(design.name));
      built.push_back(control);
      continue;
    }
    QWidget* parent = &frame;
    if (!design.parent.empty()) {
      auto it = widgets.find(design.parent);
      if (it != widgets.end()) parent = it->second;
      if (auto* tabs = qobject_cast<QTabWidget*>(parent); tabs && design.page >= 0)
        parent = tabs->widget(design.page);
    }
    control.widget = MakeWidget(design, parent);
    // A control without a widget is neither named nor registered, so no later control can use it
    // as a parent.
    if (control.widget) {
      control.widget->setObjectName(NameToQString(design.name));
      const Geometry& g = design.geometry;
      control.widget->setGeometry(g.left, g.top, g.width, g.height);
      // emplace keeps the first widget registered under a name, so a later duplicate name is never
      // found as a parent.
      widgets.emplace(design.name, control.widget);
    }
    // The first radio button of each group number creates the group, owned by the frame. Buttons
    // in the same group exclude each other. The cast holds because MakeWidget returns a
    // QRadioButton for this kind.
    if (design.kind == ControlKind::RadioButton && design.group != 0) {
      QButtonGroup*& group = groups[design.group];
      if (!group) group = new QButtonGroup(&frame);
      group->addButton(static_cast<QRadioButton*>(control.widget));
      control.group = group;
    }
    built.push_back(control);
  }
  return built;
}

}  // namespace paiban::ui::qt
