#include "cli/run.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>

#include "core/analyses.h"
#include "core/conversions.h"
#include "core/document_reader.h"
#include "core/estimates_file.h"
#include "core/estimates_table.h"
#include "core/file_io.h"
#include "core/messages.h"
#include "core/score_ranking.h"
#include "core/table_commands.h"

namespace ocenium::cli {

const char* StageName(Stage stage) {
  switch (stage) {
    case Stage::Read:
      return "read";
    case Stage::Refused:
      return "refused";
    case Stage::Cell:
      return "cell";
    case Stage::Weights:
      return "weights";
  }
  return "read";
}

namespace {

std::string CellPlace(int alternative, int criterion) {
  return "альтернатива " + IntToStr(alternative) + ", критерий " + IntToStr(criterion) + ": ";
}

// Standard input for "-": read up to one byte past the reader's limit, so that the reader
// itself refuses a document too large with its own message.
std::string ReadStandardInput(std::istream& in) {
  std::string data;
  char buffer[65536];
  while (data.size() <= kMaxDocumentBytes && in) {
    in.read(buffer, sizeof buffer);
    data.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) throw FileError("Cannot open file -");
  return data;
}

/// Open: bytes that cannot be read fail at "read", a document or counts refused at "refused".
/// Unlike the window, which opens such a file with empty cells, a document cut off before its
/// end or with fewer cells than its counts need is refused with that cause: a teacher checking
/// a class learns the file is damaged, not that a cell holds a bad character.
std::optional<Failure> OpenFile(const std::string& file, std::istream& in, AnalysisState& state,
                                EstimatesTable& table) {
  DocumentText document;
  std::string refusal;
  try {
    // No window freezes here: a slow pipe (a remote `cat`) gets longer than the window gives.
    const std::string bytes =
        file == "-" ? ReadStandardInput(in)
                    : ReadWholeFile(std::filesystem::path(file), std::chrono::seconds(10));
    document = ReadDocument(bytes);
    if (document.cutOff) {
      return Failure{Stage::Refused,
                     "документ RTF обрывается до закрывающей скобки «}»: файл записан не "
                     "полностью"};
    }
    refusal = OpenEstimatesLines(state, table, document.lines);
  } catch (const FileError& e) {
    return Failure{Stage::Read, e.what()};
  } catch (const DocumentRefused& refused) {
    refusal = refused.what();
  } catch (const std::exception& e) {
    return Failure{Stage::Refused, e.what()};
  }
  if (!refusal.empty()) return Failure{Stage::Refused, refusal};
  const std::size_t cells = static_cast<std::size_t>(state.AlternativeCount) *
                            static_cast<std::size_t>(state.CriterionCount);
  const std::size_t present = document.lines.size() - 2;  // both counts were read
  if (present < cells) {
    return Failure{Stage::Refused,
                   "оценок в файле: " + IntToStr(static_cast<std::int64_t>(present)) +
                       ", а таблице " + IntToStr(state.AlternativeCount) + " × " +
                       IntToStr(state.CriterionCount) + " нужно " +
                       IntToStr(static_cast<std::int64_t>(cells)) + "; файл записан не полностью"};
  }
  return std::nullopt;
}

void Explain(MethodReport& result, const AnalysisState& state, const EstimatesTable& table,
             char separator) {
  switch (result.method) {
    case Analysis::Lexicographic:
      result.lex = ExplainLexicographic(state, table);
      break;
    case Analysis::Pareto:
      result.pareto = ExplainPareto(state, table);
      break;
    default:
      result.scores = ExplainScores(*MethodOf(result.method).index, state, table, separator);
      break;
  }
}

/// The alternatives' names of a duplicates list, "Альт.1 и Альт.2".
std::vector<std::string> Names(std::string_view list) {
  constexpr std::string_view kAnd = " и ";
  std::vector<std::string> names;
  while (true) {
    const std::size_t end = list.find(kAnd);
    names.emplace_back(list.substr(0, end));
    if (end == std::string_view::npos) return names;
    list.remove_prefix(end + kAnd.size());
  }
}

/// Every selected method on the accepted table, in the order of the table of analyses. A
/// method whose coefficients do not fit the file gets `weightsFailure` instead of running.
std::optional<Failure> RunMethods(const RunSettings& settings, const EstimatesTable& table,
                                  const std::optional<Failure>& weightsFailure,
                                  FileReport& report) {
  AnalysisState& state = report.state;
  for (const AnalysisMethod& row : kAnalysisMethods) {
    const Analysis method = row.analysis;
    if (!settings.selected[Index(method)]) continue;
    if (weightsFailure && row.needs == AnalysisInput::Weights) {
      MethodReport failed;
      failed.method = method;
      failed.failure = weightsFailure;
      report.methods.push_back(std::move(failed));
      continue;
    }
    const AnalysisOutcome outcome = RunAnalysis(method, state, table, true, settings.separator);
    MethodReport result;
    result.method = method;
    result.line = outcome.text;
    switch (outcome.kind) {
      case AnalysisOutcome::Kind::Warning:
        // Every guard was settled before; a refusal here is reported, not printed as a result.
        return Failure{Stage::Refused, outcome.text};
      case AnalysisOutcome::Kind::Duplicates:
        result.line = messages::kDuplicatesPrefix + outcome.text;
        result.duplicates = Names(outcome.text);
        break;
      case AnalysisOutcome::Kind::Line:
        break;
    }
    if (settings.explain) Explain(result, state, table, settings.separator);
    if (settings.stability && row.needs == AnalysisInput::Weights) {
      result.stability = WeightStability(
          method == Analysis::WeightedSum ? WeightedKind::Sum : WeightedKind::Product, state, table,
          settings.weightTexts, settings.separator);
    }
    report.methods.push_back(std::move(result));
  }
  if (settings.compare && settings.selected[Index(Analysis::Pareto)]) {
    for (const ParetoStep& step : ExplainPareto(state, table).steps) {
      report.paretoMembers.push_back(step.member ? 1 : 0);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Failure> AnalyseFile(const std::string& file, std::istream& in,
                                   const RunSettings& settings, FileReport& report) {
  AnalysisState& state = report.state;
  EstimatesTable table;
  if (auto failure = OpenFile(file, in, state, table)) return failure;
  report.alternatives = state.AlternativeCount;
  report.criteria = state.CriterionCount;

  // Accept's checks, as after Edit: the first bad cell in row-major order becomes current.
  try {
    EditEstimates(state, table);
    const CommandResult accepted = AcceptEstimates(state, table);
    if (!accepted.succeeded) {
      return Failure{Stage::Cell,
                     CellPlace(table.CurrentRow(), table.CurrentCol()) + accepted.warning};
    }
  } catch (const std::exception& e) {
    return Failure{Stage::Cell, e.what()};
  }

  // Coefficients that do not fit the file's criteria fail the weighted methods only.
  std::optional<Failure> weightsFailure;
  if (NeedsWeights(settings.selected)) {
    if (static_cast<int>(settings.weights.size()) != state.CriterionCount) {
      weightsFailure = Failure{Stage::Weights, "число коэффициентов важности (" +
                                                   IntToStr(std::ssize(settings.weights)) +
                                                   ") не совпадает с числом критериев в файле (" +
                                                   IntToStr(state.CriterionCount) + ")"};
    } else {
      for (std::size_t k = 0; k < settings.weights.size(); ++k)
        state.Weights[k] = settings.weights[k];
      state.WeightsEntered = true;
    }
  }
  if (settings.hurwitz) state.HurwitzCoefficient = *settings.hurwitz;

  // Past the checks of Open and Accept, anything unforeseen belongs to the cells' analysis.
  try {
    return RunMethods(settings, table, weightsFailure, report);
  } catch (const std::exception& e) {
    return Failure{Stage::Cell, e.what()};
  }
}

std::vector<PlaceColumn> PlaceColumns(const FileReport& report) {
  const int n = report.alternatives;
  std::vector<PlaceColumn> columns;
  for (const MethodReport& result : report.methods) {
    if (result.failure) continue;
    PlaceColumn column;
    column.method = result.method;
    column.places.assign(static_cast<std::size_t>(n), 0);
    column.tied.assign(static_cast<std::size_t>(n), false);
    if (result.method == Analysis::Lexicographic) {
      for (std::size_t i = 0; i < column.places.size(); ++i) {
        column.places[i] = std::max(report.state.LexRank[i], 0);
      }
    } else if (const auto* scores = ScoresOf(result.method, report.state)) {
      const std::vector<int> order = ScoreOrder(*scores, n);
      for (std::size_t k = 0; k < order.size(); ++k) {
        const auto at = static_cast<std::size_t>(order[k] - 1);
        column.places[at] = static_cast<int>(k) + 1;
        const auto equal = [&](std::size_t other) {
          return (*scores)[at] == (*scores)[static_cast<std::size_t>(order[other] - 1)];
        };
        column.tied[at] = (k > 0 && equal(k - 1)) || (k + 1 < order.size() && equal(k + 1));
      }
    } else {
      continue;  // the Pareto set has members, not places
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

std::vector<int> FirstPlaces(const std::vector<PlaceColumn>& columns, int n) {
  std::vector<int> first(static_cast<std::size_t>(n), 0);
  for (const PlaceColumn& column : columns) {
    for (std::size_t i = 0; i < first.size(); ++i) first[i] += column.places[i] == 1 ? 1 : 0;
  }
  return first;
}

}  // namespace ocenium::cli
