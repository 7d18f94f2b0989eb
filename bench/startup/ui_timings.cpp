// Timings of the real main window on the current display: Open of the largest table (20 by 20),
// from the file dialog's acceptance to the grid painted, and analysis commands on it, from the key
// press to the output line painted. "Painted" is the end of the main window's next repaint (the
// UpdateRequest that paints and flushes it to the screen).
//
//   ui_timings [ROUNDS]     (run.sh runs it on its Xvfb; prints medians and maxima in ms)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/estimates_file.h"
#include "core/model/table_commands.h"
#include "ui/Startup.h"

namespace {

// Notes when the main window has finished a repaint.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  QWidget* watched = nullptr;
  bool painted = false;

  bool notify(QObject* receiver, QEvent* event) override {
    const bool repaint = receiver == watched && event->type() == QEvent::UpdateRequest;
    const bool result = QApplication::notify(receiver, event);
    if (repaint) painted = true;
    return result;
  }
};

// Processes events until the main window has repainted; the time since `clock` started.
double UntilPainted(TimedApplication& app, const QElapsedTimer& clock) {
  while (!app.painted) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (clock.isValid() && clock.elapsed() > 5000) {
      std::fprintf(stderr, "ui_timings: the main window did not repaint\n");
      std::exit(1);
    }
  }
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-28s median %6.2f ms   max %6.2f ms   (%zu runs)\n", what, ms[ms.size() / 2],
              ms.back(), ms.size());
}

}  // namespace

int main(int argc, char* argv[]) {
  TimedApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;

  // The largest table the program makes: 20 by 20, every estimate with three digits' room.
  QTemporaryDir dir;
  const std::string file = QDir(dir.path()).filePath(QStringLiteral("20x20.ocm")).toStdString();
  {
    ocenium::AnalysisState state;
    ocenium::EstimatesTable table;
    ocenium::LayOutTable(table, ocenium::kMaxCount, ocenium::kMaxCount);
    for (int i = 1; i <= ocenium::kMaxCount; ++i) {
      for (int k = 1; k <= ocenium::kMaxCount; ++k) {
        table.SetCell(k, i, std::to_string((i * 37 + k * 11) % 101));
      }
    }
    state.AlternativeCount = state.CriterionCount = ocenium::kMaxCount;
    state.EstimatesAccepted = true;
    ocenium::SaveEstimatesFile(state, table, file);
  }

  ocenium::ui::TWindows windows;
  TForm1* form = windows.Form1.get();
  form->show();
  if (!QTest::qWaitForWindowExposed(form)) return 1;
  form->activateWindow();
  // Without a window manager the window may never count as active; the keys go to it anyway,
  // so the result is dropped ((void): Qt marks it [[nodiscard]]).
  (void)QTest::qWaitForWindowActive(form, 2000);
  app.watched = form;

  std::vector<double> open;
  std::vector<double> openCommand;  // until the command returns: dialog gone, table read
  for (int round = 0; round < std::max(5, rounds / 5); ++round) {
    QElapsedTimer clock;
    // The dialog runs its own loop; accept it with the file chosen as soon as it is up.
    QTimer::singleShot(0, form, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      dialog->selectFile(QString::fromStdString(file));
      app.painted = false;
      clock.start();
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept checks the name
    });
    QTest::keySequence(form, QKeySequence(QStringLiteral("Ctrl+O")));
    openCommand.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    open.push_back(UntilPainted(app, clock));
  }
  Report("Open 20x20, command only", openCommand);
  Report("Open 20x20, to painted", open);

  const std::pair<const char*, const char*> commands[] = {
      {"Ctrl+F1", "lexicographic (Ctrl+F1)"},
      {"Ctrl+F2", "Pareto set (Ctrl+F2)"},
      {"Ctrl+Alt+O", "generalized (Ctrl+Alt+O)"},
      {"Ctrl+F4", "gambler (Ctrl+F4)"},
  };
  for (const auto& [keys, name] : commands) {
    std::vector<double> ms;
    for (int round = 0; round < rounds; ++round) {
      QElapsedTimer clock;
      app.painted = false;
      clock.start();
      QTest::keySequence(form, QKeySequence(QString::fromLatin1(keys)));
      ms.push_back(UntilPainted(app, clock));
    }
    Report(name, ms);
  }
  return 0;
}
