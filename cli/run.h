#pragma once
// The run of one estimates file: Open, Accept's checks, then each selected method, as the
// window does them; what the outputs print is gathered here.

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "core/analyses/analysis_explain.h"
#include "core/model/analysis_state.h"
#include "core/teaching/file_answers.h"
#include "core/teaching/weight_stability.h"

namespace ocenium::cli {

/// Where a file failed (StageName names it): its bytes could not be read, Open refused them, or
/// Accept's checks; `Weights` is one method's failure: --weights does not fit the file's
/// criteria. Never `None`.
struct Failure {
  AnswerStage stage = AnswerStage::Read;
  std::string message;
};

/// One method's result for one file.
struct MethodReport {
  Analysis method = Analysis::Lexicographic;
  std::string line;                     // exactly what the output area (or the dialog) would show
  std::vector<std::string> duplicates;  // lexicographic ordering only: the blocking names
  // Under --explain, the one of these that fits the method.
  LexExplanation lex;
  ParetoExplanation pareto;
  ScoreExplanation scores;
  std::optional<StabilityReport> stability;  // weighted methods under --stability
  /// Set when this method could not run on the file while the others did; then only it counts.
  std::optional<Failure> failure;
};

/// The runs of one file.
struct FileReport {
  int alternatives = 0;
  int criteria = 0;
  std::vector<MethodReport> methods;
  std::vector<int> paretoMembers;  // --compare with the Pareto set: 1 for a member, else 0
  AnalysisState state;
};

/// Standard input's bytes, up to one past the largest document the reader takes.
std::string ReadStandardInput(std::istream& in);

/// Runs the selected methods on `file` ("-" is read from `in`) into `report`; returns why the
/// file has no results, if it has none.
std::optional<Failure> AnalyseFile(const std::string& file, std::istream& in,
                                   const RunSettings& settings, FileReport& report);
/// The same over the bytes `readBytes` gives (a FileError from it fails at Read): what the web
/// edition's teaching views run, with no streams.
std::optional<Failure> AnalyseDocument(const std::function<std::string()>& readBytes,
                                       const RunSettings& settings, FileReport& report);

/// One method's places in the comparison, alternatives 1..n; 0 is no place.
struct PlaceColumn {
  Analysis method = Analysis::Lexicographic;
  std::vector<int> places;
  std::vector<bool> tied;  // the place came from the tie rule (an equal score next to it)
};

/// The columns of every method with places (all but the Pareto set), in the report's order.
std::vector<PlaceColumn> PlaceColumns(const FileReport& report);
/// How many first places each alternative has over `columns`.
std::vector<int> FirstPlaces(const std::vector<PlaceColumn>& columns, int n);

}  // namespace ocenium::cli
