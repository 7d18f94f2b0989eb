#include "ui/Mainform.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <tuple>

#include "core/model/conversions.h"
#include "core/model/estimates_file.h"
#include "core/model/table_commands.h"
#include "ui/Aboutform.h"
#include "ui/Accessibility.h"
#include "ui/DialogKit.h"
#include "ui/Errorform.h"
#include "ui/EstimatesModel.h"
#include "ui/FileDialogs.h"
#include "ui/Grafunit.h"
#include "ui/Graphunit.h"
#include "ui/Icons.h"
#include "ui/Impcrit.h"
#include "ui/Koefgurv.h"
#include "ui/Optionsform.h"
#include "ui/OutputArea.h"
#include "ui/Platform.h"

namespace {

using ocenium::ui::RunGuarded;
using ocenium::ui::ShowWarning;

constexpr int kOuterWidth = 699;
constexpr int kOuterHeight = 614;
constexpr int kGridWidth = 689;
constexpr int kGridHeight = 329;
constexpr int kMemoWidth = 481;
constexpr int kMemoHeight = 41;
constexpr int kColumnWidth = 90;

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  // A screen reader says the title, as for every window. A system menu and a minimize button,
  // no maximize button: the layout is fixed.
  ocenium::ui::SetUpWindow(this, "Form1", QStringLiteral("Оцениум"),
                           ocenium::ui::TitleButtons::MinimizeAndClose);
  setWindowIcon(ocenium::ui::ApplicationIcon());

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Form1Client"));
  setCentralWidget(central);

  CreateCommands();
  CreateGrid();
  CreateOutputAreas();

  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(1, 0, 1, 2);
  layout->setSpacing(2);
  layout->addWidget(Toolbar);
  layout->addWidget(StringGrid1.get());
  layout->addWidget(GroupBox1);
  layout->addWidget(GroupBox2);
  layout->addStretch(1);
  Notice = new ocenium::ui::SpokenNotice(central);

  // Tab goes through the grid's cells and on to the output areas, as they stand.
  setTabOrder(StringGrid1.get(), Memo1);
  setTabOrder(Memo1, Memo2);
  setTabOrder(Memo2, Memo3);

  // The outer size is 699 x 614 with the frame the window manager draws; a larger system font
  // gets the height its rows need rather than clipped areas.
  ocenium::ui::FixFromOuterSize(this, kOuterWidth, kOuterHeight);
  ocenium::ui::PressFocusedButtonsWithEnter();
  ocenium::ui::ReturnFocusAfterModals();
  ocenium::ui::KeysFollowOpeningModals();
  ShowTable();
}

TForm1::~TForm1() = default;

// ---------------------------------------------------------------------------------------------
// Construction (the command table, the menus and the toolbar are in CommandTable.cpp)

void TForm1::CreateGrid() {
  model_ = std::make_unique<ocenium::ui::EstimatesModel>(table_, this);
  StringGrid1 = std::make_unique<ocenium::ui::EstimatesGrid>(this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setAccessibleName(QStringLiteral("Таблица оценок"));
  StringGrid1->setToolTip(QStringLiteral("Заполните таблицу альтернатив"));
  StringGrid1->setModel(model_.get());
  StringGrid1->setItemDelegate(new ocenium::ui::EstimatesDelegate(this, StringGrid1.get()));
  StringGrid1->setFixedSize(kGridWidth, kGridHeight);
  StringGrid1->setShowGrid(true);
  StringGrid1->setTabKeyNavigation(true);
  StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
  StringGrid1->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  StringGrid1->horizontalHeader()->setMinimumSectionSize(kColumnWidth);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid1->horizontalHeader()->setHighlightSections(false);
  StringGrid1->verticalHeader()->setHighlightSections(false);
  StringGrid1->verticalHeader()->setMinimumWidth(kColumnWidth);
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->verticalHeader()->setDefaultSectionSize(24);

  connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TForm1::CurrentCellMoved);
}

void TForm1::CreateOutputAreas() {
  // An area is spoken as its group and its row caption, so that the two "Упорядоченные
  // альтернативы" rows can be told apart.
  const auto makeMemo = [this](QGroupBox* parent, const char* name, const QString& caption) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    QString row = ocenium::ui::SpokenCaption(caption);
    row.replace(0, 1, row.at(0).toLower());
    const QString spoken = parent->title() + QStringLiteral(": ") + row;
    memo->setAccessibleName(spoken);
    memo->verticalScrollBar()->setAccessibleName(spoken);
    memo->horizontalScrollBar()->setAccessibleName(spoken);
    ocenium::ui::BreakLinesOnlyAtBlanks(memo);
    memo->setReadOnly(true);
    // Reached by Tab and by a click, with a caret, so that a result can be read and selected
    // from the keyboard.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setFocusPolicy(Qt::StrongFocus);
    // The program's shortcuts win here too: Ctrl+C accepts the table. Copying is the context
    // menu's, whose entries therefore show no shortcut.
    memo->installEventFilter(this);
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo, &QWidget::customContextMenuRequested, memo, [memo](const QPoint& at) {
      QMenu* menu = memo->createStandardContextMenu(at);
      for (QAction* entry : menu->actions()) {
        const qsizetype tab = entry->text().indexOf(QLatin1Char('\t'));
        if (tab >= 0) entry->setText(entry->text().left(tab));
        entry->setShortcut({});
      }
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(memo->viewport()->mapToGlobal(at));
    });
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFixedSize(kMemoWidth, kMemoHeight);
    // The selection stays visible when the area loses focus, so a result can be copied.
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    memo->setPalette(palette);
    return memo;
  };
  const auto makeLabel = [](QWidget* parent, const char* name, const QString& text,
                            QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    // A fixed column that wraps its text, so the 481 px area never leaves the group box,
    // whatever the system font.
    label->setWordWrap(true);
    label->setFixedWidth(kGridWidth - kMemoWidth - 24);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
  };
  const auto makeGroup = [this](const char* name, const QString& title) {
    auto* group = new QGroupBox(title, this);
    group->setObjectName(QString::fromLatin1(name));
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    return group;
  };

  GroupBox1 = makeGroup("GroupBox1", QStringLiteral("Лабораторная работа №1"));
  Memo1 = makeMemo(GroupBox1, "Memo1", QStringLiteral("Упорядоченные альтернативы"));
  Memo2 = makeMemo(GroupBox1, "Memo2", QStringLiteral("Множество Парето"));
  Label1 = makeLabel(GroupBox1, "Label1", QStringLiteral("Упорядоченные альтернативы: "), Memo1);
  Label2 = makeLabel(GroupBox1, "Label2", QStringLiteral("Множество Парето:"), Memo2);
  GroupBox2 = makeGroup("GroupBox2", QStringLiteral("Лабораторная работа №2"));
  Memo3 = makeMemo(GroupBox2, "Memo3", QStringLiteral("Упорядоченные альтернативы"));
  Label3 = makeLabel(GroupBox2, "Label3", QStringLiteral("Упорядоченные альтернативы: "), Memo3);

  // Only the group titles are bold: the rows inside keep the window's own font.
  QFont normal = font();
  normal.setBold(false);  // set explicitly, or the children would inherit the group's bold
  for (QWidget* child :
       {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3),
        static_cast<QWidget*>(Memo1), static_cast<QWidget*>(Memo2), static_cast<QWidget*>(Memo3)})
    child->setFont(normal);

  const auto fillGroup = [](QGroupBox* group,
                            std::initializer_list<std::pair<QLabel*, QWidget*>> rows) {
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    int row = 0;
    for (const auto& [label, memo] : rows) {
      grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
      grid->addWidget(memo, row, 1, Qt::AlignLeft);
      ++row;
    }
    grid->setColumnStretch(0, 1);
  };
  fillGroup(GroupBox1, {{Label1, Memo1}, {Label2, Memo2}});
  fillGroup(GroupBox2, {{Label3, Memo3}});
}

// Qt's file dialogs build a file-system model with threads of its own, an icon provider and a
// completer: each is made on its first use, not at start-up, and a fresh dialog (RunFileDialog
// renews one whose Back list has grown long) takes the last folder and name over from it.
namespace {
QFileDialog* MakeTableDialog(QWidget* parent, const char* name, const QString& title,
                             QFileDialog::AcceptMode mode) {
  return ocenium::ui::MakeFileDialog(
      parent, {name, title, mode, QStringLiteral("Таблица оценок (*.ocm)"), QStringLiteral("ocm")});
}
}  // namespace

QFileDialog*& TForm1::SaveDialog() {
  if (SaveDialog1 == nullptr)
    SaveDialog1 = MakeTableDialog(this, "SaveDialog1", QStringLiteral("Сохранение таблицы оценок"),
                                  QFileDialog::AcceptSave);
  return SaveDialog1;
}

QFileDialog*& TForm1::OpenDialog() {
  if (OpenDialog1 == nullptr)
    OpenDialog1 = MakeTableDialog(this, "OpenDialog1", QStringLiteral("Загрузка таблицы оценок"),
                                  QFileDialog::AcceptOpen);
  return OpenDialog1;
}

// ---------------------------------------------------------------------------------------------
// Window events

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Centred at start; afterwards the window stays where the user put it.
  if (!centred_) {
    centred_ = true;
    ocenium::ui::CentreOnScreen(this);
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  emit Closed();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // The cell editor claims Ctrl+C, Ctrl+A and other keys for itself before the shortcut map
  // sees them. Turning the claim down for the program's own shortcuts lets the menu entry fire.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* action : actions_) {
      if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
        event->ignore();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Running commands

void TForm1::RunCommand(const std::function<void()>& command) {
  StringGrid1->CloseCellEditor();
  const auto shape = [this] {
    return std::tuple(table_.Enabled(), table_.Editing(), table_.ColCount(), table_.RowCount(),
                      table_.CurrentCol(), table_.CurrentRow());
  };
  const auto before = shape();
  RunGuarded(command);
  ShowTable();
  // A command that laid out, reopened or reshaped the table, or pointed at a cell, hands the
  // keyboard to the grid, so the student can type into the current cell at once.
  if (table_.Enabled() && shape() != before) StringGrid1->setFocus(Qt::OtherFocusReason);
}

void TForm1::ShowTable() {
  model_->Refresh();
  StringGrid1->setEnabled(table_.Enabled());
  // Typing, F2, a double click or a click on the current cell opens the cell editor.
  const QAbstractItemView::EditTriggers editing =
      QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
      QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
  StringGrid1->setEditTriggers(table_.Editing() ? editing : QAbstractItemView::NoEditTriggers);
  // A heading with its coefficient, "Критерий 1 (0,25)", widens its column to stay readable.
  QHeaderView* headings = StringGrid1->horizontalHeader();
  for (int section = 0; section < model_->columnCount(); ++section)
    headings->resizeSection(section, std::max(kColumnWidth, headings->sectionSizeHint(section)));
  ShowCurrentCell();
}

void TForm1::ShowCurrentCell() {
  const QModelIndex current = model_->index(table_.CurrentRow() - 1, table_.CurrentCol() - 1);
  if (!current.isValid() || current == StringGrid1->currentIndex()) return;
  const QScopedValueRollback<bool> showing(showingCurrentCell_, true);
  StringGrid1->setCurrentIndex(current);
}

void TForm1::CurrentCellMoved(const QModelIndex& current) {
  if (showingCurrentCell_ || !current.isValid()) return;
  table_.SetCurrentCell(current.column() + 1, current.row() + 1);
}

void TForm1::Warn(const std::string& text) {
  if (text.empty()) return;
  // The box (an alert) is spoken by the reader as it opens; a notice as well said it twice (#35).
  ShowWarning(Text(text));
}

void TForm1::ShowOutcome(const ocenium::AnalysisOutcome& outcome, QPlainTextEdit* memo) {
  using Kind = ocenium::AnalysisOutcome::Kind;
  switch (outcome.kind) {
    case Kind::Warning:
      Warn(outcome.text);
      break;
    case Kind::Line:
      memo->setPlainText(Text(outcome.text));
      // A window scaled past the screen scrolls its contents: the line is brought where the
      // eye is (#35: at 1.5 and 2 times the laboratory 2 line was written out of sight).
      for (QWidget* up = memo->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
          scroll->ensureWidgetVisible(memo);
          break;
        }
      }
      // The area may not have the focus, and a reader says nothing of a change elsewhere.
      Notice->Say(Text(outcome.text));
      break;
    case Kind::Duplicates:
      windows_.Error->ShowList(Text(outcome.text));
      break;
  }
}

void TForm1::RunMethod(ocenium::Analysis analysis) {
  QPlainTextEdit* memo = analysis == ocenium::Analysis::Lexicographic ? Memo1
                         : analysis == ocenium::Analysis::Pareto      ? Memo2
                                                                      : Memo3;
  RunCommand([this, analysis, memo] {
    // Only a method that takes the Hurwitz coefficient reads the Hurwitz dialog's flag.
    const bool hurwitzEntered =
        ocenium::MethodOf(analysis).needs == ocenium::AnalysisInput::HurwitzCoefficient &&
        windows_.Form4->HurwitzEntered;
    ShowOutcome(ocenium::RunAnalysis(analysis, state_, table_, hurwitzEntered,
                                     ocenium::ui::DecimalSeparator()),
                memo);
  });
}

namespace {
// The row that names `handler`; its existence is checked when the commands are made.
ocenium::Analysis AnalysisOfHandler(std::string_view handler) {
  for (const ocenium::AnalysisMethod& method : ocenium::kAnalysisMethods) {
    if (method.handler == handler) return method.analysis;
  }
  qFatal("Main window commands: no method names the handler %s", std::string(handler).c_str());
}
}  // namespace

#define OCENIUM_METHOD_HANDLER(name) \
  void TForm1::name() { RunMethod(AnalysisOfHandler(#name)); }
OCENIUM_METHOD_HANDLERS(OCENIUM_METHOD_HANDLER)
#undef OCENIUM_METHOD_HANDLER

TForm1::Slot TForm1::MethodHandler(std::string_view name) {
#define OCENIUM_METHOD_HANDLER(handler) \
  if (name == #handler) return &TForm1::handler;
  OCENIUM_METHOD_HANDLERS(OCENIUM_METHOD_HANDLER)
#undef OCENIUM_METHOD_HANDLER
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Table commands

void TForm1::N19Click() {
  RunCommand([this] {
    const bool confirmed = windows_.Form2->exec() == QDialog::Accepted;
    Warn(ocenium::NewTable(state_, table_, confirmed, windows_.Form2->AlternativeValue(),
                           windows_.Form2->CriterionValue())
             .warning);
  });
}

void TForm1::N20Click() {
  RunCommand([this] {
    // The current cell moves before the box shows, so the user sees the offending cell.
    const ocenium::CommandResult result = ocenium::AcceptEstimates(state_, table_);
    ShowTable();
    Warn(result.warning);
  });
}

void TForm1::N23Click() {
  RunCommand([this] { Warn(ocenium::EditEstimates(state_, table_).warning); });
}

void TForm1::N26Click() {
  RunCommand([this] { Warn(ocenium::DeleteCriterion(state_, table_).warning); });
}

void TForm1::N27Click() {
  RunCommand([this] { Warn(ocenium::DeleteAlternative(state_, table_).warning); });
}

void TForm1::N28Click() {
  RunCommand([this] { Warn(ocenium::AddCriterion(state_, table_).warning); });
}

void TForm1::N29Click() {
  RunCommand([this] { Warn(ocenium::AddAlternative(state_, table_).warning); });
}

// ---------------------------------------------------------------------------------------------
// Estimates file

QString TForm1::ChooseFile(QFileDialog*& dialog) { return ocenium::ui::RunFileDialog(dialog); }

void TForm1::N34Click() {
  RunCommand([this] {
    const std::string guard = ocenium::SaveGuard(state_);
    if (!guard.empty()) {
      Warn(guard);
      return;
    }
    const QString path = ChooseFile(SaveDialog());
    if (path.isEmpty()) return;
    ocenium::SaveEstimatesFile(state_, table_, std::filesystem::path(path.toStdU16String()));
  });
}

void TForm1::N35Click() {
  RunCommand([this] {
    const QString path = ChooseFile(OpenDialog());
    if (path.isEmpty()) return;
    Warn(ocenium::OpenEstimatesFile(state_, table_, std::filesystem::path(path.toStdU16String())));
  });
}

void TForm1::OpenFile(const QString& path) {
  RunCommand([this, &path] {
    // The dialog hands over absolute names, and is left in the chosen file's folder.
    const QFileInfo file(path);
    OpenDialog()->setDirectory(file.absolutePath());
    Warn(ocenium::OpenEstimatesFile(
        state_, table_, std::filesystem::path(file.absoluteFilePath().toStdU16String())));
  });
}

// ---------------------------------------------------------------------------------------------
// Laboratory work 1

void TForm1::N9Click() {
  RunCommand([this] {
    const std::string guard = ocenium::ParetoPlotGuard(state_);
    if (!guard.empty()) {
      Warn(guard);
      return;
    }
    TGraf* graf = windows_.Graf;
    graf->DrawEmptyPlot();
    // A cell that does not convert ends the command here: the labels drawn so far stay, and a
    // hidden window stays hidden.
    for (int a = 1; a <= state_.AlternativeCount; ++a)
      graf->DrawLabel(a, ocenium::CellValue(table_, 1, a), ocenium::CellValue(table_, 2, a));
    graf->show();
    graf->raise();
    graf->activateWindow();
  });
}

// ---------------------------------------------------------------------------------------------
// Laboratory work 2

void TForm1::D1Click() {
  RunCommand([this] {
    const std::string guard = ocenium::CoefficientsGuard(state_);
    if (!guard.empty()) {
      Warn(guard);
      return;
    }
    windows_.Form3->PrepareColumns(state_.CriterionCount);
    windows_.Form3->exec();
    ShowTable();  // accepted coefficients rewrote the headings
    Warn(ocenium::CoefficientsDialogClosed(state_, windows_.Form3->WeightsDialogCompleted));
  });
}

void TForm1::N12Click() {
  RunCommand([this] {
    const std::string guard = ocenium::HurwitzGuard(state_);
    if (!guard.empty()) {
      Warn(guard);
      return;
    }
    windows_.Form4->exec();
    Warn(ocenium::HurwitzDialogClosed(windows_.Form4->HurwitzEntered));
  });
}

// ---------------------------------------------------------------------------------------------
// Charts, About, Exit

void TForm1::SpeedButton11Click() {
  RunCommand([this] {
    TGraphForm& charts = *windows_.GraphForm;
    charts.BlankCharts();
    charts.FillCriterionList(state_.CriterionCount);
    charts.exec();
    charts.ClearSelections();
  });
}

void TForm1::N32Click() {
  RunCommand([this] { windows_.AboutBox->ShowOrRaise(); });
}

void TForm1::N5Click() { close(); }
