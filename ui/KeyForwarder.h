#pragma once
// The keys a screen reader hears: each one handed to the AT-SPI registry, which asks the reader
// whether it takes the key for a command of its own, before the program gets it.

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class QEvent;
class QKeyEvent;

namespace ocenium::ui {

/// Qt's own bridge asks the registry with a fixed 100 ms limit and takes the answers in the
/// order they come, each for the oldest key it still holds, and on the first late answer lets
/// every held key go at once: behind a slow reader, a key the reader took dropped another one,
/// and keys went out of order or to a window already closed. This forwarder takes every key
/// first (the application's notify calls Take, before any event filter, so before the bridge's
/// own), asks the same question for each key on the same accessibility bus, and delivers the
/// keys strictly in the order they were pressed, each by its own answer. The keys it delivers
/// are not spontaneous, so the bridge lets them through.
class KeyForwarder : public QObject {
 public:
  /// How long a key waits for the reader's answer; after it the key goes to the program. Orca
  /// answers a key in 30-110 ms when idle; behind a burst of typing its answers queue up, and
  /// the keys then reach the program this much late, in order.
  static constexpr int kAnswerTimeoutMs = 300;

  /// `bus` names the D-Bus connection to the accessibility bus (Qt's bridge's by default); the
  /// forwarder works only while `active` says a reader may listen (by default, while Qt's
  /// accessibility is active) and that connection is up.
  explicit KeyForwarder(QString bus = QStringLiteral("a11y"),
                        int answerTimeoutMs = kAnswerTimeoutMs,
                        std::function<bool()> active = &QAccessible::isActive);
  ~KeyForwarder() override;

  KeyForwarder(const KeyForwarder&) = delete;
  KeyForwarder& operator=(const KeyForwarder&) = delete;

  /// For every event the application is about to deliver: true when `event` is a key from the
  /// keyboard that the forwarder now holds and delivers later. A click or a key that may be a
  /// shortcut first lets every waiting key go, so that it does not overtake them.
  bool Take(QObject* receiver, QEvent* event);

  /// The name a reader gets for a key (the registry's event string), as Qt's bridge gives it.
  static QString EventString(const QKeyEvent& key);
  /// The registry's modifier bits for a key.
  static int Modifiers(const QKeyEvent& key);

 private:
  enum class Answer { Waiting, Deliver, Drop };
  struct Held {
    std::uint64_t serial;
    QPointer<QObject> target;
    std::unique_ptr<QKeyEvent> event;
    Answer answer;
  };

  void Answered(std::uint64_t serial, Answer answer);
  void DeliverAnswered();

  QString bus_;
  int answerTimeoutMs_;
  std::function<bool()> active_;
  std::uint64_t nextSerial_ = 0;
  std::deque<Held> held_;
};

}  // namespace ocenium::ui
