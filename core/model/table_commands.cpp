/*
 * Carries out the table commands by changing the analysis state and the grid together, so that the
 * grid stays one column and one row larger than the counts, for the headings. Commands on an
 * existing table check their guards first, and a guard that fails leaves both objects as they
 * were. A zero count means that no table exists yet. Changes to the table's shape or reopening it
 * for editing clear the marks of finished methods, since those results belong to the earlier
 * table.
 */
#include "core/model/table_commands.h"

#include <algorithm>
#include <utility>

#include "core/model/conversions.h"

namespace ocenium {

namespace {

CommandResult Done(std::string warning = {}) { return {true, std::move(warning)}; }
CommandResult Refused(const char* warning) { return {false, warning}; }
// No table yet, or a cancelled dialog: nothing to do and nothing to say.
CommandResult NotDone() { return {}; }

}  // namespace

// The row count must be set before the columns are replaced, because ReplaceColumnText clears only
// visible rows. Rows beyond the new size keep their old texts, while the visible rows are emptied
// across the whole store.
void LayOutTable(EstimatesTable& table, int alternatives, int criteria) {
  table.SetColCount(criteria + 1);
  table.SetRowCount(alternatives + 1);
  table.SetEnabled(true);
  for (int k = 1; k <= criteria; ++k) table.ReplaceColumnText(k, CriterionHeading(k));
  for (int i = 1; i <= alternatives; ++i) table.ReplaceRowText(i, AlternativeLabel(i));
}

CommandResult NewTable(AnalysisState& state, EstimatesTable& table, bool confirmed,
                       int alternatives, int criteria) {
  if (confirmed) {
    state.EstimatesAccepted = false;
    state.ClearMethodDone();
    // The dialog yields 2..20; clamping keeps every array index in range whatever the caller.
    state.AlternativeCount = std::clamp(alternatives, kMinCount, kMaxCount);
    state.CriterionCount = std::clamp(criteria, kMinCount, kMaxCount);
    LayOutTable(table, state.AlternativeCount, state.CriterionCount);
    table.SetEditing(true);
  }
  // Runs for a cancelled dialog as well.
  state.WeightsEntered = false;
  return confirmed ? Done() : NotDone();
}

// Scans alternative by alternative and stops at the first bad cell, making it the current cell so
// that the user lands on it. Acceptance is set only after the whole table has passed.
CommandResult AcceptEstimates(AnalysisState& state, EstimatesTable& table) {
  if (state.AlternativeCount == 0) return NotDone();
  for (int i = 1; i <= state.AlternativeCount; ++i) {
    for (int k = 1; k <= state.CriterionCount; ++k) {
      const char* problem = nullptr;
      try {
        const std::int32_t value = CellValue(table, k, i);
        // Both ends are allowed: 0 and 100 pass, -1 and 101 do not.
        if (value < 0 || value > 100) problem = messages::kCellOutOfRange;
      } catch (const ConversionError&) {
        problem = messages::kBadCellCharacters;
      }
      if (problem != nullptr) {
        table.SetCurrentCell(k, i);
        return Refused(problem);
      }
    }
  }
  state.EstimatesAccepted = true;
  table.SetEditing(false);
  table.SetCurrentCell(1, 1);
  return Done(messages::kEstimatesAccepted);
}

// The weights stay entered, since neither the criteria nor their headings change.
CommandResult EditEstimates(AnalysisState& state, EstimatesTable& table) {
  if (!state.EstimatesAccepted) return NotDone();
  table.SetEditing(true);
  table.SetCurrentCell(1, 1);
  state.EstimatesAccepted = false;
  state.ClearMethodDone();
  return Done();
}

CommandResult AddCriterion(AnalysisState& state, EstimatesTable& table) {
  if (state.CriterionCount == 0) return NotDone();
  if (state.CriterionCount >= kMaxCount) return Refused(messages::kTooManyCriteria);
  state.ClearMethodDone();
  state.EstimatesAccepted = false;
  state.CriterionCount += 1;
  // The new column shows whatever texts the store still holds for it, for instance those of a
  // criterion deleted earlier.
  table.SetColCount(state.CriterionCount + 1);
  // Rewriting every heading also drops the coefficients shown in them.
  for (int k = 1; k <= state.CriterionCount; ++k) table.SetCell(k, 0, CriterionHeading(k));
  state.WeightsEntered = false;
  table.SetEditing(true);
  return Done();
}

CommandResult AddAlternative(AnalysisState& state, EstimatesTable& table) {
  if (state.CriterionCount == 0) return NotDone();
  if (state.AlternativeCount >= kMaxCount) return Refused(messages::kTooManyAlternatives);
  state.ClearMethodDone();
  state.EstimatesAccepted = false;
  state.AlternativeCount += 1;
  table.SetRowCount(state.AlternativeCount + 1);
  // Only the label is written; data cells left in the store from an earlier row reappear. The
  // weights survive because they belong to criteria.
  table.SetCell(0, state.AlternativeCount, AlternativeLabel(state.AlternativeCount));
  table.SetEditing(true);
  return Done();
}

// Hides the last criterion whatever the current cell is; its texts stay in the store. Acceptance
// is kept, but the weights are dropped, and the headings are rewritten so that they no longer show
// them.
CommandResult DeleteCriterion(AnalysisState& state, EstimatesTable& table) {
  if (state.CriterionCount == 0) return NotDone();
  if (state.CriterionCount <= kMinCount) return Refused(messages::kTooFewCriteria);
  state.ClearMethodDone();
  state.CriterionCount -= 1;
  table.SetColCount(state.CriterionCount + 1);
  for (int k = 1; k <= state.CriterionCount; ++k) table.SetCell(k, 0, CriterionHeading(k));
  state.WeightsEntered = false;
  return Done();
}

// Hides the last alternative; acceptance, weights and headings are kept.
CommandResult DeleteAlternative(AnalysisState& state, EstimatesTable& table) {
  if (state.CriterionCount == 0) return NotDone();
  if (state.AlternativeCount <= kMinCount) return Refused(messages::kTooFewAlternatives);
  state.ClearMethodDone();
  state.AlternativeCount -= 1;
  table.SetRowCount(state.AlternativeCount + 1);
  return Done();
}

}  // namespace ocenium
