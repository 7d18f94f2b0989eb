#pragma once
// Every analysis of the two laboratory works, over the state and the table. Each reads the
// estimates afresh through CellValue (a bad cell throws ConversionError before anything is
// written) and returns what the window shows.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/analyses/score_ranking.h"
#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"

namespace ocenium {

struct AnalysisOutcome {
  enum class Kind {
    Warning,     ///< a guard refused: show `text` in the warning box; nothing changed
    Line,        ///< `text` replaces the output area's text
    Duplicates,  ///< lexicographic ordering blocked: `text` is the list, "Альт.1 и Альт.2"
  };
  Kind kind = Kind::Line;
  std::string text;
};

/// Every analysis, in the order of the menus and of the command-line tool's output.
enum class Analysis : std::size_t {
  Lexicographic,
  Pareto,
  Generalized,
  WeightedSum,
  WeightedProduct,
  Gambler,
  Cautious,
  Hurwitz,
  Count,  ///< not an analysis: the table below must have a row for each one before it
};

/// What an analysis needs besides an accepted table.
enum class AnalysisInput { None, Weights, HurwitzCoefficient };

/// What a run takes besides the state and the table.
struct RunInput {
  bool hurwitzEntered = false;  ///< the Hurwitz dialog's flag
  char separator = ',';         ///< the decimal separator of the numbers in the line
};
using RunFunction = AnalysisOutcome (*)(AnalysisState&, const EstimatesTable&, const RunInput&);

/// One alternative's numbers for the formula of a score method's explanation.
struct FormulaInput {
  const AnalysisState& state;              ///< Weights and HurwitzCoefficient
  const EstimatesTable& table;             ///< the other alternatives' estimates
  const std::vector<int>& estimates;       ///< criteria 1..m
  const std::vector<std::string>& values;  ///< the estimates as written
  char separator;
};
/// The right side of "Альт.i: formula = score".
using FormulaFunction = std::string (*)(const FormulaInput&);

/// The lexicographic rule (no guard): writes the place of each alternative it ranks into
/// `ranks`, -1 for the rest, as it finds them, and returns the group of two or more that no
/// criterion separates, ascending; empty when every alternative has its place.
std::vector<int> LexicographicRanks(const AnalysisState& state, const EstimatesTable& table,
                                    std::array<std::int32_t, kMaxCount>& ranks);
/// The Pareto rule (no guard): for alternative i + 1, the first criterion on which nobody beats
/// it and it beats somebody, which makes it a member of the set; 0 for a non-member.
std::array<int, kMaxCount> ParetoCriteria(const AnalysisState& state, const EstimatesTable& table);

/// Lexicographic ordering into LexRank; the line goes to Memo1.
AnalysisOutcome Lexicographic(AnalysisState& state, const EstimatesTable& table);
/// The Pareto set by the program's rule; the line goes to Memo2. Writes nothing to the state.
AnalysisOutcome ParetoSet(const AnalysisState& state, const EstimatesTable& table);

// The six score methods; each line goes to Memo3. `separator` is the decimal separator of
// the numbers in the line.
AnalysisOutcome Generalized(AnalysisState& state, const EstimatesTable& table, char separator);
AnalysisOutcome WeightedSum(AnalysisState& state, const EstimatesTable& table, char separator);
AnalysisOutcome WeightedProduct(AnalysisState& state, const EstimatesTable& table, char separator);
AnalysisOutcome Gambler(AnalysisState& state, const EstimatesTable& table, char separator);
AnalysisOutcome Cautious(AnalysisState& state, const EstimatesTable& table, char separator);
/// `hurwitzEntered` is the Hurwitz dialog's flag.
AnalysisOutcome Hurwitz(AnalysisState& state, const EstimatesTable& table, bool hurwitzEntered,
                        char separator);

/// The formulas of the score methods' explanations (analysis_explain.cpp).
std::string GeneralizedFormula(const FormulaInput& in);
std::string WeightedSumFormula(const FormulaInput& in);
std::string WeightedProductFormula(const FormulaInput& in);
std::string GamblerFormula(const FormulaInput& in);
std::string CautiousFormula(const FormulaInput& in);
std::string HurwitzFormula(const FormulaInput& in);

/// A field of a row that every row must state: it has no value of its own, so a row that leaves
/// it out fails to compile (a designated initializer would otherwise give it zero).
template <typename T>
struct Stated {
  constexpr Stated(T v) : value(v) {}
  constexpr operator T() const { return value; }
  T value;
};

/// One row of the table of analyses: everything the program knows about a method. Whatever
/// lists the methods reads this table, so a new method is its function and formula, its row
/// (with its Analysis above) and its picture (ui/IconArt.cpp, by the row's picture name).
struct AnalysisMethod {
  Analysis analysis;
  std::string_view name;  ///< the command-line tool's --method name
  /// Its slot in the state's Scores and MethodDone, which is also its vector in the charts
  /// window: not written in the row but given by the row's place among the rows with a chart
  /// entry (below). None for the Pareto set.
  std::optional<MethodIndex> index{};
  /// Runs it as its command does (guard included).
  Stated<RunFunction> run;
  /// A score method's formula for its explanation; nullptr for the two of laboratory work 1,
  /// which keep no scores (their vector, if any, is not AnalysisState::Scores).
  Stated<FormulaFunction> formula;
  Stated<AnalysisInput> needs;
  /// The score methods' line: its prefix, whether each alternative shows its score, and which
  /// way the scores rank.
  std::string_view linePrefix;
  Stated<bool> showScores;
  Stated<ScoreDirection> direction;
  std::string_view chartEntry;   ///< the charts window's method list; empty for the Pareto set
  std::string_view notRun;       ///< the charts window's warning while the method has not run
  std::string_view compareHead;  ///< the command-line comparison's column head
  std::string_view title;        ///< its name in running text (the command-line help's list)
  /// The starts of the names a report may give it, folded and without dots, '|' between two;
  /// "a+b" is a name that starts with a and holds b further on.
  std::string_view reportNames;
  /// The window's command: the object name of the menu it stands in, its entry, its object
  /// name, its shortcut (as Qt writes it portably), the fixed-name handler that forwards to it
  /// (empty: none), and its toolbar button's object name, hint and picture (the name of its
  /// drawing in ui/IconArt.cpp).
  std::string_view menu;
  std::string_view menuEntry;
  std::string_view objectName;
  std::string_view shortcut;
  std::string_view handler;
  std::string_view button;
  std::string_view hint;
  std::string_view picture;
};

namespace detail {
/// Gives each row with a chart entry the next slot, in the rows' order.
template <std::size_t N>
constexpr std::array<AnalysisMethod, N> WithSlots(std::array<AnalysisMethod, N> rows) {
  int next = 0;
  for (AnalysisMethod& row : rows) {
    if (!row.chartEntry.empty()) row.index = static_cast<MethodIndex>(next++);
  }
  return rows;
}
}  // namespace detail

/// The analyses, row i for Analysis i.
inline constexpr auto kAnalysisMethods = detail::WithSlots(std::to_array<AnalysisMethod>({
    {.analysis = Analysis::Lexicographic,
     .name = "lex",
     .run = +[](AnalysisState& s, const EstimatesTable& t,
                const RunInput&) { return Lexicographic(s, t); },
     .formula = nullptr,
     .needs = AnalysisInput::None,
     .linePrefix = "",
     .showScores = false,
     .direction = ScoreDirection::HigherIsBetter,
     .chartEntry = "Лексикографический анализ",
     .notRun = "Произведите лексикографический анализ.",
     .compareHead = "Лекс.",
     .title = "лексикографический анализ",
     .reportNames = "лекс",
     .menu = "N2",
     .menuEntry = "&Лексикографический",
     .objectName = "N6",
     .shortcut = "Ctrl+F1",
     .handler = "N6Click",
     .button = "SaveButton",
     .hint = "Лексикографический анализ",
     .picture = "Lexicographic"},
    {.analysis = Analysis::Pareto,
     .name = "pareto",
     .run = +[](AnalysisState& s, const EstimatesTable& t,
                const RunInput&) { return ParetoSet(s, t); },
     .formula = nullptr,
     .needs = AnalysisInput::None,
     .linePrefix = "Множество Парето: ",
     .showScores = false,
     .direction = ScoreDirection::HigherIsBetter,
     .chartEntry = "",
     .notRun = "",
     .compareHead = "Парето",
     .title = "множество Парето",
     .reportNames = "множествопарето|множествопаретто|мнпарето|парето|паретто",
     .menu = "N7",
     .menuEntry = "Множество &Парето",
     .objectName = "N8",
     .shortcut = "Ctrl+F2",
     .handler = "N8Click",
     .button = "CutButton",
     .hint = "Множество Паретто",
     .picture = "ParetoSet"},
    {.analysis = Analysis::Generalized,
     .name = "generalized",
     .run = +[](AnalysisState& s, const EstimatesTable& t,
                const RunInput& in) { return Generalized(s, t, in.separator); },
     .formula = &GeneralizedFormula,
     .needs = AnalysisInput::None,
     .linePrefix = "Обобщ. критерий: ",
     .showScores = true,
     .direction = ScoreDirection::HigherIsBetter,
     .chartEntry = "Обобщенный критерий",
     .notRun = "Произведите анализ методом обобщенного критерия.",
     .compareHead = "Обобщ.",
     .title = "обобщенный критерий",
     .reportNames = "обобщ",
     .menu = "N3",
     .menuEntry = "&Обобщенный критерий",
     .objectName = "N10",
     .shortcut = "Ctrl+Alt+O",
     .handler = "N10Click",
     .button = "SpeedButton1",
     .hint = "Обобщенный критерий",
     .picture = "Generalized"},
    {.analysis = Analysis::WeightedSum,
     .name = "weighted-sum",
     .run = +[](AnalysisState& s, const EstimatesTable& t,
                const RunInput& in) { return WeightedSum(s, t, in.separator); },
     .formula = &WeightedSumFormula,
     .needs = AnalysisInput::Weights,
     .linePrefix = "Взвешанная сумма: ",
     .showScores = true,
     .direction = ScoreDirection::HigherIsBetter,
     .chartEntry = "Взвешанная сумма",
     .notRun = "Произведите анализ методом взвешанной суммы.",
     .compareHead = "Сумма",
     .title = "взвешанная сумма",
     .reportNames = "взв+сумм",
     .menu = "N11",
     .menuEntry = "Взвешанная &сумма",
     .objectName = "N16",
     .shortcut = "Ctrl+F3",
     .handler = "N16Click",
     .button = "LinkButton",
     .hint = "Взвешанная сумма",
     .picture = "WeightedSum"},
    {.analysis = Analysis::WeightedProduct,
     .name = "weighted-product",
     .run = +[](AnalysisState& s, const EstimatesTable& t,
                const RunInput& in) { return WeightedProduct(s, t, in.separator); },
     .formula = &WeightedProductFormula,
     .needs = AnalysisInput::Weights,
     .linePrefix = "Взвешанное произведение: ",
     .showScores = false,
     .direction = ScoreDirection::HigherIsBetter,
     .chartEntry = "Взвешанное произведение",
     .notRun = "Произведите анализ методом взвешанного произведения.",
     .compareHead = "Произв.",
     .title = "взвешанное произведение",
     .reportNames = "взв+произв",
     .menu = "N11",
     .menuEntry = "Взвешанное &произведение",
     .objectName = "N17",
     .shortcut = "Shift+F3",
     .handler = "N17Click",
     .button = "SpeedButton2",
     .hint = "Взвешанное произведение",
     .picture = "WeightedProduct"},
    {.analysis = Analysis::Gambler,
     .name = "gambler",
     .run = +[](AnalysisState& s, const EstimatesTable& t,
                const RunInput& in) { return Gambler(s, t, in.separator); },
     .formula = &GamblerFormula,
     .needs = AnalysisInput::None,
     .linePrefix = "Азартный игрок: ",
     .showScores = true,
     .direction = ScoreDirection::HigherIsBetter,
     .chartEntry = "Азартный игрок",
     .notRun = "Произведите анализ методом азартного игрока.",
     .compareHead = "Азарт.",
     .title = "азартный игрок",
     .reportNames = "азарт|максимакс",
     .menu = "N3",
     .menuEntry = "&Азартный игрок",
     .objectName = "N13",
     .shortcut = "Ctrl+F4",
     .handler = "N13Click",
     .button = "SpeedButton3",
     .hint = "Азартный игрок",
     .picture = "Gambler"},
    {.analysis = Analysis::Cautious,
     .name = "cautious",
     .run = +[](AnalysisState& s, const EstimatesTable& t,
                const RunInput& in) { return Cautious(s, t, in.separator); },
     .formula = &CautiousFormula,
     .needs = AnalysisInput::None,
     .linePrefix = "Осторожный игрок: ",
     .showScores = true,
     .direction = ScoreDirection::HigherIsBetter,
     .chartEntry = "Осторожный игрок",
     .notRun = "Произведите анализ методом осторожного игрока.",
     .compareHead = "Остор.",
     .title = "осторожный игрок",
     .reportNames = "осторож|максимин|вальд",
     .menu = "N3",
     .menuEntry = "Осторожный &игрок",
     .objectName = "N14",
     .shortcut = "Ctrl+F5",
     .handler = "N14Click",
     .button = "SpeedButton4",
     .hint = "Осторожный игрок",
     .picture = "Cautious"},
    {.analysis = Analysis::Hurwitz,
     .name = "hurwitz",
     .run = +[](AnalysisState& s, const EstimatesTable& t,
                const RunInput& in) { return Hurwitz(s, t, in.hurwitzEntered, in.separator); },
     .formula = &HurwitzFormula,
     .needs = AnalysisInput::HurwitzCoefficient,
     .linePrefix = "Критерий Гурвица: ",
     .showScores = true,
     .direction = ScoreDirection::HigherIsBetter,
     .chartEntry = "Критерий Гурвица",
     .notRun = "Произведите анализ методом Гурвица",
     .compareHead = "Гурвиц",
     .title = "критерий Гурвица",
     .reportNames = "гурвиц",
     .menu = "N15",
     .menuEntry = "Анализ критерием &Гурвица",
     .objectName = "N18",
     .shortcut = "Ctrl+F8",
     .handler = "N18Click",
     .button = "SpeedButton5",
     .hint = "Критерий Гурвица",
     .picture = "Hurwitz"},
}));

/// The number of analyses: the table's rows, one for each Analysis before Count.
inline constexpr std::size_t kAnalysisCount = kAnalysisMethods.size();
static_assert(kAnalysisCount == static_cast<std::size_t>(Analysis::Count),
              "kAnalysisMethods needs a row for each Analysis");

/// The methods with a vector for the charts window: the rows with a chart entry.
inline constexpr int kMethodCount = static_cast<int>(
    std::count_if(kAnalysisMethods.begin(), kAnalysisMethods.end(),
                  [](const AnalysisMethod& row) { return row.index.has_value(); }));
static_assert(kMethodCount <= kMethodCapacity,
              "the state keeps room for kMethodCapacity vectors: raise it in analysis_state.h");
namespace detail {
constexpr bool MethodRowsInOrder() {
  for (std::size_t i = 0; i < kAnalysisMethods.size(); ++i) {
    const AnalysisMethod& row = kAnalysisMethods[i];
    if (static_cast<std::size_t>(row.analysis) != i) return false;
    if (row.reportNames.empty()) return false;
    // A method with a vector (a chart entry) has its warning, and a score method its line.
    if (row.index && row.notRun.empty()) return false;
    // (Whether a row's functions are there is checked by the tests: a sanitizer build cannot
    // compare a function's address with null in a constant expression.)
    if (row.index && row.analysis != Analysis::Lexicographic && row.linePrefix.empty())
      return false;
    if (row.name.empty() || row.compareHead.empty() || row.title.empty()) return false;
    // Every method has its command; the handler alone may be left out.
    for (std::string_view text : {row.menu, row.menuEntry, row.objectName, row.shortcut, row.button,
                                  row.hint, row.picture}) {
      if (text.empty()) return false;
    }
  }
  return true;
}
}  // namespace detail
static_assert(
    detail::MethodRowsInOrder(),
    "kAnalysisMethods holds row i for Analysis i, each score method with its vector, line and "
    "chart entry, each method with its command");

constexpr const AnalysisMethod& MethodOf(Analysis analysis) {
  return kAnalysisMethods[static_cast<std::size_t>(analysis)];
}

/// The row of a charts-window vector.
constexpr const AnalysisMethod& MethodOf(MethodIndex index) {
  for (const AnalysisMethod& method : kAnalysisMethods) {
    if (method.index == index) return method;
  }
  return kAnalysisMethods.front();  // unreachable: every MethodIndex has its row
}

// The slots that the state and the tests read by name are those of their rows.
static_assert(MethodOf(Analysis::Lexicographic).index == miLexicographic &&
                  MethodOf(Analysis::Generalized).index == miGeneralized &&
                  MethodOf(Analysis::WeightedSum).index == miWeightedSum &&
                  MethodOf(Analysis::WeightedProduct).index == miWeightedProduct &&
                  MethodOf(Analysis::Gambler).index == miGambler &&
                  MethodOf(Analysis::Cautious).index == miCautious &&
                  MethodOf(Analysis::Hurwitz).index == miHurwitz,
              "a named MethodIndex is the slot of its method's row");

/// The analysis of a --method name.
std::optional<Analysis> AnalysisByName(std::string_view name);

/// The stored scores of a score method; nullptr for the lexicographic ordering and the Pareto
/// set.
const std::array<double, kMaxCount>* ScoresOf(Analysis analysis, const AnalysisState& state);

/// The guard of `analysis`: the warning when the table is not accepted or the analysis lacks its
/// coefficients, else nullptr. `hurwitzEntered` is the Hurwitz dialog's flag.
const char* AnalysisGuard(Analysis analysis, const AnalysisState& state, bool hurwitzEntered);

/// Runs `analysis` as its command does; `hurwitzEntered` matters to the Hurwitz criterion only.
AnalysisOutcome RunAnalysis(Analysis analysis, AnalysisState& state, const EstimatesTable& table,
                            bool hurwitzEntered, char separator);

/// The Pareto plot's guard (before anything is drawn): a warning or empty.
std::string ParetoPlotGuard(const AnalysisState& state);

/// The result of the coefficients dialog's "ОК" (and of the Hurwitz dialog's).
struct CoefficientsOutcome {
  std::string warning;    ///< message to show (also the success message); empty: none
  bool accepted = false;  ///< the dialog closes and its completion flag becomes true
};

/// The coefficients command's guard (before the dialog opens): a warning or empty.
std::string CoefficientsGuard(const AnalysisState& state);
/// "ОК" of the coefficients dialog: `texts` are row 1 of its grid, columns 0..m-1. On success
/// writes Weights, sets WeightsEntered and rewrites the criterion headings of `table` with the
/// coefficients. The coefficients replace Weights only when all of them passed.
CoefficientsOutcome AcceptCoefficients(AnalysisState& state, EstimatesTable& table,
                                       const std::vector<std::string>& texts, char separator);
/// After the coefficients dialog closed: `completed` is its WeightsDialogCompleted flag.
/// Returns the interruption warning (and clears WeightsEntered) when it is false.
std::string CoefficientsDialogClosed(AnalysisState& state, bool completed);

/// The Hurwitz coefficient command's guard (before the dialog opens): a warning or empty.
std::string HurwitzGuard(const AnalysisState& state);
/// "ОК" of the Hurwitz dialog. Throws ConversionError for a text that is not a number; a value
/// outside [0, 1] gives the interval warning and leaves HurwitzCoefficient as it was.
CoefficientsOutcome AcceptHurwitz(AnalysisState& state, const std::string& text, char separator);
/// After the Hurwitz dialog closed: the confirmation when `hurwitzEntered`, else empty.
std::string HurwitzDialogClosed(bool hurwitzEntered);

}  // namespace ocenium
