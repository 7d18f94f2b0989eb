/*
 * Turns the program's arguments into one action, with a file name or an error text beside it, and
 * finds the manual's start page. Both passes over the arguments share one option matcher, so they
 * recognise the same options. The first pass only looks for a request and lets everything else by;
 * the second judges each argument in turn and stops at the first option or error.
 */
#include "ui/CommandLine.h"

#include <QDir>
#include <QFileInfo>

#include "core/document/visible_text.h"

namespace ocenium::ui {

namespace {

// Run doubles as the answer for an argument that is no known option, and both callers test for it.
// The match is exact: --Help gives Run.
CommandLine::Action OptionAction(const QString& argument) {
  if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
    return CommandLine::Action::Help;
  if (argument == QLatin1String("--version")) return CommandLine::Action::Version;
  if (argument == QLatin1String("--manual")) return CommandLine::Action::Manual;
  return CommandLine::Action::Run;
}

// An argument as an error message may quote it: nothing in it may drive the terminal.
QString Quoted(const QString& argument) {
  return QString::fromStdString(ocenium::QuotedStart(argument.toStdString()));
}

}  // namespace

// Unknown options and file names are passed over, as the toolkit's own options may still be among
// them: a.ocm --help gives Help, -- --help gives Run.
CommandLine::Action TerminalRequest(const QStringList& arguments) {
  for (const QString& argument : arguments) {
    if (argument == QLatin1String("--")) break;
    const CommandLine::Action action = OptionAction(argument);
    if (action != CommandLine::Action::Run) return action;
  }
  return CommandLine::Action::Run;
}

CommandLine ParseCommandLine(const QStringList& arguments) {
  CommandLine line;
  bool options = true;
  for (const QString& argument : arguments) {
    if (options && argument == QLatin1String("--")) {
      options = false;
      continue;
    }
    // A lone - counts as a file name, and so does anything after --, even a second --.
    if (options && argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
      const CommandLine::Action action = OptionAction(argument);
      if (action == CommandLine::Action::Run) {
        line.action = CommandLine::Action::Error;
        line.error = QStringLiteral("неизвестный параметр «%1»").arg(Quoted(argument));
        return line;
      }
      // A file named earlier stays set: a.ocm --help returns Help with a.ocm still in line.file.
      line.action = action;
      return line;
    }
    // Empty names are refused below, so a non-empty line.file proves that a file was already
    // taken.
    if (!line.file.isEmpty()) {
      line.action = CommandLine::Action::Error;
      line.error =
          QStringLiteral("можно открыть только один файл, а указан и «%1»").arg(Quoted(argument));
      return line;
    }
    if (argument.isEmpty()) {
      line.action = CommandLine::Action::Error;
      line.error = QStringLiteral("пустое имя файла");
      return line;
    }
    line.file = argument;
  }
  return line;
}

QString CommandLineHelp() {
  return QStringLiteral(
      "Использование: ocenium [ФАЙЛ]\n"
      "       ocenium --manual | --help | --version\n"
      "\n"
      "Оцениум — лабораторные работы по многокритериальному выбору альтернатив.\n"
      "ФАЙЛ — таблица оценок (.ocm): открывается так же, как командой «Открыть...»;\n"
      "если файл не открывается, программа сообщает об этом и работает без таблицы.\n"
      "Имя файла, которое начинается с «-», пишется после «--».\n"
      "\n"
      "Параметры:\n"
      "  --manual   открыть руководство пользователя в браузере\n"
      "  --help, -h эта справка\n"
      "  --version  версия программы\n"
      "\n"
      "Руководство пользователя открывает ocenium --manual, а также пункт\n"
      "«Руководство пользователя» в меню запуска программы.\n"
      "\n"
      "Код завершения: 0 — программа закрыта; 1 — руководство не открылось;\n"
      "2 — ошибка в командной строке.\n");
}

QString ManualPath(const QString& programDirectory) {
  // Installed: the documentation folder beside the program's own prefix; built: the build
  // tree's manual folder beside the program's folder.
  const QDir bin(programDirectory);
  // The first path that is a file wins; its symbolic links and .. steps are resolved.
  for (const char* relative : {OCENIUM_BIN_TO_MANUAL, "../manual/index.html"}) {
    const QFileInfo page(bin.filePath(QString::fromUtf8(relative)));
    if (page.isFile()) return page.canonicalFilePath();
  }
  return {};
}

}  // namespace ocenium::ui
