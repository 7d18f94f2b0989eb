#pragma once
// The seven commands that create, validate, reopen and reshape the estimates table.
// Each returns what the window must do next; the table itself carries the current cell.

#include <string>

#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"
#include "core/model/messages.h"
#include "core/model/names.h"

namespace ocenium {

struct CommandResult {
  /// True when the command did what it was asked; false when it refused (the warning says
  /// why), was cancelled, or found no table to act on.
  bool succeeded = false;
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

}  // namespace ocenium
