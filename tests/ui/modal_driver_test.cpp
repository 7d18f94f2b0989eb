// The tests' modal driver against a dialog that refuses its answer: the program's Save dialog
// refuses a quoted name with a warning, and waits again after "No" to its overwrite question.
// The driver must answer it again, or cancel it, and never leave a command waiting in exec()
// (#36: the soak hung for ever in the save dialog once its name had been refused).

#include "tests/ui/modal_driver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "ui/Platform.h"
#include "ui/Startup.h"

namespace {

using ocenium::ui::testing::ModalDriver;

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

}  // namespace

class ModalDriverTest : public QObject {
  Q_OBJECT

 private slots:
  void refusedAnswerIsAnsweredAgain_data();
  void refusedAnswerIsAnsweredAgain();
};

// Which answers the save dialog gets, in order; "*" stands for the rest of the opening
// (onDialog). Names are relative to a fresh folder that holds table.ocm and old.ocm.
void ModalDriverTest::refusedAnswerIsAnsweredAgain_data() {
  QTest::addColumn<QStringList>("queued");
  QTest::addColumn<QString>("always");  ///< onDialog's name, empty for none
  QTest::addColumn<int>("overwrite");   ///< the answer to the overwrite question
  QTest::addColumn<int>("warnings");    ///< quoted-name warnings shown
  QTest::addColumn<int>("reanswered");
  QTest::addColumn<int>("cancelled");
  QTest::addColumn<QStringList>("files");  ///< the folder afterwards

  const QStringList before{"old.ocm", "table.ocm"};
  QTest::newRow("quoted name, then a good one")
      << QStringList{"a\"b.ocm", "new.ocm"} << QString() << int(QMessageBox::Yes) << 1 << 1 << 0
      << QStringList{"new.ocm", "old.ocm", "table.ocm"};
  // The soak's case: the same answer every time. Refused twice, the dialog is cancelled.
  QTest::newRow("the same quoted name every time")
      << QStringList{} << QStringLiteral("\"table2.ocm\" \"table2.ocm\"") << int(QMessageBox::Yes)
      << 2 << 1 << 1 << before;
  QTest::newRow("No to the overwrite question, then a new name")
      << QStringList{"old.ocm", "new.ocm"} << QString() << int(QMessageBox::No) << 0 << 1 << 0
      << QStringList{"new.ocm", "old.ocm", "table.ocm"};
  QTest::newRow("No every time") << QStringList{} << QStringLiteral("old.ocm")
                                 << int(QMessageBox::No) << 0 << 1 << 1 << before;
}

void ModalDriverTest::refusedAnswerIsAnsweredAgain() {
  QFETCH(QStringList, queued);
  QFETCH(QString, always);
  QFETCH(int, overwrite);
  QFETCH(int, warnings);
  QFETCH(int, reanswered);
  QFETCH(int, cancelled);
  QFETCH(QStringList, files);

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QVERIFY(WriteAll(dir.filePath("table.ocm"), "2\n2\n1\n2\n3\n4\n"));
  QVERIFY(WriteAll(dir.filePath("old.ocm"), "old"));
  ocenium::ui::TWindows windows;
  windows.Form1->show();
  ModalDriver answers;
  const auto trigger = [&windows](const char* name) {
    windows.Form1->findChild<QAction*>(QString::fromLatin1(name))->trigger();
  };

  // Open the table, so that Save has one to write.
  answers.Then([&dir](QDialog* d) {
    ModalDriver::ChooseFile(d, dir.filePath(QStringLiteral("table.ocm")));
  });
  trigger("N35");
  QCOMPARE(answers.boxes.size(), 0);

  answers.questionAnswer = static_cast<QMessageBox::StandardButton>(overwrite);
  for (const QString& name : queued)
    answers.Then([&dir, name](QDialog* d) { ModalDriver::ChooseFile(d, dir.filePath(name)); });
  if (!always.isEmpty())
    answers.onDialog = [&dir, always](QDialog* d) {
      ModalDriver::ChooseFile(d, dir.filePath(always));
    };
  // Returns at all: the dialog was not left waiting.
  trigger("N34");

  QCOMPARE(answers.BoxTexts(),
           QStringList(warnings, QString::fromUtf8(ocenium::ui::kQuotedNameRefused)));
  QCOMPARE(answers.reanswered, reanswered);
  QCOMPARE(answers.cancelledAfterRefusals, cancelled);
  QCOMPARE(answers.pendingHandlers(), 0);
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);
  QCOMPARE(ReadAll(dir.filePath("old.ocm")), QByteArray("old"));
  if (files.contains(QStringLiteral("new.ocm")))
    QVERIFY(ReadAll(dir.filePath("new.ocm")).startsWith("{\\rtf"));
  QVERIFY(QApplication::activeModalWidget() == nullptr);
}

QTEST_MAIN(ModalDriverTest)
#include "modal_driver_test.moc"
