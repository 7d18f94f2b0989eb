// A turn of the charts window's first chart in the real window, as a person turns it: the
// window shown on the current X display with "Все критерии" of a 20 x 20 table in the free 3D
// view, the rotation bar given the focus, and 100 presses of the Left key posted 16.4 ms apart
// (a 61 Hz key repeat). Every paint of the chart is timed as it ends, with the drawing thread's
// CPU time for it. Prints the number of steps and frames, the intervals between frames (median,
// maximum) and the CPU time per frame (median, maximum). A frame dropped shows as fewer frames
// than steps: two steps drawn as one. Run by bench/chart/turn.sh on a private Xvfb.
//   turn_probe [STEPS [ALTERNATIVES CRITERIA]]

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"
#include "tests/ui/modal_driver.h"
#include "ui/Graphunit.h"
#include "ui/chart/bar_chart.h"

namespace {

using ocenium::ui::testing::Child;
using Clock = std::chrono::steady_clock;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Times each paint of one widget around its delivery.
class Probe : public QApplication {
 public:
  using QApplication::QApplication;
  QObject* watched = nullptr;
  bool recording = false;
  std::vector<double> ends;  ///< ms since the first step
  std::vector<double> cpu;   ///< ms of this thread's CPU per paint
  Clock::time_point start;

  bool notify(QObject* receiver, QEvent* event) override {
    if (!recording || receiver != watched || event->type() != QEvent::Paint)
      return QApplication::notify(receiver, event);
    const double before = ThreadCpuMs();
    const bool result = QApplication::notify(receiver, event);
    cpu.push_back(ThreadCpuMs() - before);
    ends.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    return result;
  }
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  Probe app(argc, argv);
  const int steps = argc > 1 ? std::stoi(argv[1]) : 100;
  const int n = argc > 3 ? std::stoi(argv[2]) : 20;
  const int m = argc > 3 ? std::stoi(argv[3]) : 20;
  ocenium::AnalysisState state;
  ocenium::EstimatesTable table;
  state.AlternativeCount = n;
  state.CriterionCount = m;
  state.EstimatesAccepted = true;
  table.SetColCount(m + 1);
  table.SetRowCount(n + 1);
  for (int k = 1; k <= m; ++k)
    for (int i = 1; i <= n; ++i)
      table.SetCell(k, i, std::to_string((i * 37 + k * 23 + i * k * 7) % 101));
  TGraphForm form(state, table);
  form.FillCriterionList(m);
  Child<QComboBox>(&form, "ComboBox1")->setCurrentIndex(0);
  emit Child<QComboBox>(&form, "ComboBox1")->activated(0);
  auto* chart = Child<ocenium::chart::BarChart>(&form, "Chart1");
  auto* rotation = Child<QScrollBar>(&form, "ScrollBar2");
  form.show();
  // The free view, as the first move of the rotation bar leaves it, then the bar given focus.
  rotation->setValue(345);
  rotation->setFocus();
  app.watched = chart;

  int sent = 0;
  QTimer keys;
  keys.setTimerType(Qt::PreciseTimer);
  keys.setInterval(0);
  Clock::time_point next;
  // Posted as the window system's key presses would be, each in its own pass of the loop.
  QObject::connect(&keys, &QTimer::timeout, &app, [&] {
    const auto now = Clock::now();
    if (now < next) return;
    if (sent == 0) {
      app.start = now;
      app.recording = true;
    }
    QCoreApplication::postEvent(rotation,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier));
    QCoreApplication::postEvent(rotation,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier));
    ++sent;
    next = app.start + std::chrono::microseconds(16400LL * sent);
    if (sent == steps) {
      keys.stop();
      QTimer::singleShot(200, &app, [&] { app.quit(); });
    }
  });
  // Start once the window is on the screen and painted.
  QTimer::singleShot(500, &app, [&] { keys.start(); });
  app.exec();

  std::vector<double> intervals;
  for (std::size_t i = 1; i < app.ends.size(); ++i)
    intervals.push_back(app.ends[i] - app.ends[i - 1]);
  const double maxInterval =
      intervals.empty() ? 0.0 : *std::max_element(intervals.begin(), intervals.end());
  const double maxCpu = app.cpu.empty() ? 0.0 : *std::max_element(app.cpu.begin(), app.cpu.end());
  std::printf(
      "%d x %d, %d steps 16.4 ms apart: %zu frames; interval median %.1f ms, max %.1f ms;"
      " CPU per frame median %.2f ms, max %.2f ms; rotation %d\n",
      n, m, steps, app.ends.size(), Median(intervals), maxInterval, Median(app.cpu), maxCpu,
      chart->Rotation());
  return 0;
}
