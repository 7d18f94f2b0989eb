#include "ui/Platform.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMessageBox>

#include "ui/DialogKit.h"

namespace ocenium::ui {

void ShowWarning(const QString& text) {
  // No owner window: the warning is a window of its own, whichever form asked for it.
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Внимание!"), text, QMessageBox::Ok);
  TieToOwner(&box);
  box.exec();
}

void ShowErrorReport(const QString& message) {
  QString text = message;
  // The report ends the sentence unless the message already ends in a full stop or punctuation
  // that sorts before it.
  if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                  QMessageBox::Ok);
  TieToOwner(&box);
  box.exec();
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
  const QString point = QLocale::system().decimalPoint();
  if (point.size() == 1 && point.at(0).unicode() < 0x80)
    return static_cast<char>(point.at(0).unicode());
  return ',';
}

}  // namespace ocenium::ui
