#pragma once
// The pieces that stand in for the platform's services: the program's message box, the default
// error report for an exception that escapes a command, the user's decimal separator and the
// file dialogs.

#include <QFileDialog>
#include <QHash>
#include <QIcon>
#include <QString>
#include <exception>
#include <functional>

class QAbstractButton;
class QMessageBox;
class QWidget;

namespace ocenium::ui {

/// The program's own message box: caption "Внимание!", text, a single OK button, no icon, no
/// owner window. Returns when the user has closed it.
void ShowWarning(const QString& text);

/// The default error report: caption is the application's name (the executable's name without
/// extension), text is `message` with "." appended when its last character sorts after ".",
/// error icon, OK. Returns when the user has closed it.
void ShowErrorReport(const QString& message);

/// Runs a command; an exception that escapes it ends the command and is shown in the default
/// error report, after which the program goes on. Every command handler runs through this.
void RunGuarded(const std::function<void()>& command);

/// The decimal separator of the user's locale as one character for the core's conversions
/// (',' when the locale's separator is not a single ASCII character).
char DecimalSeparator();

/// Gives `box`'s buttons the run's one icon of each kind ("OK", "Yes", "No"). The style makes
/// new icons for every box on desktops that show them (xcb), and Qt's pixmap cache keeps the
/// drawn copies of every icon under the icon's own key: the soak's boxes grew the heap by some
/// 700 KB per 1,000 actions there, towards the cache's 10 MB (#36).
void ShareButtonIcons(const QMessageBox& box);

/// Gives `button` the icon kept under `key`, or keeps its own there when none is yet: what the
/// message boxes and the file dialogs share their buttons' icons with.
void ShareIcon(QHash<QString, QIcon>& kept, const QString& key, QAbstractButton& button);

/// The refusal of a file name typed with a double quote.
inline constexpr char kQuotedNameRefused[] =
    "Имя файла не должно содержать кавычки (\"). Введите другое имя.";

/// The program's open and save dialogs: Qt's own dialog, except that a typed name is taken
/// exactly as typed or refused, and the question before overwriting shows the name as plain
/// text.
class FileDialog : public QFileDialog {
 public:
  FileDialog(QWidget* parent, const QString& caption);
  void accept() override;
};

}  // namespace ocenium::ui
