#pragma once
// What a screen reader needs beyond Qt's own: roles Qt cannot tell from a widget's class, and
// notices spoken without moving the focus.

#include <QAccessible>
#include <QFrame>
#include <QString>

class QLabel;

namespace ocenium::ui {

/// Gives `widget` this role for screen readers in place of its class's (a plain QFrame is spoken
/// as a frame, a line drawn with it is a separator). Call before the widget is first shown.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

/// A notice that a screen reader speaks while the focus stays where it is: a notification that
/// shows its text again on each Say, as AT-SPI readers (Orca) speak a notification when it is
/// shown. It takes no room and draws nothing.
class SpokenNotice : public QFrame {
 public:
  explicit SpokenNotice(QWidget* parent);

  void Say(const QString& text);
  QString Text() const;

 private:
  QLabel* text_;
};

}  // namespace ocenium::ui
