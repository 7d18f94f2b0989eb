#pragma once
// The lines the command-line tool prints for one estimates file, with the order each score
// method gives: what the variant generator checks its tables with, what a student's report is
// checked against and what the class table lists.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/analyses/analyses.h"
#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"

namespace ocenium {

/// The analyses to run and their coefficients, settled before any file is read.
struct AnswerSettings {
  std::array<bool, kAnalysisCount> selected{};
  std::vector<double> weights;    ///< empty: the weighted methods fail with their guard
  std::optional<double> hurwitz;  ///< none: the Hurwitz criterion fails with its guard
  char separator = ',';
};

/// Where a whole file failed: reading, Open's refusal, or Accept's check of a cell. `Weights`
/// is one method's failure: the coefficients do not fit the file's criteria. The companion's
/// failures and the class table's status column both name these stages.
enum class AnswerStage { None, Read, Refused, Cell, Weights };

/// The stage's name in JSON and CSV: "ok", "read", "refused", "cell", "weights".
const char* StageName(AnswerStage stage);

/// One analysis's answer for one file.
struct MethodAnswer {
  Analysis method = Analysis::Lexicographic;
  std::string line;   ///< the printed line; empty when `error` is set
  std::string error;  ///< why this method alone did not run (its coefficients)
  /// The names of identical alternatives ("Альт.1", "Альт.2") that blocked the lexicographic
  /// ordering; `line` then names them too.
  std::vector<std::string> duplicates;
  std::vector<int> order;      ///< best first; the Pareto set's members in ascending order
  std::vector<double> scores;  ///< the score methods: alternatives 1..n
  /// With `error`: Weights for coefficients of another count, Refused for any other guard.
  AnswerStage stage = AnswerStage::None;
};

struct FileAnswers {
  AnswerStage stage = AnswerStage::None;
  std::string error;  ///< the message of the failed stage; empty when the file was analysed
  int alternatives = 0;
  int criteria = 0;
  std::vector<MethodAnswer> methods;  ///< the selected analyses, in the order of the menus
};

/// The answers for a table that Open has just filled (state and table as Open leaves them).
FileAnswers AnswersOfTable(AnalysisState& state, EstimatesTable& table,
                           const AnswerSettings& settings);

/// The one run of an estimates file: `readBytes` (a FileError from it fails at Read), Open, then
/// AnswersOfTable. State and table are left as the run leaves them, for what a caller adds
/// (explanations, stability). Unlike the window, which opens such a file with empty cells, a
/// document cut off before its end or with fewer cells than its counts need is refused with
/// that cause: a teacher learns the file is damaged, not that a cell holds a bad character.
FileAnswers AnswersOfDocument(const std::function<std::string()>& readBytes,
                              const AnswerSettings& settings, AnalysisState& state,
                              EstimatesTable& table);

/// Reads `path` as Open does, then AnswersOfTable; a failure is reported in the result.
FileAnswers AnswersOfFile(const std::filesystem::path& path, const AnswerSettings& settings);

/// The same over the bytes of a document held in memory.
FileAnswers AnswersOfBytes(const std::string& bytes, const AnswerSettings& settings);

/// Every analysis that runs without coefficients, plus those whose coefficients are given.
std::array<bool, kAnalysisCount> MethodsThatRun(bool weightsGiven, bool hurwitzGiven);

}  // namespace ocenium
