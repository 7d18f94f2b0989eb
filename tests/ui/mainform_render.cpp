// Renders the main window offscreen to PNG in three states, for looking at it:
//   mainform_render <folder>  ->  main-window-start.png, main-window-editing.png,
//                                 main-window-results.png
// Driven through the real commands, as the tests drive it.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "tests/ui/modal_driver.h"
#include "ui/EstimatesModel.h"
#include "ui/Platform.h"
#include "ui/Startup.h"

using ocenium::ui::testing::Child;
using ocenium::ui::testing::ModalDriver;

namespace {

// The name is matched against objectName through the whole tree under the form, and the result is
// used at once, so it must belong to an existing action.
void Trigger(TForm1* form, const char* name) {
  form->findChild<QAction*>(QString::fromLatin1(name))->trigger();
}

// Column and row count from 1 while the model counts from 0: column 2, row 3 becomes index(2, 1).
// With finish false, Return is not sent and the editor stays open.
void TypeCell(TForm1* form, int col, int row, const QString& text, bool finish = true) {
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form)) qWarning("the main window did not become active");
  QTableView* grid = Child<QTableView>(form, "StringGrid1");
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(row - 1, col - 1));
  QTest::keyClick(grid, Qt::Key_F2);
  // The editor is reached through keyboard focus, which is why the window has to be active before
  // F2 is sent.
  QWidget* editor = QApplication::focusWidget();
  QTest::keyClicks(editor, text);
  if (finish) {
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
}

// Pending events run first so that the grab shows the latest state. Returns false if the PNG can't
// be written.
bool Save(TForm1* form, const QDir& dir, const char* name) {
  QCoreApplication::processEvents();
  return form->grab().save(dir.filePath(QString::fromLatin1(name)));
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  ocenium::ui::TWindows windows;
  ModalDriver modals;
  TForm1* form = windows.Form1.get();
  form->show();
  if (!QTest::qWaitForWindowExposed(form)) return 1;
  bool ok = Save(form, dir, "main-window-start.png");

  // A 3 x 2 table being typed, the editor open on the last cell.
  modals.Then([](QDialog* dialog) {
    auto* form2 = qobject_cast<TForm2*>(dialog);
    // These sizes must agree with the cells array below, 2 across and 3 down.
    Child<QSpinBox>(form2, "CSpinEdit1")->setValue(2);
    Child<QSpinBox>(form2, "CSpinEdit2")->setValue(3);
    ModalDriver::Click(Child<QPushButton>(form2, "BitBtn2"));
  });
  // trigger() runs directly connected slots before it returns, so the dialog's handler has to be
  // registered beforehand.
  Trigger(form, "N19");
  const char* cells[3][2] = {{"60", "80"}, {"90", "40"}, {"70", "70"}};
  // Only i = 2, k = 1, the final "70", is typed without Return.
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 2; ++k)
      TypeCell(form, k + 1, i + 1, QString::fromLatin1(cells[i][k]), !(i == 2 && k == 1));
  // Save stands before && so that an earlier failure doesn't skip this picture.
  ok = Save(form, dir, "main-window-editing.png") && ok;

  // Accepted, coefficients entered, every analysis run.
  Trigger(form, "N20");
  Trigger(form, "N6");
  Trigger(form, "N8");
  // The coefficients are spelled with the separator the UI uses, giving 0.25 or 0,25.
  const QChar separator = QLatin1Char(ocenium::ui::DecimalSeparator());
  modals.Then([separator](QDialog* dialog) {
    auto* form3 = qobject_cast<TForm3*>(dialog);
    const QStringList texts = {QStringLiteral("0") + separator + QStringLiteral("25"),
                               QStringLiteral("0") + separator + QStringLiteral("75")};
    for (int c = 0; c < 2; ++c) {
      // item() is null for a cell that was never filled; setItem hands the new item to the table,
      // which owns it.
      if (Child<QTableWidget>(form3, "StringGrid1")->item(0, c) == nullptr)
        Child<QTableWidget>(form3, "StringGrid1")->setItem(0, c, new QTableWidgetItem);
      Child<QTableWidget>(form3, "StringGrid1")->item(0, c)->setText(texts[c]);
    }
    ModalDriver::Click(Child<QPushButton>(form3, "Button1"));
  });
  Trigger(form, "D1");
  Trigger(form, "N16");
  ok = Save(form, dir, "main-window-results.png") && ok;
  return ok ? 0 : 1;
}
