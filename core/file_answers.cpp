/*
 * Turns an estimates file, or its bytes in memory, into the printed line, order and scores of each
 * selected analysis. AnswersOfFile and AnswersOfBytes hand Run a callback that fills a fresh state
 * and table and returns a refusal text, empty on success. AnswersOfTable then accepts the cells,
 * stores the coefficients in the state and runs the analyses one after another on it. Answer reads
 * each order and score back from that state, so it must run the analysis first.
 */
#include "core/file_answers.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "core/analysis_explain.h"
#include "core/conversions.h"
#include "core/document_reader.h"
#include "core/estimates_file.h"
#include "core/file_io.h"
#include "core/messages.h"
#include "core/score_ranking.h"
#include "core/table_commands.h"

namespace ocenium {

namespace {

constexpr std::size_t Index(Analysis analysis) { return static_cast<std::size_t>(analysis); }

MethodAnswer Answer(Analysis method, AnalysisState& state, const EstimatesTable& table,
                    char separator) {
  MethodAnswer answer;
  answer.method = method;
  const AnalysisOutcome outcome = RunAnalysis(method, state, table, true, separator);
  const int n = state.AlternativeCount;
  switch (outcome.kind) {
    case AnalysisOutcome::Kind::Warning:
      answer.error = outcome.text;
      return answer;
    case AnalysisOutcome::Kind::Duplicates:
      answer.line = messages::kDuplicatesPrefix + outcome.text;
      answer.duplicates = true;
      // Identical alternatives leave no complete ranking, so order stays empty while line carries
      // the message; error stays empty too.
      return answer;
    case AnalysisOutcome::Kind::Line:
      answer.line = outcome.text;
      break;
  }
  if (method == Analysis::Lexicographic) {
    answer.order.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
      // Inverts places into an order: LexRank {2, 3, 1} writes 1 to order[1], 2 to order[2] and 3
      // to order[0], giving {3, 1, 2}. Every place must lie in 1..n here, since the -1 of an
      // unranked alternative would index outside the vector.
      answer.order[static_cast<std::size_t>(state.LexRank[static_cast<std::size_t>(i)] - 1)] =
          i + 1;
    }
  } else if (method == Analysis::Pareto) {
    for (const ParetoStep& step : ExplainPareto(state, table).steps) {
      if (step.member) answer.order.push_back(step.alternative);
    }
  } else {
    const auto& scores = *ScoresOf(method, state);
    answer.order = ScoreOrder(scores, n);
    // The state's array has kMaxCount slots whatever the table's size; only the first n belong to
    // alternatives.
    answer.scores.assign(scores.begin(), scores.begin() + n);
  }
  return answer;
}

}  // namespace

std::array<bool, kAnalysisCount> MethodsThatRun(bool weightsGiven, bool hurwitzGiven) {
  std::array<bool, kAnalysisCount> selected{};
  for (const AnalysisMethod& method : kAnalysisMethods) {
    selected[Index(method.analysis)] =
        method.needs == AnalysisInput::None ||
        (method.needs == AnalysisInput::Weights && weightsGiven) ||
        (method.needs == AnalysisInput::HurwitzCoefficient && hurwitzGiven);
  }
  return selected;
}

FileAnswers AnswersOfTable(AnalysisState& state, EstimatesTable& table,
                           const AnswerSettings& settings) {
  FileAnswers answers;
  answers.alternatives = state.AlternativeCount;
  answers.criteria = state.CriterionCount;
  // Accept's checks, as after Edit: the first bad cell in row-major order becomes current.
  EditEstimates(state, table);
  const CommandResult accepted = AcceptEstimates(state, table);
  if (!accepted.succeeded) {
    answers.stage = AnswerStage::Cell;
    answers.error = "альтернатива " + IntToStr(table.CurrentRow()) + ", критерий " +
                    IntToStr(table.CurrentCol()) + ": " + accepted.warning;
    return answers;
  }
  // Coefficients of another count fail the weighted methods alone; the others still run.
  std::string weightsError;
  if (!settings.weights.empty()) {
    if (std::ssize(settings.weights) == state.CriterionCount) {
      // The equal counts checked above keep this copy within Weights and fill every criterion of
      // the table.
      std::copy(settings.weights.begin(), settings.weights.end(), state.Weights.begin());
      state.WeightsEntered = true;
    } else {
      weightsError = "число коэффициентов важности (" + IntToStr(std::ssize(settings.weights)) +
                     ") не совпадает с числом критериев в файле (" +
                     IntToStr(state.CriterionCount) + ")";
    }
  }
  if (settings.hurwitz) state.HurwitzCoefficient = *settings.hurwitz;
  for (const AnalysisMethod& method : kAnalysisMethods) {
    if (!settings.selected[Index(method.analysis)]) continue;
    // Records an error entry instead of running the method, so a selected method still appears at
    // its place in the list.
    const auto failed = [&](std::string error) {
      MethodAnswer answer;
      answer.method = method.analysis;
      answer.error = std::move(error);
      answers.methods.push_back(std::move(answer));
    };
    if (method.needs == AnalysisInput::Weights && !weightsError.empty()) {
      failed(weightsError);
      continue;
    }
    // The state holds a plain double that starts at 0.0 and has no flag for being entered, so only
    // the optional can tell a missing coefficient from a given zero.
    if (method.needs == AnalysisInput::HurwitzCoefficient && !settings.hurwitz) {
      failed(messages::kHurwitzMissing);
      continue;
    }
    answers.methods.push_back(Answer(method.analysis, state, table, settings.separator));
  }
  return answers;
}

namespace {

// The callback may move the stage on as it works; if it throws, the stage it reached is the one
// reported with the exception's text.
template <typename Open>
FileAnswers Run(const Open& open, const AnswerSettings& settings) {
  AnalysisState state;
  EstimatesTable table;
  FileAnswers answers;
  answers.stage = AnswerStage::Read;
  try {
    const std::string refusal = open(state, table, answers);
    if (!refusal.empty()) {
      answers.stage = AnswerStage::Refused;
      answers.error = refusal;
      return answers;
    }
    // AnswersOfTable builds its own result, so the stage set for opening is dropped and a
    // successful run ends with None.
    return AnswersOfTable(state, table, settings);
  } catch (const std::exception& e) {
    // FileError at reading; a count line that is no number is Open's refusal.
    answers.error = e.what();
    return answers;
  }
}

}  // namespace

FileAnswers AnswersOfFile(const std::filesystem::path& path, const AnswerSettings& settings) {
  return Run(
      [&path](AnalysisState& state, EstimatesTable& table, FileAnswers& answers) {
        std::string bytes;
        try {
          bytes = ReadWholeFile(path, std::chrono::seconds(10));
        } catch (const DocumentRefused& refused) {
          // Only a refusal is handled here; other standard exceptions from reading pass to Run
          // while the stage is still Read.
          answers.stage = AnswerStage::Refused;
          return std::string(refused.what());
        }
        // Set before parsing, because the bytes are now in hand and a later failure concerns their
        // content.
        answers.stage = AnswerStage::Refused;
        std::vector<std::string> lines;
        try {
          lines = ReadDocumentLines(bytes);
        } catch (const DocumentRefused& refused) {
          return std::string(refused.what());
        }
        return OpenEstimatesLines(state, table, lines);
      },
      settings);
}

FileAnswers AnswersOfBytes(const std::string& bytes, const AnswerSettings& settings) {
  return Run(
      [&bytes](AnalysisState& state, EstimatesTable& table, FileAnswers& answers) {
        // Nothing is read from disk, so the Read stage is left at once.
        answers.stage = AnswerStage::Refused;
        std::vector<std::string> lines;
        try {
          lines = ReadDocumentLines(bytes);
        } catch (const DocumentRefused& refused) {
          return std::string(refused.what());
        }
        return OpenEstimatesLines(state, table, lines);
      },
      settings);
}

}  // namespace ocenium
