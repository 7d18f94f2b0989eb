// The main window driven as a user drives it: menu actions, shortcuts and toolbar buttons, with
// modal boxes and dialogs answered by a timer while their exec() blocks.

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <deque>
#include <functional>
#include <memory>

#include "core/model/estimates_file.h"
#include "core/model/table_commands.h"
#include "tests/ui/expected_commands.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/table_fixture.h"
#include "ui/EstimatesModel.h"
#include "ui/Platform.h"
#include "ui/Startup.h"

namespace {

using ocenium::ui::testing::AtStartUp;
using ocenium::ui::testing::Child;
using ocenium::ui::testing::ExpectedCommand;
using ocenium::ui::testing::ForEachButtonLeftToRight;
using ocenium::ui::testing::kExpectedCommands;
using ocenium::ui::testing::Local;
using ocenium::ui::testing::ModalDriver;

const QString kTableWarning =
    QStringLiteral("Вначале необходимо ввести в таблицу оценки альтернатив по критериям.");
const QString kAccepted =
    QStringLiteral("Оценки альтернатив приняты. Теперь доступны методы анализа.");

}  // namespace

class MainFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void menuEntriesAndShortcuts_data();
  void menuEntriesAndShortcuts();
  void everyEntryHasARow();
  void toolbarButtons();
  void startUpLayout();
  void guardsRightAfterStartUp_data();
  void guardsRightAfterStartUp();
  void typicalRoad();
  void acceptMovesToTheBadCell_data();
  void acceptMovesToTheBadCell();
  void shortcutsWinOverTheCellEditor();
  void typingStartsInTheFirstCell();
  void enterMovesToTheNextCell_data();
  void enterMovesToTheNextCell();
  void escapeCancelsTheTyping_data();
  void escapeCancelsTheTyping();
  void tabReachesTheOutputAreas();
  void outputAreaCopiesFromItsMenuAndKeepsTheShortcuts();
  void resultsAndWarningsAreSpoken();
  void cellsAreNamedByTheirPlace();
  void clickAndTypeAtOnce_data();
  void clickAndTypeAtOnce();
  void gridTooltipOverTheWholeGrid();
  void outputLinesBreakBetweenItems();
  void fileDialogsShowTheirColumns();
  void duplicateAlternativesDialog();
  void dialogsKeepTheirValues();
  void paretoPlotNeedsTwoCriteria();
  void saveAndOpenRoundTrip();
  void gridModelKeepsItsContract();
  void openedBadCellEndsInErrorReport();
  void openingAMissingFileReportsIt();
  void fileOnTheCommandLineOpensAsOpenDoes_data();
  void fileOnTheCommandLineOpensAsOpenDoes();
  void hostileFilesAreReportedBriefly();
  void aboutIsASingleWindow();
  void helpDoesNothing();
  void exitClosesTheMainWindow();

 private:
  QAction* Action(const char* name) const {
    auto* action = windows_->Form1->findChild<QAction*>(QString::fromLatin1(name));
    if (action == nullptr) qFatal("no action %s", name);
    return action;
  }
  void Trigger(const char* name) { Action(name)->trigger(); }
  /// A key pressed where the keyboard focus is, as a user would press it.
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : windows_->Form1.get(), static_cast<Qt::Key>(key),
                    modifiers);
  }
  QTableView* Grid() const { return Child<QTableView>(windows_->Form1.get(), "StringGrid1"); }
  QString CellText(int col, int row) const {
    return Grid()->model()->index(row - 1, col - 1).data().toString();
  }
  ocenium::AnalysisState& State() { return windows_->Form1->State(); }

  void Activate();
  /// A shortcut pressed in the main window.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void NewTable(int alternatives, int criteria);
  /// Opens the cell editor on cell (col, row) and types `text`; Return closes it when `finish`.
  void TypeCell(int col, int row, const QString& text, bool finish = true);
  void TypeRows(const QList<QStringList>& rows);
  void EnterCoefficients(const QStringList& texts);
  void EnterHurwitz(const QString& text);
  void ChooseFile(QFileDialog* dialog, const QString& path);

  std::unique_ptr<ocenium::ui::TWindows> windows_;
  std::unique_ptr<ModalDriver> modals_;
};

void MainFormTest::init() {
  windows_ = std::make_unique<ocenium::ui::TWindows>();
  modals_ = std::make_unique<ModalDriver>();
  windows_->Form1->show();
  windows_->Form1->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(windows_->Form1.get()));
}

void MainFormTest::cleanup() {
  modals_.reset();
  windows_.reset();
}

void MainFormTest::NewTable(int alternatives, int criteria) {
  modals_->Then([alternatives, criteria](QDialog* dialog) {
    auto* form2 = qobject_cast<TForm2*>(dialog);
    QVERIFY(form2 != nullptr);
    Child<QSpinBox>(form2, "CSpinEdit1")->setValue(criteria);
    Child<QSpinBox>(form2, "CSpinEdit2")->setValue(alternatives);
    ModalDriver::Click(Child<QPushButton>(form2, "BitBtn2"));
  });
  Key(Qt::Key_N, Qt::ControlModifier);
  QCOMPARE(State().AlternativeCount, alternatives);
  QCOMPARE(State().CriterionCount, criteria);
}

void MainFormTest::Activate() {
  // The offscreen platform gives no window the focus back when a modal one closes.
  windows_->Form1->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(windows_->Form1.get()));
}

void MainFormTest::Key(int key, Qt::KeyboardModifiers modifiers) {
  Activate();
  QTest::keyClick(windows_->Form1.get(), static_cast<Qt::Key>(key), modifiers);
}

void MainFormTest::TypeCell(int col, int row, const QString& text, bool finish) {
  Activate();
  Grid()->setFocus();
  Grid()->setCurrentIndex(Grid()->model()->index(row - 1, col - 1));
  QTest::keyClick(Grid(), Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY2(editor != nullptr, "F2 opens the cell editor");
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Delete);
  QTest::keyClicks(editor, text);
  if (!finish) return;
  QTest::keyClick(editor, Qt::Key_Return);
  // The delegate closes the editor from the event loop, as it would between two keystrokes.
  QCoreApplication::processEvents();
}

void MainFormTest::TypeRows(const QList<QStringList>& rows) {
  for (int i = 0; i < rows.size(); ++i)
    for (int k = 0; k < rows[i].size(); ++k) TypeCell(k + 1, i + 1, rows[i][k]);
}

void MainFormTest::EnterCoefficients(const QStringList& texts) {
  modals_->Then([texts](QDialog* dialog) {
    auto* form3 = qobject_cast<TForm3*>(dialog);
    QVERIFY(form3 != nullptr);
    for (int c = 0; c < texts.size(); ++c) {
      if (Child<QTableWidget>(form3, "StringGrid1")->item(0, c) == nullptr)
        Child<QTableWidget>(form3, "StringGrid1")->setItem(0, c, new QTableWidgetItem);
      Child<QTableWidget>(form3, "StringGrid1")->item(0, c)->setText(texts[c]);
    }
    ModalDriver::Click(Child<QPushButton>(form3, "Button1"));
  });
  Key(Qt::Key_F3);
}

void MainFormTest::EnterHurwitz(const QString& text) {
  modals_->Then([text](QDialog* dialog) {
    auto* form4 = qobject_cast<TForm4*>(dialog);
    QVERIFY(form4 != nullptr);
    Child<QLineEdit>(form4, "Edit1")->setText(text);
    ModalDriver::Click(Child<QPushButton>(form4, "Button1"));
  });
  Key(Qt::Key_F8);
}

void MainFormTest::ChooseFile(QFileDialog* dialog, const QString& path) {
  // Typed into the name field as a user would; selectFile() races with the dialog's
  // directory loading, which may rewrite the field.
  QTimer::singleShot(0, dialog, [dialog, path] {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    name->setText(path);
    static_cast<QDialog*>(dialog)->accept();  // through the base: QFileDialog's is protected
  });
}

// ---------------------------------------------------------------------------------------------

void MainFormTest::menuEntriesAndShortcuts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shortcut");
  for (const ExpectedCommand& row : kExpectedCommands)
    QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromUtf8(row.text)
                            << QString::fromLatin1(row.shortcut);
}

void MainFormTest::menuEntriesAndShortcuts() {
  QFETCH(QString, name);
  QFETCH(QString, text);
  QFETCH(QString, shortcut);
  auto* action = windows_->Form1->findChild<QAction*>(name);
  QVERIFY(action != nullptr);
  QCOMPARE(action->text(), text);
  QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
  QVERIFY(action->isEnabled());
}

void MainFormTest::everyEntryHasARow() {
  // The per-command tests take their rows from kExpectedCommands: an entry without a row would
  // be tested by none of them.
  for (QMenu* menu : windows_->Form1->findChildren<QMenu*>()) {
    for (QAction* action : menu->actions()) {
      if (action->isSeparator() || action->menu() != nullptr) continue;
      QVERIFY2(
          ocenium::ui::testing::FindExpectedCommand(action->objectName().toStdString()) != nullptr,
          qPrintable(action->objectName() + " has no row in kExpectedCommands"));
    }
  }
}

void MainFormTest::toolbarButtons() {
  // Left to right, each with the hint and the menu entry it shares its command with.
  std::vector<ExpectedCommand> rows;
  ForEachButtonLeftToRight([&rows](const ExpectedCommand& row) { rows.push_back(row); });
  QStringList expected;
  for (const ExpectedCommand& row : rows) expected.push_back(row.button);
  QList<QToolButton*> buttons =
      Child<QWidget>(windows_->Form1.get(), "Toolbar")->findChildren<QToolButton*>();
  std::sort(buttons.begin(), buttons.end(),
            [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
  QStringList names;
  for (QToolButton* button : buttons) {
    names.push_back(button->objectName());
    QCOMPARE(button->size(), QSize(30, 30));
    QVERIFY(button->autoRaise());
    QVERIFY(!button->icon().isNull());
    // A screen reader says the hint, not the designer name.
    QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
             button->toolTip());
  }
  // Joined, so that a missing or added button shows by name.
  QCOMPARE(names.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const QToolButton* button = buttons.at(static_cast<qsizetype>(i));
    QCOMPARE(button->toolTip(), QString::fromUtf8(rows[i].hint));
    QCOMPARE(button->defaultAction(),
             windows_->Form1->findChild<QAction*>(QString::fromLatin1(rows[i].name)));
  }
  QCOMPARE(Child<QWidget>(windows_->Form1.get(), "Toolbar")->height(), 40);
}

void MainFormTest::startUpLayout() {
  TForm1* form = windows_->Form1.get();
  QCOMPARE(form->windowTitle(), QStringLiteral("Оцениум"));
  QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
  // Before the first table: the platform grid's 5 x 5 (one fixed row and column), disabled.
  QVERIFY(!Grid()->isEnabled());
  QCOMPARE(Grid()->model()->rowCount(), 4);
  QCOMPARE(Grid()->model()->columnCount(), 4);
  QCOMPARE(Grid()->toolTip(), QStringLiteral("Заполните таблицу альтернатив"));
  QCOMPARE(Grid()->size(), QSize(689, 329));
  QCOMPARE(Grid()->horizontalHeader()->defaultSectionSize(), 90);
  for (QPlainTextEdit* memo :
       {Child<QPlainTextEdit>(form, "Memo1"), Child<QPlainTextEdit>(form, "Memo2"),
        Child<QPlainTextEdit>(form, "Memo3")}) {
    QVERIFY(memo->isReadOnly());
    QVERIFY(memo->toPlainText().isEmpty());
    QCOMPARE(memo->size(), QSize(481, 41));
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByMouse);
  }
  QCOMPARE(Child<QGroupBox>(form, "GroupBox1")->title(), QStringLiteral("Лабораторная работа №1"));
  QCOMPARE(Child<QGroupBox>(form, "GroupBox2")->title(), QStringLiteral("Лабораторная работа №2"));
  QVERIFY(Child<QGroupBox>(form, "GroupBox1")->font().bold());
  QVERIFY(!Child<QLabel>(form, "Label1")->font().bold());
  QCOMPARE(Child<QLabel>(form, "Label2")->text(), QStringLiteral("Множество Парето:"));
  // What a screen reader says: the title, the grid's name, each area's group and row caption.
  const auto spoken = [](QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
  };
  QCOMPARE(spoken(form), QStringLiteral("Оцениум"));
  QCOMPARE(spoken(Grid()), QStringLiteral("Таблица оценок"));
  QCOMPARE(spoken(Child<QPlainTextEdit>(form, "Memo1")),
           QStringLiteral("Лабораторная работа №1: упорядоченные альтернативы"));
  QCOMPARE(spoken(Child<QPlainTextEdit>(form, "Memo2")),
           QStringLiteral("Лабораторная работа №1: множество Парето"));
  QCOMPARE(spoken(Child<QPlainTextEdit>(form, "Memo3")),
           QStringLiteral("Лабораторная работа №2: упорядоченные альтернативы"));
  QCOMPARE(spoken(Child<QLabel>(form, "Label1")), QStringLiteral("Упорядоченные альтернативы: "));
  QCOMPARE(spoken(Child<QGroupBox>(form, "GroupBox2")), QStringLiteral("Лабораторная работа №2"));
  // An area's scroll bar is named after its area.
  for (const char* name : {"Memo1", "Memo2", "Memo3"}) {
    auto* memo = Child<QPlainTextEdit>(form, name);
    QCOMPARE(spoken(memo->verticalScrollBar()), spoken(memo));
  }
  // The lines between the toolbar's groups are separators, not unnamed frames.
  int separators = 0;
  for (QFrame* line : Child<QWidget>(form, "Toolbar")->findChildren<QFrame*>()) {
    if (line->frameShape() != QFrame::VLine) continue;
    ++separators;
    QCOMPARE(QAccessible::queryAccessibleInterface(line)->role(), QAccessible::Separator);
  }
  QCOMPARE(separators, 6);
  // The other seven windows exist, hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{
           windows_->Form2.get(), windows_->Error.get(), windows_->Graf.get(),
           windows_->Form3.get(), windows_->Form4.get(), windows_->GraphForm.get(),
           windows_->AboutBox.get()})
    QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void MainFormTest::guardsRightAfterStartUp_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("warning");  ///< empty: the command does nothing at all
  QTest::addColumn<QString>("dialog");   ///< the dialog it opens (and is cancelled)
  for (const ExpectedCommand& row : kExpectedCommands) {
    if (row.atStartUp == AtStartUp::Untried) continue;
    QTest::newRow(row.name) << QString::fromLatin1(row.name)
                            << (row.atStartUp == AtStartUp::Warns ? kTableWarning : QString())
                            << QString::fromLatin1(row.startUpDialog);
  }
}

void MainFormTest::guardsRightAfterStartUp() {
  QFETCH(QString, name);
  QFETCH(QString, warning);
  QFETCH(QString, dialog);
  Trigger(name.toLatin1().constData());
  QCOMPARE(modals_->BoxTexts(), warning.isEmpty() ? QStringList() : QStringList{warning});
  if (!warning.isEmpty()) {
    QCOMPARE(modals_->boxes.front().caption, QStringLiteral("Внимание!"));
    QCOMPARE(modals_->boxes.front().icon, QMessageBox::NoIcon);
  }
  QCOMPARE(modals_->dialogs, dialog.isEmpty() ? QStringList() : QStringList{dialog});
  // Nothing changed: still no table, nothing shown.
  QCOMPARE(State().AlternativeCount, 0);
  QVERIFY(!State().EstimatesAccepted);
  QVERIFY(!Grid()->isEnabled());
  QVERIFY(!windows_->Graf->isVisible());
  QVERIFY(Child<QPlainTextEdit>(windows_->Form1.get(), "Memo1")->toPlainText().isEmpty());
  QVERIFY(Child<QPlainTextEdit>(windows_->Form1.get(), "Memo3")->toPlainText().isEmpty());
}

void MainFormTest::typingStartsInTheFirstCell() {
  // After a new table the keyboard is in the grid on the first cell, so the student types the
  // estimates at once, Tab moving on to the next cell.
  NewTable(2, 2);
  Activate();
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Grid()));
  for (const QString& text :
       {QStringLiteral("60"), QStringLiteral("80"), QStringLiteral("90"), QStringLiteral("40")}) {
    for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    Press(Qt::Key_Tab);
  }
  QCOMPARE(CellText(1, 1), QStringLiteral("60"));
  QCOMPARE(CellText(2, 1), QStringLiteral("80"));
  QCOMPARE(CellText(1, 2), QStringLiteral("90"));
  QCOMPARE(CellText(2, 2), QStringLiteral("40"));
}

void MainFormTest::enterMovesToTheNextCell_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void MainFormTest::enterMovesToTheNextCell() {
  // 60⏎80⏎90⏎40⏎70⏎70⏎ into a new 3 x 2 table, as a spreadsheet user types: each Enter
  // commits the cell and opens the next one in the file's order; the last one stays current.
  // Before, every Enter stayed on the first cell, and each estimate overwrote the one before.
  QFETCH(int, key);
  QFETCH(int, modifiers);
  NewTable(3, 2);
  Activate();
  for (const char* text : {"60", "80", "90", "40", "70", "70"}) {
    for (const QChar c : QString::fromLatin1(text))
      QTest::keyClicks(QApplication::focusWidget(), QString(c));
    Press(key, Qt::KeyboardModifiers(modifiers));
  }
  const QList<QStringList> expected{{"60", "80"}, {"90", "40"}, {"70", "70"}};
  for (int row = 1; row <= 3; ++row)
    for (int col = 1; col <= 2; ++col) QCOMPARE(CellText(col, row), expected[row - 1][col - 1]);
  QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(2, 1));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Grid()));  // committed, closed
  QCOMPARE(State().AlternativeCount, 3);
  QVERIFY(modals_->boxes.isEmpty());
}

void MainFormTest::escapeCancelsTheTyping_data() {
  // How the editor opens, the keys typed before Esc, and the texts of cells (1, 1) and (2, 1)
  // afterwards. Enter commits a cell and opens the next: Esc there cancels only that one.
  QTest::addColumn<bool>("byF2");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  QTest::newRow("typed over 5") << false << QStringLiteral("9") << QStringLiteral("5")
                                << QStringLiteral("20");
  QTest::newRow("F2, appended to 5")
      << true << QStringLiteral("9") << QStringLiteral("5") << QStringLiteral("20");
  QTest::newRow("F2, all deleted")
      << true << QStringLiteral("\b\b") << QStringLiteral("5") << QStringLiteral("20");
  QTest::newRow("Enter, then typed into the next")
      << false << QStringLiteral("7\r3") << QStringLiteral("7") << QStringLiteral("20");
}

void MainFormTest::escapeCancelsTheTyping() {
  // Esc in an open cell puts back the text the cell held when its editor opened and closes
  // the editor, as the manual says; Accept then takes that text. Before, the typed 9 stayed in
  // the table and Accept took it (#35).
  QFETCH(bool, byF2);
  QFETCH(QString, typed);
  QFETCH(QString, first);
  QFETCH(QString, second);
  NewTable(2, 2);
  TypeRows({{"5", "20"}, {"30", "40"}});
  Activate();
  Grid()->setFocus();
  Grid()->setCurrentIndex(Grid()->model()->index(0, 0));
  if (byF2) Press(Qt::Key_F2);
  for (const QChar c : typed) {
    if (c == QLatin1Char('\b'))
      Press(Qt::Key_Backspace);
    else if (c == QLatin1Char('\r'))
      Press(Qt::Key_Return);
    else
      QTest::keyClicks(QApplication::focusWidget(), QString(c));
  }
  QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
  Press(Qt::Key_Escape);
  QCoreApplication::processEvents();
  QCOMPARE(CellText(1, 1), first);
  QCOMPARE(CellText(2, 1), second);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Grid()));  // the editor is closed
  QVERIFY(Grid()->findChild<QLineEdit*>(QStringLiteral("CellEditor")) == nullptr ||
          !Grid()->findChild<QLineEdit*>(QStringLiteral("CellEditor"))->isVisible());
  Key(Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(modals_->BoxTexts(), QStringList{kAccepted});
  QCOMPARE(QString::fromStdString(windows_->Form1->Table().Cell(1, 1)), first);
}

void MainFormTest::tabReachesTheOutputAreas() {
  // Tab goes along the cells and on past the last one to the three areas, in the order they
  // stand, and round to the grid; Shift+Tab back; Ctrl+Tab leaves the grid from any cell, an
  // open cell included. Before, Tab only ever went round the cells.
  TForm1* form = windows_->Form1.get();
  NewTable(2, 2);
  Activate();
  auto* memo1 = Child<QPlainTextEdit>(form, "Memo1");
  auto* memo2 = Child<QPlainTextEdit>(form, "Memo2");
  auto* memo3 = Child<QPlainTextEdit>(form, "Memo3");
  QWidget* grid = Grid();
  const auto focus = [] { return QApplication::focusWidget(); };
  for (int step = 0; step < 3; ++step) Press(Qt::Key_Tab);
  QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(1, 1));
  // From the last cell on through the areas and round to the grid, where Shift+Tab goes
  // back along the cells; from the first cell back through the areas.
  const std::pair<Qt::KeyboardModifiers, QWidget*> steps[] = {{Qt::NoModifier, memo1},
                                                              {Qt::NoModifier, memo2},
                                                              {Qt::NoModifier, memo3},
                                                              {Qt::NoModifier, grid},
                                                              {Qt::ShiftModifier, grid}};
  for (const auto& [modifiers, expected] : steps) {
    Press(Qt::Key_Tab, modifiers);
    QCOMPARE(focus(), expected);
  }
  QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(1, 0));
  Grid()->setCurrentIndex(Grid()->model()->index(0, 0));
  for (QWidget* expected : {static_cast<QWidget*>(memo3), static_cast<QWidget*>(memo2),
                            static_cast<QWidget*>(memo1), grid}) {
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focus(), expected);
  }
  QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(0, 0));

  // Ctrl+Tab from a cell being typed in: the text stays, the focus goes on to the first area.
  grid->setFocus();
  QTest::keyClicks(focus(), QStringLiteral("5"));
  QVERIFY(qobject_cast<QLineEdit*>(focus()) != nullptr);
  Press(Qt::Key_Tab, Qt::ControlModifier);
  QCOMPARE(focus(), memo1);
  QCOMPARE(CellText(1, 1), QStringLiteral("5"));
  grid->setFocus();
  Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(focus(), memo3);
  // An area keeps a caret for the keyboard.
  QVERIFY(memo3->textInteractionFlags() & Qt::TextSelectableByKeyboard);
  QVERIFY(memo3->cursorWidth() > 0);
}

void MainFormTest::outputAreaCopiesFromItsMenuAndKeepsTheShortcuts() {
  // An area is copied from through its context menu, whose entries show no shortcut: Ctrl+C
  // stays the Accept shortcut in the area too.
  TForm1* form = windows_->Form1.get();
  NewTable(2, 2);
  TypeRows({{"60", "80"}, {"90", "40"}});
  Key(Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(modals_->BoxTexts(), QStringList{kAccepted});
  Key(Qt::Key_F1, Qt::ControlModifier);
  auto* memo1 = Child<QPlainTextEdit>(form, "Memo1");
  const QString line = memo1->toPlainText();
  QVERIFY(!line.isEmpty());

  memo1->setFocus();
  memo1->selectAll();
  QApplication::clipboard()->clear();
  QPointer<QMenu> menu;
  QTimer::singleShot(0, form, [&menu] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* found = qobject_cast<QMenu*>(top); found != nullptr && found->isVisible())
        menu = found;
    }
  });
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            memo1->viewport()->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(memo1->viewport(), &request);
  QTRY_VERIFY(menu != nullptr);
  QAction* copy = nullptr;
  for (QAction* entry : menu->actions()) {
    QVERIFY2(!entry->text().contains(QLatin1Char('\t')), qPrintable(entry->text()));
    if (entry->objectName() == QLatin1String("edit-copy")) copy = entry;
  }
  QVERIFY(copy != nullptr);
  copy->trigger();
  menu->close();
  QCOMPARE(QApplication::clipboard()->text(), line);

  modals_->boxes.clear();
  Activate();
  memo1->setFocus();
  Press(Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(modals_->BoxTexts(), QStringList{kAccepted});
}

void MainFormTest::resultsAndWarningsAreSpoken() {
  // Each result line goes into the notice a screen reader speaks, and the keyboard stays where
  // it was. A warning is its box's alone, spoken once as the box opens: it was spoken twice,
  // first as the notice and then as the box (#35).
  TForm1* form = windows_->Form1.get();
  QWidget* notice = Child<QWidget>(form, "SpokenNotice");
  QCOMPARE(QAccessible::queryAccessibleInterface(notice)->role(), QAccessible::Notification);
  const auto said = [notice] { return notice->findChild<QLabel*>()->text(); };
  Key(Qt::Key_F1, Qt::ControlModifier);
  QCOMPARE(modals_->BoxTexts(), QStringList{kTableWarning});
  QCOMPARE(said(), QString());

  NewTable(2, 2);
  TypeRows({{"60", "80"}, {"90", "40"}});
  Key(Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(modals_->BoxTexts(), (QStringList{kTableWarning, kAccepted}));
  QCOMPARE(said(), QString());
  for (const char* name : {"Memo1", "Memo2", "Memo3"}) {
    Activate();
    QWidget* before = QApplication::focusWidget();
    const int key = name == QByteArrayView("Memo1")   ? Qt::Key_F1
                    : name == QByteArrayView("Memo2") ? Qt::Key_F2
                                                      : Qt::Key_F5;
    Key(key, Qt::ControlModifier);
    QCOMPARE(said(), Child<QPlainTextEdit>(form, name)->toPlainText());
    QVERIFY(!said().isEmpty());
    QCOMPARE(QApplication::focusWidget(), before);
  }
}

void MainFormTest::cellsAreNamedByTheirPlace() {
  // A reader names a cell by what the accessibility interface calls it: its row label and
  // column heading, then its text. Reading a whole row, Orca says no row label, and Up and Down
  // gave "80. | 20." alone (#35). The coefficients dialog's cell editor is named by its criterion.
  NewTable(2, 2);
  TypeRows({{"80", "20"}, {"", "x"}});
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Grid());
  QVERIFY(grid != nullptr && grid->tableInterface() != nullptr);
  const auto name = [grid](int row, int col) {
    return grid->tableInterface()->cellAt(row, col)->text(QAccessible::Name);
  };
  QCOMPARE(name(0, 0), QStringLiteral("Альтернатива 1, Критерий 1: 80"));
  QCOMPARE(name(0, 1), QStringLiteral("Альтернатива 1, Критерий 2: 20"));
  QCOMPARE(name(1, 0), QStringLiteral("Альтернатива 2, Критерий 1"));  // empty
  QCOMPARE(name(1, 1), QStringLiteral("Альтернатива 2, Критерий 2: x"));
  // The headers are the table's own, as a reader asks for them.
  QCOMPARE(grid->tableInterface()->rowDescription(1), QStringLiteral("Альтернатива 2"));
  QCOMPARE(grid->tableInterface()->columnDescription(1), QStringLiteral("Критерий 2"));

  TypeCell(1, 2, "10");
  TypeCell(2, 2, "5");
  Key(Qt::Key_C, Qt::ControlModifier);
  QVERIFY(State().EstimatesAccepted);
  QString editorName;
  modals_->Then([&editorName](QDialog* dialog) {
    auto* cells = Child<QTableWidget>(dialog, "StringGrid1");
    cells->setFocus();
    cells->setCurrentCell(0, 1);
    cells->editItem(cells->item(0, 1));
    if (QWidget* editor = cells->indexWidget(cells->model()->index(0, 1)))
      editorName = editor->accessibleName();
    ModalDriver::Click(Child<QPushButton>(dialog, "Button2"));
  });
  Key(Qt::Key_F3);
  QCOMPARE(editorName, QStringLiteral("Критерий 2"));
}

void MainFormTest::clickAndTypeAtOnce_data() {
  QTest::addColumn<int>("col");
  QTest::addColumn<int>("row");
  QTest::newRow("the current cell") << 1 << 1;
  QTest::newRow("another cell") << 2 << 2;
}

void MainFormTest::clickAndTypeAtOnce() {
  // Ctrl+N, ОК, a click on a cell and "42" typed at once, with no pause a person would not
  // make: every key reaches the cell (#10). Before, a click on the current cell waited a
  // double-click interval and the keys typed meanwhile were lost.
  QFETCH(int, col);
  QFETCH(int, row);
  NewTable(2, 2);
  Activate();
  QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(0, 0));
  const QModelIndex cell = Grid()->model()->index(row - 1, col - 1);
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualRect(cell).center());
  for (const QChar c : QStringLiteral("42")) QTest::keyClicks(QApplication::focusWidget(), c);
  Press(Qt::Key_Tab);
  QCOMPARE(CellText(col, row), QStringLiteral("42"));
  // And once more on the cell that holds text now: the new text replaces it, whole.
  Grid()->setCurrentIndex(cell);
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualRect(cell).center());
  for (const QChar c : QStringLiteral("57")) QTest::keyClicks(QApplication::focusWidget(), c);
  Press(Qt::Key_Return);
  QCOMPARE(CellText(col, row), QStringLiteral("57"));
}

void MainFormTest::gridTooltipOverTheWholeGrid() {
  // The hint shows wherever the pointer rests on the grid: a cell, the empty area beside the
  // cells, a heading.
  NewTable(2, 2);
  Activate();
  const QString hint = QStringLiteral("Заполните таблицу альтернатив");
  QWidget* viewport = Grid()->viewport();
  const QPoint cell = Grid()->visualRect(Grid()->model()->index(0, 0)).center();
  const QPoint empty(viewport->width() - 5, viewport->height() - 5);
  QVERIFY(!Grid()->indexAt(empty).isValid());
  for (const QPoint& at : {cell, empty}) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);
  }
  QToolTip::hideText();
}

void MainFormTest::outputLinesBreakBetweenItems() {
  // Twenty items in a 481 x 41 area: lines break only between items (before or after " -> ",
  // after ", "), never inside "Альт.1(62,5)" or "->", as Qt's own rules would (#10).
  QStringList scored;
  QStringList named;
  for (int i = 1; i <= 20; ++i) {
    scored << Local(QStringLiteral("Альт.%1(%2,5)").arg(i).arg(100 - i));
    named << QStringLiteral("Альт.%1").arg(i);
  }
  TForm1* form = windows_->Form1.get();
  const struct {
    QPlainTextEdit* memo;
    QString text;
  } cases[] = {
      {Child<QPlainTextEdit>(form, "Memo3"),
       QStringLiteral("Обобщенный критерий: ") + scored.join(QStringLiteral(" -> "))},
      {Child<QPlainTextEdit>(form, "Memo1"), named.join(QStringLiteral(" -> "))},
      {Child<QPlainTextEdit>(form, "Memo2"), named.join(QStringLiteral(", "))},
  };
  for (const auto& [memo, text] : cases) {
    memo->setPlainText(text);
    memo->grab();  // laid out as for painting
    QCOMPARE(memo->toPlainText(), text);
    const QTextLayout* layout = memo->document()->firstBlock().layout();
    QVERIFY2(layout->lineCount() > 2, qPrintable(text));
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const QString shown = text.mid(line.textStart(), line.textLength());
      QVERIFY2(line.naturalTextWidth() <= memo->viewport()->width(), qPrintable(shown));
      if (i + 1 < layout->lineCount())
        QVERIFY2(shown.endsWith(QLatin1Char(' ')), qPrintable(QStringLiteral("[%1]").arg(shown)));
    }
  }
}

void MainFormTest::fileDialogsShowTheirColumns() {
  // Open and Save open large enough to read the name, size, type and date of the files and
  // the places beside them, without resizing.
  const auto inspect = [](QDialog* dialog) {
    QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(files != nullptr && files->isVisible());
    const QHeaderView* columns = files->header();
    QVERIFY(columns->count() >= 4);
    for (int c = 0; c < 4; ++c) {
      const QString title = columns->model()->headerData(c, Qt::Horizontal).toString();
      QVERIFY2(!columns->isSectionHidden(c), qPrintable(title));
      QVERIFY2(columns->sectionSize(c) >= columns->sectionSizeHint(c), qPrintable(title));
      QVERIFY2(columns->sectionViewportPosition(c) + columns->sectionSize(c) <=
                   files->viewport()->width(),
               qPrintable(title));
    }
    QVERIFY(columns->sectionSize(0) >= 250);  // names of files, not their first letters
    auto* places = dialog->findChild<QWidget*>(QStringLiteral("sidebar"));
    QVERIFY(places != nullptr && places->isVisible() && places->width() >= 150);
  };
  modals_->Then(inspect);
  Key(Qt::Key_O, Qt::ControlModifier);
  NewTable(2, 2);
  TypeRows({{"1", "2"}, {"3", "4"}});
  Key(Qt::Key_C, Qt::ControlModifier);
  QVERIFY(State().EstimatesAccepted);
  modals_->Then(inspect);
  Key(Qt::Key_S, Qt::ControlModifier);
  // The charts window's Save dialog comes from the same factory (#22): its sidebar showed
  // "Ком…" at Qt's default size.
  modals_->Then(
      [](QDialog* charts) { ModalDriver::Click(Child<QAbstractButton>(charts, "BitBtn2")); });
  modals_->Then([&inspect](QDialog* dialog) {
    inspect(dialog);
    // Then the charts window closes too.
    QWidget* charts = dialog->parentWidget();
    QTimer::singleShot(0, charts, [charts] { qobject_cast<QDialog*>(charts)->reject(); });
  });
  Key(Qt::Key_D, Qt::ControlModifier);
  QTRY_COMPARE(modals_->dialogs,
               (QStringList{"OpenDialog1", "Form2", "SaveDialog1", "GraphForm", "SaveDialog1"}));
  // All three the same size, view and sidebar.
  QList<QFileDialog*> all = windows_->Form1->findChildren<QFileDialog*>();
  all += windows_->GraphForm->findChildren<QFileDialog*>();
  QCOMPARE(all.size(), 3);
  for (QFileDialog* dialog : all) {
    QCOMPARE(dialog->size(), all.front()->size());
    QCOMPARE(dialog->viewMode(), QFileDialog::Detail);
    QCOMPARE(dialog->findChild<QWidget*>(QStringLiteral("sidebar"))->width(),
             all.front()->findChild<QWidget*>(QStringLiteral("sidebar"))->width());
  }
}

void MainFormTest::typicalRoad() {
  // ctest runs this under a comma locale and a point locale: make sure the locale took.
  const bool russian = qgetenv("LC_ALL").startsWith("ru_RU");
  QCOMPARE(ocenium::ui::DecimalSeparator(), russian ? ',' : '.');
  TForm1* form = windows_->Form1.get();
  // A new table of 3 alternatives and 2 criteria through the toolbar's first button.
  modals_->Then([](QDialog* dialog) {
    auto* form2 = qobject_cast<TForm2*>(dialog);
    Child<QSpinBox>(form2, "CSpinEdit1")->setValue(2);
    Child<QSpinBox>(form2, "CSpinEdit2")->setValue(3);
    ModalDriver::Click(Child<QPushButton>(form2, "BitBtn2"));
  });
  form->findChild<QToolButton*>("NewButton")->click();
  QVERIFY(Grid()->isEnabled());
  QCOMPARE(Grid()->model()->rowCount(), 3);
  QCOMPARE(Grid()->model()->columnCount(), 2);
  QCOMPARE(Grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Критерий 2"));
  QCOMPARE(Grid()->model()->headerData(2, Qt::Vertical).toString(),
           QStringLiteral("Альтернатива 3"));

  // The estimates typed into the cells, then Ctrl+C accepts them.
  TypeRows({{"60", "80"}, {"90", "40"}, {"70", "70"}});
  QCOMPARE(CellText(2, 2), QStringLiteral("40"));
  Key(Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(modals_->BoxTexts(), QStringList{kAccepted});
  QVERIFY(State().EstimatesAccepted);
  QCOMPARE(Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
  QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(0, 0));
  modals_->boxes.clear();

  // Laboratory work 1: shortcuts for the lexicographic ordering and the Pareto set.
  Key(Qt::Key_F1, Qt::ControlModifier);
  QCOMPARE(Child<QPlainTextEdit>(form, "Memo1")->toPlainText(),
           QStringLiteral("Альт.2 -> Альт.3 -> Альт.1"));
  Key(Qt::Key_F2, Qt::ControlModifier);
  QCOMPARE(Child<QPlainTextEdit>(form, "Memo2")->toPlainText(),
           QStringLiteral("Множество Парето: Состоит из 2 альтернатив: Альт.1, Альт.2, "));

  // Laboratory work 2: the toolbar for the generalized criterion.
  form->findChild<QToolButton*>("SpeedButton1")->click();
  QCOMPARE(Child<QPlainTextEdit>(form, "Memo3")->toPlainText(),
           QStringLiteral("Обобщ. критерий: Альт.1(70) -> Альт.3(70) -> Альт.2(65)"));

  // Coefficients 0,25 and 0,75: accepted, shown in the headings.
  EnterCoefficients({Local("0,25"), Local("0,75")});
  QCOMPARE(modals_->BoxTexts(),
           QStringList{QStringLiteral("Коэффициенты важности введены. Теперь возможен анализ "
                                      "альтернатив взвешанными методами!")});
  QVERIFY(State().WeightsEntered);
  QCOMPARE(Grid()->model()->headerData(0, Qt::Horizontal).toString(), Local("Критерий 1 (0,25)"));
  modals_->boxes.clear();

  const struct {
    const char* action;
    const char* line;
  } scores[] = {
      {"N16", "Взвешанная сумма: Альт.1(75) -> Альт.3(70) -> Альт.2(52,5)"},
      {"N17", "Взвешанное произведение: Альт.1 -> Альт.3 -> Альт.2"},
      {"N13", "Азартный игрок: Альт.2(90) -> Альт.1(80) -> Альт.3(70)"},
      {"N14", "Осторожный игрок: Альт.3(70) -> Альт.1(60) -> Альт.2(40)"},
  };
  for (const auto& score : scores) {
    Trigger(score.action);
    QCOMPARE(Child<QPlainTextEdit>(form, "Memo3")->toPlainText(),
             Local(QString::fromUtf8(score.line)));
  }

  // Hurwitz: refused before a coefficient, then 0,25 through its dialog.
  Trigger("N18");
  QCOMPARE(modals_->BoxTexts(),
           QStringList{QStringLiteral("Вначале необходимо ввести коэффициент Гурвица!")});
  modals_->boxes.clear();
  EnterHurwitz(Local("0,25"));
  QCOMPARE(modals_->BoxTexts(),
           QStringList{QStringLiteral(
               "Коэффициент Гурвица введен. Теперь возможен анализ альтернатив методом Гурвица!")});
  Key(Qt::Key_F8, Qt::ControlModifier);
  QCOMPARE(Child<QPlainTextEdit>(form, "Memo3")->toPlainText(),
           Local("Критерий Гурвица: Альт.2(77,5) -> Альт.1(75) -> Альт.3(70)"));
  for (int method = 0; method < ocenium::kMethodCount; ++method)
    QVERIFY2(State().MethodDone[static_cast<std::size_t>(method)],
             qPrintable(QString::number(method)));
  QCOMPARE(modals_->pendingHandlers(), 0);
}

void MainFormTest::acceptMovesToTheBadCell_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("warning");
  QTest::newRow("101") << QStringLiteral("101")
                       << QString::fromUtf8(ocenium::messages::kCellOutOfRange);
  QTest::newRow("trailing blank") << QStringLiteral("7 ")
                                  << QString::fromUtf8(ocenium::messages::kBadCellCharacters);
  QTest::newRow("empty") << QString() << QString::fromUtf8(ocenium::messages::kBadCellCharacters);
}

void MainFormTest::acceptMovesToTheBadCell() {
  QFETCH(QString, text);
  QFETCH(QString, warning);
  NewTable(2, 2);
  TypeRows({{"1", "2"}, {text, "4"}});
  TypeCell(2, 1, "2");  // the current cell is elsewhere when Accept runs
  Trigger("N20");
  QCOMPARE(modals_->BoxTexts(), QStringList{warning});
  QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(1, 0));
  QVERIFY(!State().EstimatesAccepted);
  QVERIFY(Grid()->editTriggers() != QAbstractItemView::NoEditTriggers);
}

void MainFormTest::shortcutsWinOverTheCellEditor() {
  NewTable(3, 2);
  TypeRows({{"60", "80"}, {"90", "40"}});
  TypeCell(1, 3, "70");
  // The last estimate is still in its open editor when Ctrl+C is pressed in it.
  TypeCell(2, 3, "70", false);
  QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
  QCOMPARE(CellText(2, 3), QStringLiteral("70"));  // each keystroke is in the table already
  Press(Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(modals_->BoxTexts(), QStringList{kAccepted});
  QVERIFY(State().EstimatesAccepted);
  QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) == nullptr);
  modals_->boxes.clear();

  // Ctrl+A in an editor deletes the last alternative instead of selecting the text.
  Trigger("N23");
  TypeCell(1, 1, "5", false);
  Press(Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(State().AlternativeCount, 2);
  QCOMPARE(Grid()->model()->rowCount(), 2);
  QCOMPARE(CellText(1, 1), QStringLiteral("5"));
  QVERIFY(modals_->boxes.isEmpty());
  // At two alternatives the same key refuses with its warning.
  TypeCell(1, 2, "9", false);
  Press(Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(modals_->BoxTexts(),
           QStringList{QString::fromUtf8(ocenium::messages::kTooFewAlternatives)});
}

void MainFormTest::duplicateAlternativesDialog() {
  NewTable(3, 2);
  TypeRows({{"5", "5"}, {"5", "5"}, {"9", "0"}});
  Trigger("N20");
  Child<QPlainTextEdit>(windows_->Form1.get(), "Memo1")->setPlainText(QStringLiteral("earlier"));
  QString listed;
  modals_->Then([&listed](QDialog* dialog) {
    auto* error = qobject_cast<TError*>(dialog);
    QVERIFY(error != nullptr);
    listed = error->findChild<QLabel*>(QStringLiteral("Label2"))->text();
    ModalDriver::Click(error->findChild<QPushButton*>(QStringLiteral("Button1")));
  });
  Trigger("N6");
  QCOMPARE(modals_->dialogs.back(), QStringLiteral("Error"));
  QCOMPARE(listed, QStringLiteral("Альт.1 и Альт.2"));
  QCOMPARE(Child<QPlainTextEdit>(windows_->Form1.get(), "Memo1")->toPlainText(),
           QStringLiteral("earlier"));
  QVERIFY(!State().MethodDone[ocenium::miLexicographic]);
}

void MainFormTest::dialogsKeepTheirValues() {
  NewTable(4, 3);
  // The new-table dialog shows the counts last confirmed; cancelling it clears the weights.
  int shownCriteria = 0;
  int shownAlternatives = 0;
  modals_->Then([&](QDialog* dialog) {
    auto* form2 = qobject_cast<TForm2*>(dialog);
    shownCriteria = Child<QSpinBox>(form2, "CSpinEdit1")->value();
    shownAlternatives = Child<QSpinBox>(form2, "CSpinEdit2")->value();
    ModalDriver::Click(Child<QPushButton>(form2, "BitBtn1"));
  });
  Trigger("N19");
  QCOMPARE(shownCriteria, 3);
  QCOMPARE(shownAlternatives, 4);
  QCOMPARE(State().AlternativeCount, 4);

  TypeRows({{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"10", "11", "12"}});
  Trigger("N20");
  const QStringList coefficients = {Local("0,5"), Local("0,25"), Local("0,25")};
  EnterCoefficients(coefficients);
  QVERIFY(State().WeightsEntered);
  modals_->boxes.clear();
  // Reopened: row 1 still holds what was typed; "Отмена" interrupts and clears the weights.
  QStringList shownCoefficients;
  modals_->Then([&](QDialog* dialog) {
    auto* form3 = qobject_cast<TForm3*>(dialog);
    for (int c = 0; c < Child<QTableWidget>(form3, "StringGrid1")->columnCount(); ++c)
      shownCoefficients.push_back(Child<QTableWidget>(form3, "StringGrid1")->item(0, c)->text());
    ModalDriver::Click(Child<QPushButton>(form3, "Button2"));
  });
  Trigger("D1");
  QCOMPARE(shownCoefficients, coefficients);
  QCOMPARE(modals_->BoxTexts(),
           QStringList{QStringLiteral("Ввод коэффициентов важности был прерван. Вы не сможете "
                                      "сделать анализ альтернатив взвешанными методами!")});
  QVERIFY(!State().WeightsEntered);
  modals_->boxes.clear();
  Trigger("N16");
  QCOMPARE(
      modals_->BoxTexts(),
      QStringList{QStringLiteral("Вначале необходимо ввести коэффициенты важности критериев!")});
  modals_->boxes.clear();

  // The Hurwitz dialog keeps its text; its close box leaves the entered flag alone.
  EnterHurwitz(Local("0,75"));
  modals_->boxes.clear();
  QString shownHurwitz;
  modals_->Then([&](QDialog* dialog) {
    auto* form4 = qobject_cast<TForm4*>(dialog);
    shownHurwitz = Child<QLineEdit>(form4, "Edit1")->text();
    QTimer::singleShot(0, form4, [form4] { form4->close(); });
  });
  Trigger("N12");
  QCOMPARE(shownHurwitz, Local("0,75"));
  QCOMPARE(modals_->BoxTexts(),
           QStringList{QStringLiteral(
               "Коэффициент Гурвица введен. Теперь возможен анализ альтернатив методом Гурвица!")});
}

void MainFormTest::paretoPlotNeedsTwoCriteria() {
  NewTable(2, 3);
  TypeRows({{"1", "2", "3"}, {"4", "5", "6"}});
  Trigger("N20");
  modals_->boxes.clear();
  Key(Qt::Key_F2, Qt::ShiftModifier);
  QCOMPARE(modals_->BoxTexts(),
           QStringList{QStringLiteral(
               "Количество критериев больше двух! Измените количество критериев до двух.")});
  QVERIFY(!windows_->Graf->isVisible());
  modals_->boxes.clear();
  // Down to two criteria (the table stays accepted): the plot window opens without blocking.
  windows_->Form1->findChild<QToolButton*>("SpeedButton9")->click();
  windows_->Form1->findChild<QToolButton*>("CopyButton")->click();
  QVERIFY(modals_->boxes.isEmpty());
  QVERIFY(windows_->Graf->isVisible());
  QVERIFY(!windows_->Graf->isModal());
}

void MainFormTest::saveAndOpenRoundTrip() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  NewTable(3, 2);
  TypeRows({{"60", " 8"}, {"+90", "$28"}, {"070", "70"}});
  Trigger("N20");
  modals_->boxes.clear();
  // Saved under a name without extension: the dialog adds ".ocm".
  modals_->Then([&](QDialog* dialog) {
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Сохранение таблицы оценок"));
    ChooseFile(qobject_cast<QFileDialog*>(dialog), dir.filePath("table"));
  });
  Key(Qt::Key_S, Qt::ControlModifier);
  QVERIFY(QFile::exists(dir.filePath("table.ocm")));

  // Another table, then the file again through the toolbar.
  NewTable(2, 2);
  modals_->Then([&](QDialog* dialog) {
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Загрузка таблицы оценок"));
    ChooseFile(qobject_cast<QFileDialog*>(dialog), dir.filePath("table.ocm"));
  });
  windows_->Form1->findChild<QToolButton*>("SpeedButton12")->click();
  QVERIFY(modals_->boxes.isEmpty());
  QCOMPARE(State().AlternativeCount, 3);
  QCOMPARE(State().CriterionCount, 2);
  QVERIFY(State().EstimatesAccepted);
  QCOMPARE(Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
  QCOMPARE(Grid()->model()->rowCount(), 3);
  const QStringList expected = {"60", " 8", "+90", "$28", "070", "70"};
  QStringList cells;
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 2; ++k) cells.push_back(CellText(k, i));
  QCOMPARE(cells, expected);
  QCOMPARE(Grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Критерий 1"));
}

void MainFormTest::gridModelKeepsItsContract() {
  // Qt's model tester checks every signal and answer of the grid's model against the rules a
  // view relies on, while the table is laid out, typed into, reshaped, accepted and reopened.
  QAbstractItemModelTester tester(Grid()->model(),
                                  QAbstractItemModelTester::FailureReportingMode::QtTest);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  NewTable(3, 2);
  TypeRows({{"1", "2"}, {"3", "4"}, {"5", "6"}});
  Trigger("N28");  // a criterion more
  Trigger("N29");  // an alternative more
  TypeCell(3, 4, QStringLiteral("7"), /*finish=*/false);
  Trigger("N26");  // a criterion less, with the editor open
  Trigger("N27");
  QCOMPARE(Grid()->model()->columnCount(), 2);
  QCOMPARE(Grid()->model()->rowCount(), 3);
  Trigger("N20");
  modals_->Then([&](QDialog* dialog) {
    ChooseFile(qobject_cast<QFileDialog*>(dialog), dir.filePath("table.ocm"));
  });
  Trigger("N34");
  NewTable(5, 4);
  Trigger("N23");
  TypeCell(4, 5, QStringLiteral("9"));
  modals_->Then([&](QDialog* dialog) {
    ChooseFile(qobject_cast<QFileDialog*>(dialog), dir.filePath("table.ocm"));
  });
  Trigger("N35");
  QCOMPARE(Grid()->model()->rowCount(), 3);
  QCOMPARE(CellText(2, 3), QStringLiteral("6"));
}

void MainFormTest::openedBadCellEndsInErrorReport() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("bad.ocm");
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("3\r\n2\r\n60\r\n80\r\nabc\r\n40\r\n70\r\n70\r\n");
  }
  modals_->Then([&](QDialog* dialog) { ChooseFile(qobject_cast<QFileDialog*>(dialog), path); });
  Key(Qt::Key_O, Qt::ControlModifier);
  QVERIFY(State().EstimatesAccepted);
  QVERIFY(Grid()->isEnabled());
  Child<QPlainTextEdit>(windows_->Form1.get(), "Memo3")->setPlainText(QStringLiteral("earlier"));

  // The analysis stops at the bad cell with the default error report; the program goes on.
  Trigger("N10");
  QCOMPARE(modals_->boxes.size(), 1);
  QCOMPARE(modals_->boxes[0].caption, QCoreApplication::applicationName());
  QCOMPARE(modals_->boxes[0].text, QStringLiteral("'abc' is not a valid integer value."));
  QCOMPARE(modals_->boxes[0].icon, QMessageBox::Critical);
  QCOMPARE(Child<QPlainTextEdit>(windows_->Form1.get(), "Memo3")->toPlainText(),
           QStringLiteral("earlier"));
  modals_->boxes.clear();

  // Accept names the cell and moves there; the table stays accepted.
  Trigger("N20");
  QCOMPARE(modals_->BoxTexts(),
           QStringList{QString::fromUtf8(ocenium::messages::kBadCellCharacters)});
  QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(1, 0));
  QVERIFY(State().EstimatesAccepted);
}

void MainFormTest::openingAMissingFileReportsIt() {
  QTemporaryDir dir;
  const QString path = dir.filePath("missing.ocm");
  modals_->Then([&](QDialog* dialog) { ChooseFile(qobject_cast<QFileDialog*>(dialog), path); });
  Trigger("N35");
  QCOMPARE(modals_->boxes.size(), 1);
  QCOMPARE(modals_->boxes[0].icon, QMessageBox::Critical);
  QVERIFY2(modals_->boxes[0].text.startsWith(QStringLiteral("Cannot open file ")),
           qPrintable(modals_->boxes[0].text));
  QCOMPARE(State().AlternativeCount, 0);
  QVERIFY(!Grid()->isEnabled());
}

// `ocenium FILE` (a double-click in the file manager) must leave the program exactly as Open
// with that file chosen leaves it: the same boxes, state and cells; the Open dialog then starts
// in the file's folder.
void MainFormTest::fileOnTheCommandLineOpensAsOpenDoes_data() {
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<bool>("refused");
  QTest::newRow("a table") << "example.ocm" << false;
  QTest::newRow("a bad cell, found later") << "bad_cell.ocm" << false;
  QTest::newRow("a refused count") << "too_many.ocm" << true;
  QTest::newRow("a missing file") << "missing.ocm" << true;
}

void MainFormTest::fileOnTheCommandLineOpensAsOpenDoes() {
  QFETCH(QString, fixture);
  QFETCH(bool, refused);
  const QString path = QStringLiteral(OCENIUM_CLI_FIXTURES "/") + fixture;
  struct Seen {
    QStringList boxes;
    ocenium::AnalysisState state;
    QStringList cells;
  };
  auto seen = [this] {
    Seen result{modals_->BoxTexts(), State(), {}};
    const QAbstractItemModel* model = Grid()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      for (int col = 0; col < model->columnCount(); ++col)
        result.cells << model->index(row, col).data().toString();
    }
    return result;
  };

  modals_->Then([&](QDialog* dialog) { ChooseFile(qobject_cast<QFileDialog*>(dialog), path); });
  Trigger("N35");
  const Seen byOpen = seen();

  cleanup();
  init();
  // Relative to the current folder, as a terminal user types it.
  const QDir current = QDir::current();
  QDir::setCurrent(QStringLiteral(OCENIUM_CLI_FIXTURES));
  windows_->Form1->OpenFile(fixture);
  QDir::setCurrent(current.absolutePath());
  const Seen byCommandLine = seen();

  QCOMPARE(byCommandLine.boxes, byOpen.boxes);
  QVERIFY(byCommandLine.state == byOpen.state);
  QCOMPARE(byCommandLine.cells, byOpen.cells);
  QCOMPARE(byOpen.boxes.size(), refused ? 1 : 0);
  QCOMPARE(Child<QFileDialog>(windows_->Form1.get(), "OpenDialog1")->directory().absolutePath(),
           QStringLiteral(OCENIUM_CLI_FIXTURES));
}

// A file of one 16 MB line, a NUL in a count, a megabyte-sized cell typed in: each is refused
// or quoted in a few words, the old table kept.
void MainFormTest::hostileFilesAreReportedBriefly() {
  QTemporaryDir dir;
  auto write = [&](const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QString();
    return file.fileName();
  };
  const QString junk = write("junk.ocm", QByteArray(16 << 20, 'j'));
  const QString nul = write("nul.ocm", QByteArray("3\0\n2\n1\n2\n3\n4\n5\n6\n", 18));
  const QString longCell = write("cell.ocm", "2\n2\n" + QByteArray(1000, 'x') + "\n1\n2\n3\n");
  QVERIFY(!junk.isEmpty() && !nul.isEmpty() && !longCell.isEmpty());
  NewTable(2, 2);

  QElapsedTimer timer;
  timer.start();
  modals_->Then([&](QDialog* dialog) { ChooseFile(qobject_cast<QFileDialog*>(dialog), junk); });
  Trigger("N35");
  qInfo("a 16 MB line refused in %lld ms", static_cast<long long>(timer.elapsed()));
  QCOMPARE(modals_->BoxTexts(),
           QStringList{QStringLiteral(
               "Файл не является таблицей оценок: в нём есть строка длиннее 1000 знаков.")});
  modals_->boxes.clear();
  modals_->Then([&](QDialog* dialog) { ChooseFile(qobject_cast<QFileDialog*>(dialog), nul); });
  Trigger("N35");
  QCOMPARE(modals_->BoxTexts(), QStringList{QStringLiteral("'3?' is not a valid integer value.")});
  QVERIFY(!State().EstimatesAccepted);  // still the new table, being typed
  modals_->boxes.clear();

  modals_->Then([&](QDialog* dialog) { ChooseFile(qobject_cast<QFileDialog*>(dialog), longCell); });
  Trigger("N35");
  QVERIFY(State().EstimatesAccepted);
  Trigger("N10");
  QCOMPARE(modals_->BoxTexts(), QStringList{QStringLiteral("'") + QString(40, QLatin1Char('x')) +
                                            QStringLiteral("…' is not a valid integer value.")});
  modals_->boxes.clear();

  // The cell editor takes no more than a file line holds.
  Trigger("N23");
  TypeCell(1, 1, QString(1010, QLatin1Char('7')));
  QCOMPARE(Grid()->model()->index(0, 0).data().toString(), QString(1000, QLatin1Char('7')));
}

void MainFormTest::aboutIsASingleWindow() {
  Key(Qt::Key_F10);
  Trigger("N32");
  QVERIFY(windows_->AboutBox->isVisible());
  QVERIFY(!windows_->AboutBox->isModal());
  int shown = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<TAboutBox*>(w) != nullptr && w->isVisible()) ++shown;
  QCOMPARE(shown, 1);
  QVERIFY(modals_->dialogs.isEmpty());
}

void MainFormTest::helpDoesNothing() {
  windows_->Form1->findChild<QToolButton*>("SpeedButton14")->click();
  Key(Qt::Key_F1);
  Trigger("N31");
  QTest::qWait(30);
  QVERIFY(modals_->boxes.isEmpty());
  QVERIFY(modals_->dialogs.isEmpty());
  int visible = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isWindow() && qobject_cast<QMenu*>(w) == nullptr) ++visible;
  QCOMPARE(visible, 1);
}

void MainFormTest::exitClosesTheMainWindow() {
  QSignalSpy closed(windows_->Form1.get(), &TForm1::Closed);
  Trigger("N5");
  QCOMPARE(closed.count(), 1);
  QVERIFY(!windows_->Form1->isVisible());
  QVERIFY(modals_->boxes.isEmpty());
}

QTEST_MAIN(MainFormTest)
#include "mainform_test.moc"
