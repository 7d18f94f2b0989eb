// Soak: a long seeded random session through the real windows, with the resident memory sampled
// every 500 actions. Not a test: it prints the samples and whether memory stayed flat after the
// warm-up (less than 10 % growth from action 2,000 to the last), for bench/README.md.
//
//   soak [ACTIONS [SEED]]     defaults 10000 and 20261216; run with QT_QPA_PLATFORM=offscreen
//
// A short run is also a test (soak_2000_actions, under the sanitizers too): it fails on a crash,
// a sanitizer finding, or an action that does not finish within OCENIUM_SOAK_STALL_SECONDS
// (default 60), when it names the window that waits and exits with status 3.
//
// Actions: every menu command (through its action), cells typed, tables saved and opened again,
// the coefficient dialogs answered, the charts window with its lists, switches, scroll bars and
// a bitmap saved, the Pareto plot and the About box shown and hidden.

#include <malloc.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/ui/modal_driver.h"
#include "ui/Platform.h"
#include "ui/Startup.h"

namespace {

using ocenium::ui::testing::Child;
using ocenium::ui::testing::ModalDriver;

/// Bytes the program holds from malloc, in kilobytes: what a leak would grow, unlike the
/// resident size, which also follows the allocator's free lists and the caches.
long HeapInUseKilobytes() { return static_cast<long>(mallinfo2().uordblks / 1024); }

/// Freed bytes the allocator keeps for reuse, in kilobytes: resident as far as they were touched,
/// so the resident size can grow with them while the heap in use does not.
long HeapFreeKilobytes() { return static_cast<long>(mallinfo2().fordblks / 1024); }

/// Top-level windows shown at least once: each keeps its window and backing store (its pixels,
/// a few hundred KB to 2.5 MB) while hidden, so the first showing of a rarely used window is a
/// step up that stays.
int WindowsShown() {
  int shown = 0;
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowHandle() != nullptr && widget->testAttribute(Qt::WA_WState_Created)) ++shown;
  }
  return shown;
}

/// A size in kilobytes from /proc/self/status: "VmRSS" (resident), "RssFile" (the resident
/// pages of mapped files, the fonts among them, which the system may drop and read again).
long StatusKilobytes(const QByteArray& field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field + ':'))
      return line.mid(field.size() + 1).trimmed().split(' ').front().toLong();
  }
  return -1;
}
long ResidentKilobytes() { return StatusKilobytes("VmRSS"); }

class Soak {
 public:
  explicit Soak(quint32 seed) : random_(seed) {
    windows_.Form1->show();
    separator_ = QLatin1Char(ocenium::ui::DecimalSeparator());
  }

  /// What the session did, as a check that it did something.
  QString Summary() const {
    return QStringLiteral(
               "%1 message boxes, %2 overwrite questions, %3 output lines written, %4 dialogs "
               "answered again after a refusal, %5 cancelled after two")
        .arg(boxes_)
        .arg(questions_)
        .arg(lines_)
        .arg(answers_.reanswered)
        .arg(answers_.cancelledAfterRefusals);
  }

  void Step() {
    boxes_ += static_cast<int>(answers_.boxes.size());
    questions_ += static_cast<int>(answers_.questions.size());
    // The driver's records, which would otherwise grow with the run as the program does not.
    answers_.boxes.clear();
    answers_.questions.clear();
    answers_.questionFormats.clear();
    answers_.dialogs.clear();
    const int pick = Pick(100);
    if (pick < 25) return TypeCell();
    if (pick < 30) return NewTable();
    if (pick < 36) return Run("N20");  // accept
    if (pick < 40) return Run("N23");  // edit
    if (pick < 48) return Run(kReshape[Pick(4)]);
    if (pick < 68) {
      const QString before = Outputs();
      Run(kAnalyses[Pick(9)]);
      if (Outputs() != before) ++lines_;
      return;
    }
    if (pick < 72) return Coefficients();
    if (pick < 75) return Hurwitz();
    if (pick < 83) return Charts();
    if (pick < 88) return SaveTable();
    if (pick < 93) return OpenTable();
    if (pick < 96) return ParetoPlot();
    About();
  }

 private:
  QString Outputs() const {
    QString all;
    for (const char* name : {"Memo1", "Memo2", "Memo3"}) {
      all += Child<QPlainTextEdit>(windows_.Form1.get(), name)->toPlainText();
    }
    return all;
  }

  static constexpr const char* kReshape[] = {"N26", "N27", "N28", "N29"};
  static constexpr const char* kAnalyses[] = {"N6",  "N8",  "N10", "N16", "N17",
                                              "N13", "N14", "N18", "N9"};

  int Pick(int n) { return static_cast<int>(random_.bounded(static_cast<quint32>(n))); }

  void Run(const char* name) {
    auto* action = windows_.Form1->findChild<QAction*>(QString::fromLatin1(name));
    if (action == nullptr) qFatal("no action %s", name);
    action->trigger();
    // A non-modal window the command showed stays open only for a while.
    if (windows_.Graf->isVisible() && Pick(2) == 0) windows_.Graf->hide();
  }

  QString RandomCellText() {
    switch (Pick(7)) {
      case 0:
        return QStringLiteral("abc");
      case 6: {
        // Any script: the fonts' glyph caches see new characters all the time.
        // Diagnosis: OCENIUM_SOAK_LATIN_ONLY maps them to 26 letters, the same session
        // otherwise, which tells the font caches' share of the growth from the rest.
        static const bool latinOnly = qEnvironmentVariableIsSet("OCENIUM_SOAK_LATIN_ONLY");
        QString text;
        for (int i = 0; i < 1 + Pick(8); ++i) {
          const int code = 0x400 + Pick(0x9000);
          text += QChar(static_cast<char16_t>(latinOnly ? 'a' + code % 26 : code));
        }
        return text;
      }
      case 1:
        return QString::number(Pick(200) - 50);
      case 2:
        return QStringLiteral(" 0x%1").arg(Pick(100), 0, 16);
      case 3:
        return QString(Pick(300), QLatin1Char('7'));  // long texts
      default:
        return QString::number(Pick(101));
    }
  }

  void TypeCell() {
    auto* grid = windows_.Form1->findChild<QTableView*>(QStringLiteral("StringGrid1"));
    QAbstractItemModel* model = grid->model();
    if (model->rowCount() == 0 || model->columnCount() == 0) return;
    if (Pick(3) == 0) {
      // The whole table, as a student types it: estimates, now and then a slip.
      for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
          const QModelIndex cell = model->index(row, column);
          model->setData(cell, Pick(50) == 0 ? RandomCellText() : QString::number(Pick(101)),
                         Qt::EditRole);
        }
      }
      return;
    }
    const QModelIndex cell = model->index(Pick(model->rowCount()), Pick(model->columnCount()));
    grid->setCurrentIndex(cell);
    model->setData(cell, RandomCellText(), Qt::EditRole);  // refused unless editing is on
  }

  void NewTable() {
    const int alternatives = 2 + Pick(19);
    const int criteria = 2 + Pick(19);
    const bool ok = Pick(4) != 0;
    answers_.onDialog = [=](QDialog* dialog) {
      auto* form2 = qobject_cast<TForm2*>(dialog);
      if (form2 == nullptr) return dialog->reject();
      Child<QSpinBox>(form2, "CSpinEdit1")->setValue(criteria);
      Child<QSpinBox>(form2, "CSpinEdit2")->setValue(alternatives);
      Child<QPushButton>(form2, ok ? "BitBtn2" : "BitBtn1")->click();
    };
    Run("N19");
  }

  void Coefficients() {
    const int m = windows_.Form1->State().CriterionCount;
    const bool valid = Pick(3) != 0;
    const QChar separator = separator_;
    answers_.onDialog = [=](QDialog* dialog) {
      auto* form3 = qobject_cast<TForm3*>(dialog);
      if (form3 == nullptr) return dialog->reject();
      auto* grid = Child<QTableWidget>(form3, "StringGrid1");
      for (int c = 0; c < m && c < grid->columnCount(); ++c) {
        if (grid->item(0, c) == nullptr) grid->setItem(0, c, new QTableWidgetItem);
        // Dyadic fractions sum to exactly 1.
        const double value = c + 1 < m ? 1.0 / 32 : 1.0 - (m - 1) / 32.0;
        grid->item(0, c)->setText(
            valid ? QString::number(value, 'g', 17).replace(QLatin1Char('.'), separator)
                  : QStringLiteral("0") + separator + QStringLiteral("7"));
      }
      Child<QPushButton>(form3, "Button1")->click();
      if (form3->isVisible()) Child<QPushButton>(form3, "Button2")->click();
    };
    Run("D1");
  }

  void Hurwitz() {
    const QString value =
        Pick(3) == 0 ? QStringLiteral("x") : QStringLiteral("0") + separator_ + "5";
    answers_.onDialog = [=](QDialog* dialog) {
      auto* form4 = qobject_cast<TForm4*>(dialog);
      if (form4 == nullptr) return dialog->reject();
      Child<QLineEdit>(form4, "Edit1")->setText(value);
      Child<QPushButton>(form4, "Button1")->click();
      if (form4->isVisible()) form4->close();
    };
    Run("N12");
  }

  void Charts() {
    const int steps = 1 + Pick(6);
    std::vector<int> moves;
    moves.reserve(static_cast<std::size_t>(steps) * 2);
    for (int i = 0; i < steps * 2; ++i) moves.push_back(Pick(100));
    const QString bitmap = folder_.filePath(QStringLiteral("charts.bmp"));
    answers_.onDialog = [=](QDialog* dialog) {
      if (qobject_cast<QFileDialog*>(dialog) != nullptr) {
        ModalDriver::ChooseFile(dialog, bitmap);
        return;
      }
      auto* charts = qobject_cast<TGraphForm*>(dialog);
      if (charts == nullptr) return dialog->reject();
      for (std::size_t i = 0; i + 1 < moves.size(); i += 2) {
        const int what = moves[i] % 6;
        const int value = moves[i + 1];
        if (what == 0) {
          auto* list = Child<QComboBox>(charts, "ComboBox1");
          if (list->count() > 0) {
            list->setCurrentIndex(value % list->count());
            emit list->activated(list->currentIndex());
          }
        } else if (what == 1) {
          auto* list = Child<QComboBox>(charts, "ComboBox2");
          if (list->count() > 0) {
            list->setCurrentIndex(value % list->count());
            emit list->activated(list->currentIndex());
          }
        } else if (what == 2) {
          Child<QCheckBox>(charts, value % 2 == 0 ? "CheckBox1" : "CheckBox2")->click();
        } else if (what == 3) {
          const char* bars[] = {"ScrollBar1", "ScrollBar2", "ScrollBar3",
                                "ScrollBar4", "ScrollBar5", "ScrollBar6"};
          auto* bar = Child<QScrollBar>(charts, bars[value % 6]);
          bar->setValue(bar->minimum() + value * (bar->maximum() - bar->minimum()) / 100);
        } else if (what == 4 && value < 30) {
          Child<TRadioGroup>(charts, "RadioGroup1")->SetItemIndex(value % 3);
          Child<QAbstractButton>(charts, "BitBtn2")->click();
        }
      }
      dialog->reject();
    };
    Run("N36");
  }

  // Tables go to one of many folders, as a student's do, so that the file dialogs see new ones.
  QString TablePath(int files) {
    const QString folder = folder_.filePath(QStringLiteral("work%1").arg(Pick(40)));
    QDir().mkpath(folder);
    return folder + QStringLiteral("/table%1.ocm").arg(Pick(files));
  }

  void SaveTable() {
    const QString path = TablePath(3);
    answers_.onDialog = [=](QDialog* dialog) { ModalDriver::ChooseFile(dialog, path); };
    Run("N34");
  }

  void OpenTable() {
    const QString path = TablePath(4);
    answers_.onDialog = [=](QDialog* dialog) { ModalDriver::ChooseFile(dialog, path); };
    Run("N35");
  }

  void ParetoPlot() {
    answers_.onDialog = [](QDialog* dialog) { dialog->reject(); };
    Run("N9");
  }

  void About() {
    Run("N32");
    windows_.AboutBox->hide();
  }

  int boxes_ = 0;
  int questions_ = 0;
  int lines_ = 0;
  QRandomGenerator random_;
  QTemporaryDir folder_;
  QChar separator_;
  ocenium::ui::TWindows windows_;
  ModalDriver answers_;
};

}  // namespace

// Names the modal window an action waits in, and ends the run: a hang must fail, not wait for
// ever. The timer runs inside the modal window's own event loop.
void StartStallWatch(const int& action) {
  const int limit = qEnvironmentVariableIsSet("OCENIUM_SOAK_STALL_SECONDS")
                        ? qEnvironmentVariableIntValue("OCENIUM_SOAK_STALL_SECONDS")
                        : 60;
  auto* watch = new QTimer(qApp);
  QObject::connect(watch, &QTimer::timeout, qApp, [&action, limit, last = -1, since = 0]() mutable {
    if (action != last) {
      last = action;
      since = 0;
      return;
    }
    if (++since < limit) return;
    QString where = QStringLiteral("no modal window");
    if (const QWidget* modal = QApplication::activeModalWidget()) {
      where = QStringLiteral("%1 \"%2\"")
                  .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
      if (const auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        where += QStringLiteral(", name field: ") + name->text();
    }
    std::fprintf(stderr, "action %d has not finished after %d s; waiting in %s\n", action, limit,
                 qPrintable(where));
    std::fflush(stderr);
    std::_Exit(3);
  });
  watch->start(1000);
}

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Diagnosis: the size of Qt's pixmap cache (10 MB by default), where the style keeps what it
  // has drawn; 0 shows how much of the growth is that cache filling.
  if (qEnvironmentVariableIsSet("OCENIUM_SOAK_PIXMAP_CACHE_KB"))
    QPixmapCache::setCacheLimit(qEnvironmentVariableIntValue("OCENIUM_SOAK_PIXMAP_CACHE_KB"));
  const int actions = argc > 1 ? std::stoi(argv[1]) : 10000;
  const quint32 seed = argc > 2 ? static_cast<quint32>(std::stoul(argv[2])) : 20261216u;
  Soak soak(seed);
  std::printf("seed %u\n%8s %10s %10s %8s %10s %10s %10s\n", seed, "action", "RSS (KB)",
              "heap (KB)", "windows", "files (KB)", "anon (KB)", "free (KB)");
  std::vector<long> samples{ResidentKilobytes()};
  std::vector<long> heap{HeapInUseKilobytes()};
  std::printf("%8d %10ld %10ld %8d %10ld %10ld %10ld\n", 0, samples.back(), heap.back(),
              WindowsShown(), StatusKilobytes("RssFile"), StatusKilobytes("RssAnon"),
              HeapFreeKilobytes());
  const bool trim = qEnvironmentVariableIsSet("OCENIUM_SOAK_TRIM");
  int action = 0;
  StartStallWatch(action);
  for (int i = 1; i <= actions; ++i) {
    action = i;
    soak.Step();
    if (i % 500 == 0) {
      QCoreApplication::processEvents();
      // Diagnosis: hands the allocator's free pages back first, so that the resident size
      // shows what the program holds rather than what the allocator keeps for reuse.
      if (trim) malloc_trim(0);
      samples.push_back(ResidentKilobytes());
      heap.push_back(HeapInUseKilobytes());
      std::printf("%8d %10ld %10ld %8d %10ld %10ld %10ld\n", i, samples.back(), heap.back(),
                  WindowsShown(), StatusKilobytes("RssFile"), StatusKilobytes("RssAnon"),
                  HeapFreeKilobytes());
      std::fflush(stdout);
    }
  }
  constexpr int kWarmUp = 2000;
  if (actions >= kWarmUp + 500) {
    const long warm = samples[kWarmUp / 500];
    const double growth =
        100.0 * static_cast<double>(samples.back() - warm) / static_cast<double>(warm);
    std::printf("growth from action %d to %d: %.1f %% (%s)\n", kWarmUp, actions, growth,
                growth < 10.0 ? "flat" : "GROWS");
    std::printf("heap in use from action %d to %d: %ld KB -> %ld KB\n", kWarmUp, actions,
                heap[kWarmUp / 500], heap.back());
  }
  // Once every window exists: the aim is at most 2 % from action 10,000 on. A sample depends on
  // what the last action left open, so each end is the mean of the five samples up to it.
  constexpr int kAllWindows = 10000;
  if (actions >= kAllWindows + 2500 && samples.size() >= 5) {
    const auto mean = [](const std::vector<long>& values, std::size_t end) {
      double sum = 0;
      for (std::size_t i = end - 4; i <= end; ++i) sum += static_cast<double>(values[i]);
      return sum / 5;
    };
    const std::size_t from = kAllWindows / 500;
    const std::size_t to = samples.size() - 1;
    const double growth = 100.0 * (mean(samples, to) - mean(samples, from)) / mean(samples, from);
    const double heapPerThousand =
        (mean(heap, to) - mean(heap, from)) / (static_cast<double>(actions - kAllWindows) / 1000.0);
    std::printf(
        "resident memory from action %d to %d (means of five samples): %.0f KB -> %.0f KB, "
        "%+.1f %% (%s); heap %+.0f KB per 1,000 actions\n",
        kAllWindows, actions, mean(samples, from), mean(samples, to), growth,
        growth <= 2.0 ? "flat" : "GROWS", heapPerThousand);
  }
  std::printf("%s\n", qPrintable(soak.Summary()));
  std::fflush(stdout);
  // Diagnosis: ends without freeing anything, so that a heap profiler lists what is held at the
  // last action as not freed, site by site (bench/README.md compares two lengths).
  if (qEnvironmentVariableIsSet("OCENIUM_SOAK_EXIT_AT_END")) std::_Exit(0);
  return 0;
}
