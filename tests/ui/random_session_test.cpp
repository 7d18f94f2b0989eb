// A long random session with the real windows: thousands of commands (menu entries, shortcuts,
// toolbar buttons), dialog answers, typed cell texts and files saved and opened again. After
// every step the program's state is compared with a model written here from the table of
// effects of the commands: counts, flags, MethodDone, the coefficient dialogs' flags, editing,
// the current cell, every stored cell text and the message boxes the step showed.
//
// The sequence follows from a seed: OCENIUM_SESSION_SEED=<seed> replays it, OCENIUM_SESSION_STEPS
// sets its length. Without a seed each run draws a new one; a failure prints it.

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/analyses/analyses.h"
#include "tests/ui/expected_commands.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/table_fixture.h"
#include "ui/EstimatesModel.h"
#include "ui/Platform.h"
#include "ui/Startup.h"

namespace {

using ocenium::ui::testing::Child;
using ocenium::ui::testing::Local;
using ocenium::ui::testing::ModalDriver;

// --- The model -------------------------------------------------------------------------------

const char* const kNotAccepted =
    "Вначале необходимо ввести в таблицу оценки альтернатив по критериям.";
const char* const kBadCharacters = "Недопустимые символы при вводе оценок альтернатив.";
const char* const kOutOfRange =
    "Неправильный ввод оценок. Оценки должны лежать в интервале [0..100].";
const char* const kAccepted = "Оценки альтернатив приняты. Теперь доступны методы анализа.";
const char* const kTooManyCriteria =
    "Нельзя больше добавить критериев, т.к. достигнут предел критериев равный 20.";
const char* const kTooManyAlternatives =
    "Нельзя больше добавить альтернатив, т.к. достигнут предел альтернатив равный 20.";
const char* const kTooFewCriteria =
    "Нельзя удалить критерий, т.к. критериев не может быть меньше двух.";
const char* const kTooFewAlternatives =
    "Нельзя удалить альтернативу, т.к. альтернатив не может быть меньше двух.";
const char* const kNoWeights = "Вначале необходимо ввести коэффициенты важности критериев!";
const char* const kNoHurwitz = "Вначале необходимо ввести коэффициент Гурвица!";
const char* const kWeightsSum =
    "Коэффициенты введены неправильно. Их сумма не равна единице! Введите коэффициенты заново.";
const char* const kWeightsAccepted =
    "Коэффициенты важности введены. Теперь возможен анализ альтернатив взвешанными методами!";
const char* const kWeightsInterrupted =
    "Ввод коэффициентов важности был прерван. Вы не сможете сделать анализ альтернатив "
    "взвешанными методами!";
const char* const kHurwitzRange = "Коэффициент Гурвица должен лежать на интервале [0,1]!";
const char* const kHurwitzAccepted =
    "Коэффициент Гурвица введен. Теперь возможен анализ альтернатив методом Гурвица!";
const char* const kNotTwoCriteria =
    "Количество критериев больше двух! Измените количество критериев до двух.";
const char* const kRefusedFile = "Файл не является таблицей оценок";

/// The platform's integer conversion, written again from its grammar: blanks, then a signed
/// decimal within 32 bits, or "$", "x", "X", "0x", "0X" and up to 32 bits of hexadecimal.
std::optional<std::int32_t> CellValue(const std::string& text) {
  std::size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  const std::string rest = text.substr(p);
  std::size_t digitsAt = 0;
  bool hex = false;
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    hex = true;
    digitsAt = 2;
  } else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X")) {
    hex = true;
    digitsAt = 1;
  }
  if (hex) {
    if (digitsAt == rest.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = digitsAt; i < rest.size(); ++i) {
      const char c = rest[i];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<std::uint64_t>(digit);
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }
  bool negative = false;
  std::size_t i = 0;
  if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) negative = rest[i++] == '-';
  if (i == rest.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < rest.size(); ++i) {
    if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
    value = value * 10 + (rest[i] - '0');
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string ConversionMessage(const std::string& text) {
  return "'" + text + "' is not a valid integer value.";
}

/// A bad cell met by an analysis: the command ends in the default error report.
struct BadCell {
  std::string text;
};

struct Model {
  int n = 0, m = 0;
  bool accepted = false, weights = false, hurwitz = false, weightsCompleted = true;
  std::array<bool, ocenium::kMethodCount> done{};
  bool editing = false, enabled = false;
  int cols = 5, rows = 5;      ///< the grid's counts, headings included
  int curCol = 1, curRow = 1;  ///< the current cell
  std::vector<std::string> cells = std::vector<std::string>(21 * 21);  ///< by row, data cells

  std::string& At(int col, int row) { return cells[static_cast<std::size_t>(row * 21 + col)]; }
  const std::string& At(int col, int row) const {
    return cells[static_cast<std::size_t>(row * 21 + col)];
  }

  void ClearDone() { done.fill(false); }
  void Resize(int newCols, int newRows) {
    cols = newCols;
    rows = newRows;
    // A grid keeps its current cell inside itself.
    curCol = std::min(curCol, cols - 1);
    curRow = std::min(curRow, rows - 1);
  }
  void LayOut(int alternatives, int criteria) {
    n = alternatives;
    m = criteria;
    Resize(m + 1, n + 1);
    enabled = true;
    for (int k = 1; k <= m; ++k)
      for (int r = 1; r <= n; ++r) At(k, r).clear();
    for (int i = 1; i <= n; ++i)
      for (int c = 1; c <= 20; ++c) At(c, i).clear();
  }
  std::int32_t Value(int k, int i) const {
    const auto value = CellValue(At(k, i));
    if (!value) throw BadCell{At(k, i)};
    return *value;
  }
  /// Reads every estimate alternative by alternative, as the score methods do.
  void ReadAll() const {
    for (int i = 1; i <= n; ++i)
      for (int k = 1; k <= m; ++k) Value(k, i);
  }
  /// The lexicographic ordering, step by step as described, reading estimates as it goes.
  /// True when every alternative got a place.
  bool Lexicographic() const {
    std::vector<int> ranks(21, -1);
    const auto rank = [&ranks](int i) -> int& { return ranks[static_cast<std::size_t>(i)]; };
    int next = 1;
    int j = 1;
    bool tieMode = false;
    std::vector<int> tie;
    while (j <= m) {
      std::vector<int> candidates;
      if (tieMode) {
        candidates = tie;
      } else {
        for (int i = 1; i <= n; ++i)
          if (rank(i) < 0) candidates.push_back(i);
      }
      std::int32_t best = 0;
      for (int i : candidates) best = std::max(best, Value(j, i));
      std::vector<int> found;
      for (int i : candidates)
        if (Value(j, i) == best) found.push_back(i);
      if (!found.empty()) tieMode = true;
      tie = found;
      if (found.size() == 1) {
        rank(found[0]) = next++;
        tieMode = false;
        j = 1;
      } else {
        ++j;
      }
    }
    return next == n + 1;
  }
};

/// A saved file as the model knows it.
struct SavedTable {
  int n, m;
  std::vector<std::string> cells;  ///< alternative by alternative
};

// Texts a student might type into a cell: mostly estimates, some of every kind of mistake.
const char* const kOddTexts[] = {"",           " 7",          "7 ",  "+100", "-0",  "$64", "$65",
                                 "-$1",        "0x1F",        "X10", "abc",  "101", "-1",  "07",
                                 "2147483648", "-2147483648", "Ы",   "1,5",  "  ",  "$"};

// Names the run's seed and the step in the log when anything inside its scope failed, however
// the step ended (a failed check returns early): the failure alone does not say where the
// sequence stood, and a replay needs both.
class StepTrace {
 public:
  StepTrace(quint32 seed, int step, const QString& log) : seed_(seed), step_(step), log_(log) {}
  StepTrace(const StepTrace&) = delete;
  StepTrace& operator=(const StepTrace&) = delete;
  ~StepTrace() {
    if (QTest::currentTestFailed())
      qWarning("seed %u, step %d: %s; replay: OCENIUM_SESSION_SEED=%u", seed_, step_,
               qPrintable(log_), seed_);
  }

 private:
  quint32 seed_;
  int step_;
  const QString& log_;  ///< what the step did, filled in as it goes
};

}  // namespace

class RandomSessionTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void session();

 private:
  // Steps; each says what it did in `log_` and sets the boxes it expects.
  void Step();
  void RunCommand(const char* action);
  void NewTable();
  void Accept();
  void Edit();
  void AddCriterion();
  void AddAlternative();
  void DeleteCriterion();
  void DeleteAlternative();
  void Save();
  void Open();
  /// `method`: its row; nullptr for the Pareto plot.
  void Analysis(const char* action, const ocenium::AnalysisMethod* method);
  void Coefficients();
  void Hurwitz();
  void TypeCell();
  /// Enter in the open cell editor: the cell is committed and the next one opened.
  void PressEnter(QLineEdit* editor);
  void FillTable();
  void MoveWithArrows();
  void Harmless();

  void Check();
  /// Types `text` key by key; QTest's keyClicks() knows only ASCII.
  static void TypeText(QWidget* editor, const QString& text) {
    for (const QChar c : text) {
      if (c.unicode() < 0x80) {
        QTest::keyClick(editor, c.toLatin1());
      } else {
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
  }
  /// The offscreen platform gives no window the focus back when a modal one closes.
  /// isActiveWindow() is no help: it is also true while one of the main window's hidden
  /// dialogs is still the active window.
  void Activate() {
    // A person acts on a settled screen: what the last step left queued runs first (the
    // keyboard given back to the window a closed box covered).
    QCoreApplication::processEvents();
    if (QApplication::activeWindow() == windows_->Form1.get()) return;
    windows_->Form1->activateWindow();
    // QTRY_VERIFY would sleep 50 ms a time; the activation is only a posted event away.
    const QDeadlineTimer deadline(5000);
    while (QApplication::activeWindow() != windows_->Form1.get() && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QVERIFY(QApplication::activeWindow() == windows_->Form1.get());
  }
  int Pick(int bound) { return static_cast<int>(random_.bounded(static_cast<quint32>(bound))); }
  bool Chance(int percent) { return Pick(100) < percent; }
  void Expect(const char* text) { expected_.push_back(QString::fromUtf8(text)); }
  void Expect(const std::string& text) { expected_.push_back(QString::fromStdString(text)); }
  QTableView* Grid() const {
    return windows_->Form1->findChild<QTableView*>(QStringLiteral("StringGrid1"));
  }

  std::unique_ptr<ocenium::ui::TWindows> windows_;
  std::unique_ptr<ModalDriver> answers_;
  std::unique_ptr<QTemporaryDir> dir_;
  QRandomGenerator random_;
  quint32 seed_ = 0;
  int steps_ = 2000;
  QMap<QString, qint64> cost_;  ///< time spent per kind of step, when tracing
  bool trace_ = !qEnvironmentVariableIsEmpty("OCENIUM_SESSION_TRACE");
  QChar separator_;
  Model model_;
  std::map<QString, SavedTable> saved_;
  QStringList expected_;  ///< texts of the boxes the current step must show
  bool boxesUncertain_ = false;
  QString log_;
};

void RandomSessionTest::initTestCase() {
  const QByteArray seedText = qgetenv("OCENIUM_SESSION_SEED");
  seed_ = seedText.isEmpty() ? QRandomGenerator::global()->generate() : seedText.toUInt();
  if (!qEnvironmentVariableIsEmpty("OCENIUM_SESSION_STEPS"))
    steps_ = qEnvironmentVariableIntValue("OCENIUM_SESSION_STEPS");
  std::printf("seed %u (replay: OCENIUM_SESSION_SEED=%u)\n", seed_, seed_);
  std::fflush(stdout);
  random_.seed(seed_);
}

void RandomSessionTest::session() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  {
    // Files that are not the program's own: a refused one and one with a bad cell.
    QFile refused(dir_->filePath("refused.ocm"));
    QVERIFY(refused.open(QIODevice::WriteOnly));
    refused.write("21\n2\n");
    QFile badCell(dir_->filePath("badcell.ocm"));
    QVERIFY(badCell.open(QIODevice::WriteOnly));
    badCell.write("3\n2\n10\n20\nabc\n40\n50\n");
    saved_[QStringLiteral("badcell.ocm")] = {3, 2, {"10", "20", "abc", "40", "50", ""}};
  }
  windows_ = std::make_unique<ocenium::ui::TWindows>();
  answers_ = std::make_unique<ModalDriver>();
  separator_ = QLatin1Char(ocenium::ui::DecimalSeparator());
  windows_->Form1->show();
  QVERIFY(QTest::qWaitForWindowActive(windows_->Form1.get()));
  Check();
  for (int step = 0; step < steps_; ++step) {
    const StepTrace trace(seed_, step, log_);
    log_.clear();
    expected_.clear();
    boxesUncertain_ = false;
    answers_->boxes.clear();
    answers_->onDialog = nullptr;
    QElapsedTimer timer;
    timer.start();
    Step();
    if (trace_) {
      const QString kind = log_.section(QLatin1Char(' '), 0, 1);
      cost_[kind] += timer.nsecsElapsed() / 1000;
      QWidget* focus = QApplication::focusWidget();
      std::printf("%d: %s [focus %s]\n", step, qPrintable(log_),
                  focus != nullptr ? focus->metaObject()->className() : "none");
    }
    Check();
    if (QTest::currentTestFailed()) return;
  }
  if (trace_) {
    for (auto it = cost_.begin(); it != cost_.end(); ++it)
      std::printf("%-24s %8lld us\n", qPrintable(it.key()), it.value());
  }
  windows_.reset();
}

void RandomSessionTest::Step() {
  // Choices 10.. are the methods in their rows' order with the Pareto plot after the Pareto
  // set; the other commands follow them.
  const int methods = static_cast<int>(ocenium::kAnalysisCount);
  int pick = Pick(16 + methods);
  if (pick >= 10 && pick <= 10 + methods) {
    const int slot = pick - 10;
    if (slot == 2) return Analysis("N9", nullptr);
    const ocenium::AnalysisMethod& row =
        ocenium::kAnalysisMethods[static_cast<std::size_t>(slot < 2 ? slot : slot - 1)];
    return Analysis(std::string(row.objectName).c_str(), &row);
  }
  if (pick > 10 + methods) pick -= methods - 8;
  switch (pick) {
    case 0:
      NewTable();
      break;
    case 1:
    case 2:
      Accept();
      break;
    case 3:
      Edit();
      break;
    case 4:
      AddCriterion();
      break;
    case 5:
      AddAlternative();
      break;
    case 6:
      DeleteCriterion();
      break;
    case 7:
      DeleteAlternative();
      break;
    case 8:
      Save();
      break;
    case 9:
      Open();
      break;
    case 19:
      Coefficients();
      break;
    case 20:
      Hurwitz();
      break;
    case 21:
      Chance(15) ? FillTable() : TypeCell();
      break;
    case 22:
      MoveWithArrows();
      break;
    default:
      Harmless();
      break;
  }
}

/// Runs a menu entry as a user would: the menu action, its shortcut or its toolbar button.
void RandomSessionTest::RunCommand(const char* name) {
  auto* action = windows_->Form1->findChild<QAction*>(QString::fromLatin1(name));
  if (action == nullptr) qFatal("no action %s", name);
  const ocenium::ui::testing::ExpectedCommand* row =
      ocenium::ui::testing::FindExpectedCommand(name);
  if (row == nullptr) qFatal("no row for %s in kExpectedCommands", name);
  const int way = Pick(3);
  if (way == 1 && row->place != 0) {
    log_ += QStringLiteral(" via button");
    windows_->Form1->findChild<QToolButton*>(QString::fromLatin1(row->button))->click();
  } else if (way == 2 && !action->shortcut().isEmpty()) {
    log_ += QStringLiteral(" via ") + action->shortcut().toString();
    // Where the keyboard is: the grid, an open cell editor, or the window itself.
    Activate();
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || target->window() != windows_->Form1.get())
      target = windows_->Form1.get();
    const QKeyCombination key = action->shortcut()[0];
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
  } else {
    action->trigger();
  }
}

void RandomSessionTest::NewTable() {
  const int answer = Pick(4);  // OK (twice as likely), Отмена, the close box
  const int alternatives = 2 + Pick(19);
  const int criteria = 2 + Pick(19);
  log_ = QStringLiteral("new table %1 x %2, answer %3").arg(alternatives).arg(criteria).arg(answer);
  answers_->onDialog = [=](QDialog* dialog) {
    auto* form2 = qobject_cast<TForm2*>(dialog);
    if (form2 == nullptr) return dialog->reject();
    Child<QSpinBox>(form2, "CSpinEdit1")->setValue(criteria);
    Child<QSpinBox>(form2, "CSpinEdit2")->setValue(alternatives);
    if (answer <= 1) {
      Child<QPushButton>(form2, "BitBtn2")->click();
    } else if (answer == 2) {
      Child<QPushButton>(form2, "BitBtn1")->click();
    } else {
      form2->close();
    }
  };
  RunCommand("N19");
  if (answer <= 1) {
    model_.accepted = false;
    model_.ClearDone();
    model_.LayOut(alternatives, criteria);
    model_.editing = true;
  }
  model_.weights = false;
}

void RandomSessionTest::Accept() {
  log_ = QStringLiteral("accept");
  RunCommand("N20");
  if (model_.n == 0) return;
  for (int i = 1; i <= model_.n; ++i) {
    for (int k = 1; k <= model_.m; ++k) {
      const auto value = CellValue(model_.At(k, i));
      if (!value || *value < 0 || *value > 100) {
        Expect(!value ? kBadCharacters : kOutOfRange);
        model_.curCol = k;
        model_.curRow = i;
        return;
      }
    }
  }
  Expect(kAccepted);
  model_.accepted = true;
  model_.editing = false;
  model_.curCol = 1;
  model_.curRow = 1;
}

void RandomSessionTest::Edit() {
  log_ = QStringLiteral("edit");
  RunCommand("N23");
  if (!model_.accepted) return;
  model_.editing = true;
  model_.curCol = 1;
  model_.curRow = 1;
  model_.accepted = false;
  model_.ClearDone();
}

void RandomSessionTest::AddCriterion() {
  log_ = QStringLiteral("add criterion");
  RunCommand("N28");
  if (model_.m == 0) return;
  if (model_.m >= 20) return Expect(kTooManyCriteria);
  model_.ClearDone();
  model_.accepted = false;
  model_.m += 1;
  model_.Resize(model_.m + 1, model_.rows);
  model_.weights = false;
  model_.editing = true;
}

void RandomSessionTest::AddAlternative() {
  log_ = QStringLiteral("add alternative");
  RunCommand("N29");
  if (model_.m == 0) return;
  if (model_.n >= 20) return Expect(kTooManyAlternatives);
  model_.ClearDone();
  model_.accepted = false;
  model_.n += 1;
  model_.Resize(model_.cols, model_.n + 1);
  model_.editing = true;
}

void RandomSessionTest::DeleteCriterion() {
  log_ = QStringLiteral("delete criterion");
  RunCommand("N26");
  if (model_.m == 0) return;
  if (model_.m <= 2) return Expect(kTooFewCriteria);
  model_.ClearDone();
  model_.m -= 1;
  model_.Resize(model_.m + 1, model_.rows);
  model_.weights = false;
}

void RandomSessionTest::DeleteAlternative() {
  log_ = QStringLiteral("delete alternative");
  RunCommand("N27");
  if (model_.m == 0) return;
  if (model_.n <= 2) return Expect(kTooFewAlternatives);
  model_.ClearDone();
  model_.n -= 1;
  model_.Resize(model_.cols, model_.n + 1);
}

void RandomSessionTest::Save() {
  static const char* const kNames[] = {"one.ocm", "two.ocm", "three"};
  const bool cancel = Chance(20);
  const QString name = QString::fromLatin1(kNames[Pick(3)]);
  log_ = QStringLiteral("save %1%2").arg(name, cancel ? QStringLiteral(" cancelled") : QString());
  answers_->onDialog = [=, this](QDialog* dialog) {
    if (cancel) return dialog->reject();
    ModalDriver::ChooseFile(dialog, dir_->filePath(name));
  };
  RunCommand("N34");
  if (!model_.accepted) return Expect(kNotAccepted);
  if (cancel) return;
  // The dialog adds the default extension.
  const QString file = name.endsWith(QLatin1String(".ocm")) ? name : name + ".ocm";
  SavedTable table{model_.n, model_.m, {}};
  for (int i = 1; i <= model_.n; ++i)
    for (int k = 1; k <= model_.m; ++k) table.cells.push_back(model_.At(k, i));
  saved_[file] = table;
}

void RandomSessionTest::Open() {
  static const char* const kNames[] = {"one.ocm",     "two.ocm",     "three.ocm",
                                       "badcell.ocm", "refused.ocm", "missing.ocm"};
  const bool cancel = Chance(10);
  const QString name = QString::fromLatin1(kNames[Pick(6)]);
  const QString path = dir_->filePath(name);
  log_ = QStringLiteral("open %1%2").arg(name, cancel ? QStringLiteral(" cancelled") : QString());
  answers_->onDialog = [=](QDialog* dialog) {
    if (cancel) return dialog->reject();
    ModalDriver::ChooseFile(dialog, path);
  };
  RunCommand("N35");
  if (cancel) return;
  if (name == QLatin1String("refused.ocm")) {
    boxesUncertain_ = true;  // checked below by its start
    return;
  }
  const auto file = saved_.find(name);
  if (file == saved_.end()) return Expect("Cannot open file " + path.toStdString() + ".");
  const SavedTable& table = file->second;
  model_.LayOut(table.n, table.m);
  for (int i = 1; i <= table.n; ++i)
    for (int k = 1; k <= table.m; ++k)
      model_.At(k, i) = table.cells[static_cast<std::size_t>((i - 1) * table.m + (k - 1))];
  model_.editing = false;
  model_.weights = false;
  model_.accepted = true;
  model_.ClearDone();
}

/// An analysis: `method` is its row, nullptr the Pareto plot.
void RandomSessionTest::Analysis(const char* action, const ocenium::AnalysisMethod* method) {
  log_ = QStringLiteral("analysis %1").arg(QString::fromLatin1(action));
  // The Pareto plot and the duplicates dialog are closed again, whatever they are.
  answers_->onDialog = [](QDialog* dialog) { dialog->reject(); };
  RunCommand(action);
  if (windows_->Graf->isVisible()) windows_->Graf->hide();
  if (!model_.accepted) return Expect(kNotAccepted);
  const ocenium::AnalysisInput needs =
      method != nullptr ? method->needs.value : ocenium::AnalysisInput::None;
  if (needs == ocenium::AnalysisInput::Weights && !model_.weights) return Expect(kNoWeights);
  if (needs == ocenium::AnalysisInput::HurwitzCoefficient && !model_.hurwitz)
    return Expect(kNoHurwitz);
  if (method == nullptr && model_.m != 2) return Expect(kNotTwoCriteria);
  // What a method reports: -1 for the Pareto set and plot, which keep no MethodDone entry.
  const int index = method != nullptr && method->index ? *method->index : -1;
  try {
    if (method != nullptr && method->analysis == ocenium::Analysis::Lexicographic) {
      if (model_.Lexicographic()) model_.done[static_cast<std::size_t>(index)] = true;
    } else if (index >= 0) {
      model_.ReadAll();
      model_.done[static_cast<std::size_t>(index)] = true;
    } else {
      // The Pareto set and plot read what they need; only their report is uncertain here.
      model_.ReadAll();
    }
  } catch (const BadCell& bad) {
    if (index < 0) {
      boxesUncertain_ = true;
    } else {
      Expect(ConversionMessage(bad.text));
    }
  }
}

void RandomSessionTest::Coefficients() {
  // Answers: valid coefficients and ОК; a wrong sum, ОК, then Отмена; Отмена; the close box.
  const int answer = Pick(5);
  log_ = QStringLiteral("coefficients, answer %1").arg(answer);
  const int m = model_.m;
  answers_->onDialog = [=, this](QDialog* dialog) {
    auto* form3 = qobject_cast<TForm3*>(dialog);
    if (form3 == nullptr) return dialog->reject();
    const auto set = [form3](int column, const QString& text) {
      if (Child<QTableWidget>(form3, "StringGrid1")->item(0, column) == nullptr)
        Child<QTableWidget>(form3, "StringGrid1")->setItem(0, column, new QTableWidgetItem);
      Child<QTableWidget>(form3, "StringGrid1")->item(0, column)->setText(text);
    };
    if (answer <= 1) {
      // Dyadic fractions sum to exactly 1.
      for (int c = 0; c + 1 < m; ++c) set(c, Local("0,03125"));
      set(m - 1, QString::number(1.0 - (m - 1) / 32.0, 'g', 17).replace('.', separator_));
      Child<QPushButton>(form3, "Button1")->click();
    } else if (answer == 2) {
      for (int c = 0; c < m; ++c) set(c, Local("0,7"));
      Child<QPushButton>(form3, "Button1")->click();
      Child<QPushButton>(form3, "Button2")->click();
    } else if (answer == 3) {
      Child<QPushButton>(form3, "Button2")->click();
    } else {
      form3->close();
    }
  };
  RunCommand("D1");
  if (!model_.accepted) return Expect(kNotAccepted);
  if (answer <= 1) {
    Expect(kWeightsAccepted);
    model_.weights = true;
    model_.weightsCompleted = true;
    return;
  }
  if (answer == 2) {
    Expect(kWeightsSum);
    model_.weights = false;
  }
  if (answer == 2 || answer == 3) model_.weightsCompleted = false;
  if (!model_.weightsCompleted) {
    Expect(kWeightsInterrupted);
    model_.weights = false;
  }
}

void RandomSessionTest::Hurwitz() {
  // Answers: a value in [0, 1] and ОК; one outside, ОК, then Отмена; a text that is no number,
  // ОК, then the close box; Отмена; the close box.
  const int answer = Pick(6);
  const QString value = Local(Pick(2) == 0 ? "0,25" : "1");
  log_ = QStringLiteral("hurwitz, answer %1").arg(answer);
  answers_->onDialog = [=](QDialog* dialog) {
    auto* form4 = qobject_cast<TForm4*>(dialog);
    if (form4 == nullptr) return dialog->reject();
    if (answer <= 1) {
      Child<QLineEdit>(form4, "Edit1")->setText(value);
      Child<QPushButton>(form4, "Button1")->click();
    } else if (answer == 2) {
      Child<QLineEdit>(form4, "Edit1")->setText(Local("1,5"));
      Child<QPushButton>(form4, "Button1")->click();
      Child<QPushButton>(form4, "Button2")->click();
    } else if (answer == 3) {
      Child<QLineEdit>(form4, "Edit1")->setText(QStringLiteral("abc"));
      Child<QPushButton>(form4, "Button1")->click();
      form4->close();
    } else if (answer == 4) {
      Child<QPushButton>(form4, "Button2")->click();
    } else {
      form4->close();
    }
  };
  RunCommand("N12");
  if (!model_.accepted) return Expect(kNotAccepted);
  if (answer <= 1) model_.hurwitz = true;
  if (answer == 2) Expect(kHurwitzRange);
  if (answer == 3) Expect("'abc' is not a valid floating point value.");
  if (answer == 2 || answer == 4) model_.hurwitz = false;
  if (model_.hurwitz) Expect(kHurwitzAccepted);
}

void RandomSessionTest::TypeCell() {
  if (model_.n == 0) return Harmless();
  const int col = 1 + Pick(model_.m);
  const int row = 1 + Pick(model_.n);
  std::string text;
  if (Chance(75)) {
    text = std::to_string(Pick(101));
  } else {
    text = kOddTexts[Pick(static_cast<int>(std::size(kOddTexts)))];
  }
  const bool append = Chance(20);
  const bool leaveOpen = Chance(20);
  log_ = QStringLiteral("type '%1' into (%2, %3)%4%5")
             .arg(QString::fromStdString(text))
             .arg(col)
             .arg(row)
             .arg(append ? " appending" : "")
             .arg(leaveOpen ? " leaving the editor open" : "");
  Activate();
  Grid()->setFocus();
  Grid()->setCurrentIndex(Grid()->model()->index(row - 1, col - 1));
  model_.curCol = col;
  model_.curRow = row;
  QTest::keyClick(Grid(), Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (!model_.editing) {
    // With editing off F2 opens nothing and the cell keeps its text.
    if (editor != nullptr) QFAIL("a cell editor opened while editing is off");
    return;
  }
  if (editor == nullptr) QFAIL("F2 opened no cell editor while editing is on");
  if (append) {
    QTest::keyClick(editor, Qt::Key_End);
  } else {
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    model_.At(col, row).clear();
  }
  TypeText(editor, QString::fromStdString(text));
  model_.At(col, row) += text;
  if (!leaveOpen) PressEnter(editor);
}

void RandomSessionTest::PressEnter(QLineEdit* editor) {
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  // On along the alternative's row, then the next row; the last cell stays current.
  if (model_.curCol < model_.m) {
    ++model_.curCol;
  } else if (model_.curRow < model_.n) {
    ++model_.curRow;
    model_.curCol = 1;
  }
}

void RandomSessionTest::FillTable() {
  // Every cell that Accept would refuse gets an estimate, so that accepted tables are common.
  log_ = QStringLiteral("fill the table");
  if (!model_.editing || model_.n == 0) return;
  Activate();
  for (int i = 1; i <= model_.n; ++i) {
    for (int k = 1; k <= model_.m; ++k) {
      const auto value = CellValue(model_.At(k, i));
      if (value && *value >= 0 && *value <= 100 && !Chance(10)) continue;
      const std::string text = std::to_string(Pick(101));
      Activate();
      Grid()->setFocus();
      Grid()->setCurrentIndex(Grid()->model()->index(i - 1, k - 1));
      QTest::keyClick(Grid(), Qt::Key_F2);
      auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      if (editor == nullptr) QFAIL("F2 opened no cell editor while editing is on");
      editor->selectAll();
      QTest::keyClick(editor, Qt::Key_Delete);
      QTest::keyClicks(editor, QString::fromStdString(text));
      model_.At(k, i) = text;
      model_.curCol = k;
      model_.curRow = i;
      PressEnter(editor);
    }
  }
  QCoreApplication::processEvents();
}

void RandomSessionTest::MoveWithArrows() {
  if (model_.n == 0) return Harmless();
  static const Qt::Key kKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
  const Qt::Key key = kKeys[Pick(4)];
  log_ = QStringLiteral("arrow key %1").arg(static_cast<int>(key));
  Activate();
  // Close an editor left open by the last step, as a student's Enter would.
  if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      editor != nullptr && editor->parentWidget() == Grid()->viewport()) {
    PressEnter(editor);
  }
  Grid()->setFocus();
  QTest::keyClick(Grid(), key);
  if (key == Qt::Key_Left) model_.curCol = std::max(1, model_.curCol - 1);
  if (key == Qt::Key_Right) model_.curCol = std::min(model_.m, model_.curCol + 1);
  if (key == Qt::Key_Up) model_.curRow = std::max(1, model_.curRow - 1);
  if (key == Qt::Key_Down) model_.curRow = std::min(model_.n, model_.curRow + 1);
}

void RandomSessionTest::Harmless() {
  // Commands that change nothing of the table: charts, About, Help.
  switch (Pick(3)) {
    case 0:
      log_ = QStringLiteral("charts");
      answers_->onDialog = [](QDialog* dialog) { dialog->reject(); };
      RunCommand("N36");
      break;
    case 1:
      log_ = QStringLiteral("about");
      RunCommand("N32");
      windows_->AboutBox->hide();
      break;
    default:
      log_ = QStringLiteral("help");
      RunCommand("N31");
      break;
  }
}

void RandomSessionTest::Check() {
  const ocenium::AnalysisState& state = windows_->Form1->State();
  const ocenium::EstimatesTable& table = windows_->Form1->Table();
  QVERIFY2(QApplication::activeModalWidget() == nullptr, "a modal window stayed open");

  QStringList shown;
  for (const auto& box : answers_->boxes) shown.push_back(box.text);
  if (boxesUncertain_) {
    // The Pareto analyses and a refused file: one box at most, of the expected kind.
    QVERIFY2(shown.size() <= 1, qPrintable(shown.join(" | ")));
    for (const QString& text : shown)
      QVERIFY2(text.startsWith('\'') || text.startsWith(QString::fromUtf8(kRefusedFile)),
               qPrintable(text));
  } else {
    QVERIFY2(shown == expected_, qPrintable("boxes shown: [" + shown.join(" | ") +
                                            "], expected: [" + expected_.join(" | ") + "]"));
  }

  QCOMPARE(state.AlternativeCount, model_.n);
  QCOMPARE(state.CriterionCount, model_.m);
  QCOMPARE(state.EstimatesAccepted, model_.accepted);
  QCOMPARE(state.WeightsEntered, model_.weights);
  for (std::size_t i = 0; i < model_.done.size(); ++i) {
    QVERIFY2(state.MethodDone[i] == model_.done[i],
             qPrintable(QStringLiteral("MethodDone[%1]").arg(i)));
  }
  QCOMPARE(windows_->Form4->HurwitzEntered, model_.hurwitz);
  QCOMPARE(windows_->Form3->WeightsDialogCompleted, model_.weightsCompleted);
  QCOMPARE(table.Editing(), model_.editing);
  QCOMPARE(table.Enabled(), model_.enabled);
  QCOMPARE(Grid()->isEnabled(), model_.enabled);
  QCOMPARE(table.ColCount(), model_.cols);
  QCOMPARE(table.RowCount(), model_.rows);
  if (model_.n > 0) {
    QCOMPARE(Grid()->model()->columnCount(), model_.m);
    QCOMPARE(Grid()->model()->rowCount(), model_.n);
    QCOMPARE(table.CurrentCol(), model_.curCol);
    QCOMPARE(table.CurrentRow(), model_.curRow);
    QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(model_.curRow - 1, model_.curCol - 1));
  }
  for (int c = 1; c <= 20; ++c) {
    for (int r = 1; r <= 20; ++r) {
      if (table.Cell(c, r) != model_.At(c, r)) {
        QFAIL(qPrintable(QStringLiteral("cell (%1, %2) holds '%3', expected '%4'")
                             .arg(c)
                             .arg(r)
                             .arg(QString::fromStdString(table.Cell(c, r)),
                                  QString::fromStdString(model_.At(c, r)))));
      }
    }
  }
  // What the grid shows is what the table holds.
  for (int r = 1; r <= model_.n; ++r)
    for (int c = 1; c <= model_.m; ++c)
      QCOMPARE(Grid()->model()->index(r - 1, c - 1).data().toString().toStdString(),
               model_.At(c, r));
}

QTEST_MAIN(RandomSessionTest)
#include "random_session_test.moc"
