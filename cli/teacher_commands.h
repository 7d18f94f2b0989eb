#pragma once
// The teacher's commands of ocenium-cli: variants for a class (--generate), students' reports
// checked against the files (--check, --check-list) and the class table (--csv). RunCli parses
// the options and settles the analyses; these take it from there.

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/analyses.h"

namespace ocenium::cli {

/// The teacher's options as given on the command line.
struct TeacherOptions {
  std::optional<int> generate;  ///< --generate N
  std::optional<std::string> alternatives;
  std::optional<std::string> criteria;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> out;
  bool force = false;
  bool check = false;                    ///< --check: the files are REPORT FILE pairs
  std::optional<std::string> checkList;  ///< --check-list LIST
  bool csv = false;
};

/// The teacher's options that take a value, and those that take none.
bool IsTeacherValueOption(std::string_view name);
bool IsTeacherFlag(std::string_view name);

/// Records option `name` (a value option with `value`, or a flag with an empty one). Returns
/// the Russian message for a value that cannot be, else nothing.
std::optional<std::string> SetTeacherOption(TeacherOptions& options, std::string_view name,
                                            const std::string& value);

/// Whether a teacher's command was asked for (an option that only refines one does not count).
bool TeacherCommandGiven(const TeacherOptions& options);

/// What the analyses are run with, as RunCli settled it, and the rest of its command line.
struct TeacherRun {
  std::array<bool, kAnalysisCount> selected{};
  std::vector<double> weights;
  std::optional<double> hurwitz;
  std::optional<std::string> weightsText;  ///< --weights and --hurwitz as typed
  std::optional<std::string> hurwitzText;
  char separator = ',';
  bool json = false;
  std::vector<std::string> otherFlags;  ///< --explain, --compare, --stability when given
  std::vector<std::string> files;
};

/// Prints "ocenium-cli: <message>" (with the hint to --help when asked) and returns the usage
/// exit status.
using UsageReport = std::function<int(const std::string& message, bool withHelp)>;

/// Runs the teacher's command. `in` is standard input for the file "-".
int RunTeacher(const TeacherOptions& options, const TeacherRun& run, std::istream& in,
               std::ostream& out, std::ostream& err, const UsageReport& usage);

}  // namespace ocenium::cli
