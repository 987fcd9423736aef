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

QWidget* MakeEditBox(const ControlSpec& spec, QWidget* parent) {
  if (!spec.multiline) {
    auto* line = new QLineEdit(parent);
    line->setMaxLength(kLongestLine);
    line->setFrame(spec.border);
    return line;
  }
  if (!spec.border) {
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
  const bool both = spec.scroll_bars == ScrollBars::Both;
  lines->setLineWrapMode(both ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  lines->setHorizontalScrollBarPolicy(both ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  lines->setVerticalScrollBarPolicy(spec.scroll_bars == ScrollBars::None ? Qt::ScrollBarAlwaysOff
                                                                         : Qt::ScrollBarAsNeeded);
  return lines;
}

QWidget* MakeLabel(const ControlSpec& spec, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  // A label without caption and two pixels high is a separator line.
  if (spec.caption.empty() && spec.geometry.height <= 2) label->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

QWidget* MakeWidget(const ControlSpec& spec, QWidget* parent) {
  switch (spec.kind) {
    case ControlKind::PictureBox: return new PictureBox(PictureOf(spec.name), parent);
    case ControlKind::Label: return MakeLabel(spec, parent);
    case ControlKind::TransparentLabel: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      return label;
    }
    case ControlKind::Hyperlink: return new Hyperlink(parent);
    case ControlKind::TabControl: {
      auto* tabs = new QTabWidget(parent);
      for (std::string_view page : spec.items) {
        auto* widget = new QWidget(tabs);
        widget->setObjectName(NameToQString(spec.name) + QStringLiteral("页") +
                              QString::number(tabs->count()));
        tabs->addTab(widget, NameToQString(page));
      }
      return tabs;
    }
    case ControlKind::CheckBox: return new QCheckBox(parent);
    case ControlKind::RadioButton: return new QRadioButton(parent);
    case ControlKind::EditBox: return MakeEditBox(spec, parent);
    case ControlKind::ComboBox: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(false);
      for (std::string_view item : spec.items) combo->addItem(NameToQString(item));
      return combo;
    }
    case ControlKind::CheckedListBox: {
      auto* list = new QListWidget(parent);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      return list;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(parent);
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
    case ControlKind::Timer:
    case ControlKind::FileDialog: return nullptr;
  }
  return nullptr;
}

}  // namespace

std::vector<BuiltControl> BuildControls(const WindowSpec& window, QWidget& frame) {
  std::vector<BuiltControl> built;
  built.reserve(window.controls.size());
  std::map<std::string_view, QWidget*> widgets;
  std::map<int, QButtonGroup*> groups;

  for (const ControlSpec& spec : window.controls) {
    BuiltControl control{&spec};
    if (spec.kind == ControlKind::Timer) {
      control.timer = new QTimer(&frame);
      control.timer->setObjectName(NameToQString(spec.name));
      built.push_back(control);
      continue;
    }
    QWidget* parent = &frame;
    if (!spec.parent.empty()) {
      auto it = widgets.find(spec.parent);
      if (it != widgets.end()) parent = it->second;
      if (auto* tabs = qobject_cast<QTabWidget*>(parent); tabs && spec.page >= 0)
        parent = tabs->widget(spec.page);
    }
    control.widget = MakeWidget(spec, parent);
    if (control.widget) {
      control.widget->setObjectName(NameToQString(spec.name));
      const Geometry& g = spec.geometry;
      control.widget->setGeometry(g.left, g.top, g.width, g.height);
      widgets.emplace(spec.name, control.widget);
    }
    if (spec.kind == ControlKind::RadioButton && spec.group != 0) {
      QButtonGroup*& group = groups[spec.group];
      if (!group) group = new QButtonGroup(&frame);
      group->addButton(static_cast<QRadioButton*>(control.widget));
      control.group = group;
    }
    built.push_back(control);
  }
  return built;
}

}  // namespace paiban::ui::qt
