// The program's command line: which request each argument list makes, and what its errors
// quote. Opening the file itself is checked against Open in mainform_test.cpp.

#include <QTest>

#include "ui/CommandLine.h"

using ocenium::ui::CommandLine;
using Action = CommandLine::Action;

Q_DECLARE_METATYPE(Action)

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void parse_data();
  void parse();
  void terminalRequestsNeedNoToolkit_data();
  void terminalRequestsNeedNoToolkit();
  void errorsQuoteBriefly();
};

void CommandLineTest::parse_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<Action>("action");
  QTest::addColumn<QString>("file");
  QTest::newRow("nothing") << QStringList{} << Action::Run << QString();
  QTest::newRow("a file") << QStringList{"работа1.ocm"} << Action::Run << "работа1.ocm";
  QTest::newRow("a dash is a file") << QStringList{"-"} << Action::Run << "-";
  QTest::newRow("-- before a dashed name")
      << QStringList{"--", "-a.ocm"} << Action::Run << "-a.ocm";
  QTest::newRow("--help after -- is a name")
      << QStringList{"--", "--help"} << Action::Run << "--help";
  QTest::newRow("--help") << QStringList{"--help"} << Action::Help << QString();
  QTest::newRow("-h") << QStringList{"-h"} << Action::Help << QString();
  QTest::newRow("--version after a file")
      << QStringList{"a.ocm", "--version"} << Action::Version << "a.ocm";
  QTest::newRow("--manual") << QStringList{"--manual"} << Action::Manual << QString();
  QTest::newRow("an unknown option")
      << QStringList{"--open", "a.ocm"} << Action::Error << QString();
  QTest::newRow("two files") << QStringList{"a.ocm", "b.ocm"} << Action::Error << "a.ocm";
  QTest::newRow("an empty name") << QStringList{""} << Action::Error << QString();
}

void CommandLineTest::parse() {
  QFETCH(QStringList, arguments);
  QFETCH(Action, action);
  QFETCH(QString, file);
  const CommandLine line = ocenium::ui::ParseCommandLine(arguments);
  QCOMPARE(line.action, action);
  QCOMPARE(line.file, file);
  QCOMPARE(line.error.isEmpty(), action != Action::Error);
}

// Answered before the toolkit starts (which needs a display and takes its own options out):
// the toolkit's options may still stand around them.
void CommandLineTest::terminalRequestsNeedNoToolkit_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<Action>("action");
  QTest::newRow("among toolkit options")
      << QStringList{"-platform", "offscreen", "--version"} << Action::Version;
  QTest::newRow("after a file") << QStringList{"a.ocm", "--manual"} << Action::Manual;
  QTest::newRow("after --") << QStringList{"--", "--help"} << Action::Run;
  QTest::newRow("an unknown option waits for the toolkit")
      << QStringList{"-style", "fusion"} << Action::Run;
}

void CommandLineTest::terminalRequestsNeedNoToolkit() {
  QFETCH(QStringList, arguments);
  QFETCH(Action, action);
  QCOMPARE(ocenium::ui::TerminalRequest(arguments), action);
}

// An error names the argument, but no more than a line's worth of it and nothing that drives
// the terminal.
void CommandLineTest::errorsQuoteBriefly() {
  const QString longOption = QStringLiteral("--") + QString(200, QLatin1Char('x'));
  const CommandLine tooLong = ocenium::ui::ParseCommandLine({longOption});
  QCOMPARE(tooLong.error, QStringLiteral("неизвестный параметр «--") +
                              QString(38, QLatin1Char('x')) + QStringLiteral("…»"));
  const CommandLine hostile = ocenium::ui::ParseCommandLine({QStringLiteral("-\x1b[2J\u202e")});
  QCOMPARE(hostile.error, QStringLiteral("неизвестный параметр «-?[2J?»"));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
