#include "ui/Platform.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>

#include "core/numbers/number_text.h"
#include "ui/DialogKit.h"

namespace ocenium::ui {

namespace {

// The boxes' "OK", "Yes" and "No" icons, one of each for the run.
class BoxIcons : public QObject {
 public:
  QHash<QString, QIcon> icons;  ///< by the kind of button (QMessageBox::StandardButton)
};

// A message quotes file names, lines of a file and typed cells: shown as written, never as
// markup. A detected `<img src=/dev/zero>` would be read by the box, `<a href>` would run the
// desktop's URL opener, a huge `<img>` would push the button off the screen.
void ShowPlainBox(QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(icon, caption, QString(), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  ShareButtonIcons(box);
  TieToOwner(&box);
  box.exec();
}

}  // namespace

void ShareButtonIcons(const QMessageBox& box) {
  QCoreApplication* application = QCoreApplication::instance();
  const QString name = QStringLiteral("ocenium_boxIcons");
  auto* kept =
      dynamic_cast<BoxIcons*>(application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
  if (kept == nullptr) {
    kept = new BoxIcons;
    kept->setObjectName(name);
    kept->setParent(application);  // gone with the application
  }
  for (QAbstractButton* button : box.buttons())
    ShareIcon(kept->icons, QString::number(box.standardButton(button)), *button);
}

void ShareIcon(QHash<QString, QIcon>& kept, const QString& key, QAbstractButton& button) {
  if (button.icon().isNull()) return;
  const auto shared = kept.constFind(key);
  if (shared != kept.cend())
    button.setIcon(*shared);
  else
    kept.insert(key, button.icon());
}

void ShowWarning(const QString& text) {
  // No owner window: the warning is a window of its own, whichever form asked for it.
  ShowPlainBox(QMessageBox::NoIcon, QStringLiteral("Внимание!"), text);
}

void ShowErrorReport(const QString& message) {
  QString text = message;
  // The report ends the sentence unless the message already ends in a full stop or punctuation
  // that sorts before it.
  if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
  ShowPlainBox(QMessageBox::Critical, QCoreApplication::applicationName(), text);
}

void RunGuarded(const std::function<void()>& command) {
  // Qt is built without exceptions: one must never unwind through Qt's frames, so each command
  // catches its own here and the program goes on.
  try {
    command();
  } catch (const std::exception& e) {
    ShowErrorReport(QString::fromStdString(e.what()));
  }
}

char DecimalSeparator() {
  return ocenium::DefaultDecimalSeparator(QLocale::system().decimalPoint().toStdString());
}

FileDialog::FileDialog(QWidget* parent, const QString& caption) : QFileDialog(parent, caption) {
  // The question before overwriting is asked below, with the file's name as plain text.
  setOption(QFileDialog::DontConfirmOverwrite, true);
}

void FileDialog::accept() {
  const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  // Qt's dialog reads a typed name with quotes as a list of quoted names ("a" "b") and would
  // take another file than the one typed: such a name is refused.
  if (name != nullptr && name->text().contains(QLatin1Char('"'))) {
    ShowWarning(QString::fromUtf8(kQuotedNameRefused));
    return;
  }
  if (acceptMode() == QFileDialog::AcceptSave) {
    const QStringList files = selectedFiles();
    const QFileInfo target(files.isEmpty() ? QString() : files.constFirst());
    if (files.size() == 1 && target.exists() && !target.isDir()) {
      // Qt's own question and wording, translated as Qt translates it.
      QMessageBox question(QMessageBox::Warning, windowTitle(), QString(),
                           QMessageBox::Yes | QMessageBox::No, this);
      question.setTextFormat(Qt::PlainText);
      question.setText(QCoreApplication::translate("QFileDialog",
                                                   "%1 already exists.\nDo you want to replace it?")
                           .arg(target.fileName()));
      question.setDefaultButton(QMessageBox::No);
      ShareButtonIcons(question);
      if (question.exec() != QMessageBox::Yes) return;
    }
  }
  QFileDialog::accept();
}

}  // namespace ocenium::ui
