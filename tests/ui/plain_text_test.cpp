// Texts from outside shown as they are written, never as markup: a count line or a cell that
// holds HTML reaches the message boxes through Open, Accept, every analysis, the Pareto plot and
// the charts; a file name reaches them through the file dialogs. Each box shows the literal text,
// stays of a sensible size, and no file named in an <img> is ever opened.
//
// The <img> names a FIFO: opening it for reading would block until a writer comes, so a watcher
// thread tries to write to it all the time. The moment anybody reads it, the watcher's open
// succeeds: the read is recorded (and the reader set free at once).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "tests/ui/modal_driver.h"
#include "ui/Platform.h"
#include "ui/Startup.h"

namespace {

using ocenium::ui::testing::Child;
using ocenium::ui::testing::ModalDriver;

/// Records whether anybody opens the FIFO at `path` for reading.
class ReadWatcher {
 public:
  explicit ReadWatcher(std::string path) : path_(std::move(path)) {
    ::unlink(path_.c_str());
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    thread_ = std::thread([this] {
      while (!stop_) {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          read_ = true;
          ::close(fd);  // the reader sees the end of the file and goes on
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~ReadWatcher() {
    stop_ = true;
    thread_.join();
    ::unlink(path_.c_str());
  }
  ReadWatcher(const ReadWatcher&) = delete;
  ReadWatcher& operator=(const ReadWatcher&) = delete;

  bool Made() const { return made_; }
  bool Read() const { return read_; }

 private:
  std::string path_;
  bool made_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> read_{false};
  std::thread thread_;
};

// Short, so that the whole tag fits in the 40 characters a message quotes.
const std::string kFifo = "/tmp/ocn" + std::to_string(::getpid());

QByteArray FileOf(const QByteArrayList& lines) { return lines.join('\n') + '\n'; }

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

class PlainTextTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void markupInTheFile_data();
  void markupInTheFile();
  void fileNamesInTheDialogs();
  void quotedNameRefused();

 private:
  void Trigger(const char* name);
  /// Every box shown so far is a plain-text box, no larger than a screen, with `text`.
  void ExpectPlainBoxes(const QString& text, int count);

  std::unique_ptr<ocenium::ui::TWindows> windows_;
  std::unique_ptr<ModalDriver> answers_;
  QStringList paths_;
};

void PlainTextTest::init() {
  windows_ = std::make_unique<ocenium::ui::TWindows>();
  windows_->Form1->show();
  answers_ = std::make_unique<ModalDriver>();
  paths_.clear();
  answers_->onDialog = [this](QDialog* dialog) {
    if (auto* files = qobject_cast<QFileDialog*>(dialog); files != nullptr && !paths_.isEmpty()) {
      ModalDriver::ChooseFile(dialog, paths_.takeFirst());
      if (dialog->isVisible()) dialog->reject();  // a refused name keeps the dialog open
      return;
    }
    dialog->reject();
  };
}

void PlainTextTest::cleanup() {
  answers_.reset();
  windows_.reset();
}

void PlainTextTest::Trigger(const char* name) {
  auto* action = windows_->Form1->findChild<QAction*>(QString::fromLatin1(name));
  QVERIFY2(action != nullptr, name);
  action->trigger();
}

void PlainTextTest::ExpectPlainBoxes(const QString& text, int count) {
  QCOMPARE(answers_->boxes.size(), count);
  for (const ModalDriver::Box& box : answers_->boxes) {
    QCOMPARE(box.text, text);
    QCOMPARE(box.format, Qt::PlainText);
    QVERIFY2(box.size.width() < 1500 && box.size.height() < 1000,
             qPrintable(QStringLiteral("%1 x %2").arg(box.size.width()).arg(box.size.height())));
  }
}

void PlainTextTest::markupInTheFile_data() {
  QTest::addColumn<QString>("markup");
  QTest::newRow("img from a FIFO") << QString::fromStdString("<img src=" + kFifo + ">");
  QTest::newRow("img from /dev/zero") << QStringLiteral("<img src=/dev/zero>");
  QTest::newRow("bold") << QStringLiteral("<b>'OK</b>");
  QTest::newRow("link") << QStringLiteral("<a href=\"file:///etc\">x</a>");
  QTest::newRow("huge img") << QStringLiteral("<img width=30000 height=30000 src=x>");
}

void PlainTextTest::markupInTheFile() {
  QFETCH(QString, markup);
  const ReadWatcher watcher(kFifo);
  QVERIFY(watcher.Made());
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray bytes = markup.toUtf8();
  const QString message = "'" + markup + "' is not a valid integer value.";

  // A count line: Open refuses the file.
  const QString countFile = dir.filePath("count.ocm");
  QVERIFY(WriteAll(countFile, FileOf({bytes, "2"})));
  paths_ = {countFile};
  Trigger("N35");
  ExpectPlainBoxes(message, 1);
  answers_->boxes.clear();

  // A cell of an opened 2 x 2 table, which every command that reads the table meets first.
  const QString cellFile = dir.filePath("cell.ocm");
  QVERIFY(WriteAll(cellFile, FileOf({"2", "2", bytes, "5", "6", "7"})));
  paths_ = {cellFile};
  Trigger("N35");
  QCOMPARE(answers_->boxes.size(), 0);
  QVERIFY(windows_->Form1->State().EstimatesAccepted);

  // Coefficients for the weighted methods and the Hurwitz criterion first: neither reads a cell.
  const QString half =
      QStringLiteral("0") + QLatin1Char(ocenium::ui::DecimalSeparator()) + QStringLiteral("5");
  answers_->onDialog = [half](QDialog* dialog) {
    if (auto* form3 = qobject_cast<TForm3*>(dialog)) {
      auto* grid = Child<QTableWidget>(form3, "StringGrid1");
      for (int column = 0; column < 2; ++column) {
        if (grid->item(0, column) == nullptr) grid->setItem(0, column, new QTableWidgetItem);
        grid->item(0, column)->setText(half);
      }
      Child<QPushButton>(form3, "Button1")->click();
      if (form3->isVisible()) form3->reject();
    } else if (auto* form4 = qobject_cast<TForm4*>(dialog)) {
      Child<QLineEdit>(form4, "Edit1")->setText(half);
      Child<QPushButton>(form4, "Button1")->click();
      if (form4->isVisible()) form4->reject();
    } else {
      dialog->reject();
    }
  };
  Trigger("D1");
  Trigger("N12");
  QCOMPARE(windows_->Form1->State().WeightsEntered, true);
  answers_->boxes.clear();  // the two confirmations

  // Accept names the cell by moving to it, in its own words; the eight analyses and the Pareto
  // plot quote the cell.
  Trigger("N20");
  ExpectPlainBoxes(QStringLiteral("Недопустимые символы при вводе оценок альтернатив."), 1);
  answers_->boxes.clear();
  const char* const analyses[] = {"N6", "N8", "N9", "N10", "N16", "N17", "N13", "N14", "N18"};
  for (const char* command : analyses) {
    Trigger(command);
    QVERIFY2(answers_->boxes.size() == 1, command);
    ExpectPlainBoxes(message, 1);
    answers_->boxes.clear();
  }
  windows_->Graf->hide();

  // The charts window drawing the estimates of every criterion.
  answers_->onDialog = [](QDialog* dialog) {
    if (auto* charts = qobject_cast<TGraphForm*>(dialog)) {
      auto* criteria = Child<QComboBox>(charts, "ComboBox1");
      criteria->setCurrentIndex(0);
      emit criteria->activated(0);
    }
    dialog->reject();
  };
  Trigger("N36");
  ExpectPlainBoxes(message, 1);

  QVERIFY2(!watcher.Read(), "a file named in the text was opened");
}

void PlainTextTest::fileNamesInTheDialogs() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString missing = dir.filePath("<b>bold.ocm");
  paths_ = {missing};
  Trigger("N35");
  ExpectPlainBoxes("Cannot open file " + missing + ".", 1);
  answers_->boxes.clear();

  // The question before overwriting names the file as it is called.
  const QString source = dir.filePath("table.ocm");
  QVERIFY(WriteAll(source, FileOf({"2", "2", "1", "2", "3", "4"})));
  const QString existing = dir.filePath("<img width=30000 height=30000 src=x>.ocm");
  QVERIFY(WriteAll(existing, "old"));
  paths_ = {source, existing};
  Trigger("N35");
  Trigger("N34");
  QCOMPARE(answers_->boxes.size(), 0);
  QCOMPARE(answers_->questions.size(), 1);
  QVERIFY2(answers_->questions[0].startsWith("<img width=30000 height=30000 src=x>.ocm"),
           qPrintable(answers_->questions[0]));
  QCOMPARE(answers_->questionFormats, QList<Qt::TextFormat>{Qt::PlainText});
  QFile saved(existing);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QVERIFY(saved.readAll() != "old");
}

void PlainTextTest::quotedNameRefused() {
  // Qt's dialog reads a"b as the list of quoted names and would save "b" in its current folder:
  // the name is refused, the dialog stays open, nothing is written.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString source = dir.filePath("table.ocm");
  QVERIFY(WriteAll(source, FileOf({"2", "2", "1", "2", "3", "4"})));
  paths_ = {source};
  Trigger("N35");
  for (const QString& name : {QStringLiteral("a\"b.ocm"), QStringLiteral("\"c.ocm\"")}) {
    answers_->boxes.clear();
    paths_ = {dir.filePath(name)};
    Trigger("N34");
    QCOMPARE(answers_->boxes.size(), 1);
    QCOMPARE(answers_->boxes[0].text, QString::fromUtf8(ocenium::ui::kQuotedNameRefused));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("table.ocm")});
  }
  // The same in the charts window's dialog.
  answers_->boxes.clear();
  answers_->onDialog = [&dir](QDialog* dialog) {
    if (auto* charts = qobject_cast<TGraphForm*>(dialog)) {
      Child<QPushButton>(charts, "BitBtn2")->click();
      dialog->reject();
      return;
    }
    ModalDriver::ChooseFile(dialog, dir.filePath("x\"y.bmp"));
    if (dialog->isVisible()) dialog->reject();
  };
  Trigger("N36");
  QCOMPARE(answers_->boxes.size(), 1);
  QCOMPARE(answers_->boxes[0].text, QString::fromUtf8(ocenium::ui::kQuotedNameRefused));
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
           QStringList{QStringLiteral("table.ocm")});
}

QTEST_MAIN(PlainTextTest)
#include "plain_text_test.moc"
