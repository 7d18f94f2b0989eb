#pragma once
// What the program's command line asks for: a table to open at start, or an answer on the
// terminal (help, version) or the manual in the desktop's browser, without any window.

#include <QString>
#include <QStringList>

namespace ocenium::ui {

struct CommandLine {
  enum class Action {
    Run,      ///< show the main window; open `file` first when it is given
    Help,     ///< print the help on standard output
    Version,  ///< print the version on standard output
    Manual,   ///< open the user's manual in the desktop's browser
    Error,    ///< print `error` and the usage on standard error
  };
  Action action = Action::Run;
  QString file;
  QString error;
};

/// The request among `arguments` (without the program's name) that needs no window: --help,
/// -h, --version or --manual before any "--". Looked for before the toolkit starts, which
/// needs a display and takes its own options out of the command line.
CommandLine::Action TerminalRequest(const QStringList& arguments);

/// The whole command line once the toolkit has taken its own options: at most one FILE, "--"
/// ending the options.
CommandLine ParseCommandLine(const QStringList& arguments);

/// The Russian help that --help prints.
QString CommandLineHelp();

/// Where the manual's start page is: installed beside the program, or in the build tree. Empty
/// when neither exists.
QString ManualPath(const QString& programDirectory);

}  // namespace ocenium::ui
