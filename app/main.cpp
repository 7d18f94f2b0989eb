// Start-up: the command line, the application object, the eight windows in their fixed order,
// the message loop.

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <exception>

#include "core/document/file_io.h"
#include "ui/CommandLine.h"
#include "ui/Icons.h"
#include "ui/KeyForwarder.h"
#include "ui/Platform.h"
#include "ui/Startup.h"
#include "ui/Translations.h"

namespace {

// A backstop only: every command already runs through RunGuarded, because an exception must
// not unwind through Qt's own frames. Anything that still arrives here is reported the same way
// and the program goes on.
// The keys from the keyboard are seen here first, before any event filter: with a screen reader
// they go through the key forwarder, which asks the reader about each one and hands them on in
// order.
class TApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      if (keys_.Take(receiver, event)) return true;
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      ocenium::ui::ShowErrorReport(QString::fromStdString(e.what()));
    }
    return false;
  }

 private:
  ocenium::ui::KeyForwarder keys_;
};

void Print(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

int Usage(const QString& error) {
  Print(stderr, QStringLiteral("ocenium: %1\n\n").arg(error) + ocenium::ui::CommandLineHelp());
  return 2;
}

// The manual in the desktop's browser. The program's folder comes from /proc, as no toolkit
// runs yet; xdg-open gets the page as one argument, no shell.
int OpenManual() {
  const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  const QString page = ocenium::ui::ManualPath(QFileInfo(program).absolutePath());
  if (page.isEmpty()) {
    Print(stderr, QStringLiteral("ocenium: руководство пользователя не установлено\n"));
    return 1;
  }
  if (!QProcess::startDetached(QStringLiteral("xdg-open"),
                               {QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded)})) {
    Print(stderr,
          QStringLiteral("ocenium: не удалось запустить xdg-open; руководство: %1\n").arg(page));
    return 1;
  }
  return 0;
}

// Help, version and the manual answer before the toolkit starts: they need no display.
int AnswerOnTerminal(ocenium::ui::CommandLine::Action action) {
  using Action = ocenium::ui::CommandLine::Action;
  switch (action) {
    case Action::Help:
      Print(stdout, ocenium::ui::CommandLineHelp());
      return 0;
    case Action::Version:
      Print(stdout, QStringLiteral("ocenium " OCENIUM_VERSION "\n"));
      return 0;
    case Action::Manual:
      return OpenManual();
    case Action::Run:
    case Action::Error:
      break;
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Before any thread exists, so that it holds for all of them: every write that meets the
  // file-size limit (an estimates file, a chart's bitmap) fails and is reported instead of the
  // signal ending the program with the table lost.
  ocenium::IgnoreFileSizeLimitSignal();
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const auto terminal = ocenium::ui::TerminalRequest(arguments);
  if (terminal != ocenium::ui::CommandLine::Action::Run) return AnswerOnTerminal(terminal);

  // The application's name stays the executable's, which the default error report shows.
  TApplication application(argc, argv);
  // What is left once the toolkit has taken its own options (-platform, -style, …).
  const ocenium::ui::CommandLine commandLine =
      ocenium::ui::ParseCommandLine(QCoreApplication::arguments().mid(1));
  if (commandLine.action == ocenium::ui::CommandLine::Action::Error)
    return Usage(commandLine.error);
  application.setQuitOnLastWindowClosed(true);
  // The desktop entry that launched us (Wayland's app id, the desktop's grouping of windows);
  // X11 matches by WM_CLASS, "ocenium" from the executable, as the entry's StartupWMClass says.
  QGuiApplication::setDesktopFileName(QStringLiteral("ru.ocenium.Ocenium"));
  // Every window, the dialogs and message boxes included, carries the program's icon.
  QApplication::setWindowIcon(ocenium::ui::ApplicationIcon());
  // The program speaks Russian whatever the desktop's language, and so do Qt's own dialogs
  // (file dialogs, buttons) when the translations are installed: from the first input on.
  const ocenium::ui::QtTranslations qtTranslations;
  try {
    ocenium::ui::TWindows windows;
    // Closing the main window ends the program at once, whatever else is still open.
    QObject::connect(windows.Form1.get(), &TForm1::Closed, &application, &QApplication::quit);
    windows.Form1->show();
    // A table given on the command line (a double-click in the file manager) opens as Open
    // opens it, once the main window is up, so that a refusal shows over it.
    if (!commandLine.file.isEmpty()) {
      QTimer::singleShot(0, windows.Form1.get(),
                         [&windows, &commandLine] { windows.Form1->OpenFile(commandLine.file); });
    }
    return application.exec();
  } catch (const std::exception& e) {
    // Start-up failed: report it and end.
    ocenium::ui::ShowErrorReport(QString::fromStdString(e.what()));
    return 1;
  }
}
