#include "ui/DialogKit.h"

#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

namespace ocenium::ui {

namespace {

// A usual frame until the window manager has framed a window of ours: 4 px sides and bottom
// and a 30 px title bar, the frame the windows' outer sizes are laid out with.
constexpr QMargins kUsualFrame(4, 30, 4, 4);
// The largest frame edges taken for real: a side or bottom edge, and the title bar.
constexpr int kMostSide = 40;
constexpr int kMostTitle = 100;

QMargins learnedFrame;
bool frameLearned = false;

const char* const kOuterSize = "ocenium_outerSize";
// The scroll area a window too large for its screen puts its contents in.
const char* const kScrollName = "ocenium_scroll";
const char* const kOwner = "ocenium_centreOver";
const char* const kPlacedWith = "ocenium_placedWith";  // the frame's margins, as a QRect
const char* const kWatched = "ocenium_frameWatched";
const char* const kSettled = "ocenium_frameSettled";  // placed with the frame it has

// The frame the X window manager reports for the window (_NET_FRAME_EXTENTS), in the window's
// own pixels; null while it reports none. Read here rather than through Qt, which can keep the
// half-built frame window of an early reading until the window is next configured.
QMargins X11FrameExtents(const QWidget* window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return {};
  xcb_connection_t* connection = x11->connection();
  static constexpr char kName[] = "_NET_FRAME_EXTENTS";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
  if (atom == nullptr) return {};
  const xcb_atom_t extents = atom->atom;
  std::free(atom);
  if (extents == XCB_ATOM_NONE) return {};
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()), extents,
                       XCB_ATOM_CARDINAL, 0, 4),
      nullptr);
  if (reply == nullptr) return {};
  QMargins frame;
  if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    const qreal ratio = window->devicePixelRatioF();
    const auto logical = [ratio](std::uint32_t px) {
      return qRound(static_cast<qreal>(px) / ratio);
    };
    frame = QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
  }
  std::free(reply);
  return frame;
}

// The frame around this window as the platform reports it now; null while it does not know it.
QMargins ReportedFrame(const QWidget* window) {
  // The offscreen platform draws no frame; the margins it reports are made up. Before the window
  // is mapped there is no frame to read, and asking Qt then can leave it with the frame window
  // the manager is still building.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return {};
  if (!window->testAttribute(Qt::WA_Mapped)) return {};
  if (QGuiApplication::platformName() == QLatin1String("xcb")) return X11FrameExtents(window);
  const QRect inner = window->geometry();
  const QRect outer = window->frameGeometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  // While the window manager is still reparenting the window, Qt can read the size of the
  // frame window being built instead; such a reading is no frame and is let pass.
  const bool plausible = frame.left() >= 0 && frame.right() >= 0 && frame.bottom() >= 0 &&
                         frame.top() >= 0 && frame.left() <= kMostSide &&
                         frame.right() <= kMostSide && frame.bottom() <= kMostSide &&
                         frame.top() <= kMostTitle;
  return plausible ? frame : QMargins();
}

QMargins FrameOf(const QWidget* window) {
  const QMargins reported = window->isVisible() ? ReportedFrame(window) : QMargins();
  return reported.isNull() ? KnownFrameMargins() : reported;
}

// Puts the window's contents, laid out for `design`, into a scroll area that fills the window,
// so that a window smaller than its design still reaches every control. Windows whose controls
// stand at fixed places move them onto one page of that size; a main window scrolls its central
// widget. True when the contents scroll (also when they already did).
bool ScrollContents(QWidget* window, const QSize& design) {
  const QString name = QString::fromLatin1(kScrollName);
  if (window->findChild<QScrollArea*>(name, Qt::FindDirectChildrenOnly) != nullptr) return true;
  auto* scroll = new QScrollArea;
  scroll->setObjectName(name);
  scroll->setFrameShape(QFrame::NoFrame);
  if (auto* main = qobject_cast<QMainWindow*>(window)) {
    QWidget* central = main->centralWidget();
    if (central == nullptr) {
      delete scroll;
      return false;
    }
    const int menu = main->menuWidget() != nullptr ? main->menuWidget()->sizeHint().height() : 0;
    central->setMinimumSize(design.width(), design.height() - menu);
    main->takeCentralWidget();
    scroll->setWidgetResizable(true);
    scroll->setWidget(central);
    main->setCentralWidget(scroll);
    return true;
  }
  if (window->layout() != nullptr) {
    delete scroll;
    return false;
  }
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ocenium_page"));
  // In their order, so that Tab still goes through them as before.
  for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->isWindow()) continue;
    const QRect place = child->geometry();
    const bool hidden = child->isHidden();
    child->setParent(page);
    child->setGeometry(place);
    child->setHidden(hidden);
  }
  page->setFixedSize(design);
  scroll->setWidget(page);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  return true;
}

void ApplyOuterSize(QWidget* window) {
  const QSize outer = window->property(kOuterSize).toSize();
  if (!outer.isValid()) return;
  const QMargins frame = FrameOf(window);
  const QSize client(outer.width() - frame.left() - frame.right(),
                     outer.height() - frame.top() - frame.bottom());
  QSize needed = client.expandedTo(window->minimumSizeHint());
  // Wrapped texts need their height at this width, which the minimum size does not tell.
  if (const QLayout* layout = window->layout(); layout != nullptr && layout->hasHeightForWidth())
    needed.setHeight(qMax(needed.height(), layout->totalHeightForWidth(needed.width())));
  // Larger than the screen (a high scale on a small screen): the window takes what the screen
  // has, and its contents scroll inside it (#22).
  const QScreen* screen = window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QSize room = screen->availableGeometry().size().shrunkBy(frame);
    if ((needed.width() > room.width() || needed.height() > room.height()) &&
        ScrollContents(window, needed)) {
      // Room beside the contents for the one scroll bar they need, where the screen has it.
      const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
      if (needed.height() > room.height()) needed.rwidth() += bar;
      if (needed.width() > room.width()) needed.rheight() += bar;
      needed = needed.boundedTo(room);
    }
  }
  window->setFixedSize(needed);
}

// Whether the program places its own windows: under X11 (and offscreen) it does; a Wayland
// compositor places a client's windows itself and ignores positions, so there placing is skipped
// and a dialog is tied to its owner instead (TieToOwner).
bool PlacesOwnWindows() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("wayland") && !platform.startsWith(QLatin1String("wayland-"));
}

void Place(QWidget* window) {
  if (!PlacesOwnWindows()) return;
  const QScreen* screen = window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QMargins frame = FrameOf(window);
  QRect outer(QPoint(0, 0), window->size().grownBy(frame));

  const auto* owner = window->property(kOwner).value<QWidget*>();
  const QRect area = owner != nullptr && owner->isVisible()
                         ? owner->geometry().marginsAdded(FrameOf(owner))
                         : available;
  outer.moveCenter(area.center());
  // Never off the screen, and above all never the title bar: a window larger than the screen
  // keeps its top left corner on it.
  outer.moveLeft(qMax(available.left(), qMin(outer.left(), available.right() - outer.width() + 1)));
  outer.moveTop(qMax(available.top(), qMin(outer.top(), available.bottom() - outer.height() + 1)));
  // The client's own place: Qt positions it exactly, whatever the window manager's gravity.
  window->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
  window->setProperty(kPlacedWith, QVariant::fromValue(QRect(frame.left(), frame.top(),
                                                             frame.right(), frame.bottom())));
  window->setProperty(kSettled, false);
}

// Watches a window the kit sizes or places. When the window manager frames it, the frame is
// learned for every later window, and this one takes the outer size and place it should have
// had, once, if the frame differs from the one it was placed with.
class FrameWatcher : public QObject {
 public:
  explicit FrameWatcher(QWidget* window) : QObject(window) {}

  static void Attach(QWidget* window) {
    if (window->property(kWatched).toBool()) return;
    window->setProperty(kWatched, true);
    window->installEventFilter(new FrameWatcher(window));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowActivate:
      case QEvent::UpdateRequest:
        Check(static_cast<QWidget*>(watched));
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Check(QWidget* window) {
    // Once the window stands in the frame it was placed for, nothing is read until it is placed
    // again: the frame is not read on every repaint.
    if (!window->isVisible() || busy_ || window->property(kSettled).toBool()) return;
    const QMargins frame = ReportedFrame(window);
    if (frame.isNull()) return;
    learnedFrame = frame;
    frameLearned = true;
    const QVariant placed = window->property(kPlacedWith);
    if (!placed.isValid()) return;
    const QRect used = placed.toRect();
    if (QMargins(used.left(), used.top(), used.width(), used.height()) == frame) {
      window->setProperty(kSettled, true);
      return;
    }
    busy_ = true;
    ApplyOuterSize(window);
    Place(window);
    busy_ = false;
  }

  bool busy_ = false;
};

// Enter and keypad Enter on a focused button press it, as Space does; Qt leaves that to buttons
// that may become the dialog's default, and the new-table dialog's buttons may not.
class ButtonKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr || !button->hasFocus() || !button->isEnabled()) return false;
    if (qobject_cast<QPushButton*>(button) == nullptr &&
        qobject_cast<QToolButton*>(button) == nullptr)
      return false;
    if (!key->isAutoRepeat()) button->click();
    return true;
  }
};

// Watches modal windows open and close. A window manager gives the keyboard back to some window
// of its own choosing when one closes, and under a quick succession (a message box, then its
// dialog) sometimes to none at all; so the program says which.
class ModalReturn : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (window == nullptr || !window->isWindow() || !window->isModal()) return false;
    if (event->type() == QEvent::Show) {
      // The window under it: the active one, or the modal it opens over while none is active.
      QWidget* below = QApplication::activeWindow();
      if (below == nullptr || below == window) below = QApplication::activeModalWidget();
      if (below == window) below = nullptr;
      below_[window] = below;
    } else {
      const auto found = below_.find(window);
      QPointer<QWidget> below = found != below_.end() ? found->second : nullptr;
      if (found != below_.end()) below_.erase(found);
      // After the closing has run its course: the command may close its dialog next.
      QTimer::singleShot(0, this, [below] { GiveBack(below); });
    }
    return false;
  }

 private:
  static QWidget* MainWindow() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMainWindow*>(top) != nullptr && top->isVisible()) return top;
    }
    return nullptr;
  }

  static void GiveBack(QWidget* below) {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* target = below != nullptr && below->isVisible() ? below : modal;
    if (target == nullptr) target = MainWindow();
    // Another modal window opened meanwhile: it has the keyboard until it closes.
    if (target == nullptr || (modal != nullptr && modal != target)) return;
    // Activating the window hands the keyboard to the control that had it there.
    target->activateWindow();
  }

  std::map<QWidget*, QPointer<QWidget>> below_;
};

}  // namespace

QFont FormFont(int pixelSize, bool bold) {
  QFont font = QApplication::font();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

void NameControl(QWidget* control, const QString& name, const QString& spokenName) {
  control->setObjectName(name);
  if (!spokenName.isEmpty()) control->setAccessibleName(spokenName);
}

QString SpokenCaption(const QString& caption) {
  QString text = caption;
  text.remove(QLatin1Char('&'));
  text = text.trimmed();
  while (text.endsWith(QLatin1Char(':'))) text.chop(1);
  return text.trimmed();
}

void SetTitleButtons(QWidget* window, TitleButtons buttons) {
  Qt::WindowFlags flags = qobject_cast<QDialog*>(window) != nullptr ? Qt::Dialog : Qt::Window;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  switch (buttons) {
    case TitleButtons::MinimizeAndClose:
      flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
      break;
    case TitleButtons::CloseOnly:
      flags |=
          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
      break;
    case TitleButtons::MinimizeOnly:
      flags |= Qt::WindowMinimizeButtonHint;
      break;
  }
  window->setWindowFlags(flags);
}

void SetUpWindow(QWidget* window, const char* name, const QString& title, TitleButtons buttons) {
  window->setObjectName(QLatin1String(name));
  window->setWindowTitle(title);
  SetTitleButtons(window, buttons);
}

void SetUpDialog(QDialog* dialog, const char* name, const QString& title, TitleButtons buttons,
                 int fontPixels) {
  SetUpWindow(dialog, name, title, buttons);
  dialog->setFont(FormFont(fontPixels));
}

QMargins KnownFrameMargins() { return frameLearned ? learnedFrame : kUsualFrame; }

QSize ClientSize(int outerWidth, int outerHeight) {
  const QMargins frame = KnownFrameMargins();
  return {outerWidth - frame.left() - frame.right(), outerHeight - frame.top() - frame.bottom()};
}

void FixFromOuterSize(QWidget* window, int outerWidth, int outerHeight) {
  window->setProperty(kOuterSize, QSize(outerWidth, outerHeight));
  ApplyOuterSize(window);
  FrameWatcher::Attach(window);
}

void TieToOwner(QWidget* window, const QWidget* owner) {
  if (PlacesOwnWindows()) return;
  // Without an owner: the active window, else (a compositor gives no window the focus until
  // asked) the program's main window.
  const QWidget* tied = owner != nullptr ? owner : QApplication::activeWindow();
  if (tied == nullptr) {
    for (const QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible() && top->inherits("QMainWindow")) tied = top;
    }
  }
  if (tied == nullptr || tied->window() == window) return;
  window->winId();  // the platform window, made now if it is not yet
  window->windowHandle()->setTransientParent(tied->window()->windowHandle());
}

void CentreOnScreen(QWidget* window) { CentreOver(window, nullptr); }

void CentreOver(QWidget* window, const QWidget* owner) {
  TieToOwner(window, owner);
  window->setProperty(kOwner, QVariant::fromValue(const_cast<QWidget*>(owner)));
  FrameWatcher::Attach(window);
  // A frame learned since the window was built gives it its outer size before it is placed.
  ApplyOuterSize(window);
  Place(window);
}

void PressFocusedButtonsWithEnter() {
  static QPointer<ButtonKeys> filter;
  if (filter != nullptr || qApp == nullptr) return;
  filter = new ButtonKeys(qApp);
  qApp->installEventFilter(filter);
}

void FocusWholeField(QWidget* field) {
  // Tab's reason: line edits and spin boxes select their text for it. Qt gives the first
  // opening's focus for the window's activation instead, which selects nothing, so typing
  // went after the old text.
  field->setFocus(Qt::TabFocusReason);
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
}

namespace {

// Keys the X server sent to a window that an opening dialog already blocks, because the window
// manager had not yet given the dialog the keyboard when they were pressed: Qt drops them (a
// name typed right after Space on "Сохранить" lost its first letter). They are held here and
// sent again to the dialog once it has the keyboard; only windows under the dialog (its
// owners) are held from, so popups and the dialog's own windows keep their keys.
class KeysToOpeningModal : public QObject, public QAbstractNativeEventFilter {
 public:
  using QObject::QObject;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const std::uint8_t kind = event->response_type & 0x7f;
    if (kind == XCB_FOCUS_IN) {
      // The dialog has the keyboard now: what was held goes to it, after Qt has taken the news.
      const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
      if (waitingFor_ != nullptr && !keys_.empty() &&
          focus->event == static_cast<xcb_window_t>(waitingFor_->winId()))
        QTimer::singleShot(0, this, [this] { SendHeld(); });
      return false;
    }
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    QWindow* modal = QGuiApplication::modalWindow();
    if (modal == nullptr || !modal->isVisible()) return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // Once keys are held, the dialog's own keys wait behind them, so that the order stays as
    // typed; the held ones come back marked as sent.
    const bool resent = (event->response_type & 0x80) != 0;
    const bool toModal = key->event == static_cast<xcb_window_t>(modal->winId());
    if (modal != sentTo_) outstanding_ = 0;  // those went to a dialog that has gone
    if (resent && toModal && outstanding_ > 0) --outstanding_;
    if (!resent && toModal && !keys_.empty() && modal == waitingFor_) {
      keys_.push_back(*key);
      return true;
    }
    if (!resent && toModal && outstanding_ > 0) {
      // The held keys are still on their way back: this one follows them.
      Send(modal, *key);
      return true;
    }
    // A release of a key pressed before the dialog came belongs where it was pressed.
    if (kind == XCB_KEY_RELEASE && !held_.contains(key->detail)) return false;
    for (const QWindow* owner = modal->transientParent(); owner != nullptr;
         owner = owner->transientParent()) {
      if (key->event != static_cast<xcb_window_t>(owner->winId())) continue;
      Hold(modal, *key);
      return true;
    }
    return false;
  }

 private:
  void Hold(QWindow* modal, const xcb_key_press_event_t& key) {
    if ((key.response_type & 0x7f) == XCB_KEY_PRESS) held_.insert(key.detail);
    if (modal != waitingFor_) {
      keys_.clear();
      held_.clear();
      if ((key.response_type & 0x7f) == XCB_KEY_PRESS) held_.insert(key.detail);
      waitingFor_ = modal;
    }
    keys_.push_back(key);
  }

  void Send(QWindow* modal, xcb_key_press_event_t key) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    key.event = static_cast<xcb_window_t>(modal->winId());
    xcb_send_event(x11->connection(), 0, key.event, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&key));
    xcb_flush(x11->connection());
    if (modal != sentTo_) outstanding_ = 0;
    sentTo_ = modal;
    ++outstanding_;
  }

  void SendHeld() {
    QWindow* modal = waitingFor_;
    if (modal != nullptr && modal->isVisible()) {
      for (const xcb_key_press_event_t& key : keys_) Send(modal, key);
    }
    keys_.clear();
    held_.clear();
    waitingFor_ = nullptr;
  }

  QPointer<QWindow> waitingFor_;
  std::vector<xcb_key_press_event_t> keys_;
  QSet<std::uint8_t> held_;  ///< key codes whose press was held
  int outstanding_ = 0;      ///< keys sent again to sentTo_ that have not come back yet
  QPointer<QWindow> sentTo_;
};

}  // namespace

void KeysFollowOpeningModals() {
  static QPointer<KeysToOpeningModal> filter;
  if (filter != nullptr || qApp == nullptr ||
      QGuiApplication::platformName() != QLatin1String("xcb"))
    return;
  filter = new KeysToOpeningModal(qApp);
  qApp->installNativeEventFilter(filter);
}

void ReturnFocusAfterModals() {
  static QPointer<ModalReturn> filter;
  if (filter != nullptr || qApp == nullptr) return;
  filter = new ModalReturn(qApp);
  qApp->installEventFilter(filter);
}

void DeferredDialog::setVisible(bool visible) {
  if (visible && !isVisible()) {
    EnsureContents();
    // Every opening, the first included, starts in the first field, whatever had the focus
    // when the dialog last closed.
    if (QWidget* field = FirstField(); field != nullptr) FocusWholeField(field);
  }
  QDialog::setVisible(visible);
}

void DeferredDialog::EnsureContents() {
  if (contentsMade_) return;
  // Set first: a step of the making that asks for the contents must not make them twice.
  contentsMade_ = true;
  CreateContents();
}

void OkCancelDialog::CreateButtons() {
  Button1 = new QPushButton(QStringLiteral("ОК"), this);
  Button2 = new QPushButton(QStringLiteral("Отмена"), this);
  for (QPushButton* button : {Button1, Button2}) button->setMinimumSize(75, 25);
  Button1->setDefault(true);
  NameControl(Button1, QStringLiteral("Button1"));
  NameControl(Button2, QStringLiteral("Button2"));
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  PressFocusedButtonsWithEnter();
}

QHBoxLayout* OkCancelDialog::ButtonRow(int before, int between, int after) const {
  auto* row = new QHBoxLayout;
  row->addStretch(before);
  row->addWidget(Button2);
  row->addStretch(between);
  row->addWidget(Button1);
  row->addStretch(after);
  return row;
}

void OkCancelDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOver(this, parentWidget());
}

}  // namespace ocenium::ui
