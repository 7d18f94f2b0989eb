#pragma once
// Every analysis of the two laboratory works, over the state and the table. Each reads the
// estimates afresh through CellValue (a bad cell throws ConversionError before anything is
// written) and returns what the window shows.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis_state.h"
#include "core/estimates_table.h"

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
};
inline constexpr std::size_t kAnalysisCount = 8;

/// What an analysis needs besides an accepted table.
enum class AnalysisInput { None, Weights, HurwitzCoefficient };

/// One row of the table of analyses.
struct AnalysisMethod {
  Analysis analysis;
  std::string_view name;             ///< the command-line tool's --method name
  std::optional<MethodIndex> index;  ///< its vector in the charts window; none for the Pareto set
  /// Where the score methods store their scores; nullptr for the two of laboratory work 1.
  std::array<double, kMaxCount> AnalysisState::*scores;
  AnalysisInput needs;
};

/// The analyses, row i for Analysis i.
inline constexpr std::array<AnalysisMethod, kAnalysisCount> kAnalysisMethods = {{
    {Analysis::Lexicographic, "lex", miLexicographic, nullptr, AnalysisInput::None},
    {Analysis::Pareto, "pareto", std::nullopt, nullptr, AnalysisInput::None},
    {Analysis::Generalized, "generalized", miGeneralized, &AnalysisState::GeneralizedScores,
     AnalysisInput::None},
    {Analysis::WeightedSum, "weighted-sum", miWeightedSum, &AnalysisState::WeightedSumScores,
     AnalysisInput::Weights},
    {Analysis::WeightedProduct, "weighted-product", miWeightedProduct,
     &AnalysisState::WeightedProductScores, AnalysisInput::Weights},
    {Analysis::Gambler, "gambler", miGambler, &AnalysisState::GamblerScores, AnalysisInput::None},
    {Analysis::Cautious, "cautious", miCautious, &AnalysisState::CautiousScores,
     AnalysisInput::None},
    {Analysis::Hurwitz, "hurwitz", miHurwitz, &AnalysisState::HurwitzScores,
     AnalysisInput::HurwitzCoefficient},
}};

constexpr const AnalysisMethod& MethodOf(Analysis analysis) {
  return kAnalysisMethods[static_cast<std::size_t>(analysis)];
}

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
