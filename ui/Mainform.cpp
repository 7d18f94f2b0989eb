#include "ui/Mainform.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCompleter>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <tuple>

#include "core/conversions.h"
#include "core/estimates_file.h"
#include "core/table_commands.h"
#include "ui/Aboutform.h"
#include "ui/DialogKit.h"
#include "ui/Errorform.h"
#include "ui/EstimatesModel.h"
#include "ui/Grafunit.h"
#include "ui/Graphunit.h"
#include "ui/Icons.h"
#include "ui/Impcrit.h"
#include "ui/Koefgurv.h"
#include "ui/Optionsform.h"
#include "ui/OutputArea.h"
#include "ui/Platform.h"

namespace ocenium::ui {

QKeySequence StoredShortcut(int value) {
  const int vk = value & 0xFF;
  int key = 0;
  if (vk >= 'A' && vk <= 'Z')
    key = Qt::Key_A + (vk - 'A');
  else if (vk >= '0' && vk <= '9')
    key = Qt::Key_0 + (vk - '0');
  else if (vk >= 0x70 && vk <= 0x87)
    key = Qt::Key_F1 + (vk - 0x70);  // VK_F1..VK_F24
  if (key == 0) return {};
  Qt::KeyboardModifiers modifiers;
  if ((value & 0x2000) != 0) modifiers |= Qt::ShiftModifier;
  if ((value & 0x4000) != 0) modifiers |= Qt::ControlModifier;
  if ((value & 0x8000) != 0) modifiers |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

}  // namespace ocenium::ui

namespace {

using ocenium::ui::RunGuarded;
using ocenium::ui::ShowWarning;

constexpr int kOuterWidth = 699;
constexpr int kOuterHeight = 614;
constexpr int kToolbarHeight = 40;
constexpr int kButtonSize = 30;
constexpr int kGridWidth = 689;
constexpr int kGridHeight = 329;
constexpr int kMemoWidth = 481;
constexpr int kMemoHeight = 41;
constexpr int kColumnWidth = 90;
constexpr int kFileDialogWidth = 860;
constexpr int kFileDialogHeight = 540;
constexpr int kFileDialogSidebar = 170;

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  // The designer name for the tests; a screen reader says the title, as for every window.
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Оцениум"));
  setWindowIcon(ocenium::ui::ApplicationIcon());
  // A system menu and a minimize button, no maximize button: the layout is fixed.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Form1Client"));
  setCentralWidget(central);

  CreateMenu();
  CreateToolbar();
  CreateGrid();
  CreateOutputAreas();

  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(1, 0, 1, 2);
  layout->setSpacing(2);
  layout->addWidget(Toolbar);
  layout->addWidget(StringGrid1);
  layout->addWidget(GroupBox1);
  layout->addWidget(GroupBox2);
  layout->addStretch(1);

  // The outer size is 699 x 614 with the frame the window manager draws; a larger system font
  // gets the height its rows need rather than clipped areas.
  ocenium::ui::FixFromOuterSize(this, kOuterWidth, kOuterHeight);
  ocenium::ui::PressFocusedButtonsWithEnter();
  ShowTable();
}

TForm1::~TForm1() {
  // The grid and its model read table_, which dies before QWidget's destructor hides (and so
  // repaints) the children: they go first.
  delete StringGrid1;
  StringGrid1 = nullptr;
  delete model_;
  model_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Construction

QAction* TForm1::AddAction(QMenu* menu, const char* name, const QString& text, int storedShortcut,
                           Slot slot) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromLatin1(name));
  if (storedShortcut != 0) action->setShortcut(ocenium::ui::StoredShortcut(storedShortcut));
  action->setStatusTip(QString(text).remove(QLatin1Char('&')));
  if (slot != nullptr) connect(action, &QAction::triggered, this, slot);
  menu->addAction(action);
  actions_.push_back(action);
  return action;
}

void TForm1::CreateMenu() {
  auto* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  const auto submenu = [](QMenu* parentMenu, const char* name, const QString& title) {
    QMenu* menu = parentMenu->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
  };
  const auto topMenu = [bar](const char* name, const QString& title) {
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
  };

  QMenu* file = topMenu("N1", QStringLiteral("&Файл"));
  AddAction(file, "N19", QStringLiteral("&Новый документ..."), 16462, &TForm1::N19Click);
  AddAction(file, "N20", QStringLiteral("&Принять оценки"), 16451, &TForm1::N20Click);
  file->addSeparator();
  AddAction(file, "N35", QStringLiteral("&Открыть..."), 16463, &TForm1::N35Click);
  AddAction(file, "N34", QStringLiteral("&Сохранить..."), 16467, &TForm1::N34Click);
  file->addSeparator();
  AddAction(file, "N36", QStringLiteral("&Диаграммы..."), 16452, &TForm1::SpeedButton11Click);
  file->addSeparator();
  AddAction(file, "N5", QStringLiteral("&Выход"), 0, &TForm1::N5Click);

  QMenu* edit = topMenu("N21", QStringLiteral("&Правка"));
  AddAction(edit, "N23", QStringLiteral("Редактировать"), 16453, &TForm1::N23Click);
  QMenu* remove = submenu(edit, "N24", QStringLiteral("Удалить"));
  AddAction(remove, "N26", QStringLiteral("&Критерий"), 16459, &TForm1::N26Click);
  AddAction(remove, "N27", QStringLiteral("&Альтернативу"), 16449, &TForm1::N27Click);
  QMenu* add = submenu(edit, "N25", QStringLiteral("Добавить"));
  AddAction(add, "N28", QStringLiteral("&Критерий"), 49227, &TForm1::N28Click);
  AddAction(add, "N29", QStringLiteral("&Альтернативу"), 49217, &TForm1::N29Click);

  QMenu* lab1 = topMenu("N2", QStringLiteral("Лабораторная №&1"));
  AddAction(lab1, "N6", QStringLiteral("&Лексикографический"), 16496, &TForm1::N6Click);
  QMenu* pareto = submenu(lab1, "N7", QStringLiteral("Парето"));
  AddAction(pareto, "N8", QStringLiteral("Множество &Парето"), 16497, &TForm1::N8Click);
  AddAction(pareto, "N9", QStringLiteral("&Графическое представление..."), 8305, &TForm1::N9Click);

  QMenu* lab2 = topMenu("N3", QStringLiteral("Лабораторная №&2"));
  AddAction(lab2, "N10", QStringLiteral("&Обобщенный критерий"), 49231, &TForm1::N10Click);
  QMenu* weighted = submenu(lab2, "N11", QStringLiteral("Взвешанный анализ"));
  AddAction(weighted, "D1", QStringLiteral("&Ввод коэффициентов..."), 114, &TForm1::D1Click);
  AddAction(weighted, "N16", QStringLiteral("Взвешанная &сумма"), 16498, &TForm1::N16Click);
  AddAction(weighted, "N17", QStringLiteral("Взвешанное &произведение"), 8306, &TForm1::N17Click);
  AddAction(lab2, "N13", QStringLiteral("&Азартный игрок"), 16499, &TForm1::N13Click);
  AddAction(lab2, "N14", QStringLiteral("Осторожный &игрок"), 16500, &TForm1::N14Click);
  QMenu* hurwitz = submenu(lab2, "N15", QStringLiteral("Критерий Гурвица"));
  AddAction(hurwitz, "N12", QStringLiteral("&Ввод коэффициента Гурвица"), 119, &TForm1::N12Click);
  AddAction(hurwitz, "N18", QStringLiteral("Анализ критерием &Гурвица"), 16503, &TForm1::N18Click);

  QMenu* help = topMenu("N4", QStringLiteral("&Справка"));
  AddAction(help, "N31", QStringLiteral("&Помощь"), 112, nullptr);  // has no command
  AddAction(help, "N32", QStringLiteral("&О программе"), 121, &TForm1::N32Click);
}

void TForm1::CreateToolbar() {
  Toolbar = new QFrame(this);
  Toolbar->setObjectName(QStringLiteral("Toolbar"));
  Toolbar->setFixedHeight(kToolbarHeight);
  static_cast<QFrame*>(Toolbar)->setFrameShape(QFrame::StyledPanel);

  struct Button {
    const char* name;  ///< nullptr: a separator between groups
    const char* tip;
    const char* action;
  };
  static const Button kButtons[] = {
      {"NewButton", "Ввод параметров", "N19"},
      {"OpenButton", "Принять оценки", "N20"},
      {nullptr, nullptr, nullptr},
      {"SpeedButton12", "Открыть таблицу оценок", "N35"},
      {"SpeedButton13", "Сохранить таблицу оценок", "N34"},
      {nullptr, nullptr, nullptr},
      {"SpeedButton6", "Редактировать оценки альтернатив", "N23"},
      {"SpeedButton7", "Вставить критерий", "N28"},
      {"SpeedButton8", "Вставить альтернативу", "N29"},
      {"SpeedButton9", "Удалить критерий", "N26"},
      {"SpeedButton10", "Удалить альтернативу", "N27"},
      {nullptr, nullptr, nullptr},
      {"SaveButton", "Лексикографический анализ", "N6"},
      {"CutButton", "Множество Паретто", "N8"},
      {"CopyButton", "Графическое представление множества Паретто", "N9"},
      {nullptr, nullptr, nullptr},
      {"SpeedButton1", "Обобщенный критерий", "N10"},
      {"LinkButton", "Взвешанная сумма", "N16"},
      {"SpeedButton2", "Взвешанное произведение", "N17"},
      {"SpeedButton3", "Азартный игрок", "N13"},
      {"SpeedButton4", "Осторожный игрок", "N14"},
      {"SpeedButton5", "Критерий Гурвица", "N18"},
      {nullptr, nullptr, nullptr},
      {"SpeedButton11", "Диаграммы", "N36"},
      {nullptr, nullptr, nullptr},
      {"SpeedButton14", "Помощь", "N31"},
  };

  auto* layout = new QHBoxLayout(Toolbar);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->setSpacing(1);
  for (const Button& b : kButtons) {
    if (b.name == nullptr) {
      auto* line = new QFrame(Toolbar);
      line->setFrameShape(QFrame::VLine);
      line->setFrameShadow(QFrame::Sunken);
      line->setFixedHeight(kButtonSize);
      layout->addSpacing(3);
      layout->addWidget(line);
      layout->addSpacing(3);
      continue;
    }
    const QString name = QString::fromLatin1(b.name);
    const QString tip = QString::fromUtf8(b.tip);
    auto* button = new QToolButton(Toolbar);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIconSize(QSize(22, 22));
    button->setIcon(ocenium::ui::ToolbarIcon(name));
    button->setFocusPolicy(Qt::NoFocus);  // a click must not take the focus off a cell editor
    QAction* action = findChild<QAction*>(QString::fromLatin1(b.action));
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    layout->addWidget(button);
  }
  layout->addStretch(1);
  // A button shows only its picture: a screen reader says its hint.
  ocenium::ui::NameButtonsFromHints(Toolbar);
}

void TForm1::CreateGrid() {
  model_ = new ocenium::ui::EstimatesModel(table_, this);
  StringGrid1 = new ocenium::ui::EstimatesGrid(this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setAccessibleName(QStringLiteral("Таблица оценок"));
  StringGrid1->setToolTip(QStringLiteral("Заполните таблицу альтернатив"));
  StringGrid1->setModel(model_);
  StringGrid1->setItemDelegate(new ocenium::ui::EstimatesDelegate(this, StringGrid1));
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

  // The table keeps the current cell; the view follows it and reports the user's moves back.
  connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) table_.SetCurrentCell(current.column() + 1, current.row() + 1);
          });
}

void TForm1::CreateOutputAreas() {
  // An area is spoken as its group and its row caption, so that the two "Упорядоченные
  // альтернативы" rows can be told apart.
  const auto makeMemo = [](QGroupBox* parent, const char* name, const QString& caption) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    QString row = ocenium::ui::SpokenCaption(caption);
    row.replace(0, 1, row.at(0).toLower());
    memo->setAccessibleName(parent->title() + QStringLiteral(": ") + row);
    ocenium::ui::BreakLinesOnlyAtBlanks(memo);
    memo->setReadOnly(true);
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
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
// completer: each is made on its first use, not at start-up, and kept for the run so that it
// offers the last folder again.
namespace {
QFileDialog* MakeFileDialog(QWidget* parent, const char* name, const QString& title,
                            QFileDialog::AcceptMode mode) {
  auto* dialog = new QFileDialog(parent, title);
  dialog->setObjectName(QString::fromLatin1(name));
  // The same dialog on every desktop, so it looks and behaves as described.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setAcceptMode(mode);
  // The chosen file need not exist when opening: a missing one ends in the "Cannot open file"
  // report; saving asks before overwriting by default.
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(QStringLiteral("Таблица оценок (*.ocm)"));
  dialog->setDefaultSuffix(QStringLiteral("ocm"));
  dialog->setSizeGripEnabled(true);
  // Opens large enough to read the name, size, type and date of each file and the places
  // beside them without resizing (its default size hid the columns), within the screen.
  dialog->setViewMode(QFileDialog::Detail);
  QSize size(kFileDialogWidth, kFileDialogHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr)
    size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  dialog->resize(size);
  if (auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* columns = files->header();
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < columns->count(); ++column)
      columns->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  if (auto* split = dialog->findChild<QSplitter*>(QStringLiteral("splitter")))
    split->setSizes({kFileDialogSidebar, size.width() - kFileDialogSidebar});
  return dialog;
}
}  // namespace

QFileDialog* TForm1::SaveDialog() {
  if (SaveDialog1 == nullptr)
    SaveDialog1 = MakeFileDialog(this, "SaveDialog1", QStringLiteral("Сохранение таблицы оценок"),
                                 QFileDialog::AcceptSave);
  return SaveDialog1;
}

QFileDialog* TForm1::OpenDialog() {
  if (OpenDialog1 == nullptr)
    OpenDialog1 = MakeFileDialog(this, "OpenDialog1", QStringLiteral("Загрузка таблицы оценок"),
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
  const QModelIndex current = model_->index(table_.CurrentRow() - 1, table_.CurrentCol() - 1);
  if (current.isValid() && current != StringGrid1->currentIndex())
    StringGrid1->setCurrentIndex(current);
}

void TForm1::Warn(const std::string& text) {
  if (!text.empty()) ShowWarning(Text(text));
}

void TForm1::ShowOutcome(const ocenium::AnalysisOutcome& outcome, QPlainTextEdit* memo) {
  using Kind = ocenium::AnalysisOutcome::Kind;
  switch (outcome.kind) {
    case Kind::Warning:
      Warn(outcome.text);
      break;
    case Kind::Line:
      memo->setPlainText(Text(outcome.text));
      break;
    case Kind::Duplicates:
      windows_.Error->Label2->setText(Text(outcome.text));
      windows_.Error->exec();
      break;
  }
}

void TForm1::RunScoreMethod(ocenium::Analysis analysis) {
  RunCommand([this, analysis] {
    // Only the Hurwitz criterion reads the Hurwitz dialog's flag.
    const bool hurwitzEntered =
        analysis == ocenium::Analysis::Hurwitz && windows_.Form4->HurwitzEntered;
    ShowOutcome(ocenium::RunAnalysis(analysis, state_, table_, hurwitzEntered,
                                     ocenium::ui::DecimalSeparator()),
                Memo3);
  });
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

QString TForm1::ChooseFile(QFileDialog* dialog) {
  const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  // A name typed quickly and confirmed with Enter can leave the name completer's list open
  // over the main window after the dialog has gone, where it swallows the next key.
  for (QCompleter* completer : dialog->findChildren<QCompleter*>()) {
    if (completer->popup() != nullptr) completer->popup()->hide();
  }
  return chosen ? dialog->selectedFiles().constFirst() : QString();
}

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

// ---------------------------------------------------------------------------------------------
// Laboratory work 1

void TForm1::N6Click() {
  RunCommand([this] { ShowOutcome(ocenium::Lexicographic(state_, table_), Memo1); });
}

void TForm1::N8Click() {
  RunCommand([this] { ShowOutcome(ocenium::ParetoSet(state_, table_), Memo2); });
}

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

void TForm1::N10Click() { RunScoreMethod(ocenium::Analysis::Generalized); }
void TForm1::N16Click() { RunScoreMethod(ocenium::Analysis::WeightedSum); }
void TForm1::N17Click() { RunScoreMethod(ocenium::Analysis::WeightedProduct); }
void TForm1::N13Click() { RunScoreMethod(ocenium::Analysis::Gambler); }
void TForm1::N14Click() { RunScoreMethod(ocenium::Analysis::Cautious); }
void TForm1::N18Click() { RunScoreMethod(ocenium::Analysis::Hurwitz); }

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
