// Prints the charts page from the real charts window, as a user gets there: the program's
// windows started as the program starts them, a new table of 3 alternatives and 2 criteria typed
// and accepted, the gambler's analysis run, the charts window opened with every criterion and
// the gambler's scores picked, the choice under "Печать:" made ("Все графики" unless
// `--choice 0|1|2` says otherwise) and "   Печать" pressed. The page goes to the system's default
// printer. Used by the end-to-end print test (print_e2e.sh) under a private scheduler.
//
// Exit status 0 when the page was handed over without a message; 1 with every message box's text
// on stderr otherwise; 77 (skipped) when asked for a PDF file instead.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "tests/ui/modal_driver.h"
#include "ui/EstimatesModel.h"
#include "ui/Startup.h"
#include "ui/chart/bar_chart.h"

using ocenium::ui::testing::Child;
using ocenium::ui::testing::ModalDriver;

namespace {

void Trigger(TForm1& form, const char* name) {
  auto* action = form.findChild<QAction*>(QLatin1String(name));
  if (action == nullptr) {
    std::fprintf(stderr, "no menu entry %s\n", name);
    std::exit(1);
  }
  action->trigger();
}

/// Picks an entry of a list as a user does: the list shows it, then the pick is reported.
void Pick(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  emit list->activated(index);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (application.arguments().contains(QStringLiteral("--pdf"))) {
    // print_e2e.sh asks for a PDF file when no private print queue can run (not root); the
    // window prints only on the default printer, so this run is skipped, and says why.
    std::fprintf(stderr,
                 "ui_print_charts_window: SKIPPED: the charts window prints on the default "
                 "printer only, and a private print queue needs root\n");
    return 77;
  }
  int choice = 2;
  if (const qsizetype at = application.arguments().indexOf(QStringLiteral("--choice"));
      at >= 0 && at + 1 < application.arguments().size())
    choice = application.arguments().at(at + 1).toInt();
  ocenium::ui::TWindows windows;
  TForm1& main = *windows.Form1;
  TGraphForm& charts = *windows.GraphForm;
  main.show();
  ModalDriver modals;

  modals.Then([](QDialog* dialog) {
    auto* form2 = qobject_cast<TForm2*>(dialog);
    Child<QSpinBox>(form2, "CSpinEdit1")->setValue(2);  // criteria
    Child<QSpinBox>(form2, "CSpinEdit2")->setValue(3);  // alternatives
    ModalDriver::Click(Child<QPushButton>(form2, "BitBtn2"));
  });
  Trigger(main, "N19");
  const char* rows[3][2] = {{"60", "80"}, {"90", "40"}, {"70", "70"}};
  QAbstractItemModel* grid = ocenium::ui::testing::Child<QTableView>(&main, "StringGrid1")->model();
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 2; ++k)
      grid->setData(grid->index(i, k), QString::fromLatin1(rows[i][k]), Qt::EditRole);
  Trigger(main, "N20");  // accepted: one message box, answered with OK
  Trigger(main, "N13");  // the gambler's analysis
  const qsizetype expectedBoxes = modals.boxes.size();

  modals.Then([&charts, choice](QDialog*) {
    QTimer::singleShot(0, &charts, [&charts, choice] {
      Pick(Child<QComboBox>(&charts, "ComboBox1"), 0);  // "Все критерии"
      Pick(Child<QComboBox>(&charts, "ComboBox2"), ocenium::miGambler);
      QTest::mouseClick(Child<TRadioGroup>(&charts, "RadioGroup2")->Button(choice), Qt::LeftButton);
      QTest::mouseClick(Child<QPushButton>(&charts, "BitBtn1"), Qt::LeftButton);
      charts.reject();
    });
  });
  Trigger(main, "N36");

  int status = 0;
  if (!main.State().MethodDone[ocenium::miGambler] ||
      Child<TRadioGroup>(&charts, "RadioGroup2")->ItemIndex() != choice ||
      Child<ocenium::chart::BarChart>(&charts, "Chart2")->Series(0).Count() != 3 ||
      modals.pendingHandlers() != 0) {
    std::fprintf(stderr, "the charts window was not reached as planned\n");
    status = 1;
  }
  for (qsizetype i = expectedBoxes; i < modals.boxes.size(); ++i) {
    std::fprintf(stderr, "%s\n", qPrintable(modals.boxes[i].text));
    status = 1;
  }
  return status;
}
