// Where start-up goes: the time since main() and the resident memory after each step of the
// program's start-up (the application object, the translations, the eight windows in their
// order, showing the main window, its first paint) and after a second of idling. Run it on the
// display the program would use; each step also pays the toolkit's first use of whatever it
// needs, so a step's cost moves to the next one that needs the same thing when it is deferred.

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <memory>

#include "ui/Icons.h"
#include "ui/Startup.h"
#include "ui/Translations.h"

namespace {

QElapsedTimer clock_;
double last_ = 0;

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * 4;
}

void Step(const char* what) {
  const double now = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
  std::printf("%-26s %8.1f ms  %+7.1f ms  %7.1f MB\n", what, now, now - last_,
              static_cast<double>(ResidentKiB()) / 1024);
  last_ = now;
}

}  // namespace

int main(int argc, char* argv[]) {
  clock_.start();
  QApplication application(argc, argv);
  Step("QApplication");
  const ocenium::ui::QtTranslations
      qtTranslations;  // loaded on the first input, as the program does
  Step("Qt's translations");
  QApplication::setWindowIcon(ocenium::ui::ApplicationIcon());
  Step("window icon");
  // The windows in the order TWindows creates them.
  auto form1 = std::make_unique<TForm1>();
  Step("Form1");
  auto form2 = std::make_unique<TForm2>();
  Step("Form2");
  auto error = std::make_unique<TError>();
  Step("Error");
  auto graf = std::make_unique<TGraf>();
  Step("Graf");
  auto form3 = std::make_unique<TForm3>(form1->State(), form1->Table());
  Step("Form3");
  auto form4 = std::make_unique<TForm4>(form1->State());
  Step("Form4");
  auto graphForm = std::make_unique<TGraphForm>(form1->State(), form1->Table());
  Step("GraphForm");
  auto aboutBox = std::make_unique<TAboutBox>();
  Step("AboutBox");
  form1->show();
  Step("Form1 shown");
  // The step is timed however the wait ends ((void): Qt marks its result [[nodiscard]]).
  (void)QTest::qWaitForWindowExposed(form1.get());
  QCoreApplication::processEvents();
  Step("Form1 exposed and painted");
  QTimer::singleShot(1000, &application, [] {
    Step("after 1 s idle");
    QApplication::quit();
  });
  return QApplication::exec();
}
