/*
 * Maps the logic's control model onto Qt widgets. The constructor builds a main or dialog frame
 * from the window's design, files each built widget by name with an EditText for edit boxes, wires
 * Qt signals to WindowEvents, and loads the design's first values. Getters and setters look
 * controls up by name, where an empty name means the window itself, and do nothing for an unknown
 * name. Raise passes an event on only while a logic is attached and quiet_ is zero, and the
 * setters that change values hold a Quiet guard. Dialogs run through desktop_, and ShowModal
 * builds a second QtControls for each dialog.
 */
#include "ui/qt/qt_controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include "platform/gb18030.h"
#include "ui/qt/hyperlink.h"
#include "ui/qt/picture_box.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/window_frames.h"

namespace paiban::ui::qt {

// Tells the logic about mouse buttons pressed on a control. Disabled controls
// take no clicks, as the user sees them.
class MouseRelay final : public QObject {
 public:
  using Handler = std::function<void(const QWidget&, Qt::MouseButton)>;
  MouseRelay(QObject* parent, Handler handler) : QObject(parent), handler_(std::move(handler)) {}

 protected:
  // Returning false lets the widget handle the press itself, so the relay only listens. A double
  // click is reported as one more press.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isEnabled()) handler_(*widget, static_cast<QMouseEvent*>(event)->button());
    }
    return false;
  }

 private:
  Handler handler_;
};

// Remembers, when a mouse button goes down on a list, which entry was current
// and the check mark of the entry under the pointer, so that a click can tell
// whether it changed the current entry or only a check mark.
class ListStateAtPress final : public QObject {
 public:
  explicit ListStateAtPress(QListWidget* list) : QObject(list), list_(list) {
    list->viewport()->installEventFilter(this);
  }
  // True when a click on `item` neither made it current nor changed its mark.
  bool SameEntryClicked(const QListWidgetItem* item) const {
    // A click on another entry changes the current row, and a click on the check box changes the
    // mark; in either case this returns false.
    return list_->row(item) == current_row_ && item->checkState() == mark_;
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      // The filter sees the press before the viewport handles it, so these are the row and mark
      // from before the click.
      current_row_ = list_->currentRow();
      const QListWidgetItem* pressed = list_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      // A press on empty space records Unchecked.
      mark_ = pressed ? pressed->checkState() : Qt::Unchecked;
    }
    return false;
  }

 private:
  QListWidget* list_;
  int current_row_ = -1;
  Qt::CheckState mark_ = Qt::Unchecked;
};

namespace {

// The text-input dialog lays its prompt out in lines of 12 pixels.
constexpr int kPromptLinePixels = 12;

Geometry GeometryFrom(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// For these kinds, LoadDesignValues does not put the design's caption in as text.
bool HoldsText(ControlKind kind) {
  return kind != ControlKind::TabControl && kind != ControlKind::ComboBox &&
         kind != ControlKind::CheckedListBox;
}

}  // namespace

template <typename Handler>
void QtControls::Raise(Handler handler) {
  // Events are dropped when no logic is attached or quiet_ is above zero, for example while a
  // setter changes a widget or the destructor runs.
  if (events_ && quiet_ == 0) handler(*events_);
}

QtControls::QtControls(std::string_view window, std::shared_ptr<QtDesktop> desktop, WindowRole role,
                       QWidget* owner)
    : desktop_(desktop ? std::move(desktop) : std::make_shared<QtDesktop>()), design_(FindWindow(window)) {
  FrameHooks hooks;
  // With no logic attached, the window may always close.
  hooks.may_close = [this] { return events_ ? events_->OnMayClose() : true; };
  hooks.resized = [this] {
    if (events_) events_->OnResized();
  };
  // Once closed_ is set, later dialogs return their cancel answers without showing.
  hooks.closed = [this] { closed_ = true; };
  if (role == WindowRole::Main) {
    auto frame = std::make_unique<MainFrame>();
    // frame_ owns the frame, and main_frame_ or dialog_frame_ is a typed pointer into it; only the
    // one for this role is set.
    main_frame_ = frame.get();
    main_frame_->SetHooks(std::move(hooks));
    frame_ = std::move(frame);
  } else {
    auto frame = std::make_unique<DialogFrame>(owner);
    dialog_frame_ = frame.get();
    dialog_frame_->SetHooks(std::move(hooks));
    dialog_frame_->setModal(true);
    frame_ = std::move(frame);
  }
  frame_->setObjectName(NameToQString(window));
  // A window name that is not in the catalogue leaves the frame empty, with no title, controls or
  // values.
  if (!design_) return;

  frame_->setWindowTitle(ToQString(platform::Gb(design_->title)));
  frame_->resize(design_->geometry.width, design_->geometry.height);
  // Only the main window takes the design's position; a dialog takes the size alone.
  if (role == WindowRole::Main) frame_->move(design_->geometry.left, design_->geometry.top);

  // A single relay, owned by the frame, watches every built widget and reports left and right
  // presses by the widget's object name.
  auto* relay = new MouseRelay(frame_.get(), [this](const QWidget& widget, Qt::MouseButton button) {
    const std::string name = NameFromQString(widget.objectName());
    if (button == Qt::LeftButton) Raise([&](WindowEvents& e) { e.OnLeftButtonDown(name); });
    if (button == Qt::RightButton) Raise([&](WindowEvents& e) { e.OnRightButtonDown(name); });
  });
  for (const BuiltControl& built : BuildControls(*design_, *frame_)) {
    // Controls are filed under their design name, which is the key every getter and setter looks
    // up.
    Control& control = controls_[std::string(built.design->name)];
    control.built = built;
    if (auto* line = qobject_cast<QLineEdit*>(built.widget)) control.edit = std::make_unique<EditText>(line);
    if (auto* lines = qobject_cast<QPlainTextEdit*>(built.widget))
      control.edit = std::make_unique<EditText>(lines);
    // QTextEdit is tested apart from QPlainTextEdit because neither derives from the other; only
    // the prompt box gets the fixed line height.
    if (auto* prompt = qobject_cast<QTextEdit*>(built.widget))
      control.edit = std::make_unique<EditText>(prompt, kPromptLinePixels);
    // A control without a widget, such as a timer, gets no relay.
    if (built.widget) built.widget->installEventFilter(relay);
    Wire(control);
  }
  // Values are loaded after every control is wired and under a Quiet guard, so the logic sees none
  // of these changes.
  LoadDesignValues();
}

// The logic hears nothing more once the window starts to go away.
QtControls::~QtControls() {
  // events_ is cleared and quiet_ raised before the frame is destroyed, so signals sent while the
  // widgets are torn down, such as a list's row change, reach no logic.
  events_ = nullptr;
  ++quiet_;
  frame_.reset();
}

void QtControls::Wire(Control& control) {
  const std::string name(control.built.design->name);
  QWidget* widget = control.built.widget;
  // A timer only reports its timeouts; there is no widget to wire.
  if (QTimer* timer = control.built.timer) {
    QObject::connect(timer, &QTimer::timeout,
                     [this, name] { Raise([&](WindowEvents& e) { e.OnTimer(name); }); });
    return;
  }
  // QAbstractButton is tried first, so push, check and radio buttons report through clicked.
  // clicked is not emitted by setChecked, so ticks set by the logic raise nothing.
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    QObject::connect(button, &QAbstractButton::clicked,
                     [this, name] { Raise([&](WindowEvents& e) { e.OnClick(name); }); });
  } else if (auto* picture = dynamic_cast<PictureBox*>(widget)) {
    // The toolbar strip and a picture box with no picture stay unclickable.
    const Picture shown = PictureOf(name);
    if (shown != Picture::Strip && shown != Picture::None)
      picture->SetOnClick([this, name] { Raise([&](WindowEvents& e) { e.OnClick(name); }); });
  } else if (auto* link = dynamic_cast<Hyperlink*>(widget)) {
    link->SetOnClick([this, name] { Raise([&](WindowEvents& e) { e.OnClick(name); }); });
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    // currentRowChanged also fires when the code changes the row; the Quiet guard in those setters
    // keeps that from the logic.
    QObject::connect(list, &QListWidget::currentRowChanged,
                     [this, name](int) { Raise([&](WindowEvents& e) { e.OnEntrySelected(name); }); });
    // A click on the entry that is already current selects it too: after
    // start-up the remembered entry is current without being shown, and a
    // click on it is how the user brings it onto its page. A click on its
    // check mark only changes the mark.
    auto* at_press = new ListStateAtPress(list);
    QObject::connect(list, &QListWidget::itemClicked, [this, name, at_press](QListWidgetItem* item) {
      if (at_press->SameEntryClicked(item)) Raise([&](WindowEvents& e) { e.OnEntrySelected(name); });
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, [this, name](QListWidgetItem*) {
      Raise([&](WindowEvents& e) { e.OnEntryDoubleClicked(name); });
    });
  } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
    // The logic is told only which tab control changed, and reads the new page through
    // CurrentIndex.
    QObject::connect(tabs, &QTabWidget::currentChanged,
                     [this, name](int) { Raise([&](WindowEvents& e) { e.OnTabChanged(name); }); });
  }
}

// The design's first values go in through the setters, as the logic's would.
void QtControls::LoadDesignValues() {
  Quiet quiet(*this);
  for (const ControlDesign& design : design_->controls) {
    // Captions and tags from the design pass through platform::Gb first, while texts from the
    // logic are used as given.
    if (HoldsText(design.kind) && !design.caption.empty()) SetText(design.name, platform::Gb(design.caption));
    if (design.ticked) SetTicked(design.name, true);
    // A negative current index in the design means nothing is chosen, so it is left out.
    if (design.current >= 0) SetCurrentIndex(design.name, design.current);
    if (!design.tag.empty()) SetTag(design.name, platform::Gb(design.tag));
    if (!design.visible) SetVisible(design.name, false);
    // A positive period starts the timer at once.
    if (design.period > 0) SetTimerPeriod(design.name, design.period);
  }
}

void QtControls::Create() {
  // Only OnCreated is raised; whatever creation involves is done by the logic's handler.
  Raise([](WindowEvents& e) { e.OnCreated(); });
}

QWidget* QtControls::window() const {
  return frame_.get();
}

QWidget* QtControls::widget(std::string_view name) const {
  const Control* c = Find(name);
  return c ? c->built.widget : nullptr;
}

QTimer* QtControls::timer(std::string_view name) const {
  const Control* c = Find(name);
  return c ? c->built.timer : nullptr;
}

int QtControls::InputMode(std::string_view name) const {
  const Control* c = Find(name);
  // Returns 0 for an unknown control.
  return c ? c->input_mode : 0;
}

QtControls::Control* QtControls::Find(std::string_view name) {
  // Finding by string_view needs the map's comparator to be transparent, so no std::string is
  // built for a lookup.
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : &it->second;
}

const QtControls::Control* QtControls::Find(std::string_view name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : &it->second;
}

std::string QtControls::NameOfWidget(const QWidget* widget) const {
  // Walks up from the widget towards the frame and returns the first object name that is a
  // control, so focus on a child inside a control names that control. Returns empty when none
  // matches.
  for (const QWidget* w = widget; w && w != frame_.get(); w = w->parentWidget()) {
    const std::string name = NameFromQString(w->objectName());
    if (Find(name)) return name;
  }
  return {};
}

QWidget* QtControls::DialogParent() const {
  // A hidden frame is not used as a parent, so a dialog shown before the window appears has no
  // owner.
  return frame_->isVisible() ? frame_.get() : nullptr;
}

// --- Texts ---

std::string QtControls::Text(std::string_view name) const {
  // An empty name reads the window title.
  if (name.empty()) return FromQString(frame_->windowTitle());
  const Control* c = Find(name);
  if (!c) return {};
  // Edit boxes answer through EditText, so unchanged text comes back exactly as the logic set it.
  if (c->edit) return c->edit->Text();
  QWidget* w = c->built.widget;
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return FromQString(button->text());
  if (auto* label = qobject_cast<QLabel*>(w)) return FromQString(label->text());
  if (auto* group = qobject_cast<QGroupBox*>(w)) return FromQString(group->title());
  if (auto* combo = qobject_cast<QComboBox*>(w)) return FromQString(combo->currentText());
  // With no tab, currentIndex is -1 and tabText gives an empty string.
  if (auto* tabs = qobject_cast<QTabWidget*>(w)) return FromQString(tabs->tabText(tabs->currentIndex()));
  return {};
}

void QtControls::SetText(std::string_view name, std::string_view text) {
  Quiet quiet(*this);
  if (name.empty()) {
    frame_->setWindowTitle(ToQString(text));
    return;
  }
  Control* c = Find(name);
  if (!c) return;
  if (c->edit) {
    c->edit->SetText(text);
    return;
  }
  // Combo boxes and tab controls take no text here; their entries change through SetEntryText.
  QWidget* w = c->built.widget;
  if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    button->setText(ToQString(text));
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(ToQString(text));
  } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
    group->setTitle(ToQString(text));
  }
}

void QtControls::AppendText(std::string_view name, std::string_view text) {
  Quiet quiet(*this);
  // Only edit boxes take appended text; other controls and unknown names ignore it.
  if (Control* c = Find(name); c && c->edit) c->edit->Append(text);
}

// --- Ticks ---

bool QtControls::Ticked(std::string_view name) const {
  const Control* c = Find(name);
  auto* button = c ? qobject_cast<QAbstractButton*>(c->built.widget) : nullptr;
  // A button that cannot be checked, such as a push button, always reads as unticked.
  return button && button->isCheckable() && button->isChecked();
}

// An exclusive group keeps one button ticked; the logic may leave a group
// with none, so the group lets go for the moment of the change.
void QtControls::SetTicked(std::string_view name, bool ticked) {
  Quiet quiet(*this);
  Control* c = Find(name);
  auto* button = c ? qobject_cast<QAbstractButton*>(c->built.widget) : nullptr;
  if (!button || !button->isCheckable()) return;
  QButtonGroup* group = c->built.group;
  // For example, to untick the only ticked radio button of an exclusive group: with exclusivity
  // on, setChecked(false) would be refused and the button would stay ticked.
  if (!ticked && group && group->exclusive()) {
    group->setExclusive(false);
    button->setChecked(false);
    group->setExclusive(true);
    return;
  }
  // Ticking a button in an exclusive group unticks the others through Qt itself, so no release is
  // needed.
  button->setChecked(ticked);
}

// --- Current items ---

int QtControls::CurrentIndex(std::string_view name) const {
  const Control* c = Find(name);
  // -1 stands for no current item or an unknown control, the same value Qt uses for none.
  if (!c) return -1;
  QWidget* w = c->built.widget;
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentIndex();
  if (auto* list = qobject_cast<QListWidget*>(w)) return list->currentRow();
  if (auto* tabs = qobject_cast<QTabWidget*>(w)) return tabs->currentIndex();
  return -1;
}

void QtControls::SetCurrentIndex(std::string_view name, int index) {
  Quiet quiet(*this);
  Control* c = Find(name);
  if (!c) return;
  QWidget* w = c->built.widget;
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // An index out of range clears the combo box rather than being ignored; for example, 5 in a
    // box of 3 leaves nothing chosen.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    if (index >= 0 && index < list->count()) {
      list->setCurrentRow(index);
    } else {
      // Clearing both the current row and the selection leaves no entry highlighted.
      list->setCurrentRow(-1);
      list->clearSelection();
    }
  } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
    // A tab control ignores an index out of range and keeps its page.
    if (index >= 0 && index < tabs->count()) tabs->setCurrentIndex(index);
  }
}

// --- Tags, states, places ---

std::string QtControls::Tag(std::string_view name) const {
  const Control* c = Find(name);
  return c ? c->tag : std::string();
}

void QtControls::SetTag(std::string_view name, std::string_view tag) {
  Control* c = Find(name);
  if (!c) return;
  c->tag.assign(tag);
  // A hyperlink also shows its tag as a tooltip; for other controls the tag is only stored.
  if (auto* link = dynamic_cast<Hyperlink*>(c->built.widget)) link->setToolTip(ToQString(tag));
}

bool QtControls::Enabled(std::string_view name) const {
  if (name.empty()) return frame_->isEnabled();
  const Control* c = Find(name);
  // The flag the logic set is returned, not Qt's isEnabled, which also depends on the parent
  // widgets; Visible works the same way.
  return c && c->enabled;
}

void QtControls::SetEnabled(std::string_view name, bool enabled) {
  if (name.empty()) {
    frame_->setEnabled(enabled);
    return;
  }
  Control* c = Find(name);
  if (!c) return;
  c->enabled = enabled;
  if (c->built.widget) c->built.widget->setEnabled(enabled);
}

bool QtControls::Visible(std::string_view name) const {
  if (name.empty()) return frame_->isVisible();
  const Control* c = Find(name);
  return c && c->visible;
}

void QtControls::SetVisible(std::string_view name, bool visible) {
  if (name.empty()) {
    frame_->setVisible(visible);
    return;
  }
  Control* c = Find(name);
  if (!c) return;
  c->visible = visible;
  if (c->built.widget) c->built.widget->setVisible(visible);
}

Geometry QtControls::GeometryOf(std::string_view name) const {
  // For the window, the frame geometry is used, which includes the desktop's border.
  if (name.empty()) return GeometryFrom(frame_->frameGeometry());
  const Control* c = Find(name);
  return c && c->built.widget ? GeometryFrom(c->built.widget->geometry()) : Geometry{};
}

// The window's frame includes what the desktop draws around it; Qt places
// the frame and sizes what is inside.
void QtControls::SetGeometry(std::string_view name, const Geometry& g) {
  if (name.empty()) {
    // The border is the difference between the frame and inner sizes, measured before the move.
    // For example, a frame 820 wide around an inner 800, asked for 820, gets an inner width of
    // 800. A negative result becomes 0.
    const QRect frame = frame_->frameGeometry();
    const QRect inside = frame_->geometry();
    frame_->move(g.left, g.top);
    frame_->resize(std::max(0, g.width - (frame.width() - inside.width())),
                   std::max(0, g.height - (frame.height() - inside.height())));
    return;
  }
  Control* c = Find(name);
  if (c && c->built.widget) c->built.widget->setGeometry(g.left, g.top, g.width, g.height);
}

Geometry QtControls::ClientArea(std::string_view name) const {
  // The client area is the inner size with its origin at 0,0.
  if (name.empty()) return {0, 0, frame_->width(), frame_->height()};
  const Control* c = Find(name);
  return c && c->built.widget ? Geometry{0, 0, c->built.widget->width(), c->built.widget->height()}
                              : Geometry{};
}

Geometry QtControls::ScreenArea() const {
  const QScreen* screen = frame_->screen();
  // A frame not yet on a screen falls back to the primary screen; with no screen at all, the
  // geometry is empty.
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? GeometryFrom(screen->geometry()) : Geometry{};
}

void QtControls::SetFocus(std::string_view name) {
  if (name.empty()) {
    frame_->activateWindow();
    frame_->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (Control* c = Find(name); c && c->built.widget) c->built.widget->setFocus(Qt::OtherFocusReason);
}

std::string QtControls::Focused() const {
  // Returns empty when no control holds the focus.
  return NameOfWidget(frame_->focusWidget());
}

// --- The window ---

WindowState QtControls::StateOfWindow() const {
  const Qt::WindowStates state = frame_->windowState();
  // Minimized is tested first, so a window that is both minimized and maximized reads as
  // minimized.
  if (state & Qt::WindowMinimized) return WindowState::Minimized;
  if (state & Qt::WindowMaximized) return WindowState::Maximized;
  return WindowState::Normal;
}

void QtControls::SetWindowState(WindowState state) {
  // Other state bits, such as full screen or active, are kept; only minimized and maximized are
  // replaced.
  Qt::WindowStates now = frame_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (state == WindowState::Minimized) now |= Qt::WindowMinimized;
  if (state == WindowState::Maximized) now |= Qt::WindowMaximized;
  frame_->setWindowState(now);
}

// Once the window exists on the desktop, the flag is changed on it directly:
// changing a widget's flags would hide and rebuild the window.
bool QtControls::StaysOnTop() const {
  if (const QWindow* handle = frame_->windowHandle())
    return handle->flags().testFlag(Qt::WindowStaysOnTopHint);
  return frame_->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void QtControls::SetStaysOnTop(bool on_top) {
  // Nothing changes when the flag is already as asked.
  if (StaysOnTop() == on_top) return;
  if (QWindow* handle = frame_->windowHandle()) {
    handle->setFlag(Qt::WindowStaysOnTopHint, on_top);
    return;
  }
  frame_->setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
}

void QtControls::CloseWindow() {
  // closed_ is set before the frame closes, so dialogs asked for during the close already get
  // their cancel answers.
  closed_ = true;
  if (main_frame_) main_frame_->CloseByLogic();
  if (dialog_frame_) dialog_frame_->CloseByLogic();
}

// --- Edit boxes ---

void QtControls::SetReadOnly(std::string_view name, bool read_only) {
  Control* c = Find(name);
  if (!c) return;
  if (auto* line = qobject_cast<QLineEdit*>(c->built.widget)) line->setReadOnly(read_only);
  if (auto* lines = qobject_cast<QPlainTextEdit*>(c->built.widget)) lines->setReadOnly(read_only);
  if (auto* prompt = qobject_cast<QTextEdit*>(c->built.widget)) prompt->setReadOnly(read_only);
}

// Both scroll bars mean long lines run on to the right instead of wrapping.
void QtControls::SetScrollBars(std::string_view name, bool both) {
  Control* c = Find(name);
  auto* area = c ? qobject_cast<QAbstractScrollArea*>(c->built.widget) : nullptr;
  if (!area) return;
  if (auto* lines = qobject_cast<QPlainTextEdit*>(area))
    lines->setLineWrapMode(both ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  if (auto* prompt = qobject_cast<QTextEdit*>(area))
    prompt->setLineWrapMode(both ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
  // Without both bars, the horizontal bar is off and text wraps at the widget's width; the
  // vertical bar shows when needed either way.
  area->setHorizontalScrollBarPolicy(both ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// The mode is kept for the logic; input methods stay on in every mode, so
// Chinese can always be typed.
void QtControls::SetInputMode(std::string_view name, int mode) {
  if (Control* c = Find(name)) c->input_mode = mode;
}

// What the user does to `from`'s scroll bars (a step, a page, dragging the
// thumb, the wheel) is done to `to`'s first, with the same action; scrolling
// `to` is not passed back.
void QtControls::LinkScrolling(std::string_view from, std::string_view to) {
  const Control* source = Find(from);
  const Control* target = Find(to);
  auto* a = source ? qobject_cast<QAbstractScrollArea*>(source->built.widget) : nullptr;
  auto* b = target ? qobject_cast<QAbstractScrollArea*>(target->built.widget) : nullptr;
  if (!a || !b) return;
  const auto link = [](QScrollBar* mover, QScrollBar* follower) {
    // The follower is the connection's context, so the link ends when the follower is destroyed.
    QObject::connect(mover, &QAbstractSlider::actionTriggered, follower, [mover, follower](int action) {
      // triggerAction(SliderMove) would only move the follower to its own slider position, so the
      // mover's position is copied instead. Steps, pages and the wheel are replayed as the same
      // action.
      if (action == QAbstractSlider::SliderMove) {
        follower->setValue(mover->sliderPosition());
      } else if (action != QAbstractSlider::SliderNoAction) {
        follower->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
      }
    });
  };
  link(a->verticalScrollBar(), b->verticalScrollBar());
  link(a->horizontalScrollBar(), b->horizontalScrollBar());
}

void QtControls::SetDefaultButton(std::string_view name) {
  const Control* c = Find(name);
  auto* chosen = c ? qobject_cast<QPushButton*>(c->built.widget) : nullptr;
  if (!chosen) return;
  // Every push button in the frame is made non-default first, so only the chosen one stays
  // default.
  for (QPushButton* other : frame_->findChildren<QPushButton*>()) other->setDefault(false);
  chosen->setAutoDefault(true);
  chosen->setDefault(true);
}

// --- Entries ---

int QtControls::EntryCount(std::string_view name) const {
  const Control* c = Find(name);
  if (!c) return 0;
  QWidget* w = c->built.widget;
  if (auto* list = qobject_cast<QListWidget*>(w)) return list->count();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->count();
  if (auto* tabs = qobject_cast<QTabWidget*>(w)) return tabs->count();
  // Any other kind of control counts 0 entries, so the entry methods below treat it as empty.
  return 0;
}

std::string QtControls::EntryText(std::string_view name, int index) const {
  const Control* c = Find(name);
  if (!c || index < 0 || index >= EntryCount(name)) return {};
  QWidget* w = c->built.widget;
  if (auto* list = qobject_cast<QListWidget*>(w)) return FromQString(list->item(index)->text());
  if (auto* combo = qobject_cast<QComboBox*>(w)) return FromQString(combo->itemText(index));
  if (auto* tabs = qobject_cast<QTabWidget*>(w)) return FromQString(tabs->tabText(index));
  return {};
}

void QtControls::SetEntryText(std::string_view name, int index, std::string_view text) {
  Quiet quiet(*this);
  Control* c = Find(name);
  if (!c || index < 0 || index >= EntryCount(name)) return;
  QWidget* w = c->built.widget;
  if (auto* list = qobject_cast<QListWidget*>(w)) list->item(index)->setText(ToQString(text));
  if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setItemText(index, ToQString(text));
  if (auto* tabs = qobject_cast<QTabWidget*>(w)) tabs->setTabText(index, ToQString(text));
}

bool QtControls::EntryChecked(std::string_view name, int index) const {
  const Control* c = Find(name);
  auto* list = c ? qobject_cast<QListWidget*>(c->built.widget) : nullptr;
  // A partly checked entry reads as unchecked.
  return list && index >= 0 && index < list->count() && list->item(index)->checkState() == Qt::Checked;
}

void QtControls::SetEntryChecked(std::string_view name, int index, bool checked) {
  Quiet quiet(*this);
  Control* c = Find(name);
  auto* list = c ? qobject_cast<QListWidget*>(c->built.widget) : nullptr;
  if (list && index >= 0 && index < list->count())
    list->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void QtControls::AddEntry(std::string_view name, std::string_view text) {
  Quiet quiet(*this);
  Control* c = Find(name);
  if (!c) return;
  QWidget* w = c->built.widget;
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    auto* item = new QListWidgetItem(ToQString(text));
    // List entries are made checkable and start unchecked; they cannot be edited or dragged.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    list->addItem(item);
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    combo->addItem(ToQString(text));
  }
}

void QtControls::RemoveEntry(std::string_view name, int index) {
  Quiet quiet(*this);
  Control* c = Find(name);
  if (!c || index < 0 || index >= EntryCount(name)) return;
  QWidget* w = c->built.widget;
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    // When the current entry is removed, nothing is left current, rather than whichever entry Qt
    // would make current next; the combo box branch does the same.
    const bool was_current = list->currentRow() == index;
    delete list->takeItem(index);
    if (was_current) {
      list->setCurrentRow(-1);
      list->clearSelection();
    }
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    const bool was_current = combo->currentIndex() == index;
    combo->removeItem(index);
    if (was_current) combo->setCurrentIndex(-1);
  }
}

void QtControls::ClearEntries(std::string_view name) {
  Quiet quiet(*this);
  Control* c = Find(name);
  if (!c) return;
  if (auto* list = qobject_cast<QListWidget*>(c->built.widget)) list->clear();
  if (auto* combo = qobject_cast<QComboBox*>(c->built.widget)) combo->clear();
}

// --- Progress and timers ---

void QtControls::SetProgressRange(std::string_view name, int maximum) {
  Control* c = Find(name);
  if (auto* bar = c ? qobject_cast<QProgressBar*>(c->built.widget) : nullptr)
    bar->setRange(0, std::max(0, maximum));
}

void QtControls::SetProgress(std::string_view name, int value) {
  Control* c = Find(name);
  if (auto* bar = c ? qobject_cast<QProgressBar*>(c->built.widget) : nullptr) bar->setValue(value);
}

int QtControls::Progress(std::string_view name) const {
  const Control* c = Find(name);
  auto* bar = c ? qobject_cast<QProgressBar*>(c->built.widget) : nullptr;
  // A fresh or reset QProgressBar holds minimum - 1, so taking the larger of that and minimum
  // reports 0 instead of -1.
  return bar ? std::max(bar->minimum(), bar->value()) : 0;
}

void QtControls::SetTimerPeriod(std::string_view name, int milliseconds) {
  Control* c = Find(name);
  QTimer* timer = c ? c->built.timer : nullptr;
  if (!timer) return;
  // A period of 0 or less stops the timer, and TimerPeriod then reads 0.
  if (milliseconds > 0) {
    timer->start(milliseconds);
  } else {
    timer->stop();
  }
}

int QtControls::TimerPeriod(std::string_view name) const {
  const Control* c = Find(name);
  const QTimer* timer = c ? c->built.timer : nullptr;
  // A stopped timer reads 0 whatever its interval.
  return timer && timer->isActive() ? timer->interval() : 0;
}

// --- Dialogs ---

// A window the user has closed asks nothing more: a run that ends after the
// close gets each question's cancel answer without a box appearing.
Answer QtControls::ShowMessage(const Message& message) {
  if (closed_) return AnswerOf(QMessageBox::NoButton, message.buttons);
  std::unique_ptr<QMessageBox> box = MakeMessageBox(message, DialogParent());
  return AnswerOf(desktop_->RunMessageBox(*box), message.buttons);
}

std::vector<std::filesystem::path> QtControls::ChooseFilesToOpen(const FileDialog& dialog,
                                                                 Selection selection) {
  if (closed_) return {};
  std::unique_ptr<QFileDialog> chooser = MakeOpenDialog(dialog, selection, DialogParent());
  std::vector<std::filesystem::path> files;
  for (const QString& file : desktop_->RunFileDialog(*chooser)) {
    files.push_back(PathFromQString(file));
    // A single-choice dialog keeps only the first path, whatever the desktop returns.
    if (selection == Selection::Single) break;
  }
  return files;
}

std::optional<std::filesystem::path> QtControls::ChooseFileToSave(const FileDialog& dialog) {
  if (closed_) return std::nullopt;
  std::unique_ptr<QFileDialog> chooser = MakeSaveDialog(dialog, DialogParent());
  const QStringList chosen = desktop_->RunFileDialog(*chooser);
  // An empty list means the user cancelled.
  if (chosen.isEmpty()) return std::nullopt;
  return PathFromQString(chosen.front());
}

std::optional<std::string> QtControls::ChooseFolder(const FolderDialog& dialog) {
  if (closed_) return std::nullopt;
  std::unique_ptr<QFileDialog> chooser = MakeFolderDialog(dialog, DialogParent());
  const std::optional<QString> chosen = desktop_->RunFolderDialog(*chooser);
  if (!chosen) return std::nullopt;
  return FromQString(*chosen);
}

void QtControls::ShowModal(std::string_view window, DialogLogic& logic, DialogOwner owner) {
  // The dialog's controls live in this call, so its window and widgets go when ShowModal returns;
  // it shares this window's desktop.
  QtControls dialog(window, desktop_, WindowRole::Dialog,
                    owner == DialogOwner::ThisWindow ? frame_.get() : nullptr);
  dialog.Attach(&logic);
  // OnOpened runs before OnCreated is raised, with the dialog's controls already built and their
  // design values loaded.
  logic.OnOpened(dialog);
  dialog.Create();
  // The layout runs once before the first showing, whatever the desktop
  // does with the window's size.
  if (!dialog.closed_) logic.OnResized();
  // The logic may close the dialog while it opens or is created; in that case the dialog is never
  // shown.
  if (!dialog.closed_) desktop_->RunModal(*dialog.dialog_frame_);
  // The dialog is detached before OnClosed, so nothing its widgets do from here on reaches the
  // logic.
  dialog.Attach(nullptr);
  logic.OnClosed();
}

// --- Clipboard and shell ---

std::string QtControls::ClipboardText() const {
  return FromQString(QGuiApplication::clipboard()->text());
}

void QtControls::SetClipboardText(std::string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

void QtControls::OpenAddress(std::string_view address) {
  // TolerantMode accepts addresses that are not fully encoded.
  desktop_->OpenUrl(QUrl(ToQString(address), QUrl::TolerantMode));
}

void QtControls::OpenFolder(const std::filesystem::path& folder) {
  desktop_->OpenUrl(QUrl::fromLocalFile(PathToQString(folder)));
}

// --- Events ---

void QtControls::ProcessEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtControls::Wait(int milliseconds) {
  if (milliseconds <= 0) {
    // A wait of zero or less only handles the pending events once.
    ProcessEvents();
    return;
  }
  // User events are still delivered during the wait, so the logic can be entered again before Wait
  // returns. The single shot, with the loop as its context, ends the loop after the given time.
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::AllEvents);
}

}  // namespace paiban::ui::qt
