#pragma once
// The seven commands that create, validate, reopen and reshape the estimates table.
// Each returns what the window must do next; the table itself carries the current cell.

#include <string>

#include "core/analysis_state.h"
#include "core/estimates_table.h"

namespace ocenium {

struct CommandResult {
  std::string warning;  ///< text for the warning box; empty when there is nothing to show
};

/// Lays the grid out for n alternatives and m criteria: plain headings and labels, empty data
/// cells, grid enabled. Shared by New table and Open.
void LayOutTable(EstimatesTable& table, int alternatives, int criteria);

/// New table, after the dialog closed: `confirmed` is its OK, the counts its two fields.
CommandResult NewTable(AnalysisState& state, EstimatesTable& table, bool confirmed,
                       int alternatives, int criteria);
CommandResult AcceptEstimates(AnalysisState& state, EstimatesTable& table);
CommandResult EditEstimates(AnalysisState& state, EstimatesTable& table);
CommandResult AddCriterion(AnalysisState& state, EstimatesTable& table);
CommandResult AddAlternative(AnalysisState& state, EstimatesTable& table);
CommandResult DeleteCriterion(AnalysisState& state, EstimatesTable& table);
CommandResult DeleteAlternative(AnalysisState& state, EstimatesTable& table);

/// The heading of criterion k in its plain form, "Критерий k".
std::string CriterionHeading(int criterion);
/// The label of alternative i, "Альтернатива i".
std::string AlternativeLabel(int alternative);

namespace messages {
inline constexpr const char* kTableNotAccepted =
    "Вначале необходимо ввести в таблицу оценки альтернатив по критериям.";
inline constexpr const char* kBadCellCharacters =
    "Недопустимые символы при вводе оценок альтернатив.";
inline constexpr const char* kCellOutOfRange =
    "Неправильный ввод оценок. Оценки должны лежать в интервале [0..100].";
inline constexpr const char* kEstimatesAccepted =
    "Оценки альтернатив приняты. Теперь доступны методы анализа.";
inline constexpr const char* kTooManyCriteria =
    "Нельзя больше добавить критериев, т.к. достигнут предел критериев равный 20.";
inline constexpr const char* kTooManyAlternatives =
    "Нельзя больше добавить альтернатив, т.к. достигнут предел альтернатив равный 20.";
inline constexpr const char* kTooFewCriteria =
    "Нельзя удалить критерий, т.к. критериев не может быть меньше двух.";
inline constexpr const char* kTooFewAlternatives =
    "Нельзя удалить альтернативу, т.к. альтернатив не может быть меньше двух.";
}  // namespace messages

}  // namespace ocenium
