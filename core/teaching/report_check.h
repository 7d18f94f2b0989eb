#pragma once
// A student's report checked against the lines the program gives for the same file, read the
// way a teacher reads it: a method's line is the line that names the method, in any of the names
// a student may use (the window's captions, the menu entries, the checker's own titles,
// abbreviations, ё or е), then its answer, in any order, with any spacing, either decimal
// separator, after a numbering or a bullet. A heading with no answer takes the next line as its
// answer, a line wrapped by an editor is read as one, and a sentence that only mentions an
// alternative is no answer.

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/analyses/analyses.h"
#include "core/teaching/file_answers.h"

namespace ocenium {

/// One alternative of a line: "Альт.3", or "Альт.3(72,5)" in a score method that shows scores.
struct LineItem {
  LineItem() = default;
  LineItem(int number, std::optional<std::string> typedScore)
      : alternative(number), score(std::move(typedScore)) {}
  int alternative = 0;               ///< -1 for a number too large for any table, typed as `digits`
  std::optional<std::string> score;  ///< the number with '.' and no trailing zeros
  std::string digits;                ///< the typed number when it is too large
  bool operator==(const LineItem&) const = default;
};

/// A line read the way it is compared.
struct ParsedLine {
  enum class Shape { Order, Duplicates, ParetoMembers, ParetoNone };
  /// The method the line names; for a line of alternatives alone, the lexicographic order when
  /// no alternative shows a score, none when they do (a line of laboratory work 2 without its
  /// method's name).
  std::optional<Analysis> method;
  bool named = false;    ///< the line names its method
  bool heading = false;  ///< it names a method and gives no answer: the answer is on the next line
  bool open = false;     ///< it stops inside its answer (an arrow, a comma, an open parenthesis)
  bool extraWords = false;  ///< a named line with words besides its answer
  Shape shape = Shape::Order;
  std::optional<int> count;  ///< the Pareto set's size as the line states it
  std::vector<LineItem> items;
};

/// A report that cannot be read as one; what() is the Russian message for the teacher.
class ReportRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Longest line of a report, in characters: a whole paragraph of a student's text fits.
inline constexpr std::size_t kMaxReportLineChars = 64 * 1024;

/// The lines of a report's bytes: plain text or RTF, as an estimates file is read, but with
/// lines of up to kMaxReportLineChars. A document of another kind (DOCX, ODT, PDF, DOC, a
/// picture) or a file that is no text is refused with its kind named.
std::vector<std::string> ReadReportLines(std::string_view bytes);

/// The line read, or none for a line that is no method's line (a blank, a name, a heading of no
/// method, a sentence about an alternative). Spacing and letter case do not matter.
std::optional<ParsedLine> ParseReportLine(std::string_view line);

/// The item as the program writes it, with `separator` in the score.
std::string ItemText(const LineItem& item, char separator);

enum class Verdict {
  Right,
  Wrong,
  Missing,    ///< the program gives the line, the report has none
  Unchecked,  ///< the method did not run (its coefficients are not given or do not fit)
};

struct MethodVerdict {
  Analysis method = Analysis::Lexicographic;
  Verdict verdict = Verdict::Missing;
  std::string typed;       ///< the report's line (the wrong one of several); wrapped lines joined
  int lineNumber = 0;      ///< its first line in the report, from 1; 0 for no line
  std::string expected;    ///< the program's line; empty for an unchecked method
  std::string difference;  ///< Wrong: what differs; Unchecked: why
};

/// The verdict of every method of `required` (by the order of the menus); a line of a method
/// outside it is not judged. `answers` is the file's analysis (no file-wide error); a method
/// that did not run for it is Unchecked. Numbers in the messages use `separator`.
std::vector<MethodVerdict> CheckReport(const std::vector<std::string>& reportLines,
                                       const FileAnswers& answers, char separator,
                                       const std::array<bool, kAnalysisCount>& required);

/// Every method of `answers` required (what the old callers and the fuzz target check).
std::vector<MethodVerdict> CheckReport(const std::vector<std::string>& reportLines,
                                       const FileAnswers& answers, char separator);

/// A report passes when every required method is right, fails on any wrong or missing line, and
/// is checked only in part when the rest is right but some method could not be checked.
enum class ReportOutcome { Passed, Failed, Incomplete };
ReportOutcome OutcomeOf(const std::vector<MethodVerdict>& verdicts);

/// Whether the report passes (OutcomeOf is Passed).
bool ReportPasses(const std::vector<MethodVerdict>& verdicts);

}  // namespace ocenium
