/*
 * Checks the commands that lay out, accept, edit, grow and shrink an estimates table, each
 * changing an AnalysisState and an EstimatesTable together. Where a command must leave something
 * alone, the tests copy the objects beforehand and compare them whole afterwards, so a stray
 * change in a compared field shows up. The fixture builds its tables through NewTable, writes the
 * cells directly and can then pass them through AcceptEstimates, which is the order the commands
 * themselves need. The last test replaces chosen cases with seeded random sequences and checks how
 * the counts, grid size, current cell and editing flag hang together after the steps.
 */
#include "core/model/table_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/core/case_name.h"

namespace ocenium {
namespace {

using Command = std::function<CommandResult(AnalysisState&, EstimatesTable&)>;

// A table laid out by New table and filled with valid estimates ((10 * i + k) mod 101).
struct Tables : ::testing::Test {
  AnalysisState state;
  EstimatesTable table;

  // SetCell takes the column first, so criterion k comes before alternative i; row 0 and column 0
  // are left to headings and labels. In small tables the value tells its place: alternative 3,
  // criterion 1 gives 31. The modulo keeps larger tables within 0 to 100, as 10 * 9 + 11 = 101
  // becomes 0.
  void Create(int alternatives, int criteria) {
    NewTable(state, table, true, alternatives, criteria);
    for (int i = 1; i <= alternatives; ++i)
      for (int k = 1; k <= criteria; ++k) table.SetCell(k, i, std::to_string((10 * i + k) % 101));
  }
  // The ASSERT macros need a function returning void, and a failure in them leaves this helper,
  // not the test that called it.
  void CreateAccepted(int alternatives, int criteria) {
    Create(alternatives, criteria);
    const CommandResult result = AcceptEstimates(state, table);
    ASSERT_TRUE(result.succeeded);
    ASSERT_EQ(result.warning, messages::kEstimatesAccepted);
  }
};

// The score vectors' names refer into the state's own Scores: a copied or assigned state keeps
// its names on its own vectors, so writing through a copy's name leaves the original as it was.
TEST(AnalysisStateNames, StayWithTheirOwnStateThroughCopies) {
  AnalysisState original;
  original.GamblerScores[0] = 7.0;
  AnalysisState copy(original);
  EXPECT_EQ(copy.Scores[miGambler][0], 7.0);
  // If the copy's names were still bound to the original's vectors, this 9.0 would replace the 7.0
  // checked below.
  copy.GamblerScores[0] = 9.0;
  copy.HurwitzScores[1] = 2.0;
  EXPECT_EQ(original.Scores[miGambler][0], 7.0);
  EXPECT_EQ(original.HurwitzScores[1], 0.0);
  // Equal addresses show that the name is the vector itself and not a second vector with equal
  // contents.
  EXPECT_EQ(&copy.HurwitzScores, &copy.Scores[miHurwitz]);
  AnalysisState assigned;
  // Assignment is a separate path from copy construction: the target already exists with its names
  // bound, and has to take over the values without binding to the source.
  assigned = copy;
  EXPECT_EQ(assigned, copy);
  assigned.CautiousScores[2] = 1.0;
  EXPECT_EQ(copy.Scores[miCautious][2], 0.0);
  EXPECT_EQ(&assigned.CautiousScores, &assigned.Scores[miCautious]);
  EXPECT_NE(assigned, copy);
}

TEST_F(Tables, BeforeTheFirstTableOnlyNewTableActs) {
  // NewTable is left out because it is the command that ends this initial state.
  const std::vector<Command> commands = {AcceptEstimates, EditEstimates,   AddCriterion,
                                         AddAlternative,  DeleteCriterion, DeleteAlternative};
  // The commands run one after another on the same pair; as each must leave the defaults in place,
  // the next also starts from an untouched table. The refusal is silent, with an empty warning.
  for (const auto& command : commands) {
    const CommandResult result = command(state, table);
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.warning, "");
    EXPECT_EQ(state, AnalysisState{});
    EXPECT_EQ(table, EstimatesTable{});
  }
  // The unused grid has a size of its own, 5 by 5, so the rule that the grid is one larger than
  // the counts holds once a table has been laid out.
  EXPECT_EQ(table.ColCount(), 5);
  EXPECT_EQ(table.RowCount(), 5);
  EXPECT_FALSE(table.Enabled());
  EXPECT_FALSE(table.Editing());
}

TEST_F(Tables, NewTableLaysOutPlainHeadingsLabelsAndEmptyCells) {
  // Old texts go inside and around the coming 3 by 2 table, to show how far the clearing reaches.
  // Column 5 already lies outside the initial grid, whose columns are 0 to 4, so cells can hold
  // text while hidden.
  table.SetCell(0, 0, "corner");
  table.SetCell(2, 1, "old");
  table.SetCell(5, 1, "beyond the new columns");  // row 1 is laid out: cleared too
  table.SetCell(1, 4, "below the new rows");      // row 4 is not: kept
  table.SetCell(4, 0, "heading beyond");          // row 0 beyond m: kept
  state.WeightsEntered = true;
  state.MethodDone.fill(true);

  const CommandResult result = NewTable(state, table, true, 3, 2);
  EXPECT_TRUE(result.succeeded);
  EXPECT_EQ(result.warning, "");

  EXPECT_EQ(state.AlternativeCount, 3);
  EXPECT_EQ(state.CriterionCount, 2);
  EXPECT_FALSE(state.EstimatesAccepted);
  EXPECT_FALSE(state.WeightsEntered);
  EXPECT_EQ(state.MethodDone, decltype(state.MethodDone){});
  // Criteria are columns and alternatives are rows, each with one more for labels or headings: 2
  // criteria give 3 columns and 3 alternatives give 4 rows. The unequal counts would expose a swap
  // of the two.
  EXPECT_EQ(table.ColCount(), 3);
  EXPECT_EQ(table.RowCount(), 4);
  EXPECT_TRUE(table.Enabled());
  EXPECT_TRUE(table.Editing());
  EXPECT_EQ(table.Cell(1, 0), "Критерий 1");
  EXPECT_EQ(table.Cell(2, 0), "Критерий 2");
  EXPECT_EQ(table.Cell(0, 1), "Альтернатива 1");
  EXPECT_EQ(table.Cell(0, 3), "Альтернатива 3");
  EXPECT_EQ(table.Cell(2, 1), "");
  EXPECT_EQ(table.Cell(5, 1), "");
  EXPECT_EQ(table.Cell(0, 0), "corner");
  EXPECT_EQ(table.Cell(1, 4), "below the new rows");
  EXPECT_EQ(table.Cell(4, 0), "heading beyond");
}

TEST_F(Tables, CancelledNewTableOnlyClearsWeightsEntered) {
  CreateAccepted(3, 2);
  state.WeightsEntered = true;
  state.MethodDone[miGambler] = true;
  // The expected state is the old one with a single flag changed, so losing the acceptance or the
  // gambler result would fail the comparison.
  AnalysisState expected = state;
  expected.WeightsEntered = false;
  const EstimatesTable before = table;

  // The third argument says whether the new table is confirmed. The 5 by 5 size differs from the
  // present 3 by 2, so a cancelled call that still laid out a table would be noticed.
  EXPECT_FALSE(NewTable(state, table, false, 5, 5).succeeded);

  EXPECT_EQ(state, expected);
  EXPECT_EQ(table, before);
}

TEST_F(Tables, SmallerNewTableThenAddAlternativeShowsTheOldRow) {
  Create(4, 2);
  // Laying out 2 by 2 clears rows 1 and 2 but leaves the texts of rows 3 and 4 hidden. The two
  // additions bring them back: row 3 still starts with 31 and row 4 still ends with 42.
  NewTable(state, table, true, 2, 2);
  AddAlternative(state, table);
  AddAlternative(state, table);
  EXPECT_EQ(table.Cell(1, 3), "31");
  EXPECT_EQ(table.Cell(2, 4), "42");
  EXPECT_EQ(table.Cell(0, 4), "Альтернатива 4");
}

// One text for the cell under test and the message AcceptEstimates must return for it; the message
// also decides whether the table counts as accepted.
struct CellCase {
  const char* text;
  const char* warning;
};
// GoogleTest finds this overload through the namespace of CellCase and prints the text in place of
// the raw bytes of the struct.
void PrintTo(const CellCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class AcceptCell : public ::testing::TestWithParam<CellCase> {};

TEST_P(AcceptCell, ChecksConversionThenRange) {
  AnalysisState state;
  EstimatesTable table;
  NewTable(state, table, true, 2, 2);
  // The other cells hold a valid 50, so the outcome depends on cell (2, 2) alone, the last one in
  // row-major order.
  for (int i = 1; i <= 2; ++i)
    for (int k = 1; k <= 2; ++k) table.SetCell(k, i, "50");
  table.SetCell(2, 2, GetParam().text);

  const CommandResult result = AcceptEstimates(state, table);

  EXPECT_EQ(result.warning, GetParam().warning);
  // Success is reported through the warning field as well, so acceptance is derived from the
  // message. Building a std::string makes this a comparison of characters, not of pointers.
  const bool accepted = std::string(GetParam().warning) == messages::kEstimatesAccepted;
  EXPECT_EQ(result.succeeded, accepted);
  EXPECT_EQ(state.EstimatesAccepted, accepted);
  EXPECT_EQ(table.Editing(), !accepted);
  EXPECT_EQ(table.Cell(2, 2), GetParam().text);  // never normalised
  // Acceptance leaves the current cell on the first estimate; a refusal puts it on the offending
  // cell.
  if (accepted) {
    EXPECT_EQ(table.CurrentCol(), 1);
    EXPECT_EQ(table.CurrentRow(), 1);
  } else {
    EXPECT_EQ(table.CurrentCol(), 2);
    EXPECT_EQ(table.CurrentRow(), 2);
  }
}

// The numbers sit on both edges of the range 0 to 100. A dollar sign introduces hexadecimal, so
// $64 is 100 and passes while $65 is 101 and does not. A leading blank is taken but a trailing one
// is refused, and a text that does not convert is reported for its characters, not for its range.
INSTANTIATE_TEST_SUITE_P(Texts, AcceptCell,
                         ::testing::Values(CellCase{"0", messages::kEstimatesAccepted},
                                           CellCase{"100", messages::kEstimatesAccepted},
                                           CellCase{" 7", messages::kEstimatesAccepted},
                                           CellCase{"+100", messages::kEstimatesAccepted},
                                           CellCase{"-0", messages::kEstimatesAccepted},
                                           CellCase{"$64", messages::kEstimatesAccepted},
                                           CellCase{"-1", messages::kCellOutOfRange},
                                           CellCase{"101", messages::kCellOutOfRange},
                                           CellCase{"$65", messages::kCellOutOfRange},
                                           CellCase{"", messages::kBadCellCharacters},
                                           CellCase{"7 ", messages::kBadCellCharacters},
                                           CellCase{"-$1", messages::kBadCellCharacters},
                                           CellCase{"пять", messages::kBadCellCharacters}),
                         [](const auto& p) { return test_support::TextName(p.param.text); });

TEST_F(Tables, AcceptReportsOnlyTheFirstBadCellInRowMajorOrder) {
  Create(3, 3);
  table.SetCell(1, 3, "x");    // row 3: later in row-major order
  table.SetCell(3, 2, "200");  // row 2
  // Starting on the first cell makes the move to the bad cell visible.
  table.SetCurrentCell(1, 1);
  // With a result marked as done, the comparison below also shows that a failed Accept leaves
  // results alone.
  state.MethodDone[miGeneralized] = true;
  const AnalysisState before = state;

  EXPECT_EQ(AcceptEstimates(state, table).warning, messages::kCellOutOfRange);
  EXPECT_EQ(table.CurrentCol(), 3);
  EXPECT_EQ(table.CurrentRow(), 2);
  EXPECT_EQ(state, before);

  // With 200 replaced by a valid 20, the scan gets past row 2 and reaches the x in column 1 of row
  // 3.
  table.SetCell(3, 2, "20");
  EXPECT_EQ(AcceptEstimates(state, table).warning, messages::kBadCellCharacters);
  EXPECT_EQ(table.CurrentCol(), 1);
  EXPECT_EQ(table.CurrentRow(), 3);
}

TEST_F(Tables, AcceptTwiceConfirmsTwiceAndKeepsResults) {
  CreateAccepted(2, 2);
  // Flags set between the two calls would be lost if the second Accept treated the table as newly
  // entered.
  state.MethodDone[miLexicographic] = true;
  state.WeightsEntered = true;
  const AnalysisState before = state;
  EXPECT_EQ(AcceptEstimates(state, table).warning, messages::kEstimatesAccepted);
  EXPECT_EQ(state, before);
}

TEST_F(Tables, AcceptOnAnAcceptedTableWithABadCellStaysAccepted) {
  // Only a table opened from a file can be accepted with a bad cell.
  CreateAccepted(2, 2);
  // SetCell writes even though the table is not being edited, which is how the test gets a bad
  // cell into an accepted table. The failed check then moves the current cell but does not
  // withdraw the acceptance.
  table.SetCell(2, 1, "abc");
  EXPECT_EQ(AcceptEstimates(state, table).warning, messages::kBadCellCharacters);
  EXPECT_TRUE(state.EstimatesAccepted);
  EXPECT_FALSE(table.Editing());
  EXPECT_EQ(table.CurrentCol(), 2);
  EXPECT_EQ(table.CurrentRow(), 1);
}

TEST_F(Tables, EditReopensAnAcceptedTableOnly) {
  Create(2, 2);
  const AnalysisState notAccepted = state;
  EditEstimates(state, table);
  EXPECT_EQ(state, notAccepted);

  AcceptEstimates(state, table);
  state.MethodDone.fill(true);
  state.WeightsEntered = true;
  // Moving off the first cell lets the test see that reopening returns there. Reopening also drops
  // the results yet keeps WeightsEntered.
  table.SetCurrentCell(2, 2);
  EditEstimates(state, table);
  EXPECT_FALSE(state.EstimatesAccepted);
  EXPECT_TRUE(state.WeightsEntered);
  EXPECT_EQ(state.MethodDone, decltype(state.MethodDone){});
  EXPECT_TRUE(table.Editing());
  EXPECT_EQ(table.CurrentCol(), 1);
  EXPECT_EQ(table.CurrentRow(), 1);
}

TEST_F(Tables, LimitsWarnAndChangeNothing) {
  // Each entry puts the count its command changes on the limit and keeps the other count off that
  // limit. With 3 alternatives and 2 criteria, for example, a DeleteCriterion that looked at the
  // alternatives would wrongly go through.
  struct Limit {
    int alternatives, criteria;
    Command command;
    const char* warning;
  };
  const std::vector<Limit> limits = {
      {2, 20, AddCriterion,
       "Нельзя больше добавить критериев, т.к. достигнут предел критериев равный 20."},
      {20, 2, AddAlternative,
       "Нельзя больше добавить альтернатив, т.к. достигнут предел альтернатив равный 20."},
      {3, 2, DeleteCriterion, "Нельзя удалить критерий, т.к. критериев не может быть меньше двух."},
      {2, 3, DeleteAlternative,
       "Нельзя удалить альтернативу, т.к. альтернатив не может быть меньше двух."},
  };
  for (const auto& limit : limits) {
    // The cases share the same assertions, so the trace tells which one failed.
    SCOPED_TRACE(limit.warning);
    CreateAccepted(limit.alternatives, limit.criteria);
    // These flags are set so that a refused command clearing them before its limit check would be
    // caught.
    state.MethodDone.fill(true);
    state.WeightsEntered = true;
    const AnalysisState stateBefore = state;
    const EstimatesTable tableBefore = table;
    const CommandResult result = limit.command(state, table);
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.warning, limit.warning);
    EXPECT_EQ(state, stateBefore);
    EXPECT_EQ(table, tableBefore);
  }
}

TEST_F(Tables, CountsGrowAndShrinkUpToTheLimits) {
  // Starting at 19 shows that the limit is inclusive: the step to 20 succeeds, and the grid
  // becomes 21 by 21 with the heading row and label column.
  Create(19, 19);
  for (const Command& grow : {Command(AddCriterion), Command(AddAlternative)}) {
    const CommandResult result = grow(state, table);
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(result.warning, "");
  }
  EXPECT_EQ(state.CriterionCount, 20);
  EXPECT_EQ(state.AlternativeCount, 20);
  EXPECT_EQ(table.ColCount(), 21);
  EXPECT_EQ(table.RowCount(), 21);
  EXPECT_EQ(table.Cell(20, 0), "Критерий 20");
  EXPECT_EQ(table.Cell(0, 20), "Альтернатива 20");

  // The lower limit is inclusive too: going from 3 to 2 is allowed.
  Create(3, 3);
  for (const Command& shrink : {Command(DeleteAlternative), Command(DeleteCriterion)}) {
    const CommandResult result = shrink(state, table);
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(result.warning, "");
  }
  EXPECT_EQ(state.AlternativeCount, 2);
  EXPECT_EQ(state.CriterionCount, 2);
  EXPECT_EQ(table.ColCount(), 3);
  EXPECT_EQ(table.RowCount(), 3);
}

TEST_F(Tables, DeletedCriterionComesBackWithItsTexts) {
  CreateAccepted(2, 3);
  state.MethodDone[miWeightedSum] = true;
  state.WeightsEntered = true;
  // A heading can carry its coefficient in brackets. Deleting a criterion makes the coefficients
  // void, so the heading has to return to its plain form.
  table.SetCell(1, 0, "Критерий 1 (0,25)");

  DeleteCriterion(state, table);
  // An accepted table stays accepted, but coefficients and results are gone.
  EXPECT_TRUE(state.EstimatesAccepted);
  EXPECT_FALSE(table.Editing());
  EXPECT_FALSE(state.WeightsEntered);
  EXPECT_FALSE(state.MethodDone[miWeightedSum]);
  EXPECT_EQ(table.Cell(1, 0), "Критерий 1");

  // Deletion merely hid column 3, so its heading and the texts 13 and 23 reappear. The table is
  // reopened, and the returned column must pass Accept again.
  AddCriterion(state, table);
  EXPECT_EQ(table.Cell(3, 0), "Критерий 3");
  EXPECT_EQ(table.Cell(3, 1), "13");
  EXPECT_EQ(table.Cell(3, 2), "23");
  EXPECT_FALSE(state.EstimatesAccepted);
  EXPECT_TRUE(table.Editing());
}

TEST_F(Tables, DeleteAlternativeChangesNothingButCountAndResults) {
  CreateAccepted(3, 2);
  state.WeightsEntered = true;
  state.MethodDone.fill(true);
  table.SetCell(1, 0, "Критерий 1 (0,5)");
  // Coefficients belong to criteria, so unlike DeleteCriterion this command keeps WeightsEntered
  // and the bracketed heading; the count and the results are what differ.
  AnalysisState expected = state;
  expected.AlternativeCount = 2;
  expected.ClearMethodDone();

  DeleteAlternative(state, table);

  EXPECT_EQ(state, expected);
  EXPECT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.Cell(1, 0), "Критерий 1 (0,5)");
  EXPECT_EQ(table.Cell(1, 3), "31");  // hidden, not erased
  EXPECT_FALSE(table.Editing());
}

TEST_F(Tables, AddAlternativeKeepsCoefficientsAndHeadings) {
  CreateAccepted(2, 2);
  state.WeightsEntered = true;
  table.SetCell(1, 0, "Критерий 1 (0,5)");
  AddAlternative(state, table);
  EXPECT_TRUE(state.WeightsEntered);
  EXPECT_EQ(table.Cell(1, 0), "Критерий 1 (0,5)");
  // The added row has not been checked, so acceptance is withdrawn while the coefficients stay.
  EXPECT_FALSE(state.EstimatesAccepted);
  EXPECT_TRUE(table.Editing());
}

TEST_F(Tables, CurrentCellStaysInsideAShrinkingGrid) {
  Create(4, 4);
  // The current cell starts in the last column and row, index 4 of a 5 by 5 grid. After both
  // deletions the last index is 3, and the current cell must follow it.
  table.SetCurrentCell(4, 4);
  DeleteCriterion(state, table);
  DeleteAlternative(state, table);
  EXPECT_EQ(table.CurrentCol(), 3);
  EXPECT_EQ(table.CurrentRow(), 3);
}

// Random sequences of commands, with results set in between as analyses would, keep every
// invariant of the table and the state.
TEST(TableInvariants, HoldAfterRandomCommandSequences) {
  // The fixed seed lets a failing sequence be repeated by running the same build again.
  std::mt19937 random(20261215);
  // Valid and refused texts are mixed, so Accept meets both outcomes.
  const std::vector<std::string> texts = {"0", "55", "100", "101", "-1", "", "x", " 7", "$64"};
  for (int run = 0; run < 200; ++run) {
    AnalysisState state;
    EstimatesTable table;
    for (int step = 0; step < 60; ++step) {
      // Analyses set results; every command below that changes data must clear them.
      state.MethodDone.fill(true);
      const AnalysisState before = state;
      const EstimatesTable tableBefore = table;
      // Choices 0 to 6 are commands; 7 and 8 share the default branch, so about two steps in nine
      // type into a cell.
      const int choice = static_cast<int>(random() % 9);
      CommandResult result;
      switch (choice) {
        case 0:
          // About three calls in four are confirmed. The remainder modulo 19 is 0 to 18, so both
          // counts fall within the permitted 2 to 20.
          result = NewTable(state, table, random() % 4 != 0, 2 + static_cast<int>(random() % 19),
                            2 + static_cast<int>(random() % 19));
          break;
        case 1:
          result = AcceptEstimates(state, table);
          break;
        case 2:
          result = EditEstimates(state, table);
          break;
        case 3:
          result = AddCriterion(state, table);
          break;
        case 4:
          result = AddAlternative(state, table);
          break;
        case 5:
          result = DeleteCriterion(state, table);
          break;
        case 6:
          result = DeleteAlternative(state, table);
          break;
        default:
          // Cells are typed into while the table is open, as a user would. Positions start at 1,
          // so headings and labels stay intact, but they may lie outside the grid and fill hidden
          // cells that a later addition shows. The continue goes on to the next step of the loop,
          // past the checks meant for commands.
          if (table.Editing()) {
            table.SetCell(1 + static_cast<int>(random() % 20), 1 + static_cast<int>(random() % 20),
                          texts[random() % texts.size()]);
          }
          continue;
      }
      // A change is recognised by its effects: another grid size, or an acceptance that was
      // withdrawn.
      const bool changedData = table.ColCount() != tableBefore.ColCount() ||
                               table.RowCount() != tableBefore.RowCount() ||
                               (before.EstimatesAccepted && !state.EstimatesAccepted);
      if (changedData) {
        EXPECT_EQ(state.MethodDone, decltype(state.MethodDone){});
      }
      if (choice == 1) {
        EXPECT_EQ(state.MethodDone, before.MethodDone);  // Accept never clears results
      }
      // Accept is excluded because its message also comes with success, and because its failure
      // may move the current cell.
      if (!result.warning.empty() && choice != 1) {
        EXPECT_EQ(state, before);  // a refused command changes nothing
        EXPECT_EQ(table, tableBefore);
      }

      const int n = state.AlternativeCount;
      const int m = state.CriterionCount;
      // Until a NewTable is confirmed the counts are 0 and the grid keeps its initial size, so the
      // size checks below do not apply.
      if (n == 0) {
        EXPECT_EQ(m, 0);
        EXPECT_FALSE(table.Enabled());
        continue;
      }
      ASSERT_GE(n, kMinCount);
      ASSERT_LE(n, kMaxCount);
      ASSERT_GE(m, kMinCount);
      ASSERT_LE(m, kMaxCount);
      EXPECT_EQ(table.ColCount(), m + 1);
      EXPECT_EQ(table.RowCount(), n + 1);
      EXPECT_TRUE(table.Enabled());
      EXPECT_EQ(table.Editing(), !state.EstimatesAccepted);
      EXPECT_LT(table.CurrentCol(), table.ColCount());
      EXPECT_LT(table.CurrentRow(), table.RowCount());
      // No step enters coefficients, so headings must stay plain. Deletion takes the last row or
      // column, which keeps the numbering running from 1 without gaps.
      for (int k = 1; k <= m; ++k) EXPECT_EQ(table.Cell(k, 0), CriterionHeading(k));
      for (int i = 1; i <= n; ++i) EXPECT_EQ(table.Cell(0, i), AlternativeLabel(i));
    }
  }
}

}  // namespace
}  // namespace ocenium
