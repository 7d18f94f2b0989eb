/*
 * Turns one estimates file, given as a path, as bytes or as an already opened table, into
 * printable answers for the selected analyses. A document is read, opened into the state and
 * table, checked for having enough cells, then accepted, and only after that are the analyses run
 * one by one over the same state. Each step relies on the one before it, so a failure along the
 * way ends the run with a stage and a message instead of an exception. A guard that stops a single
 * method is recorded in that method's answer and leaves the others running.
 */
#include "core/teaching/file_answers.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <string_view>

#include "core/analyses/analysis_explain.h"
#include "core/analyses/score_ranking.h"
#include "core/document/document_reader.h"
#include "core/document/file_io.h"
#include "core/model/conversions.h"
#include "core/model/estimates_file.h"
#include "core/model/messages.h"
#include "core/model/table_commands.h"

namespace ocenium {

const char* StageName(AnswerStage stage) {
  switch (stage) {
    case AnswerStage::None:
      return "ok";
    case AnswerStage::Read:
      return "read";
    case AnswerStage::Refused:
      return "refused";
    case AnswerStage::Cell:
      return "cell";
    case AnswerStage::Weights:
      return "weights";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "read";
}

namespace {

// Used unchecked to index arrays of kAnalysisCount elements, so every Analysis value must stay
// below that count.
constexpr std::size_t Index(Analysis analysis) { return static_cast<std::size_t>(analysis); }

/// The alternatives' names of a duplicates list, "Альт.1 и Альт.2".
std::vector<std::string> Names(std::string_view list) {
  constexpr std::string_view kAnd = " и ";
  std::vector<std::string> names;
  // "Альт.1 и Альт.2" gives "Альт.1", drops it with the separator, then finds no further separator
  // and adds "Альт.2" whole. A list without a separator comes back as one name.
  while (true) {
    const std::size_t end = list.find(kAnd);
    names.emplace_back(list.substr(0, end));
    if (end == std::string_view::npos) return names;
    list.remove_prefix(end + kAnd.size());
  }
}

// Runs one method and fills its answer from the outcome and from what the run left in `state`. A
// warning sets `error`; duplicates count as an answer with a line but no order, so `error` stays
// empty and the stage None.
MethodAnswer Answer(Analysis method, AnalysisState& state, const EstimatesTable& table,
                    const AnswerSettings& settings) {
  MethodAnswer answer;
  answer.method = method;
  // Without a coefficient the Hurwitz criterion fails with the window's guard.
  const AnalysisOutcome outcome =
      RunAnalysis(method, state, table, settings.hurwitz.has_value(), settings.separator);
  const int n = state.AlternativeCount;
  switch (outcome.kind) {
    case AnalysisOutcome::Kind::Warning:
      answer.error = outcome.text;
      answer.stage = AnswerStage::Refused;
      return answer;
    case AnalysisOutcome::Kind::Duplicates:
      answer.line = messages::kDuplicatesPrefix + outcome.text;
      answer.duplicates = Names(outcome.text);
      return answer;
    case AnalysisOutcome::Kind::Line:
      answer.line = outcome.text;
      break;
  }
  if (method == Analysis::Lexicographic) {
    // Inverts the ranks: LexRank holds each alternative's place from 1, while `order` holds the
    // alternative at each place. Ranks {2, 3, 1} become order {3, 1, 2}. The ranks must be
    // distinct and within 1..n, or a slot would stay 0 or the index leave the vector.
    answer.order.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
      answer.order[static_cast<std::size_t>(state.LexRank[static_cast<std::size_t>(i)] - 1)] =
          i + 1;
    }
  } else if (method == Analysis::Pareto) {
    for (const ParetoStep& step : ExplainPareto(state, table).steps) {
      if (step.member) answer.order.push_back(step.alternative);
    }
  } else {
    const auto& scores = *ScoresOf(method, state);
    answer.order = ScoreOrder(scores, n, MethodOf(method));
    // Copies the first n scores only, so `scores` has one entry per alternative of this table.
    answer.scores.assign(scores.begin(), scores.begin() + n);
  }
  return answer;
}

FileAnswers Failed(AnswerStage stage, std::string error) {
  FileAnswers answers;
  answers.stage = stage;
  answers.error = std::move(error);
  return answers;
}

}  // namespace

std::array<bool, kAnalysisCount> MethodsThatRun(bool weightsGiven, bool hurwitzGiven) {
  std::array<bool, kAnalysisCount> selected{};
  for (const AnalysisMethod& method : kAnalysisMethods) {
    // With weights but no Hurwitz coefficient, the methods that need nothing and the weighted ones
    // are selected, and the Hurwitz one is not.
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
  // A table that fails still has its counts: the class table lists them.
  const auto failed = [&answers](std::string error) {
    answers.stage = AnswerStage::Cell;
    answers.error = std::move(error);
    // Drops answers already collected, so a failed table never carries a partial list of methods.
    answers.methods.clear();
    return answers;
  };
  // Accept's checks, as after Edit: the first bad cell in row-major order becomes current.
  try {
    EditEstimates(state, table);
    const CommandResult accepted = AcceptEstimates(state, table);
    if (!accepted.succeeded) {
      return failed("альтернатива " + IntToStr(table.CurrentRow()) + ", критерий " +
                    IntToStr(table.CurrentCol()) + ": " + accepted.warning);
    }
  } catch (const std::exception& e) {
    return failed(e.what());
  }
  // Coefficients of another count fail the weighted methods alone; the others still run.
  std::string weightsError;
  if (!settings.weights.empty()) {
    // The match also bounds the copy below to CriterionCount values. Three coefficients for four
    // criteria set `weightsError` and leave the state's weights untouched; an empty list sets no
    // error here and leaves the refusal to the methods' own guard.
    if (std::ssize(settings.weights) == state.CriterionCount) {
      std::copy(settings.weights.begin(), settings.weights.end(), state.Weights.begin());
      state.WeightsEntered = true;
    } else {
      weightsError = "число коэффициентов важности (" + IntToStr(std::ssize(settings.weights)) +
                     ") не совпадает с числом критериев в файле (" +
                     IntToStr(state.CriterionCount) + ")";
    }
  }
  if (settings.hurwitz) state.HurwitzCoefficient = *settings.hurwitz;
  // Past the checks of Open and Accept, anything unforeseen belongs to the cells' analysis.
  try {
    for (const AnalysisMethod& method : kAnalysisMethods) {
      if (!settings.selected[Index(method.analysis)]) continue;
      if (method.needs == AnalysisInput::Weights && !weightsError.empty()) {
        // Answered without calling Answer, so the method keeps its place in the list and gets the
        // stage Weights rather than Refused.
        MethodAnswer answer;
        answer.method = method.analysis;
        answer.error = weightsError;
        answer.stage = AnswerStage::Weights;
        answers.methods.push_back(std::move(answer));
        continue;
      }
      answers.methods.push_back(Answer(method.analysis, state, table, settings));
    }
  } catch (const std::exception& e) {
    return failed(e.what());
  }
  return answers;
}

FileAnswers AnswersOfDocument(const std::function<std::string()>& readBytes,
                              const AnswerSettings& settings, AnalysisState& state,
                              EstimatesTable& table) {
  DocumentText document;
  std::string refusal;
  try {
    // `readBytes` is called inside the try so that its FileError is reported as the stage Read.
    document = ReadDocument(readBytes());
    if (document.cutOff) {
      return Failed(AnswerStage::Refused,
                    "документ RTF обрывается до закрывающей скобки «}»: файл записан не "
                    "полностью");
    }
    refusal = OpenEstimatesLines(state, table, document.lines);
  } catch (const FileError& e) {
    return Failed(AnswerStage::Read, e.what());
  } catch (const DocumentRefused& refused) {
    // Kept rather than returned, so the reader's refusal and Open's returned text leave through
    // the same check below.
    refusal = refused.what();
  } catch (const std::exception& e) {
    // A count line that is no number is Open's refusal.
    return Failed(AnswerStage::Refused, e.what());
  }
  if (!refusal.empty()) return Failed(AnswerStage::Refused, refusal);
  // Both factors are widened first, so the product is not computed in int.
  const std::size_t cells = static_cast<std::size_t>(state.AlternativeCount) *
                            static_cast<std::size_t>(state.CriterionCount);
  // The subtraction is unsigned and would wrap on fewer than two lines, so it must stay after the
  // refusal check. A 3 × 4 table needs 12 cells: 13 lines leave 11 and are refused, 14 are enough,
  // and surplus lines pass.
  const std::size_t present = document.lines.size() - 2;  // both counts were read
  if (present < cells) {
    return Failed(AnswerStage::Refused,
                  "оценок в файле: " + IntToStr(static_cast<std::int64_t>(present)) +
                      ", а таблице " + IntToStr(state.AlternativeCount) + " × " +
                      IntToStr(state.CriterionCount) + " нужно " +
                      IntToStr(static_cast<std::int64_t>(cells)) + "; файл записан не полностью");
  }
  return AnswersOfTable(state, table, settings);
}

// State and table live only for this call; a caller that needs them afterwards uses
// AnswersOfDocument with its own.
FileAnswers AnswersOfFile(const std::filesystem::path& path, const AnswerSettings& settings) {
  AnalysisState state;
  EstimatesTable table;
  return AnswersOfDocument([&path] { return ReadWholeFile(path, std::chrono::seconds(10)); },
                           settings, state, table);
}

FileAnswers AnswersOfBytes(const std::string& bytes, const AnswerSettings& settings) {
  AnalysisState state;
  EstimatesTable table;
  return AnswersOfDocument([&bytes] { return bytes; }, settings, state, table);
}

}  // namespace ocenium
