#pragma once
// Answers the program's modal windows the moment they appear, without polling, so that a test
// can run thousands of commands in seconds. A question (Yes/No, such as the file dialog's
// overwrite question) is recorded in `questions` and gets `questionAnswer`; every other message
// box is recorded in `boxes` and closed with OK. Any other modal dialog goes to `onDialog`;
// with none set it is rejected.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace ocenium::ui::testing {

class Answerer : public QObject {
 public:
  struct Box {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    Qt::TextFormat format = Qt::AutoText;  ///< how the box reads its text
    QSize size;                            ///< the size it asks for, laid out
  };

  Answerer() { qApp->installEventFilter(this); }
  ~Answerer() override { qApp->removeEventFilter(this); }
  Answerer(const Answerer&) = delete;
  Answerer& operator=(const Answerer&) = delete;

  QList<Box> boxes;
  QStringList questions;
  QList<Qt::TextFormat> questionFormats;
  QMessageBox::StandardButton questionAnswer = QMessageBox::Yes;
  std::function<void(QDialog*)> onDialog;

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
    dialog->accept();  // QFileDialog's own accept: it asks before overwriting
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = qobject_cast<QDialog*>(watched);
      // exec() shows the dialog before it enters its loop: answer from inside that loop.
      if (dialog != nullptr && dialog->isWindow() && dialog->isModal()) {
        QPointer<QDialog> guard(dialog);
        QTimer::singleShot(0, dialog, [this, guard] {
          QDialog* shown = guard.data();
          if (shown != nullptr && shown->isVisible()) Answer(shown);
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Answer(QDialog* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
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
      if (button != nullptr) {
        button->click();
      } else {
        box->reject();
      }
      return;
    }
    if (onDialog) {
      onDialog(dialog);
    } else {
      dialog->reject();
    }
  }
};

}  // namespace ocenium::ui::testing
