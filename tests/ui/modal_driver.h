#pragma once
// Answers the program's modal windows while a command waits in their exec().

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

namespace ocenium::ui::testing {

/// The child of `parent` with this object name and type. A missing one stops the run with its
/// name, rather than being dereferenced as null.
template <class T>
T* Child(const QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no %s named %s", T::staticMetaObject.className(), name);
  return child;
}

/// Answers modal windows while a command waits in exec(): every message box is recorded and
/// closed with OK; any other dialog goes to the next queued handler, or is recorded and
/// rejected when none is queued.
class ModalDriver : public QObject {
 public:
  struct Box {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
  };

  ModalDriver() {
    connect(&timer_, &QTimer::timeout, this, &ModalDriver::Poll);
    timer_.start(5);
  }

  void Then(std::function<void(QDialog*)> handler) { handlers_.push_back(std::move(handler)); }

  QList<Box> boxes;
  QStringList dialogs;  ///< object names of the other dialogs, in order of appearance
  int pendingHandlers() const { return static_cast<int>(handlers_.size()); }

  /// Clicks a button once the current event has been handled, so that a box it opens is
  /// answered by the next poll rather than inside this one.
  static void Click(QAbstractButton* button) {
    QTimer::singleShot(0, button, [button] { button->click(); });
  }

 private:
  void Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->property("answered").toBool()) return;
    dialog->setProperty("answered", true);
    // The program reuses its dialogs: each opening is a new one to answer.
    connect(dialog, &QDialog::finished, dialog,
            [dialog] { dialog->setProperty("answered", false); });
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
      boxes.push_back({box->windowTitle(), box->text(), box->icon()});
      Click(box->button(QMessageBox::Ok));
      return;
    }
    dialogs.push_back(dialog->objectName());
    if (handlers_.empty()) {
      QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
      return;
    }
    const auto handler = std::move(handlers_.front());
    handlers_.pop_front();
    handler(dialog);
  }

  QTimer timer_;
  std::deque<std::function<void(QDialog*)>> handlers_;
};

}  // namespace ocenium::ui::testing
