/*
 * Runs the selected analysis methods over one document and gathers what they give in a FileReport.
 * AnalyseFile chooses where the bytes come from and passes that choice to AnalyseDocument, which
 * gets the answers first and then adds explanations, weight stability and Pareto membership from
 * the same analysis state. PlaceColumns works afterwards on the finished report, reading ranks and
 * scores from the state stored in it, and FirstPlaces counts over those columns. A document that
 * fails as a whole yields a Failure, while weights that do not fit mark just the methods that need
 * them.
 */
#include "cli/run.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>

#include "core/analyses/analyses.h"
#include "core/analyses/score_ranking.h"
#include "core/document/document_reader.h"
#include "core/document/file_io.h"
#include "core/model/conversions.h"
#include "core/model/estimates_file.h"
#include "core/model/estimates_table.h"
#include "core/model/messages.h"
#include "core/model/names.h"
#include "core/model/table_commands.h"
#include "core/teaching/file_answers.h"

namespace ocenium::cli {

namespace {

void Explain(MethodReport& result, const AnalysisState& state, const EstimatesTable& table,
             char separator) {
  // The default branch dereferences the method's index without a test, so any method added to the
  // enumeration needs either an index or a case of its own here.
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

}  // namespace

// Standard input for "-": read up to one byte past the reader's limit, so that the reader
// itself refuses a document too large with its own message.
std::string ReadStandardInput(std::istream& in) {
  std::string data;
  char buffer[65536];
  while (data.size() <= kMaxDocumentBytes && in) {
    in.read(buffer, sizeof buffer);
    // A short last read sets the fail bit yet still delivers bytes, so gcount decides how much of
    // the buffer is kept.
    data.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  // End of input also leaves the stream false, so only the bad bit is treated as a read error.
  if (in.bad()) throw FileError("Cannot open file -");
  return data;
}

std::optional<Failure> AnalyseFile(const std::string& file, std::istream& in,
                                   const RunSettings& settings, FileReport& report) {
  // No window freezes here: a slow pipe (a remote `cat`) gets longer than the window gives.
  return AnalyseDocument(
      [&] {
        return file == "-" ? ReadStandardInput(in)
                           : ReadWholeFile(std::filesystem::path(file), std::chrono::seconds(10));
      },
      settings, report);
}

std::optional<Failure> AnalyseDocument(const std::function<std::string()>& readBytes,
                                       const RunSettings& settings, FileReport& report) {
  // The state lives in the report, not on this stack, because PlaceColumns needs its ranks and
  // scores after this call; the table is needed only until the return.
  AnalysisState& state = report.state;
  EstimatesTable table;
  AnswerSettings answerSettings;
  answerSettings.selected = settings.selected;
  answerSettings.weights = settings.weights;
  answerSettings.hurwitz = settings.hurwitz;
  answerSettings.separator = settings.separator;
  const FileAnswers answers = AnswersOfDocument(readBytes, answerSettings, state, table);
  if (answers.stage != AnswerStage::None) return Failure{answers.stage, answers.error};
  report.alternatives = answers.alternatives;
  report.criteria = answers.criteria;

  // What only the companion prints, on the state the run left: every method's results are in.
  try {
    for (const MethodAnswer& answer : answers.methods) {
      MethodReport result;
      result.method = answer.method;
      if (!answer.error.empty()) {
        // Coefficients of another count fail the weighted methods alone; any other guard was
        // settled before, so a refusal here is reported, not printed as a result.
        if (answer.stage != AnswerStage::Weights)
          return Failure{AnswerStage::Refused, answer.error};
        // The failed method keeps its entry, so the report holds the order of the answers;
        // PlaceColumns passes over entries with a failure set.
        result.failure = Failure{AnswerStage::Weights, answer.error};
        report.methods.push_back(std::move(result));
        continue;
      }
      result.line = answer.line;
      result.duplicates = answer.duplicates;
      if (settings.explain) Explain(result, state, table, settings.separator);
      // Whatever needs weights and is not the weighted sum is treated as the weighted product, so
      // a third weighted method would have to be told apart here.
      if (settings.stability && MethodOf(answer.method).needs == AnalysisInput::Weights) {
        result.stability = WeightStability(
            answer.method == Analysis::WeightedSum ? WeightedKind::Sum : WeightedKind::Product,
            state, table, settings.weightTexts, settings.separator);
      }
      report.methods.push_back(std::move(result));
    }
    if (settings.compare && settings.selected[Index(Analysis::Pareto)]) {
      for (const ParetoStep& step : ExplainPareto(state, table).steps) {
        report.paretoMembers.push_back(step.member ? 1 : 0);
      }
    }
  } catch (const std::exception& e) {
    return Failure{AnswerStage::Cell, e.what()};
  }
  return std::nullopt;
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
        // A negative rank becomes 0, the mark for no place.
        column.places[i] = std::max(report.state.LexRank[i], 0);
      }
    } else if (const auto* scores = ScoresOf(result.method, report.state)) {
      // The position in this order is the place. If scores 5, 7, 7 come back ordered as
      // alternatives 2, 3, 1, then alternatives 2 and 3 get places 1 and 2, both tied, and
      // alternative 1 gets place 3.
      const std::vector<int> order = ScoreOrder(*scores, n, MethodOf(result.method));
      for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t at = ocenium::Index(order[k]);
        column.places[at] = static_cast<int>(k) + 1;
        const auto equal = [&](std::size_t other) {
          return (*scores)[at] == (*scores)[ocenium::Index(order[other])];
        };
        // Equal scores stand next to each other in the order, so comparing with the two neighbours
        // is enough.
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
    // Every column must hold at least n places. Place 0 never counts as a first one.
    for (std::size_t i = 0; i < first.size(); ++i) first[i] += column.places[i] == 1 ? 1 : 0;
  }
  return first;
}

}  // namespace ocenium::cli
