#pragma once
// A student's report checked against the lines the program gives for the same file: the lines
// typed by hand, in any order, with any spacing, either decimal separator.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/analyses.h"
#include "core/file_answers.h"

namespace ocenium {

/// One alternative of a line: "Альт.3", or "Альт.3(72,5)" in a score method that shows scores.
struct LineItem {
  LineItem() = default;
  LineItem(int number, std::optional<std::string> typedScore)
      : alternative(number), score(std::move(typedScore)) {}
  int alternative = 0;               ///< -1 for a number too large for any table, typed as `digits`
  std::optional<std::string> score;  ///< the number with '.' and no trailing zeros
  std::string digits;  ///< the typed number when it is too large  ///< the number with '.' and no
                       ///< trailing zeros
  bool operator==(const LineItem&) const = default;
};

/// A line read the way it is compared.
struct ParsedLine {
  enum class Shape { Order, Duplicates, ParetoMembers, ParetoNone };
  Analysis method = Analysis::Lexicographic;
  Shape shape = Shape::Order;
  std::optional<int> count;  ///< the Pareto set's size as the line states it
  std::vector<LineItem> items;
};

/// The method a line belongs to and its items, or none for a line that is no method's line
/// (a heading, a name, a blank). Spacing and letter case do not matter; "взвешенная" is taken
/// for the program's "взвешанная".
std::optional<ParsedLine> ParseReportLine(std::string_view line);

/// The item as the program writes it, with `separator` in the score.
std::string ItemText(const LineItem& item, char separator);

enum class Verdict {
  Right,
  Wrong,
  Missing,    ///< the program gives the line, the report has none
  Unchecked,  ///< the report has the line, but the method did not run (its coefficients)
};

struct MethodVerdict {
  Analysis method = Analysis::Lexicographic;
  Verdict verdict = Verdict::Missing;
  std::string typed;       ///< the report's line (the first wrong one when several)
  int lineNumber = 0;      ///< its line in the report, from 1; 0 for a missing line
  std::string expected;    ///< the program's line; empty for an unchecked method
  std::string difference;  ///< Wrong: the first differing item; Unchecked: why
};

/// Every method the report has a line for or the program gives a line for, in the order of the
/// menus. `answers` is the file's analysis (no file-wide error); numbers in the messages use
/// `separator`.
std::vector<MethodVerdict> CheckReport(const std::vector<std::string>& reportLines,
                                       const FileAnswers& answers, char separator);

/// Whether the report passes: at least one line was recognised and every one is right.
bool ReportPasses(const std::vector<MethodVerdict>& verdicts);

}  // namespace ocenium
