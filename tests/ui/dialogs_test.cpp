// The secondary windows driven as a student would: typing, arrow keys, Enter, the buttons and
// the close box; modal message boxes are read and closed by a timer. Runs offscreen.

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOptionSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"
#include "tests/ui/expected_commands.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/table_fixture.h"
#include "ui/Aboutform.h"
#include "ui/Errorform.h"
#include "ui/FileDialogs.h"
#include "ui/Grafunit.h"
#include "ui/Graphunit.h"
#include "ui/IconArt.h"
#include "ui/Icons.h"
#include "ui/Impcrit.h"
#include "ui/Koefgurv.h"
#include "ui/Mainform.h"
#include "ui/Optionsform.h"
#include "ui/Platform.h"

namespace {

using ocenium::ui::testing::Child;
using ocenium::ui::testing::Local;
using ocenium::ui::testing::ModalDriver;

// The main window's toolbar buttons, left to right.
QStringList ToolbarButtons() {
  QStringList names;
  ocenium::ui::testing::ForEachButtonLeftToRight(
      [&names](const ocenium::ui::testing::ExpectedCommand& row) { names.push_back(row.button); });
  return names;
}

// The picture the main window's toolbar button with this name shows; empty when there is none.
QIcon ButtonPicture(const TForm1& form, const QString& name) {
  const auto* button = form.findChild<QToolButton*>(name);
  return button != nullptr ? button->icon() : QIcon();
}

// Typed keys follow the focus, and a window has to be active for its child to hold it. A QVERIFY
// that fails in a helper leaves the helper only: the failure is recorded, but the calling test
// runs on.
void ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
}

// Types into whatever holds the focus now (a cell editor is not the grid itself).
void TypeIntoFocus(const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  QVERIFY(focus != nullptr);
  QTest::keyClicks(focus, text);
}

// Empties the field with real keys before typing, so an empty `text` leaves it blank and each
// character passes the field's own input check, as setValue() would not let it do.
void ReplaceSpinText(QSpinBox* spin, const QString& text) {
  spin->selectAll();
  QTest::keyClick(spin, Qt::Key_Backspace);
  QTest::keyClicks(spin, text);
}

// One of the secondary windows by its instance name; Form3 with state.CriterionCount columns.
std::unique_ptr<QDialog> MakeDialog(const QString& window, ocenium::AnalysisState& state,
                                    ocenium::EstimatesTable& table) {
  if (window == QLatin1String("Form2")) return std::make_unique<TForm2>();
  if (window == QLatin1String("Error")) {
    auto error = std::make_unique<TError>();
    error->SetList(QStringLiteral("Альт.1 и Альт.2 и Альт.3"));
    return error;
  }
  if (window == QLatin1String("Form3")) {
    auto form3 = std::make_unique<TForm3>(state, table);
    form3->PrepareColumns(state.CriterionCount);
    return form3;
  }
  if (window == QLatin1String("Form4")) return std::make_unique<TForm4>(state);
  if (window == QLatin1String("AboutBox")) return std::make_unique<TAboutBox>();
  return nullptr;
}

// A ready state for the coefficients dialog: two alternatives, accepted estimates and a table
// whose row 0 names the criteria. The tests read `state` and `table` afterwards to see what the
// dialog wrote into them.
struct CoefficientsFixture {
  explicit CoefficientsFixture(int criteria) {
    state.AlternativeCount = 2;
    state.CriterionCount = criteria;
    state.EstimatesAccepted = true;
    // One column and one row more than there are criteria and alternatives, for the headings. With
    // 3 criteria the table has 4 columns, and the names stand in columns 1 to 3 of row 0; SetCell
    // takes the column first.
    table.SetColCount(criteria + 1);
    table.SetRowCount(3);
    for (int k = 1; k <= criteria; ++k) {
      table.SetCell(k, 0, "Критерий " + std::to_string(k));
    }
    dialog = std::make_unique<TForm3>(state, table);
    dialog->PrepareColumns(criteria);
  }

  // Opens the cell editor of column `column` in the coefficients' row and types there; the
  // editor stays open.
  void Type(int column, const QString& text) {
    // Moving the current cell makes the grid store and close an editor still open in another cell,
    // so calls for several columns in a row keep the earlier texts. editItem() then gives the
    // focus to the new editor, which is where TypeIntoFocus sends the keys.
    QTableWidget* grid = Child<QTableWidget>(dialog.get(), "StringGrid1");
    grid->setCurrentCell(0, column);
    grid->editItem(grid->item(0, column));
    TypeIntoFocus(text);
  }

  // Members are destroyed in reverse order, so the dialog goes before the state and the table it
  // was built on. Keep it declared last.
  ocenium::AnalysisState state;
  ocenium::EstimatesTable table;
  std::unique_ptr<TForm3> dialog;
};

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // --- The new-table dialog ---

  void newTableYieldsCountsWithinLimits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");
    QTest::newRow("25 is clamped to 20") << "25" << 20;
    QTest::newRow("empty reads as 2") << "" << 2;
    QTest::newRow("1 is clamped to 2") << "1" << 2;
    QTest::newRow("0 is clamped to 2") << "0" << 2;
    // The field drops the "x" as it is typed and keeps "1" and "9", so the number read is 19,
    // which is within the limits.
    QTest::newRow("letters are refused while typing") << "1x9" << 19;
    QTest::newRow("leading zero") << "07" << 7;
    // Eleven digits do not fit an int. The dialog still has to take the text as too large and give
    // the upper limit, not the result of a failed conversion.
    QTest::newRow("a number beyond int") << "99999999999" << 20;
  }
  void newTableYieldsCountsWithinLimits() {
    QFETCH(QString, typed);
    QFETCH(int, expected);
    TForm2 dialog;
    dialog.show();
    ReplaceSpinText(Child<QSpinBox>(&dialog, "CSpinEdit1"), typed);
    // Clicked without the focus leaving the field, as keyboard activation does.
    Child<QPushButton>(&dialog, "BitBtn2")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.CriterionValue(), expected);
    // The corrected number must also be written back to the field, so that the next opening shows
    // what was used.
    QCOMPARE(Child<QSpinBox>(&dialog, "CSpinEdit1")->text(), QString::number(expected));
    QCOMPARE(dialog.AlternativeValue(), 2);
  }

  // The limits are applied when editing ends, not at each key: "25" may stand in the field while
  // it has the focus. Leaving for the other field is what turns both the text and the value into
  // 20.
  void newTableClampsWhenTheFieldLosesFocus() {
    TForm2 dialog;
    ShowActive(&dialog);
    Child<QSpinBox>(&dialog, "CSpinEdit1")->setFocus();
    ReplaceSpinText(Child<QSpinBox>(&dialog, "CSpinEdit1"), QStringLiteral("25"));
    QCOMPARE(Child<QSpinBox>(&dialog, "CSpinEdit1")->text(),
             QStringLiteral("25"));  // typing is not refused
    Child<QSpinBox>(&dialog, "CSpinEdit2")->setFocus();
    QCOMPARE(Child<QSpinBox>(&dialog, "CSpinEdit1")->text(), QStringLiteral("20"));
    QCOMPARE(Child<QSpinBox>(&dialog, "CSpinEdit1")->value(), 20);
  }

  void newTableAlternativesChangeOnlyByArrows() {
    TForm2 dialog;
    ShowActive(&dialog);
    QSpinBox* spin = Child<QSpinBox>(&dialog, "CSpinEdit2");
    spin->setFocus();
    // Typing does nothing.
    spin->selectAll();
    // The whole text is selected first, so a field that accepted typing would now show "7".
    QTest::keyClicks(spin, QStringLiteral("7"));
    QCOMPARE(spin->text(), QStringLiteral("2"));
    // Down stops at 2; Up steps by one and stops at 20.
    QTest::keyClick(spin, Qt::Key_Down);
    QCOMPARE(dialog.AlternativeValue(), 2);
    QTest::keyClick(spin, Qt::Key_Up);
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(dialog.AlternativeValue(), 4);
    // Twenty more steps from 4 would give 24; the value has to stop at 20.
    for (int i = 0; i < 20; ++i) QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(dialog.AlternativeValue(), 20);
    QCOMPARE(spin->text(), QStringLiteral("20"));
    // Exactly one step for each press, whatever the key (Qt jumps by ten on Page Up/Down and
    // Ctrl+arrow); Page Up and Page Down change nothing.
    QTest::keyClick(spin, Qt::Key_PageDown);
    QCOMPARE(dialog.AlternativeValue(), 20);
    QTest::keyClick(spin, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(dialog.AlternativeValue(), 19);
    QTest::keyClick(spin, Qt::Key_PageUp);
    QCOMPARE(dialog.AlternativeValue(), 19);
    // And one step for a click on its down button.
    QStyleOptionSpinBox option;
    // The down button is not a widget of its own, only an area the style draws. The option repeats
    // the spin field's look, its button symbols above all, so that the style returns the rectangle
    // where the button really is.
    option.initFrom(spin);
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = spin->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect down =
        spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, spin);
    QTest::mouseClick(spin, Qt::LeftButton, {}, down.center());
    QCOMPARE(dialog.AlternativeValue(), 18);
  }

  void newTableEnterDoesNotCloseAndCloseBoxCancels() {
    TForm2 dialog;
    ShowActive(&dialog);
    // -1 is neither Accepted nor Rejected, so if a key finished the dialog in any way, the result
    // would change and show it.
    dialog.setResult(-1);
    // The dialog itself is among the targets because QDialog handles Enter on its own, by pressing
    // a default button, even when no field has the focus.
    for (QWidget* target :
         std::initializer_list<QWidget*>{Child<QSpinBox>(&dialog, "CSpinEdit1"),
                                         Child<QSpinBox>(&dialog, "CSpinEdit2"), &dialog}) {
      target->setFocus();
      QTest::keyClick(target, Qt::Key_Return);
      QTest::keyClick(target, Qt::Key_Enter);
      QVERIFY(dialog.isVisible());
      QCOMPARE(dialog.result(), -1);
    }
    // The close box ends the dialog as Rejected, so the caller can treat it like the cancel
    // button.
    dialog.close();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }

  void enterAndSpacePressTheFocusedButton_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    // Key and modifiers are carried as plain ints, since QFETCH needs the very type the column was
    // declared with; the test casts them back.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const struct {
      const char* window;
      const char* button;
    } buttons[] = {{"Form2", "BitBtn1"}, {"Form2", "BitBtn2"},    {"Form3", "Button1"},
                   {"Form3", "Button2"}, {"Form4", "Button1"},    {"Form4", "Button2"},
                   {"Error", "Button1"}, {"AboutBox", "OKButton"}};
    const struct {
      const char* name;
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Enter", Qt::Key_Return, Qt::NoModifier},
                {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
                {"Space", Qt::Key_Space, Qt::NoModifier}};
    // Crosses 8 buttons with 3 keys into 24 rows, named like "Form2.BitBtn1, Enter". A new button
    // needs just one entry in the first table.
    for (const auto& b : buttons) {
      for (const auto& k : keys) {
        QTest::addRow("%s.%s, %s", b.window, b.button, k.name)
            << b.window << b.button << int(k.key) << int(k.modifiers);
      }
    }
  }
  void enterAndSpacePressTheFocusedButton() {
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ocenium::AnalysisState state;
    state.CriterionCount = 2;
    ocenium::EstimatesTable table;
    const std::unique_ptr<QDialog> dialog = MakeDialog(window, state, table);
    ShowActive(dialog.get());
    auto* target = dialog->findChild<QPushButton*>(button);
    QVERIFY(target != nullptr);
    target->setFocus();
    // Counting clicks, and not looking at what the button did, lets one test serve all these
    // dialogs. The count must be exactly 1: a key that pressed the button and then also set off a
    // default button would not go unnoticed if that were the same one.
    QSignalSpy clicked(target, &QAbstractButton::clicked);
    ModalDriver boxes;  // the box a coefficient "ОК" may show
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), 1);
  }

  void everyOpeningStartsInTheFirstFieldWholeTextSelected_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Form2") << "Form2"
                           << "3";
    QTest::newRow("Form3") << "Form3" << Local("0,25");
    QTest::newRow("Form4") << "Form4" << Local("0,25");
  }
  void everyOpeningStartsInTheFirstFieldWholeTextSelected() {
    // A dialog built on its first showing, typed into at once: what is typed replaces the
    // field's text, at the first opening as at every later one, and a reopened dialog starts in
    // its first field whatever had the focus when it closed (Ctrl+N, "3", Tab gave 20 criteria:
    // "3" went after the "2").
    QFETCH(QString, window);
    QFETCH(QString, typed);
    ocenium::AnalysisState state;
    state.CriterionCount = 2;
    ocenium::EstimatesTable table;
    const std::unique_ptr<QDialog> dialog = MakeDialog(window, state, table);
    QVERIFY(dialog != nullptr);
    // The first field's text, whichever control the keyboard is in.
    const auto fieldText = [&]() -> QString {
      // While a cell's editor is open, the item still holds the old text, so the editor is read if
      // the focus is inside the grid. Otherwise the item has the current text.
      if (auto* form3 = qobject_cast<TForm3*>(dialog.get())) {
        QTableWidget* grid = Child<QTableWidget>(form3, "StringGrid1");
        if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            editor != nullptr && grid->isAncestorOf(editor))
          return editor->text();
        return grid->item(0, 0)->text();
      }
      if (auto* form2 = qobject_cast<TForm2*>(dialog.get()))
        return Child<QSpinBox>(form2, "CSpinEdit1")->text();
      return Child<QLineEdit>(dialog.get(), "Edit1")->text();
    };
    // The second round finds the text typed in the first. If it were not selected on opening, "3"
    // typed into Form2 would give "33"; if the focus had stayed on the last button, the keys would
    // not reach the field at all.
    for (int opening = 1; opening <= 2; ++opening) {
      ShowActive(dialog.get());
      // The offscreen platform does not activate a window shown again; a window manager does.
      if (QApplication::activeWindow() != dialog.get()) QApplication::setActiveWindow(dialog.get());
      // Key by key where the focus is: the first key opens a coefficient's cell editor.
      for (const QChar c : typed) TypeIntoFocus(c);
      QVERIFY2(fieldText() == typed,
               qPrintable(QStringLiteral("opening %1: %2").arg(opening).arg(fieldText())));
      // Left from its last button: the next opening must not start there.
      QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
      QVERIFY(!buttons.empty());
      buttons.back()->setFocus();
      // hide() puts the window away without its close or cancel handling, so the second opening
      // meets the dialog just as it was left.
      dialog->hide();
    }
  }

  void newTableKeepsValuesBetweenOpenings() {
    TForm2 dialog;
    dialog.show();
    ReplaceSpinText(Child<QSpinBox>(&dialog, "CSpinEdit1"), QStringLiteral("6"));
    QTest::keyClick(Child<QSpinBox>(&dialog, "CSpinEdit2"), Qt::Key_Up);
    Child<QPushButton>(&dialog, "BitBtn2")->click();
    // Showing the dialog again must not reset the fields: 6 was typed and one Up took the
    // alternatives from 2 to 3.
    dialog.show();
    QCOMPARE(dialog.CriterionValue(), 6);
    QCOMPARE(dialog.AlternativeValue(), 3);
    Child<QPushButton>(&dialog, "BitBtn1")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }

  // --- The duplicates dialog ---

  void duplicatesDialogIsLeftOnlyThroughItsButton() {
    TError dialog;
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    dialog.EnsureContents();  // the texts are read before the dialog is shown
    QCOMPARE(Child<QLabel>(&dialog, "Label1")->text(),
             QStringLiteral("В списке находятся дублирующиеся альтернативы:"));
    QCOMPARE(Child<QLabel>(&dialog, "Label3")->text(),
             QStringLiteral("Откорректируйте список альтернатив и повторите анализ!"));
    dialog.SetList(QStringLiteral("Альт.1 и Альт.2"));
    ShowActive(&dialog);
    // QDialog closes on Escape by default, so the dialog has to hold this key back itself; without
    // the close button in the frame, "ОК" is then the way out.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    // Enter presses the default button "ОК".
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  void duplicatesDialogShowsTheWholeList_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("two") << 2;
    QTest::newRow("twenty") << 20;
  }
  void duplicatesDialogShowsTheWholeList() {
    QFETCH(int, count);
    QStringList names;
    for (int i = 1; i <= count; ++i) names << QStringLiteral("Альт.%1").arg(i);
    TError dialog;
    dialog.SetList(names.join(QStringLiteral(" и ")));
    dialog.show();
    QLabel* label = dialog.findChild<QLabel*>(QStringLiteral("Label2"));
    QVERIFY(label != nullptr);
    // heightForWidth() is the height the wrapped text needs at the label's present width. A label
    // lower than that would cut off the last names.
    QVERIFY(label->heightForWidth(label->width()) <= label->height());
    // The label's rectangle is mapped into the dialog's coordinates, since a label can be tall
    // enough for its text and still reach past the window's edge.
    QVERIFY(dialog.rect().contains(QRect(label->mapTo(&dialog, QPoint(0, 0)), label->size())));
    QVERIFY(dialog.width() <= 800);  // readable on any screen, not one endless line
    // A short list keeps the window's own size: 174 px outer height, 34 px of it frame.
    if (count == 2) QCOMPARE(dialog.height(), 174 - 34);
  }

  // --- The importance coefficients dialog ---

  void coefficientsKeepTheirTextsByColumn() {
    CoefficientsFixture f(3);
    ShowActive(f.dialog.get());
    QTableWidget* grid = Child<QTableWidget>(f.dialog.get(), "StringGrid1");
    f.Type(0, QStringLiteral("a"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // Tab moves to the next cell
    TypeIntoFocus(QStringLiteral("b"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    TypeIntoFocus(QStringLiteral("c"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the last cell: never a heading
    // Tab from the last column must neither add a row nor move the current cell out of row 0, the
    // only row for coefficients.
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->rowCount(), 1);

    // A criterion deleted and added again, then one more: the texts come back by column.
    f.dialog->PrepareColumns(2);
    QCOMPARE(grid->columnCount(), 2);
    // Going from 3 columns to 2 and then to 4 must bring back "c" in the third column, although
    // that column was gone in between, and give the new fourth one an empty text.
    f.dialog->PrepareColumns(4);
    QStringList headings;
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c) {
      // The criteria head the columns, as a screen reader names the cells.
      headings << grid->horizontalHeaderItem(c)->text();
      texts << grid->item(0, c)->text();
    }
    // The fixture's table names just three criteria, so "Критерий 4" has to appear without a table
    // cell having been set for it.
    QCOMPARE(headings, (QStringList{"Критерий 1", "Критерий 2", "Критерий 3", "Критерий 4"}));
    QCOMPARE(texts, (QStringList{"a", "b", "c", ""}));
    QCOMPARE(grid->horizontalHeader()->defaultSectionSize(), 90);
  }

  void coefficientsClickAndTypeAtOnce() {
    // A click on the current cell and the coefficient typed at once: "0,25" stays "0,25", not
    // ",25" (#10).
    CoefficientsFixture f(2);
    ShowActive(f.dialog.get());
    QTableWidget* grid = Child<QTableWidget>(f.dialog.get(), "StringGrid1");
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), 0);
    grid->setFocus();
    // A table's cells are drawn in its viewport, and visualItemRect() gives viewport coordinates,
    // so the click must go there and not to the grid.
    const QPoint centre = grid->visualItemRect(grid->item(0, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    // The focus is asked for anew at each character, because the click or the first key may open
    // an editor that takes the rest.
    for (const QChar c : Local("0,25")) QTest::keyClicks(QApplication::focusWidget(), c);
    // Tab stores the editor's text in the item; before that, item(0, 0) would still give the old
    // text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(grid->item(0, 0)->text(), Local("0,25"));
  }

  void coefficientsAcceptedWithEnterInAnOpenEditor() {
    CoefficientsFixture f(2);
    // Cleared first, so that the check below proves that "ОК" itself set it.
    f.dialog->WeightsDialogCompleted = false;
    ShowActive(f.dialog.get());
    f.Type(0, Local("0,25"));
    f.Type(1, Local("0,75"));  // the editor is still open when Enter comes
    // Has to exist before the key is sent: a modal box keeps keyClick() from returning until
    // something closes it.
    ModalDriver boxes;
    // The key goes to the cell editor, not to the dialog, so this one Enter has to store "0,75"
    // and also press "ОК". If the text were not stored first, the second coefficient would be read
    // as empty and refused.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(boxes.BoxTexts(), QStringList{"Коэффициенты важности введены. Теперь возможен анализ "
                                           "альтернатив взвешанными методами!"});
    QCOMPARE(boxes.boxes.front().caption, QStringLiteral("Внимание!"));
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
    QVERIFY(f.dialog->WeightsDialogCompleted);
    QVERIFY(f.state.WeightsEntered);
    // Weights counts criteria from 0, while the table's columns count them from 1. The second
    // coefficient is therefore Weights[1], and it is added to the heading in column 2.
    QCOMPARE(f.state.Weights[1], 0.75);
    QCOMPARE(QString::fromStdString(f.table.Cell(2, 0)), Local("Критерий 2 (0,75)"));
  }

  void coefficientsRefusedKeepTheDialogOpen_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("sum 0,8")
        << QStringList{"0,5", "0,2", "0,1"}
        << "Коэффициенты введены неправильно. Их сумма не равна единице! Введите коэффициенты "
           "заново.";
    // This row and the next two are built so that the sum cannot be the reason for refusal: 0,5 +
    // 0,5 + 0, 0,2 + 0,8 and 0,5 + 0,5 each make 1. Only the zero, the letters or the empty cell
    // can bring up the message.
    QTest::newRow("a zero coefficient")
        << QStringList{"0,5", "0,5", "0"}
        << "Коэффициенты введены неправильно. Отрицательными они быть не могут! Введите "
           "коэффициенты заново.";
    QTest::newRow("not a number") << QStringList{"0,2", "abc", "0,8"}
                                  << "Недопустимые символы при вводе коэффициентов.";
    QTest::newRow("an empty cell")
        << QStringList{"0,5", "", "0,5"} << "Недопустимые символы при вводе коэффициентов.";
  }
  void coefficientsRefusedKeepTheDialogOpen() {
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    CoefficientsFixture f(3);
    ShowActive(f.dialog.get());
    for (int c = 0; c < typed.size(); ++c) f.Type(c, Local(typed[c]));
    f.dialog->setResult(-1);
    ModalDriver boxes;
    QTest::mouseClick(Child<QPushButton>(f.dialog.get(), "Button1"), Qt::LeftButton);
    QCOMPARE(boxes.BoxTexts(), QStringList{message});
    QVERIFY(f.dialog->isVisible());
    // Still the marker set above: a refusal must not finish the dialog at all, not even as
    // Rejected.
    QCOMPARE(f.dialog->result(), -1);
    // The flag is true after a refusal too, so it does not mean that the coefficients were
    // accepted; state.WeightsEntered, checked next, does.
    QVERIFY(f.dialog->WeightsDialogCompleted);
    QVERIFY(!f.state.WeightsEntered);
  }

  void coefficientsCancelAndCloseBox_data() {
    // "Отмена" clears WeightsDialogCompleted, while the close box leaves it as it was: true stays
    // true and false stays false. Both give the result Rejected, so only the flag tells the two
    // apart.
    QTest::addColumn<bool>("completedBefore");
    QTest::addColumn<bool>("useCancel");
    QTest::addColumn<bool>("completedAfter");
    QTest::newRow("Отмена after a successful ОК") << true << true << false;
    QTest::newRow("close box after a successful ОК") << true << false << true;
    QTest::newRow("close box after Отмена") << false << false << false;
  }
  void coefficientsCancelAndCloseBox() {
    QFETCH(bool, completedBefore);
    QFETCH(bool, useCancel);
    QFETCH(bool, completedAfter);
    CoefficientsFixture f(2);
    // Set beforehand, so that a dialog which cleared it on the way out would fail the check at the
    // end.
    f.state.WeightsEntered = true;
    f.dialog->WeightsDialogCompleted = completedBefore;
    ShowActive(f.dialog.get());
    f.Type(0, Local("0,3"));  // left in an open cell editor
    ModalDriver boxes;
    if (useCancel) {
      QTest::mouseClick(Child<QPushButton>(f.dialog.get(), "Button2"), Qt::LeftButton);
    } else {
      f.dialog->close();
    }
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(f.dialog->WeightsDialogCompleted, completedAfter);
    // Leaving either way must not check the coefficients: 0,3 with an empty second cell would be
    // refused if it were.
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(f.state.WeightsEntered);  // the main window's command decides about the flag
    // The typed text is there at the next opening, however the dialog was left.
    f.dialog->PrepareColumns(2);
    QCOMPARE(Child<QTableWidget>(f.dialog.get(), "StringGrid1")->item(0, 0)->text(), Local("0,3"));
  }

  // --- The Hurwitz dialog ---

  void hurwitzOk_data() {
    // Both ends of [0,1] belong to the interval, hence rows for 0 and 1 themselves and for values
    // just outside. A refused row expects the coefficient 0.0, as no typed value may reach the
    // state then.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("coefficient");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    const QString warning = QStringLiteral("Внимание!");
    const QString interval =
        QStringLiteral("Коэффициент Гурвица должен лежать на интервале [0,1]!");
    QTest::newRow("0,25") << "0,25" << true << 0.25 << ""
                          << "";
    QTest::newRow("0 (end included)") << "0" << true << 0.0 << ""
                                      << "";
    QTest::newRow("1 (end included)") << "1" << true << 1.0 << ""
                                      << "";
    QTest::newRow("1,01") << "1,01" << false << 0.0 << warning << interval;
    QTest::newRow("-0,1") << "-0,1" << false << 0.0 << warning << interval;
    // Text that is not a number takes a different path from a number outside the interval: the box
    // has the application's name as its caption and quotes the text.
    QTest::newRow("abc") << "abc" << false << 0.0 << QCoreApplication::applicationName()
                         << "'abc' is not a valid floating point value.";
  }
  void hurwitzOk() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(double, coefficient);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    ocenium::AnalysisState state;
    TForm4 dialog(state);
    ShowActive(&dialog);
    QCOMPARE(Child<QLineEdit>(&dialog, "Edit1")->text(), QStringLiteral("0,5"));
    Child<QLineEdit>(&dialog, "Edit1")->selectAll();
    QTest::keyClicks(Child<QLineEdit>(&dialog, "Edit1"), Local(typed));
    dialog.setResult(-1);
    ModalDriver boxes;
    QTest::keyClick(Child<QLineEdit>(&dialog, "Edit1"), Qt::Key_Return);  // Enter presses "ОК"
    QCOMPARE(boxes.BoxTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
    // front() may be read only where a box is expected; in the accepted rows the list is empty.
    if (!message.isEmpty()) QCOMPARE(boxes.boxes.front().caption, caption);
    QCOMPARE(dialog.HurwitzEntered, accepted);
    QCOMPARE(dialog.isVisible(), !accepted);
    // An accepted value closes the dialog with Accepted; a refused one leaves it open with the -1
    // set above, so the user can correct the text.
    QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : -1);
    QCOMPARE(state.HurwitzCoefficient, coefficient);
    // The text stays for the next opening.
    dialog.show();
    QCOMPARE(Child<QLineEdit>(&dialog, "Edit1")->text(), Local(typed));
  }

  void hurwitzCancelAndCloseBox() {
    ocenium::AnalysisState state;
    TForm4 dialog(state);
    // The flag starts as true and the close box is tried first, since "Отмена" clears the flag and
    // would leave nothing for the close box to prove.
    dialog.HurwitzEntered = true;
    dialog.show();
    dialog.close();
    QVERIFY(dialog.HurwitzEntered);
    dialog.show();
    QTest::mouseClick(Child<QPushButton>(&dialog, "Button2"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.HurwitzEntered);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }

  // --- The About box ---

  void aboutBoxIsASingleNonModalWindow() {
    TAboutBox about;
    about.ShowOrRaise();
    about.ShowOrRaise();
    QVERIFY(about.isVisible());
    QVERIFY(!about.isModal());
    int shown = 0;
    // Searches the application's top-level windows and not just `about`, so a second box made by
    // the second ShowOrRaise() would be counted too.
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (qobject_cast<TAboutBox*>(window) != nullptr && window->isVisible()) ++shown;
    }
    QCOMPARE(shown, 1);
    QVERIFY(Child<QPushButton>(&about, "OKButton")->isDefault());
    QTest::mouseClick(Child<QPushButton>(&about, "OKButton"), Qt::LeftButton);
    QVERIFY(!about.isVisible());
    // The same object must open again after its button has closed it.
    about.ShowOrRaise();
    QVERIFY(about.isVisible());
  }

  // --- The file dialogs ---

  // A window keeps its file dialog for the session. Qt's dialog lists every folder it has shown
  // under Back and never trims the list, so each folder change of a session stayed in memory
  // (#36): past a bound of folder changes the next opening is a fresh dialog, below it the same
  // one (a fresh dialog costs a large backing store). What a user sees kept from one opening to
  // the next must stay, across the renewal too: the folder, the last chosen name, the size and
  // the "Look in" list.
  void fileDialogRenewedPastItsFolderBoundKeepsWhatIsSeen() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QWidget window;
    QFileDialog* dialog = ocenium::ui::MakeFileDialog(
        &window, {"SaveDialog1", QStringLiteral("Сохранение"), QFileDialog::AcceptSave,
                  QStringLiteral("Estimates (*.ocm)"), QStringLiteral("ocm")});
    const auto folder = [&root](int opening) {
      return QDir(root.filePath(QString::number(opening))).absolutePath();
    };
    const auto nameField = [](QDialog* shown) {
      return Child<QLineEdit>(shown, "fileNameEdit")->text();
    };
    ModalDriver modals;
    // Each opening changes folders three times: these openings stay at or below the bound, the
    // next one passes it.
    constexpr int kFolderChanges = 3;
    constexpr int kKept = ocenium::ui::kFileDialogFolderBound / kFolderChanges + 1;
    static_assert(kKept * kFolderChanges > ocenium::ui::kFileDialogFolderBound);
    const QSize resized(700, 450);
    // What each opening showed, read in the dialog and compared once it has been answered.
    // The pictures too: Qt's pixmap cache keeps copies of every icon drawn under the icon's
    // key, so a fresh dialog with new icons of its own would add to it at every opening.
    struct Shown {
      QString folder;
      QString name;
      QSize size;
      QStringList icons;  ///< each button with an icon: its name or text and the icon's key
      const QAbstractFileIconProvider* fileIcons = nullptr;
    };
    const auto seen = [&nameField](QDialog* shown) {
      auto* files = qobject_cast<QFileDialog*>(shown);
      QStringList icons;
      for (const QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
        if (!button->icon().isNull())
          icons.push_back(button->objectName() + button->text() + QLatin1Char(' ') +
                          QString::number(button->icon().cacheKey()));
      }
      icons.sort();
      return Shown{files->directory().absolutePath(), nameField(shown), shown->size(), icons,
                   files->iconProvider()};
    };
    Shown first;
    for (int opening = 0; opening < kKept; ++opening) {
      QVERIFY(QDir().mkdir(folder(opening)));
      const QString chosen = folder(opening) + QStringLiteral("/table.ocm");
      Shown atOpening;
      modals.Then([&, opening, chosen](QDialog* shown) {
        atOpening = seen(shown);
        if (opening == 0) shown->resize(resized);
        auto* files = qobject_cast<QFileDialog*>(shown);
        files->setDirectory(folder(opening));
        files->setDirectory(root.path());
        files->setDirectory(folder(opening));
        ModalDriver::ChooseFile(shown, chosen);
      });
      const QPointer<QFileDialog> before(dialog);
      QCOMPARE(ocenium::ui::RunFileDialog(dialog), chosen);
      // Below the bound the same dialog, not a fresh one in its place.
      QVERIFY2(!before.isNull() && before == dialog, qPrintable(QString::number(opening)));
      if (opening == 0) {
        QCOMPARE(atOpening.name, QString());  // no name before the first choice
        first = atOpening;
        QVERIFY(!first.icons.isEmpty());  // Back, Forward, Up, New folder, the two views
      } else {
        QCOMPARE(atOpening.icons, first.icons);
        QCOMPARE(atOpening.fileIcons, first.fileIcons);
        // Where the last opening chose, its name offered, at the size it was left.
        QCOMPARE(atOpening.folder, folder(opening - 1));
        QCOMPARE(atOpening.name, QStringLiteral("table.ocm"));
        QCOMPARE(atOpening.size, resized);
      }
      QCOMPARE(window.findChildren<QFileDialog*>().size(), qsizetype{1});
    }
    // The window moves its kept dialog to the folder of a file opened by name; the next opening
    // renews it.
    dialog->setDirectory(folder(1));
    const QPointer<QFileDialog> used(dialog);
    const QStringList lookInBefore = dialog->history();
    QStringList backThrough;
    QStringList lookIn;
    Shown moved;
    modals.Then([&](QDialog* shown) {
      moved = seen(shown);
      auto* files = qobject_cast<QFileDialog*>(shown);
      lookIn = files->history();
      files->setDirectory(folder(0));
      files->setDirectory(folder(1));
      auto* back = Child<QToolButton>(shown, "backButton");
      while (back->isEnabled() && backThrough.size() < 1000) {
        back->click();
        backThrough.push_back(files->directory().absolutePath());
      }
      shown->reject();
    });
    QCOMPARE(ocenium::ui::RunFileDialog(dialog), QString());
    // The used dialog is gone, not hidden beside the fresh one, whose name is the same.
    QVERIFY(used.isNull());
    QCOMPARE(window.findChildren<QFileDialog*>().size(), qsizetype{1});
    QCOMPARE(dialog->objectName(), QStringLiteral("SaveDialog1"));
    QCOMPARE(moved.icons, first.icons);
    QCOMPARE(moved.fileIcons, first.fileIcons);
    QCOMPARE(moved.folder, folder(1));
    QCOMPARE(moved.name, QStringLiteral("table.ocm"));
    QCOMPARE(moved.size, resized);
    // Back leads through the fresh dialog's folders only, to the one it opened in; the openings
    // before changed folders 34 times.
    QCOMPARE(backThrough, (QStringList{folder(0), folder(1)}));
    // The "Look in" list as the used dialog had it, its current folder last (Qt hands on the
    // last few).
    QVERIFY(!lookIn.isEmpty());
    QCOMPARE(lookIn, lookInBefore.mid(lookInBefore.size() - lookIn.size()));
    QCOMPARE(lookIn.constLast(), folder(1));
    // After a cancel: the last chosen name again, in its folder.
    Shown afterCancel;
    modals.Then([&](QDialog* shown) {
      afterCancel = seen(shown);
      shown->reject();
    });
    const QPointer<QFileDialog> fresh(dialog);
    QCOMPARE(ocenium::ui::RunFileDialog(dialog), QString());
    QVERIFY(!fresh.isNull() && fresh == dialog);  // a few folders: kept
    QCOMPARE(afterCancel.folder, folder(kKept - 1));
    QCOMPARE(afterCancel.name, QStringLiteral("table.ocm"));
    QCOMPARE(modals.pendingHandlers(), 0);
  }

  // On desktops that show icons on the boxes' buttons (xcb), the style made new ones for every
  // box, and Qt's pixmap cache kept the drawn copies of each under the icon's key: the soak's
  // boxes grew the heap by some 700 KB per 1,000 actions (#36). Every box takes the first one's.
  void messageBoxesShareTheirButtonIcons() {
    class IconsOnButtons : public QProxyStyle {
     public:
      using QProxyStyle::QProxyStyle;
      int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                    QStyleHintReturn* data) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
      }
    };
    const QString before = QApplication::style()->name();
    QApplication::setStyle(new IconsOnButtons(QStyleFactory::create(before)));
    const auto restore = qScopeGuard([&before] { QApplication::setStyle(before); });
    QList<qint64> okIcons;
    for (int box = 0; box < 3; ++box) {
      QTimer::singleShot(0, qApp, [&okIcons] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (shown == nullptr) return;
        okIcons.push_back(shown->button(QMessageBox::Ok)->icon().cacheKey());
        shown->button(QMessageBox::Ok)->click();
      });
      ocenium::ui::ShowWarning(QStringLiteral("Ячейка пуста."));
    }
    QCOMPARE(okIcons.size(), qsizetype{3});
    QCOMPARE(okIcons.at(1), okIcons.at(0));
    QCOMPARE(okIcons.at(2), okIcons.at(0));
  }

  // --- Every window: texts whole, controls apart, names for screen readers ---

  void controlsFitAndAreNamed_data() {
    QTest::addColumn<QString>("window");
    for (const char* name : {"Form2", "Error", "Form3", "Form4", "AboutBox"}) {
      QTest::newRow(name) << QString::fromLatin1(name);
    }
  }
  void controlsFitAndAreNamed() {
    QFETCH(QString, window);
    ocenium::AnalysisState state;
    // Twenty criteria is the upper limit of the new-table dialog, so Form3 is checked with its
    // widest grid.
    state.CriterionCount = 20;
    ocenium::EstimatesTable table;
    const std::unique_ptr<QDialog> dialog = MakeDialog(window, state, table);
    QVERIFY(dialog != nullptr);
    dialog->show();

    std::vector<QWidget*> controls;
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
      const bool control = qobject_cast<QLabel*>(child) || qobject_cast<QPushButton*>(child) ||
                           qobject_cast<QAbstractSpinBox*>(child) ||
                           qobject_cast<QLineEdit*>(child) || qobject_cast<QTableWidget*>(child);
      // Skip the parts Qt builds inside a control (the spin field's own line edit).
      if (control && !child->objectName().startsWith(QLatin1String("qt_"))) {
        controls.push_back(child);
      }
    }
    QVERIFY(!controls.empty());
    const QRect inside = dialog->rect();
    for (QWidget* control : controls) {
      const QString name = control->objectName();
      // A control without an object name can only be reported by its class.
      QVERIFY2(!name.isEmpty(), qPrintable(control->metaObject()->className()));
      // A screen reader says what a sighted user reads: a label's or a button's own text, a
      // field's caption; never the designer name.
      QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
      QVERIFY(spoken != nullptr);
      const QString said = spoken->text(QAccessible::Name);
      QVERIFY2(!said.isEmpty() && said != name, qPrintable(name));
      if (auto* label = qobject_cast<QLabel*>(control); label && !label->text().isEmpty())
        QCOMPARE(said, label->text());
      if (auto* button = qobject_cast<QPushButton*>(control)) QCOMPARE(said, button->text());
      // Controls may sit inside other widgets, so their places are compared in the dialog's
      // coordinates; geometry() would be relative to each one's own parent.
      const QRect place(control->mapTo(dialog.get(), QPoint(0, 0)), control->size());
      QVERIFY2(inside.contains(place), qPrintable(name));
      if (auto* label = qobject_cast<QLabel*>(control); label && !label->text().isEmpty()) {
        if (label->wordWrap()) {
          QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(name));
        } else {
          // A label that does not wrap shows its text on one line, so its width decides whether
          // the text is whole; for a wrapping label it is the height.
          QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(name));
        }
      }
      if (auto* button = qobject_cast<QPushButton*>(control)) {
        QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(name));
      }
      for (QWidget* other : controls) {
        // A control lies inside its ancestor by design, so such pairs are no overlap. The other
        // pairs are met twice, once from each side, which changes nothing.
        if (other == control || other->isAncestorOf(control) || control->isAncestorOf(other)) {
          continue;
        }
        const QRect otherPlace(other->mapTo(dialog.get(), QPoint(0, 0)), other->size());
        QVERIFY2(!place.intersects(otherPlace), qPrintable(name + " / " + other->objectName()));
      }
    }
  }

  // --- Toolbar pictures ---

  void toolbarPicturesStandOutUnderLightAndDarkPalettes_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << QPalette(QColor(0xef, 0xef, 0xef));
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    QTest::newRow("dark") << dark;
  }
  void toolbarPicturesStandOutUnderLightAndDarkPalettes() {
    // The contrast figure: the strongest tenth of a picture's inked pixels stands out from the
    // toolbar by at least 3:1 (the least contrast asked of graphics). A fixed dark ink nearly
    // vanished under a dark palette.
    QFETCH(QPalette, palette);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    const QColor toolbar = palette.color(QPalette::Window);
    const auto luminance = [](QColor c) {
      const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
             0.0722 * channel(c.blueF());
    };
    const double background = luminance(toolbar);
    const TForm1 form;
    for (const QString& name : ToolbarButtons()) {
      const QIcon icon = ButtonPicture(form, name);
      QVERIFY2(!icon.isNull(), qPrintable(name));
      QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
      image.fill(toolbar);
      {
        QPainter painter(&image);
        painter.drawPixmap(0, 0, icon.pixmap(QSize(48, 48)));
      }
      std::vector<double> contrasts;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const QColor pixel = image.pixelColor(x, y);
          if (pixel == toolbar) continue;
          const double l = luminance(pixel);
          contrasts.push_back((std::max(l, background) + 0.05) / (std::min(l, background) + 0.05));
        }
      }
      QVERIFY2(contrasts.size() > 100, qPrintable(name));
      std::sort(contrasts.begin(), contrasts.end(), std::greater<>());
      const double figure = contrasts[contrasts.size() / 10];
      QVERIFY2(figure >= 3.0, qPrintable(QStringLiteral("%1: %2").arg(name).arg(figure)));
    }
    QApplication::setPalette(before);
  }

  // The pictures start-up shows come drawn by the build; whatever the palette, a picture must be
  // exactly what drawing it now gives (a dark palette's ink cannot be drawn ahead of time).
  void bakedPicturesAreTheDrawingsOfTheirPalette_data() {
    toolbarPicturesStandOutUnderLightAndDarkPalettes_data();
  }
  void bakedPicturesAreTheDrawingsOfTheirPalette() {
    QFETCH(QPalette, palette);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    const QList<QSize> windowSizes = {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48),
                                      QSize(64, 64)};
    QCOMPARE(ocenium::ui::ApplicationIcon().availableSizes(), windowSizes);
    for (int art = ocenium::ui::kApplicationArt; art < ocenium::ui::PictureCount(); ++art) {
      const bool application = art == ocenium::ui::kApplicationArt;
      const QIcon icon = application
                             ? ocenium::ui::ApplicationIcon()
                             : ocenium::ui::ToolbarIcon(static_cast<ocenium::ui::Picture>(art));
      for (const QSize size : application ? windowSizes : QList<QSize>{QSize(22, 22)}) {
        const QImage shown =
            icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(shown == ocenium::ui::PaintArt(art, size, palette),
                 qPrintable(QStringLiteral("art %1 at %2").arg(art).arg(size.width())));
      }
    }
    QApplication::setPalette(before);
  }

  void toolbarPicturesAreDistinctAndScale() {
    const QStringList names = ToolbarButtons();
    const TForm1 form;
    std::vector<QImage> pictures;
    for (const QString& name : names) {
      const QIcon icon = ButtonPicture(form, name);
      QVERIFY2(!icon.isNull(), qPrintable(name));
      // Drawn afresh at twice the size, not blown up from the small one.
      const QPixmap sharp = icon.pixmap(QSize(24, 24), 2.0);
      QCOMPARE(sharp.size(), QSize(48, 48));
      QCOMPARE(sharp.devicePixelRatio(), 2.0);
      const QImage image = icon.pixmap(QSize(24, 24)).toImage();
      QCOMPARE(image.size(), QSize(24, 24));
      int inked = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
      }
      QVERIFY2(inked > 40, qPrintable(name));
      for (std::size_t i = 0; i < pictures.size(); ++i) {
        QVERIFY2(pictures[i] != image, qPrintable(name + " looks like " + names[int(i)]));
      }
      pictures.push_back(image);
    }
    // Each picture there is stands on exactly one button (the loop above found them distinct).
    QCOMPARE(names.size(), ocenium::ui::PictureCount());
    for (int i = 0; i < ocenium::ui::PictureCount(); ++i)
      QVERIFY(!ocenium::ui::ToolbarIcon(static_cast<ocenium::ui::Picture>(i)).isNull());
    QVERIFY(ButtonPicture(form, QStringLiteral("NoSuchButton")).isNull());
    QVERIFY(!ocenium::ui::ApplicationIcon().isNull());
  }
};

// Makes the QApplication the widgets need before running the slots; QTEST_GUILESS_MAIN would not
// do here.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
