// Start-up: the application object, the eight windows in their fixed order, the message loop.

#include <QApplication>
#include <exception>

#include "core/file_io.h"
#include "ui/Icons.h"
#include "ui/Platform.h"
#include "ui/Startup.h"
#include "ui/Translations.h"

namespace {

// A backstop only: every command already runs through RunGuarded, because an exception must
// not unwind through Qt's own frames. Anything that still arrives here is reported the same way
// and the program goes on.
class TApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      ocenium::ui::ShowErrorReport(QString::fromStdString(e.what()));
    }
    return false;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  // Before any thread exists, so that it holds for all of them: every write that meets the
  // file-size limit (an estimates file, a chart's bitmap) fails and is reported instead of the
  // signal ending the program with the table lost.
  ocenium::IgnoreFileSizeLimitSignal();
  // The application's name stays the executable's, which the default error report shows.
  TApplication application(argc, argv);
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
    return application.exec();
  } catch (const std::exception& e) {
    // Start-up failed: report it and end.
    ocenium::ui::ShowErrorReport(QString::fromStdString(e.what()));
    return 1;
  }
}
