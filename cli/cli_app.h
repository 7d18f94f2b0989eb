#pragma once
// ocenium-cli as a library: option parsing and the run over the estimates files, writing to
// the given streams, so that tests drive it without a process. main.cpp only adds the locale.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace ocenium::cli {

/// Exit statuses of the tool.
inline constexpr int kExitOk = 0;           ///< every file was read and analysed
inline constexpr int kExitFileFailed = 1;   ///< some file could not be read or failed the checks
inline constexpr int kExitUsage = 2;        ///< bad command line or rejected --weights/--hurwitz
inline constexpr int kExitWriteFailed = 3;  ///< the report could not be written to stdout

/// The decimal separator to use by default, from the C locale's `decimal_point`
/// (localeconv(), which may be null): the window's rule, DefaultDecimalSeparator, so both read
/// a locale alike. Called once, from main().
char SeparatorFromDecimalPoint(const char* decimalPoint);

/// The --help text (Russian), ending with a newline.
std::string HelpText();

/// Runs the tool. `args` are the arguments after the program name; `localeSeparator` is the
/// decimal separator used when --decimal-separator is absent. The file "-" is read from `in`.
/// Results go to `out`, messages to `err`. Returns the exit status; stops after the file whose
/// report `out` failed to take (the caller reports that failure).
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err, char localeSeparator);
/// The same with an empty standard input.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           char localeSeparator);

}  // namespace ocenium::cli
