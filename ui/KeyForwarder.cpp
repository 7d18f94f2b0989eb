#include "ui/KeyForwarder.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace ocenium::ui {

namespace {

// Each key's answer time and fate, for the keyboard-with-a-reader loop
// (QT_LOGGING_RULES=ocenium.keys.debug=true).
Q_LOGGING_CATEGORY(keysLog, "ocenium.keys", QtWarningMsg)

// The registry's key event types and modifier bits (AT-SPI's constants).
constexpr unsigned kPress = 0;
constexpr unsigned kRelease = 1;
constexpr int kShift = 1 << 0;
constexpr int kShiftLock = 1 << 1;
constexpr int kControl = 1 << 2;
constexpr int kAlt = 1 << 3;
constexpr int kMeta = 1 << 4;
// X11's Lock bit among the native modifiers.
constexpr quint32 kNativeLock = 1U << 1;

struct Named {
  int key;
  const char* name;
  const char* keypadName;  // on the keypad; nullptr where the name is the same
};

// The keys whose text is not their name. The registry's listeners (Orca) look these names up
// to echo and to match their own commands.
constexpr Named kNames[] = {
    {Qt::Key_Tab, "Tab", nullptr},
    {Qt::Key_Backtab, "ISO_Left_Tab", nullptr},
    {Qt::Key_Control, "Control_L", nullptr},
    {Qt::Key_Left, "Left", "KP_Left"},
    {Qt::Key_Right, "Right", "KP_Right"},
    {Qt::Key_Up, "Up", "KP_Up"},
    {Qt::Key_Down, "Down", "KP_Down"},
    {Qt::Key_Return, "Return", nullptr},
    {Qt::Key_Enter, "Return", nullptr},
    {Qt::Key_Backspace, "BackSpace", nullptr},
    {Qt::Key_Delete, "Delete", nullptr},
    {Qt::Key_PageUp, "Page_Up", "KP_Page_Up"},
    {Qt::Key_PageDown, "Page_Down", "KP_Page_Down"},
    {Qt::Key_Home, "Home", "KP_Home"},
    {Qt::Key_End, "End", "KP_End"},
    {Qt::Key_Escape, "Escape", nullptr},
    {Qt::Key_Space, "space", nullptr},
    {Qt::Key_CapsLock, "Caps_Lock", nullptr},
    {Qt::Key_NumLock, "Num_Lock", nullptr},
    {Qt::Key_Insert, "Insert", nullptr},
};

bool IsKey(const QEvent* event) {
  return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}

// What acts at once rather than waiting in line: a click, and a key that may be a shortcut
// (Qt matches those before the key is delivered, so they would overtake the keys typed before
// them: "90" and Ctrl+C at once would accept the table without the 0).
bool ActsAtOnce(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return true;
    case QEvent::ShortcutOverride: {
      const auto& key = static_cast<const QKeyEvent&>(*event);
      const bool function = key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F35;
      return function ||
             (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    }
    default:
      return false;
  }
}

std::unique_ptr<QKeyEvent> Copy(const QKeyEvent& key) {
  return std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                                     key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                                     key.isAutoRepeat(), key.count());
}

// Where a key goes whose window or widget closed while it waited: where the focus is now.
QObject* FocusNow() {
  if (QWidget* widget = QApplication::focusWidget()) return widget;
  return QGuiApplication::focusWindow();
}

// The modal window that took over while the key waited (a key before it opened a dialog: Space
// on "Сохранить", then the name), where the key's own window would now refuse it; nullptr
// where the key's window still takes keys.
QWindow* ModalOver(QObject* target) {
  QWindow* modal = QGuiApplication::modalWindow();
  if (modal == nullptr) return nullptr;
  auto* window = qobject_cast<QWindow*>(target);
  if (auto* widget = qobject_cast<QWidget*>(target)) window = widget->window()->windowHandle();
  for (QWindow* w = window; w != nullptr; w = w->transientParent()) {
    if (w == modal) return nullptr;
  }
  return window != nullptr ? modal : nullptr;
}

}  // namespace

KeyForwarder::KeyForwarder(QString bus, int answerTimeoutMs, std::function<bool()> active)
    : bus_(std::move(bus)), answerTimeoutMs_(answerTimeoutMs), active_(std::move(active)) {}

KeyForwarder::~KeyForwarder() = default;

QString KeyForwarder::EventString(const QKeyEvent& key) {
  const bool keypad = key.modifiers().testFlag(Qt::KeypadModifier);
  if (key.key() == Qt::Key_Clear && keypad) return QStringLiteral("KP_Begin");
  for (const Named& named : kNames) {
    if (named.key != key.key()) continue;
    return QString::fromLatin1(keypad && named.keypadName ? named.keypadName : named.name);
  }
  return key.text();
}

int KeyForwarder::Modifiers(const QKeyEvent& key) {
  const Qt::KeyboardModifiers held = key.modifiers();
  // A modifier key's own press does not count it as held.
  const auto bit = [&](Qt::KeyboardModifier modifier, int self, int value) {
    return held.testFlag(modifier) && key.key() != self ? value : 0;
  };
  int modifiers = bit(Qt::ShiftModifier, Qt::Key_Shift, kShift) |
                  bit(Qt::ControlModifier, Qt::Key_Control, kControl) |
                  bit(Qt::AltModifier, Qt::Key_Alt, kAlt) |
                  bit(Qt::MetaModifier, Qt::Key_Meta, kMeta);
  if ((key.nativeModifiers() & kNativeLock) != 0) modifiers |= kShiftLock;
  return modifiers;
}

bool KeyForwarder::Take(QObject* receiver, QEvent* event) {
  // Whether or not it comes from the window system: Qt sends the shortcut check itself.
  if (!held_.empty() && ActsAtOnce(event)) {
    // The keys typed before it go first, unanswered ones as not taken by the reader.
    for (Held& held : held_) {
      if (held.answer == Answer::Waiting) held.answer = Answer::Deliver;
    }
    DeliverAnswered();
  }
  if (!IsKey(event) || !event->spontaneous()) return false;
  const bool holding = !held_.empty();
  QDBusConnection bus(bus_);
  const bool asking = active_() && bus.isConnected();
  if (!asking && !holding) return false;

  const auto& key = static_cast<const QKeyEvent&>(*event);
  const std::uint64_t serial = nextSerial_++;
  held_.push_back({serial, receiver, Copy(key), Answer::Waiting});
  if (!asking) {
    // The reader went while keys still wait: this one waits for them, asking nobody.
    Answered(serial, Answer::Deliver);
    return true;
  }

  // The registry's device event, field by field as its NotifyListenersSync takes it.
  const QString text = EventString(key);
  QDBusArgument device;
  device.beginStructure();
  device << (event->type() == QEvent::KeyPress ? kPress : kRelease)
         << static_cast<int>(key.nativeVirtualKey()) << static_cast<int>(key.nativeScanCode())
         << Modifiers(key) << static_cast<int>(QDateTime::currentMSecsSinceEpoch()) << text
         << !text.isEmpty();
  device.endStructure();
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.a11y.atspi.Registry"),
      QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
      QStringLiteral("org.a11y.atspi.DeviceEventController"),
      QStringLiteral("NotifyListenersSync"));
  call << QVariant::fromValue(device);

  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, answerTimeoutMs_), this);
  QElapsedTimer asked;
  asked.start();
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, serial, asked, text](QDBusPendingCallWatcher* answered) {
            const QDBusMessage reply = answered->reply();
            answered->deleteLater();
            // No answer in time, or an error: the reader did not take the key.
            const bool consumed =
                reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
            qCDebug(keysLog) << "key" << serial << text << "answered in" << asked.elapsed()
                             << "ms:" << (consumed ? "taken by the reader" : "delivered")
                             << (reply.type() == QDBusMessage::ErrorMessage ? reply.errorName()
                                                                            : QString());
            Answered(serial, consumed ? Answer::Drop : Answer::Deliver);
          });
  return true;
}

void KeyForwarder::Answered(std::uint64_t serial, Answer answer) {
  for (Held& held : held_) {
    if (held.serial == serial) {
      held.answer = answer;
      break;
    }
  }
  DeliverAnswered();
}

void KeyForwarder::DeliverAnswered() {
  // In press order: a key goes once it and every key before it are answered.
  while (!held_.empty() && held_.front().answer != Answer::Waiting) {
    Held held = std::move(held_.front());
    held_.pop_front();
    if (held.answer == Answer::Drop) continue;
    QObject* target = held.target ? held.target.data() : FocusNow();
    if (QWindow* modal = ModalOver(target)) target = modal;
    // Sent, not posted: a click or shortcut that comes next finds every key before it done.
    if (target != nullptr) QCoreApplication::sendEvent(target, held.event.get());
  }
}

}  // namespace ocenium::ui
