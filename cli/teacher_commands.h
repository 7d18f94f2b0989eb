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
#include <variant>
#include <vector>

#include "cli/options.h"
#include "core/analyses/analyses.h"

namespace ocenium::cli {

/// Whether a teacher's command was asked for (an option that only refines one does not count).
bool TeacherCommandGiven(const TeacherOptions& options);

/// What the analyses are run with, as RunCli settled it, and the rest of its command line.
struct TeacherRun {
  std::array<bool, kAnalysisCount> selected{};
  /// What a report must hold: the methods of --method, or every method (those whose
  /// coefficients are not given are then unchecked).
  std::array<bool, kAnalysisCount> required{};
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

/// The name of the class folder's settings: --generate writes there the coefficients, the
/// methods and the seed the variants were made with, and --check-list of a list in that folder
/// checks with them.
inline constexpr const char* kCourseFile = "course.json";

/// For --check-list, the class folder's course.json (if any) beside the list fills in what the
/// command line leaves out: the coefficients, their separator, the methods. A coefficient given
/// on the command line that differs from the class's is refused: the message, else none.
std::optional<std::string> ApplyCourse(Options& options);

/// One line of a --check-list list: the report, its estimates file, the student's name (empty
/// when the list has no such column), as typed.
struct ListedPair {
  std::string report;
  std::string file;
  std::string student;
  bool operator==(const ListedPair&) const = default;
};

/// The pairs of a list's lines: tab-, semicolon- or comma-separated as a spreadsheet saves it
/// (fields in double quotes as RFC 4180 has them), or blank-separated; a header row that names
/// the columns may come first. The message of the first bad line (from "строка N: "), or of an
/// empty list, when it is not a list.
std::variant<std::vector<ListedPair>, std::string> ParseCheckList(
    const std::vector<std::string>& lines);

/// Runs the teacher's command. `in` is standard input for the file "-".
int RunTeacher(const TeacherOptions& options, const TeacherRun& run, std::istream& in,
               std::ostream& out, std::ostream& err, const UsageReport& usage);

}  // namespace ocenium::cli
