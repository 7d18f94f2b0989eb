#pragma once
// The lines the command-line tool prints for one estimates file, with the order each score
// method gives: what the variant generator checks its tables with, what a student's report is
// checked against and what the class table lists.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/analyses.h"
#include "core/analysis_state.h"
#include "core/estimates_table.h"

namespace ocenium {

/// The analyses to run and their coefficients, settled before any file is read.
struct AnswerSettings {
  std::array<bool, kAnalysisCount> selected{};
  std::vector<double> weights;    ///< empty: the weighted methods fail with their guard
  std::optional<double> hurwitz;  ///< none: the Hurwitz criterion fails with its guard
  char separator = ',';
};

/// One analysis's answer for one file.
struct MethodAnswer {
  Analysis method = Analysis::Lexicographic;
  std::string line;            ///< the printed line; empty when `error` is set
  std::string error;           ///< why this method alone did not run (its coefficients)
  bool duplicates = false;     ///< the lexicographic ordering was blocked by identical alternatives
  std::vector<int> order;      ///< best first; the Pareto set's members in ascending order
  std::vector<double> scores;  ///< the score methods: alternatives 1..n
};

/// Where a whole file failed: reading, Open's refusal, or Accept's check of a cell.
enum class AnswerStage { None, Read, Refused, Cell };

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

/// Reads `path` as Open does, then AnswersOfTable; a failure is reported in the result.
FileAnswers AnswersOfFile(const std::filesystem::path& path, const AnswerSettings& settings);

/// The same over the bytes of a document held in memory.
FileAnswers AnswersOfBytes(const std::string& bytes, const AnswerSettings& settings);

/// Every analysis that runs without coefficients, plus those whose coefficients are given.
std::array<bool, kAnalysisCount> MethodsThatRun(bool weightsGiven, bool hurwitzGiven);

}  // namespace ocenium
