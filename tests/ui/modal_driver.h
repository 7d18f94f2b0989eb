#pragma once
// The one way the tests answer the program's modal windows while a command waits in their
// exec(). A window is answered the moment it is shown, without waiting for a poll, so that a test
// can run thousands of commands in seconds; a short poll also catches a window that is waiting
// again.
//
// A dialog that refuses its answer with a box (a quoted file name refused while its handler
// answers it, "No" to the overwrite question, a box of its own) and still waits once the box has
// gone is answered again, by the next queued handler or `onDialog`. One refused a second time in
// the same opening with nothing queued is cancelled, so that a run always goes on, whatever the
// input was (#36: the soak hung for ever in the save dialog after its quoted name was refused).
//
// A question (a box with "Yes") is recorded in `questions` and gets `questionAnswer`; every
// other message box is recorded in `boxes` and closed with OK. Any other dialog is recorded in
// `dialogs` and goes to the next handler queued with Then(), else to `onDialog`, else it is
// rejected.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSignalBlocker>
#include <QSize>
#include <QString>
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

class ModalDriver : public QObject {
 public:
  struct Box {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    Qt::TextFormat format = Qt::AutoText;  ///< how the box reads its text
    QSize size;                            ///< the size it asks for, laid out
  };

  ModalDriver() {
    qApp->installEventFilter(this);
    connect(&timer_, &QTimer::timeout, this, &ModalDriver::Poll);
    timer_.start(5);
  }
  ~ModalDriver() override { qApp->removeEventFilter(this); }
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  /// Queues the handler of the next dialog that is not a message box.
  void Then(std::function<void(QDialog*)> handler) { handlers_.push_back(std::move(handler)); }
  int pendingHandlers() const { return static_cast<int>(handlers_.size()); }

  QList<Box> boxes;
  QStringList BoxTexts() const {
    QStringList texts;
    for (const Box& box : boxes) texts.push_back(box.text);
    return texts;
  }
  QStringList questions;
  QList<Qt::TextFormat> questionFormats;
  QMessageBox::StandardButton questionAnswer = QMessageBox::Yes;
  QStringList dialogs;  ///< object names of the other dialogs, in order of appearance
  /// Answers the other dialogs once no handler is queued.
  std::function<void(QDialog*)> onDialog;
  /// Dialogs answered again after the program refused an answer, and those cancelled because
  /// they refused a second one.
  int reanswered = 0;
  int cancelledAfterRefusals = 0;

  /// Clicks a button once the current event has been handled, so that a box it opens is
  /// answered on its own rather than inside this one.
  static void Click(QAbstractButton* button) {
    QTimer::singleShot(0, button, [button] { button->click(); });
  }

  /// Types `path` into a file dialog's name field and confirms it, as a user pressing Enter.
  static void ChooseFile(QDialog* dialog, const QString& path) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) {
      dialog->reject();
      return;
    }
    // A file still selected in the list from the last use wins over a typed name; typing
    // clears it only when the name field has the focus, which offscreen windows lack.
    for (auto* view : dialog->findChildren<QAbstractItemView*>()) view->clearSelection();
    name->setText(path);
    if (name->text() != path) {
      // The typed name selected its file in the list, and the list, which without the focus
      // also kept an earlier row of that name (a file replaced by a rename), wrote both back as
      // a quoted list ("a.ocm" "a.ocm"). A user's typing has the focus and never sees that.
      for (auto* view : dialog->findChildren<QAbstractItemView*>()) view->clearSelection();
      const QSignalBlocker typedOnly(name);
      name->setText(path);
    }
    dialog->accept();  // QFileDialog's own accept: it asks before overwriting
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // exec() shows the dialog before it enters its loop: answer from inside that loop.
    if (event->type() == QEvent::Show) {
      auto* dialog = qobject_cast<QDialog*>(watched);
      if (dialog != nullptr && dialog->isWindow() && dialog->isModal())
        QTimer::singleShot(0, this, &ModalDriver::Poll);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A handler still running answers its dialog itself, also after a refusal.
    if (dialog == nullptr || !dialog->isVisible() || dialog->property("answered").toBool() ||
        dialog->property("handling").toBool()) {
      return;
    }
    dialog->setProperty("answered", true);
    // The program reuses its dialogs: each opening is a new one to answer. Connected once.
    if (!dialog->property("driven").toBool()) {
      dialog->setProperty("driven", true);
      connect(dialog, &QDialog::finished, dialog, [dialog] {
        dialog->setProperty("answered", false);
        dialog->setProperty("refusals", 0);
      });
    }
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
      AnswerBox(box);
      return;
    }
    const int refusals = dialog->property("refusals").toInt();
    answering_ = dialog;
    dialogs.push_back(dialog->objectName());
    if (refusals > 1 && handlers_.empty()) {
      // The same answer again would be refused again, for ever.
      ++cancelledAfterRefusals;
      QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
      return;
    }
    if (refusals > 0) ++reanswered;
    const QPointer<QDialog> handled = dialog;
    dialog->setProperty("handling", true);
    if (!handlers_.empty()) {
      const auto handler = std::move(handlers_.front());
      handlers_.pop_front();
      handler(dialog);
    } else if (onDialog) {
      onDialog(dialog);
    } else {
      QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    }
    if (QDialog* still = handled.data()) still->setProperty("handling", false);
  }

  void AnswerBox(QMessageBox* box) {
    QAbstractButton* button = box->button(QMessageBox::Yes);
    if (button != nullptr) {
      questions.push_back(box->text());
      questionFormats.push_back(box->textFormat());
      button = box->button(questionAnswer);
    } else {
      boxes.push_back(
          {box->windowTitle(), box->text(), box->icon(), box->textFormat(), box->sizeHint()});
      button = box->button(QMessageBox::Ok);
    }
    // The dialog whose answer the box refuses: its parent (the overwrite question), or the one
    // whose handler is answering it now (the program's own warnings have no parent). A box
    // that comes later, from something a handler left to a timer, refuses nothing.
    auto* parent = qobject_cast<QDialog*>(box->parentWidget());
    QDialog* answering = answering_.data();
    if (answering != nullptr && !answering->property("handling").toBool()) answering = nullptr;
    const QPointer<QDialog> owner = parent != nullptr ? parent : answering;
    QTimer::singleShot(0, box, [box, button, owner] {
      if (button != nullptr)
        button->click();
      else
        box->reject();
      // Still open once its box has gone: it refused the answer and waits for another.
      if (QDialog* dialog = owner.data(); dialog != nullptr && dialog->isVisible()) {
        dialog->setProperty("answered", false);
        dialog->setProperty("refusals", dialog->property("refusals").toInt() + 1);
      }
    });
  }

  QTimer timer_;
  QPointer<QDialog> answering_;  ///< the last dialog answered that is not a message box
  std::deque<std::function<void(QDialog*)>> handlers_;
};

}  // namespace ocenium::ui::testing
