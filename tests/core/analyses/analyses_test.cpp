/*
 * Runs the analyses on small accepted tables and compares the outcome they return, and the state
 * they leave behind, with values written out by hand. The parameterised suites take their cases
 * from a list of structs; each test builds a Board from the case, sets the flags and coefficients
 * the analysis depends on, and then makes the call. The score methods share one path through
 * RunAnalysis, with Info and Named telling the tests which flag and which vector a method owns.
 * Side effects are caught by copying the state or the table before the call and comparing the
 * whole copy afterwards. Texts that depend on the decimal separator are written with '#' and run
 * once with a comma and once with a point.
 */
#include "core/analyses/analyses.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/model/conversions.h"
#include "core/model/table_commands.h"
#include "tests/core/accepted_board.h"
#include "tests/core/case_name.h"
#include "tests/core/separator_text.h"
#include "tests/core/thrown_error.h"

namespace ocenium {
namespace {

using test_support::Throws;

using Rows = std::vector<std::vector<long long>>;
using Kind = AnalysisOutcome::Kind;
using test_support::AcceptedBoard;
using test_support::Board;

// The expected messages are spelled out here instead of being taken from the program, so a change
// of wording there fails these tests until the text is changed here too.
constexpr const char* kTableWarning =
    "Вначале необходимо ввести в таблицу оценки альтернатив по критериям.";
constexpr const char* kWeightsWarning =
    "Вначале необходимо ввести коэффициенты важности критериев!";
// Expected only from the Hurwitz method, and only once the table is accepted: a table that is not
// accepted is reported first.
constexpr const char* kHurwitzWarning = "Вначале необходимо ввести коэффициент Гурвица!";

// An accepted table: rows are alternatives, alternative 1 first, criteria in column order.
Board MakeBoard(const Rows& rows) { return AcceptedBoard(rows); }

using test_support::SeparatorName;
using test_support::TextName;
using test_support::WithSeparator;

// Joins the names from one number to the other with both ends included, counting down when from is
// the larger: Names(20, 1, " -> ") starts with "Альт.20 -> Альт.19" and ends with "Альт.1". The
// joint goes only between names, so a caller that needs a trailing one adds it itself.
std::string Names(int from, int to, const char* joint) {
  std::string list;
  for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) {
    if (!list.empty()) list += joint;
    list += "Альт." + std::to_string(i);
  }
  return list;
}

// ---------------------------------------------------------------- lexicographic ordering

struct LexCase {
  const char* name;
  Rows rows;
  Kind kind;
  // For a Line the whole order, best first; for Duplicates only the group that could not be
  // separated, joined with " и ".
  std::string text;
  // A rank of 1 is the best, and -1 marks an alternative that was not ranked before the analysis
  // stopped.
  std::vector<int> ranks;  // LexRank entries 0..n-1
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const LexCase& c, std::ostream* os) { *os << c.name; }

// The first case shows the restart. Criterion 1 has maximum 5, shared by alternatives 2 and 3;
// criterion 2, read only among those two, gives 4 to alternative 3, which gets rank 1. The search
// then returns to criterion 1 for alternatives 1 and 2, where 5 beats 3, so 2 gets rank 2 and 1
// gets rank 3. A tie left after the last criterion ends the run as Duplicates, and ranks given
// before it stay.
std::vector<LexCase> MakeLexCases() {
  std::vector<LexCase> cases = {
      {"TieOnFirstThenRestart",
       {{3, 7}, {5, 1}, {5, 4}},
       Kind::Line,
       "Альт.3 -> Альт.2 -> Альт.1",
       {3, 2, 1}},
      {"FirstCriterionDecides",
       {{50, 20, 70}, {80, 20, 10}, {80, 60, 10}, {30, 90, 90}},
       Kind::Line,
       "Альт.3 -> Альт.2 -> Альт.1 -> Альт.4",
       {3, 2, 1, 4}},
      {"LastCriterionStillSeparates", {{5, 5}, {5, 4}}, Kind::Line, "Альт.1 -> Альт.2", {1, 2}},
      {"DuplicatesBelowTheBest",
       {{5, 5}, {5, 5}, {9, 0}},
       Kind::Duplicates,
       "Альт.1 и Альт.2",
       {-1, -1, 1}},
      {"DuplicatesAtTheTopStopEverything",
       {{5, 5}, {5, 5}, {1, 0}},
       Kind::Duplicates,
       "Альт.1 и Альт.2",
       {-1, -1, -1}},
      {"NarrowedTieIsReported",
       {{10, 0, 3}, {10, 0, 3}, {10, 0, 2}, {4, 9, 9}},
       Kind::Duplicates,
       "Альт.1 и Альт.2",
       {-1, -1, -1, -1}},
      {"AllEqual",
       {{0, 0}, {0, 0}, {0, 0}},
       Kind::Duplicates,
       "Альт.1 и Альт.2 и Альт.3",
       {-1, -1, -1}},
      {"OnlyTheFirstGroupIsReported",
       {{1, 1}, {1, 1}, {7, 7}, {7, 7}},
       Kind::Duplicates,
       "Альт.3 и Альт.4",
       {-1, -1, -1, -1}},
      // Tables opened from a file: the maximum is the true one, also below 0.
      {"NegativeEstimates",
       {{-5, -1}, {-5, -2}, {-7, 0}},
       Kind::Line,
       "Альт.1 -> Альт.2 -> Альт.3",
       {1, 2, 3}},
      {"NegativeDuplicates",
       {{-3, -3}, {-3, -3}, {-9, 5}},
       Kind::Duplicates,
       "Альт.1 и Альт.2",
       {-1, -1, -1}},
      {"ExtremeValues",
       {{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}},
       Kind::Line,
       "Альт.2 -> Альт.1 -> Альт.3",
       {2, 1, 3}},
      {"AboveHundred", {{1000, 5}, {1000, 6}}, Kind::Line, "Альт.2 -> Альт.1", {2, 1}},
  };
  // The text for twenty identical rows names the full group, which checks that the list is not cut
  // short at the largest table size.
  LexCase twentyIdentical{"TwentyIdentical", {}, Kind::Duplicates, Names(1, 20, " и "), {}};
  LexCase twentyRanked{"TwentyRankedUpwards", {}, Kind::Line, Names(20, 1, " -> "), {}};
  // The ranked table ties everyone at 7 on criterion 1 and is decided by criterion 2 alone, so
  // each of the twenty ranks costs a restart. Alternative i gets rank 21 - i: alternative 20 is
  // first and alternative 1 has rank 20.
  for (int i = 1; i <= 20; ++i) {
    twentyIdentical.rows.push_back({42, 42});
    twentyIdentical.ranks.push_back(-1);
    twentyRanked.rows.push_back({7, i});
    twentyRanked.ranks.push_back(21 - i);
  }
  cases.push_back(twentyIdentical);
  cases.push_back(twentyRanked);
  return cases;
}

class LexicographicCases : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexicographicCases, LineRanksAndFlag) {
  const LexCase& c = GetParam();
  Board b = MakeBoard(c.rows);
  b.state.LexRank.fill(9);  // stale ranks of an earlier run
  // The analysis may only read the table; the copy is compared after both runs.
  const EstimatesTable before = b.table;

  for (int run = 0; run < 2; ++run) {  // a second run on the same table gives the same
    const AnalysisOutcome out = Lexicographic(b.state, b.table);
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(out.text, c.text);
    // The loop covers the full array and not just the rows of the table, so stale 9s beyond the
    // last alternative must have been reset to -1 as well.
    for (std::size_t i = 0; i < kMaxCount; ++i) {
      EXPECT_EQ(b.state.LexRank[i], i < c.ranks.size() ? c.ranks[i] : -1) << "entry " << i;
    }
    // Finding duplicates does not count as having completed the method: the flag is set only when
    // a full order came out.
    EXPECT_EQ(b.state.MethodDone[miLexicographic], c.kind == Kind::Line);
    for (int method = miGeneralized; method < kMethodCount; ++method) {
      EXPECT_FALSE(b.state.MethodDone[static_cast<std::size_t>(method)]);
    }
  }
  EXPECT_EQ(b.table, before);
}

// The case name becomes part of the test name, so it must be unique within the list and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, LexicographicCases, ::testing::ValuesIn(MakeLexCases()),
                         [](const auto& p) { return std::string(p.param.name); });

// The ranks are cleared before the accepted flag is looked at, so even a refused run loses the old
// ones. The MethodDone flag set beforehand must survive, which the comparison with the expected
// state proves.
TEST(Lexicographic, GuardResetsRanksFirstAndChangesNothingElse) {
  Board b = MakeBoard({{3, 7}, {5, 1}});
  b.state.LexRank.fill(4);
  b.state.MethodDone[miLexicographic] = true;
  b.state.EstimatesAccepted = false;
  AnalysisState expected = b.state;
  expected.LexRank.fill(-1);

  const AnalysisOutcome out = Lexicographic(b.state, b.table);
  EXPECT_EQ(out.kind, Kind::Warning);
  EXPECT_EQ(out.text, kTableWarning);
  EXPECT_EQ(b.state, expected);
}

TEST(Lexicographic, BadCellKeepsTheRanksGivenBeforeIt) {
  // Alternative 1 is ranked on criterion 1; the tie of 2 and 3 then reads the bad cell.
  Board b = MakeBoard({{9, 0}, {5, 0}, {5, 1}});
  // SetCell takes the criterion first and the alternative second, so this is criterion 2 of
  // alternative 2. Alternative 1 wins criterion 1 with 9 before any cell of criterion 2 is needed.
  b.table.SetCell(2, 2, "1,5");
  EXPECT_TRUE(Throws<ConversionError>([&] { Lexicographic(b.state, b.table); },
                                      "'1,5' is not a valid integer value"));
  EXPECT_EQ(b.state.LexRank[0], 1);
  // The exception leaves a partial result: rank 1 stays with alternative 1, while the others keep
  // the -1 of the reset.
  for (std::size_t i = 1; i < kMaxCount; ++i) EXPECT_EQ(b.state.LexRank[i], -1);
  EXPECT_FALSE(b.state.MethodDone[miLexicographic]);
}

// "$64" is hexadecimal 100 and " +100" is 100 with a leading blank and a sign, so criterion 1 is a
// tie. On criterion 2 "x1" reads as 1 against 0, which puts alternative 2 first. Had the prefixed
// texts been read differently, criterion 1 would already have decided.
TEST(Lexicographic, ReadsCellsAsIntegerTexts) {
  Board b = MakeBoard({{0, 0}, {0, 0}});
  b.table.SetCell(1, 1, "$64");
  b.table.SetCell(1, 2, " +100");
  b.table.SetCell(2, 2, "x1");
  EXPECT_EQ(Lexicographic(b.state, b.table).text, "Альт.2 -> Альт.1");
}

// ---------------------------------------------------------------- Pareto set

struct ParetoCase {
  const char* name;
  Rows rows;
  // The full line including its heading. A list of several members ends with a comma and a blank
  // after the last one, and the expected texts keep that tail.
  std::string line;
};
void PrintTo(const ParetoCase& c, std::ostream* os) { *os << c.name; }

// An alternative is a member when on some criterion nobody is above it and at least one other is
// below it. That is not the usual dominance test: in {10, 40}, {20, 30}, {30, 20} alternative 2 is
// undominated yet left out, since it leads on neither criterion. In the table with four members
// alternative 3 is dominated by 1 but counts, because its 10 shares the maximum of criterion 1 and
// beats the 4. A constant column admits nobody.
std::vector<ParetoCase> MakeParetoCases() {
  const std::string head = "Множество Парето: ";
  std::vector<ParetoCase> cases = {
      {"SecondCriterionMakesOneMember",
       {{5, 5}, {5, 4}},
       head + "Состоит из 1 альтернативы: Альт.1"},
      {"SharedAndSingleMaxima",
       {{3, 7}, {5, 1}, {5, 4}},
       head + "Состоит из 3 альтернатив: Альт.1, Альт.2, Альт.3, "},
      {"UndominatedWithoutMaximumIsOut",
       {{10, 40}, {20, 30}, {30, 20}},
       head + "Состоит из 2 альтернатив: Альт.1, Альт.3, "},
      {"DominatedSharingMaximumIsIn",
       {{10, 0, 3}, {10, 0, 3}, {10, 0, 2}, {4, 9, 9}},
       head + "Состоит из 4 альтернатив: Альт.1, Альт.2, Альт.3, Альт.4, "},
      {"FourAlternatives",
       {{50, 20, 70}, {80, 20, 10}, {80, 60, 10}, {30, 90, 90}},
       head + "Состоит из 3 альтернатив: Альт.2, Альт.3, Альт.4, "},
      {"IdenticalBestPair",
       {{5, 5}, {5, 5}, {1, 0}},
       head + "Состоит из 2 альтернатив: Альт.1, Альт.2, "},
      {"AllEqual",
       {{0, 0}, {0, 0}, {0, 0}},
       head + "Множество Парето не найдено! Возможно все альтернативы одинаковы!"},
      {"ConstantColumnsGiveNothing",
       {{7, 1, 7}, {7, 9, 7}, {7, 9, 7}, {7, 3, 7}},
       head + "Состоит из 2 альтернатив: Альт.2, Альт.3, "},
      {"ExtremeValues",
       {{INT_MIN, -5}, {INT_MAX, -5}, {0, -5}},
       head + "Состоит из 1 альтернативы: Альт.2"},
  };
  // Twenty alternatives; on criterion 1 one beater above q, q above the other 18; the
  // sentinel keeps q out wherever the beater stands in the scan.
  ParetoCase beaterFirst{"BeaterScannedFirst", {}, head + "Состоит из 1 альтернативы: Альт.1"};
  ParetoCase beaterLast{"BeaterScannedLast", {}, head + "Состоит из 1 альтернативы: Альт.20"};
  ParetoCase everyone{
      "TwentyMembers", {}, head + "Состоит из 20 альтернатив: " + Names(1, 20, ", ") + ", "};
  // Criterion 2 is 3 for everyone in both beater tables, so criterion 1 alone decides. The
  // alternative with 50 is above eighteen rows of 10 and below one of 60; with a sentinel of -100
  // as in the reference algorithm, it ends at -82 when the beater is scanned first and at -100
  // when it is scanned last, negative either way.
  for (int i = 1; i <= 20; ++i) {
    beaterFirst.rows.push_back({i == 1 ? 60 : i == 2 ? 50 : 10, 3});
    beaterLast.rows.push_back({i == 20 ? 60 : i == 1 ? 50 : 10, 3});
    // Row i has 100 on criterion i and 0 elsewhere, so each alternative is the sole leader of one
    // column and all twenty are members.
    std::vector<long long> row(20, 0);
    row[static_cast<std::size_t>(i - 1)] = 100;
    everyone.rows.push_back(row);
  }
  cases.push_back(beaterFirst);
  cases.push_back(beaterLast);
  cases.push_back(everyone);
  return cases;
}

class ParetoLines : public ::testing::TestWithParam<ParetoCase> {};

// An empty set is still reported as a Line and not as a Warning, which the AllEqual case relies
// on.
TEST_P(ParetoLines, Line) {
  const Board b = MakeBoard(GetParam().rows);
  const AnalysisOutcome out = ParetoSet(b.state, b.table);
  EXPECT_EQ(out.kind, Kind::Line);
  EXPECT_EQ(out.text, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Tables, ParetoLines, ::testing::ValuesIn(MakeParetoCases()),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ParetoSet, GuardAndBadCell) {
  Board b = MakeBoard({{5, 5}, {5, 4}});
  b.state.EstimatesAccepted = false;
  const AnalysisOutcome out = ParetoSet(b.state, b.table);
  EXPECT_EQ(out.kind, Kind::Warning);
  EXPECT_EQ(out.text, kTableWarning);

  b.state.EstimatesAccepted = true;
  // A trailing blank makes the text invalid, although a leading one is accepted in an integer
  // cell. The error has to reach the caller as an exception and not be turned into an outcome.
  b.table.SetCell(2, 2, "4 ");
  EXPECT_THROW(ParetoSet(b.state, b.table), ConversionError);
}

// ---------------------------------------------------------------- the six score methods

// The six score methods are the rows Generalized..Hurwitz of the table of analyses.
using Method = Analysis;

// What each score method is expected to write: its MethodDone entry and the value of its
// vector's entries beyond n.
struct MethodInfo {
  MethodIndex index;
  // The fill is the value the method starts an alternative from or marks it with, so it differs by
  // method: 0 for the sums, 1 for the product and -1 for the three that look at maximum and
  // minimum.
  double fill;
};

// The enumerators are listed without a default, so a compiler that warns about unhandled values
// points here when a row is added. A row that is not a score method fails the running test and
// yields zeroed values.
MethodInfo Info(Method method) {
  switch (method) {
    case Method::Generalized:
      return {miGeneralized, 0.0};
    case Method::WeightedSum:
      return {miWeightedSum, 0.0};
    case Method::WeightedProduct:
      return {miWeightedProduct, 1.0};
    case Method::Gambler:
      return {miGambler, -1.0};
    case Method::Cautious:
      return {miCautious, -1.0};
    case Method::Hurwitz:
      return {miHurwitz, -1.0};
    case Method::Lexicographic:
    case Method::Pareto:
    case Method::Count:
      break;
  }
  ADD_FAILURE() << "not a score method";
  return {};
}

// The vector a score method stores its scores in, by the name the code reads it under.
std::array<double, kMaxCount>& Named(AnalysisState& state, Method method) {
  switch (method) {
    case Method::Generalized:
      return state.GeneralizedScores;
    case Method::WeightedSum:
      return state.WeightedSumScores;
    case Method::WeightedProduct:
      return state.WeightedProductScores;
    case Method::Gambler:
      return state.GamblerScores;
    case Method::Cautious:
      return state.CautiousScores;
    case Method::Hurwitz:
    case Method::Lexicographic:
    case Method::Pareto:
    case Method::Count:
      break;
  }
  // Hurwitz shares this return with the rows that have no scores, because a reference has to be
  // returned on every path. Calling this with Lexicographic, Pareto or Count would hand back the
  // Hurwitz vector without any complaint, so pass score methods only.
  return state.HurwitzScores;
}

struct ScoreCase {
  const char* name;
  Method method;
  Rows rows;
  std::string line;            // '#' is the decimal separator
  // The scores are in order of alternative number and not in the order of the line; their count
  // also tells the test where the fill values begin.
  std::vector<double> scores;  // entries 0..n-1 of the stored vector
  // Left empty for methods that take no weights; otherwise one weight per criterion.
  std::vector<double> weights = {};
  // Weighs the row's minimum, and 1 - alpha its maximum, so 0 gives the Gambler's order and 1 the
  // Cautious one.
  double alpha = 0.0;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

// The rows are picked so that the methods disagree: the means are 70, 65 and 70, the maxima 80, 90
// and 70, and the minima 60, 40 and 70. The equal means of 1 and 3 also show that ties are listed
// by number.
const Rows kExample = {{60, 80}, {90, 40}, {70, 70}};

// With weights 0.25 and 0.75, alternative 2 of the example scores 22.5 + 30 = 52.5 in the weighted
// sum. With halves the product gives alternative 1 the root of 4800, about 69.28, which falls
// below the 70 of alternative 3 although their sums tie. Hurwitz with 0.25 gives alternative 2 the
// score 10 + 67.5 = 77.5. The maximum starts from 0 and the minimum from 1000, so a row of
// negatives keeps 0 for the Gambler and {2000, 3000} keeps 1000 for the Cautious method.
std::vector<ScoreCase> MakeScoreCases() {
  // Expected where a negative estimate is raised to a fractional weight, as -4 to the power 0.5.
  // Such an alternative must still be listed, after those with ordinary scores.
  const double nan = std::nan("");
  std::vector<ScoreCase> cases = {
      {"GeneralizedTieByNumber",
       Method::Generalized,
       kExample,
       "Обобщ. критерий: Альт.1(70) -> Альт.3(70) -> Альт.2(65)",
       {70, 65, 70}},
      {"GeneralizedFifteenDigits",
       Method::Generalized,
       {{50, 60, 60}, {0, 0, 0}},
       "Обобщ. критерий: Альт.1(56#6666666666667) -> Альт.2(0)",
       {170.0 / 3, 0}},
      {"GeneralizedZeros",
       Method::Generalized,
       {{0, 0}, {0, 0}},
       "Обобщ. критерий: Альт.1(0) -> Альт.2(0)",
       {0, 0}},
      {"Gambler",
       Method::Gambler,
       kExample,
       "Азартный игрок: Альт.2(90) -> Альт.1(80) -> Альт.3(70)",
       {80, 90, 70}},
      {"Cautious",
       Method::Cautious,
       kExample,
       "Осторожный игрок: Альт.3(70) -> Альт.1(60) -> Альт.2(40)",
       {60, 40, 70}},
      {"WeightedSumQuarter",
       Method::WeightedSum,
       kExample,
       "Взвешанная сумма: Альт.1(75) -> Альт.3(70) -> Альт.2(52#5)",
       {75, 52.5, 70},
       {0.25, 0.75}},
      {"WeightedSumHalf",
       Method::WeightedSum,
       kExample,
       "Взвешанная сумма: Альт.1(70) -> Альт.3(70) -> Альт.2(65)",
       {70, 65, 70},
       {0.5, 0.5}},
      {"WeightedProductQuarter",
       Method::WeightedProduct,
       kExample,
       "Взвешанное произведение: Альт.1 -> Альт.3 -> Альт.2",
       {74.44838872816796, 48.98979485566356, 70},
       {0.25, 0.75}},
      {"WeightedProductHalfOrdersDifferently",
       Method::WeightedProduct,
       kExample,
       "Взвешанное произведение: Альт.3 -> Альт.1 -> Альт.2",
       {69.2820323027551, 60, 70},
       {0.5, 0.5}},
      {"WeightedProductZeroEstimatesLast",
       Method::WeightedProduct,
       {{0, 50}, {50, 50}, {0, 100}, {10, 10}},
       "Взвешанное произведение: Альт.2 -> Альт.4 -> Альт.1 -> Альт.3",
       {0, 50, 0, 10},
       {0.5, 0.5}},
      {"HurwitzHalf",
       Method::Hurwitz,
       kExample,
       "Критерий Гурвица: Альт.1(70) -> Альт.3(70) -> Альт.2(65)",
       {70, 65, 70},
       {},
       0.5},
      {"HurwitzAlphaWeighsTheMinimum",
       Method::Hurwitz,
       kExample,
       "Критерий Гурвица: Альт.2(77#5) -> Альт.1(75) -> Альт.3(70)",
       {75, 77.5, 70},
       {},
       0.25},
      {"HurwitzZeroIsGambler",
       Method::Hurwitz,
       kExample,
       "Критерий Гурвица: Альт.2(90) -> Альт.1(80) -> Альт.3(70)",
       {80, 90, 70},
       {},
       0.0},
      {"HurwitzOneIsCautious",
       Method::Hurwitz,
       kExample,
       "Критерий Гурвица: Альт.3(70) -> Альт.1(60) -> Альт.2(40)",
       {60, 40, 70},
       {},
       1.0},
      // Tables opened from a file: every alternative listed once, in descending order.
      {"GeneralizedNegative",
       Method::Generalized,
       {{-10, -20}, {-3, -3}, {5, -100}},
       "Обобщ. критерий: Альт.2(-3) -> Альт.1(-15) -> Альт.3(-47#5)",
       {-15, -3, -47.5}},
      {"GeneralizedExtremes",
       Method::Generalized,
       {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
       "Обобщ. критерий: Альт.2(2147483647) -> Альт.1(-2147483648)",
       {INT_MIN, INT_MAX}},
      {"GamblerKeepsItsStartValue",
       Method::Gambler,
       {{-5, -1}, {INT_MAX, 0}, {-2, -3}},
       "Азартный игрок: Альт.2(2147483647) -> Альт.1(0) -> Альт.3(0)",
       {0, INT_MAX, 0}},
      {"CautiousKeepsItsStartValue",
       Method::Cautious,
       {{INT_MIN, 5}, {3, 4}, {2000, 3000}},
       "Осторожный игрок: Альт.3(1000) -> Альт.2(3) -> Альт.1(-2147483648)",
       {INT_MIN, 3, 1000}},
      {"WeightedSumExtremes",
       Method::WeightedSum,
       {{INT_MAX, INT_MAX}, {INT_MIN, 0}},
       "Взвешанная сумма: Альт.1(2147483647) -> Альт.2(-1073741824)",
       {INT_MAX, -1073741824},
       {0.5, 0.5}},
      {"WeightedProductNegativeIsNaNAndLast",
       Method::WeightedProduct,
       {{-4, 9}, {4, 9}, {0, 1}},
       "Взвешанное произведение: Альт.2 -> Альт.3 -> Альт.1",
       {nan, 6, 0},
       {0.5, 0.5}},
      {"HurwitzNegativeRows",
       Method::Hurwitz,
       {{-10, -30}, {-1, -2}},
       "Критерий Гурвица: Альт.2(-1) -> Альт.1(-15)",
       {-15, -1},
       {},
       0.5},
  };
  ScoreCase twenty{"GeneralizedTwenty", Method::Generalized, {}, "Обобщ. критерий: ", {}};
  ScoreCase belowMark{"GeneralizedBelowTheMark", Method::Generalized, {}, "Обобщ. критерий: ", {}};
  // The first table has means of i + 0.5, so its line runs downwards from "Альт.20(20#5)". The
  // second has means of -i, so its line runs upwards from "Альт.1(-1)" and passes through values
  // that the method could confuse with its own markers.
  for (int i = 1; i <= 20; ++i) {
    twenty.rows.push_back({i, i + 1});
    twenty.scores.push_back(i + 0.5);
    const int top = 21 - i;
    twenty.line += "Альт." + std::to_string(top) + "(" + std::to_string(top) + "#5)";
    belowMark.rows.push_back({-i, -i});  // scores -1 and -2 are the program's start and mark
    belowMark.scores.push_back(-i);
    belowMark.line += "Альт." + std::to_string(i) + "(-" + std::to_string(i) + ")";
    if (i < 20) {
      twenty.line += " -> ";
      belowMark.line += " -> ";
    }
  }
  cases.push_back(twenty);
  cases.push_back(belowMark);
  return cases;
}

class ScoreCases : public ::testing::TestWithParam<std::tuple<ScoreCase, char>> {};

TEST_P(ScoreCases, LineStoredVectorAndFlag) {
  // The structured binding names the two halves of the parameter: the case and the decimal
  // separator used for the line.
  const auto& [c, separator] = GetParam();
  Board b = MakeBoard(c.rows);
  // Only as many weights are overwritten as the case gives; the rest of the array stays as the
  // state was created.
  std::copy(c.weights.begin(), c.weights.end(), b.state.Weights.begin());
  // Set for methods without weights too. They have to ignore it, and the weighted ones would
  // otherwise stop with a warning.
  b.state.WeightsEntered = true;
  b.state.HurwitzCoefficient = c.alpha;
  const MethodInfo info = Info(c.method);
  auto& stored = Named(b.state, c.method);
  // The named vector and the entry of Scores must be one object, not two copies, because the
  // methods and their readers may go through either.
  EXPECT_EQ(&stored, &b.state.Scores[static_cast<std::size_t>(info.index)]);
  stored.fill(123.0);  // stale scores of an earlier run
  // ScoresOf has to return the address of the stored vector itself, so that callers see the scores
  // of the latest run.
  EXPECT_EQ(ScoresOf(c.method, b.state), &stored);
  EXPECT_EQ(MethodOf(c.method).index, info.index);

  const AnalysisOutcome out = RunAnalysis(c.method, b.state, b.table, true, separator);
  EXPECT_EQ(out.kind, Kind::Line);
  EXPECT_EQ(out.text, WithSeparator(c.line, separator));
  for (std::size_t i = 0; i < kMaxCount; ++i) {
    // Entries beyond the alternatives of the table must hold the method's fill value; a leftover
    // 123 would mean that only part of the vector was rewritten.
    if (i >= c.scores.size()) {
      EXPECT_EQ(stored[i], info.fill) << "fill entry " << i;
    } else if (std::isnan(c.scores[i])) {
      // NaN compares unequal to everything including itself, so it needs its own check instead of
      // an equality.
      EXPECT_TRUE(std::isnan(stored[i])) << "entry " << i;
    } else {
      // This comparison allows a difference of up to four units in the last place; the exact bits
      // are checked in ScorePrecision.
      EXPECT_DOUBLE_EQ(stored[i], c.scores[i]) << "entry " << i;
    }
  }
  // A run sets its own flag and no other.
  for (int method = 0; method < kMethodCount; ++method) {
    EXPECT_EQ(b.state.MethodDone[static_cast<std::size_t>(method)], method == info.index);
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, ScoreCases,
                         ::testing::Combine(::testing::ValuesIn(MakeScoreCases()),
                                            ::testing::Values(',', '.')),
                         [](const auto& p) {
                           // The separator is spelled as a word, because a comma or a point is not
                           // allowed in a test name.
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) == ',' ? "_Comma" : "_Point");
                         });

// The order of the extended-precision steps shows in the last binary digit: done in plain
// doubles these scores come out one step away, and the weighted sum's order flips.
TEST(ScorePrecision, ExtendedStepsInTheStatedOrder) {
  // Both weighted sums are 4.6 on paper: 1 + 3.6 and 0.1 + 4.5. The stored doubles are neighbours,
  // with alternative 2 the larger, so it comes first even though both print as 4,6. Equal doubles
  // would have listed alternative 1 first by number.
  Board sum = MakeBoard({{10, 4}, {1, 5}});
  sum.state.Weights[0] = 0.1;
  sum.state.Weights[1] = 0.9;
  sum.state.WeightsEntered = true;
  EXPECT_EQ(WeightedSum(sum.state, sum.table, ',').text,
            "Взвешанная сумма: Альт.2(4,6) -> Альт.1(4,6)");
  // The checks in this test use exact equality on purpose: EXPECT_DOUBLE_EQ tolerates the very
  // step in the last digit that is being tested.
  EXPECT_EQ(sum.state.WeightedSumScores[0], 4.5999999999999996);
  EXPECT_EQ(sum.state.WeightedSumScores[1], 4.6000000000000005);

  // Both rows come to 11.7 on paper: 0.9 x 13 for the first, and 0.1 x 9 + 0.9 x 12 = 0.9 + 10.8
  // for the second. They must also round to the same double, or the tie would be broken by noise.
  Board hurwitz = MakeBoard({{0, 13}, {9, 12}});
  hurwitz.state.HurwitzCoefficient = 0.1;
  Hurwitz(hurwitz.state, hurwitz.table, true, ',');
  EXPECT_EQ(hurwitz.state.HurwitzScores[0], 11.699999999999999);
  EXPECT_EQ(hurwitz.state.HurwitzScores[1], 11.699999999999999);

  // 19^0.1 x 64^0.9 (glibc's pow), each product taken in extended precision and rounded to
  // double; multiplied as doubles it would end in ...739.
  Board product = MakeBoard({{19, 64}, {1, 1}});
  product.state.Weights[0] = 0.1;
  product.state.Weights[1] = 0.9;
  product.state.WeightsEntered = true;
  WeightedProduct(product.state, product.table, ',');
  EXPECT_EQ(product.state.WeightedProductScores[0], 56.680978198561732);
  // Powers of 1 are exactly 1, so the second row shows that the product adds no rounding of its
  // own.
  EXPECT_EQ(product.state.WeightedProductScores[1], 1.0);
}

struct GuardCase {
  const char* name;
  Method method;
  bool accepted;
  bool weightsEntered;
  // Passed to RunAnalysis as an argument and not kept in the state, unlike the other two flags.
  bool hurwitzEntered;
  const char* warning;  // nullptr: the method runs
};
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class ScoreGuards : public ::testing::TestWithParam<GuardCase> {};

// The accepted table is checked before anything else a method needs, so a case with two flags
// missing expects the table's warning.
TEST_P(ScoreGuards, WarnInOrderAndChangeNothing) {
  const GuardCase& c = GetParam();
  Board b = MakeBoard(kExample);
  b.state.EstimatesAccepted = c.accepted;
  b.state.WeightsEntered = c.weightsEntered;
  // The weights and the Hurwitz coefficient hold usable values even in the refused cases, so it
  // must be the flags that stop the method and not the numbers.
  b.state.Weights[0] = b.state.Weights[1] = 0.5;
  b.state.HurwitzCoefficient = 0.5;
  b.state.GeneralizedScores.fill(3.0);
  b.state.WeightedSumScores.fill(3.0);
  b.state.WeightedProductScores.fill(3.0);
  b.state.GamblerScores.fill(3.0);
  b.state.CautiousScores.fill(3.0);
  b.state.HurwitzScores.fill(3.0);
  // The flags of the other methods are set and that of the tested one is cleared, so the
  // comparison below notices a refused run that sets its own flag or clears another's.
  b.state.MethodDone.fill(true);
  b.state.MethodDone[static_cast<std::size_t>(Info(c.method).index)] = false;
  const AnalysisState before = b.state;

  const AnalysisOutcome out = RunAnalysis(c.method, b.state, b.table, c.hurwitzEntered, ',');
  if (c.warning == nullptr) {
    EXPECT_EQ(out.kind, Kind::Line);
    EXPECT_TRUE(b.state.MethodDone[static_cast<std::size_t>(Info(c.method).index)]);
  } else {
    EXPECT_EQ(out.kind, Kind::Warning);
    EXPECT_EQ(out.text, c.warning);
    // The scores were filled with 3, so this equality also shows that a refused method does not
    // reset its vector.
    EXPECT_EQ(b.state, before);
  }
}

// The weighted methods appear with the table and the weights both missing to fix the order of the
// warnings. The cases with nullptr switch off the inputs a method does not use and expect it to
// run regardless.
INSTANTIATE_TEST_SUITE_P(
    Flags, ScoreGuards,
    ::testing::Values(
        GuardCase{"GeneralizedNotAccepted", Method::Generalized, false, true, true, kTableWarning},
        GuardCase{"GamblerNotAccepted", Method::Gambler, false, true, true, kTableWarning},
        GuardCase{"CautiousNotAccepted", Method::Cautious, false, true, true, kTableWarning},
        GuardCase{"SumNotAccepted", Method::WeightedSum, false, true, true, kTableWarning},
        GuardCase{"SumTableBeforeWeights", Method::WeightedSum, false, false, true, kTableWarning},
        GuardCase{"SumNoWeights", Method::WeightedSum, true, false, true, kWeightsWarning},
        GuardCase{"ProductTableBeforeWeights", Method::WeightedProduct, false, false, true,
                  kTableWarning},
        GuardCase{"ProductNoWeights", Method::WeightedProduct, true, false, true, kWeightsWarning},
        GuardCase{"HurwitzTableBeforeCoefficient", Method::Hurwitz, false, true, false,
                  kTableWarning},
        GuardCase{"HurwitzNoCoefficient", Method::Hurwitz, true, true, false, kHurwitzWarning},
        GuardCase{"HurwitzIgnoresWeights", Method::Hurwitz, true, false, true, nullptr},
        GuardCase{"GeneralizedIgnoresBothFlags", Method::Generalized, true, false, false, nullptr},
        GuardCase{"GamblerIgnoresBothFlags", Method::Gambler, true, false, false, nullptr},
        GuardCase{"CautiousIgnoresBothFlags", Method::Cautious, true, false, false, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

class ScoreBadCell : public ::testing::TestWithParam<Method> {};

// Unlike the lexicographic ordering, which keeps ranks given before the failure, a score method
// must leave the state untouched. It therefore has to finish reading and computing before it
// stores scores or sets its flag.
TEST_P(ScoreBadCell, ThrowsAndWritesNothing) {
  // The bad cell is the very last one read, after every other score was computed.
  Board b = MakeBoard(kExample);
  // This is criterion 2 of alternative 3, the last cell of the 3 by 2 example.
  b.table.SetCell(2, 3, "abc");
  b.state.Weights[0] = b.state.Weights[1] = 0.5;
  b.state.WeightsEntered = true;
  b.state.HurwitzCoefficient = 0.5;
  const AnalysisState before = b.state;
  EXPECT_TRUE(Throws<ConversionError>([&] { RunAnalysis(GetParam(), b.state, b.table, true, ','); },
                                      "'abc' is not a valid integer value"));
  EXPECT_EQ(b.state, before);
}

// The cases in the order of the values below.
std::string ScoreBadCellName(const ::testing::TestParamInfo<Method>& p) {
  // The names are picked by position, so they have to follow the order of the instantiated values.
  // A method added there needs its name added here at the same place, or the index runs past the
  // array.
  constexpr const char* kNames[] = {"Generalized", "WeightedSum", "WeightedProduct",
                                    "Gambler",     "Cautious",    "Hurwitz"};
  return kNames[p.index];
}

INSTANTIATE_TEST_SUITE_P(AllSix, ScoreBadCell,
                         ::testing::Values(Method::Generalized, Method::WeightedSum,
                                           Method::WeightedProduct, Method::Gambler,
                                           Method::Cautious, Method::Hurwitz),
                         ScoreBadCellName);

// ---------------------------------------------------------------- importance coefficients

constexpr const char* kCoefficientsAccepted =
    "Коэффициенты важности введены. Теперь возможен анализ альтернатив взвешанными методами!";
constexpr const char* kBadCharacters = "Недопустимые символы при вводе коэффициентов.";
// Reported before the sign is looked at: 0.5, -0.5 and 0.1 add up to 0.1 and get this message, not
// the one about negative values.
constexpr const char* kSumNotOne =
    "Коэффициенты введены неправильно. Их сумма не равна единице! Введите коэффициенты заново.";
// Covers zero as well as negative values, and also a value too small for a double, such as 1E-400,
// which reads as 0.
constexpr const char* kNotPositive =
    "Коэффициенты введены неправильно. Отрицательными они быть не могут! Введите "
    "коэффициенты заново.";

struct CoefficientCase {
  const char* name;
  std::vector<std::string> texts;  // '#' is the separator, '~' the other one
  const char* warning;
  // The number is written back in its plain form and not as typed: both " 0#5 " and "5E-1" appear
  // as 0#5.
  std::vector<std::string> headings = {};  // on success, the "(...)" of each heading
  // Set only to give the table more criteria than there are texts, which stands for a column the
  // user never filled in.
  int criteria = 0;                        // 0: as many as texts
};

void PrintTo(const CoefficientCase& c, std::ostream* os) { *os << c.name; }

// The checks run in the order conversion, sum, sign, and the first that fails gives the message.
// The sum is taken on the decimals as typed: 0.70000000000000001 rounds to the same double as 0.7,
// yet with 0.1 and 0.2 it exceeds 1 in the seventeenth place and is refused. The huge negative
// exponents demand the same exactness from terms that a double cannot hold.
std::vector<CoefficientCase> MakeCoefficientCases() {
  std::vector<CoefficientCase> cases = {
      {"Accepted", {"0#1", "0#2", "0#7"}, kCoefficientsAccepted, {"0#1", "0#2", "0#7"}},
      {"QuarterAndThreeQuarters", {"0#25", "0#75"}, kCoefficientsAccepted, {"0#25", "0#75"}},
      // The sum is exact on the typed decimals, in any order.
      {"ReversedOrderSumsToOne",
       {"0#7", "0#2", "0#1"},
       kCoefficientsAccepted,
       {"0#7", "0#2", "0#1"}},
      {"FourTenths",
       {"0#4", "0#3", "0#2", "0#1"},
       kCoefficientsAccepted,
       {"0#4", "0#3", "0#2", "0#1"}},
      {"ThreeThirdsRounded",
       {"0#333", "0#333", "0#334"},
       kCoefficientsAccepted,
       {"0#333", "0#333", "0#334"}},
      {"BlanksAndExponents", {" 0#5 ", "5E-1"}, kCoefficientsAccepted, {"0#5", "0#5"}},
      {"ExponentPlusFraction", {"25E-2", "0#75"}, kCoefficientsAccepted, {"0#25", "0#75"}},
      {"ThreeThirdsShort", {"0#333", "0#333", "0#333"}, kSumNotOne},
      {"OneInTheSeventeenthPlace", {"0#1", "0#2", "0#70000000000000001"}, kSumNotOne},
      {"SumBeforeSign", {"0#5", "-0#5", "0#1"}, kSumNotOne},
      {"TinyExtraTerm", {"0#5", "0#5", "1E-999999999"}, kSumNotOne},
      {"ZeroCoefficient", {"0#5", "0#5", "0"}, kNotPositive},
      {"NegativeCoefficients", {"1#5", "-0#25", "-0#25"}, kNotPositive},
      {"CancellingTinyTerms", {"1E-999999999", "-1E-999999999", "1"}, kNotPositive},
      // Sums to 1 exactly, but the second reads as the double 0.
      {"BelowTheSmallestDouble", {"0#" + std::string(400, '9'), "1E-400"}, kNotPositive},
      {"LettersStopAtFirst", {"0#2", "abc", "0#3"}, kBadCharacters},
      {"EmptyCell", {"", "1"}, kBadCharacters},
      {"OtherSeparator", {"0~5", "0#5"}, kBadCharacters},
      {"Fraction", {"1/3", "0#5"}, kBadCharacters},
      {"BeyondTheLargestDouble", {"1E999999999", "0"}, kBadCharacters},
      {"ColumnNeverTyped", {"0#5", "0#5"}, kBadCharacters, {}, 3},
  };
  // Adding 0.1 ten times in plain doubles gives 0.9999999999999999, so this case passes only if
  // the sum is exact.
  CoefficientCase tenths{"TenTimesOneTenth", std::vector<std::string>(10, "0#1"),
                         kCoefficientsAccepted, std::vector<std::string>(10, "0#1")};
  cases.push_back(tenths);
  return cases;
}

class Coefficients : public ::testing::TestWithParam<std::tuple<CoefficientCase, char, bool>> {};

TEST_P(Coefficients, Accept) {
  const auto& [c, separator, enteredBefore] = GetParam();
  // The number of criteria normally follows the texts; the case with a missing column states it
  // separately.
  const int m = c.criteria > 0 ? c.criteria : static_cast<int>(c.texts.size());
  // The estimates themselves play no part here; the two rows only give the table its m columns.
  Board b = MakeBoard({std::vector<long long>(static_cast<std::size_t>(m), 1),
                       std::vector<long long>(static_cast<std::size_t>(m), 2)});
  // A value that no case enters, so an entry that was overwritten by mistake can be told from one
  // that was left alone.
  b.state.Weights.fill(0.75);
  b.state.WeightsEntered = enteredBefore;
  const AnalysisState stateBefore = b.state;
  const EstimatesTable tableBefore = b.table;
  std::vector<std::string> texts;
  for (const std::string& t : c.texts) texts.push_back(WithSeparator(t, separator));

  const CoefficientsOutcome out = AcceptCoefficients(b.state, b.table, texts, separator);
  EXPECT_EQ(out.warning, c.warning);
  // This compares pointers, not characters: it holds because the cases store the constant itself.
  // A case that repeated the text as its own literal might not be recognised as accepted.
  EXPECT_EQ(out.accepted, c.warning == kCoefficientsAccepted);

  AnalysisState expected = stateBefore;
  if (c.warning == kCoefficientsAccepted) {
    for (int k = 1; k <= m; ++k) {
      const auto col = static_cast<std::size_t>(k - 1);
      // Row 0 holds the headings, and an accepted coefficient is shown there in brackets after the
      // criterion's name.
      EXPECT_EQ(b.table.Cell(k, 0), "Критерий " + std::to_string(k) + " (" +
                                        WithSeparator(c.headings[col], separator) + ")");
      // The stored weight is the typed text converted directly to a double, not the shortened text
      // of the heading read back.
      expected.Weights[col] = StrToFloat(texts[col], separator);
    }
    expected.WeightsEntered = true;
  } else {
    // A refused input must not touch even the headings of columns whose own text was valid.
    EXPECT_EQ(b.table, tableBefore);
    // A conversion error leaves the flag; a failed test clears it.
    if (c.warning != kBadCharacters) expected.WeightsEntered = false;
  }
  EXPECT_EQ(b.state, expected);  // Weights 0..m-1 replaced only on success, m..19 never
}

// Each case runs with both separators and with weights entered before or not; the latter tells a
// flag that was left alone from one that was cleared.
INSTANTIATE_TEST_SUITE_P(Texts, Coefficients,
                         ::testing::Combine(::testing::ValuesIn(MakeCoefficientCases()),
                                            ::testing::Values(',', '.'), ::testing::Bool()),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) == ',' ? "_Comma" : "_Point") +
                                  (std::get<2>(p.param) ? "_WasEntered" : "_WasNot");
                         });

// A guard answers with an empty text when the dialog may open. Closing the dialog after success
// leaves the flag as it is, while closing it without success clears the flag even if weights had
// been entered earlier, so the weighted methods are blocked again.
TEST(CoefficientsDialog, GuardAndClosing) {
  AnalysisState state;
  EXPECT_EQ(CoefficientsGuard(state), kTableWarning);
  state.EstimatesAccepted = true;
  EXPECT_EQ(CoefficientsGuard(state), "");

  state.WeightsEntered = true;
  EXPECT_EQ(CoefficientsDialogClosed(state, true), "");
  EXPECT_TRUE(state.WeightsEntered);
  EXPECT_EQ(CoefficientsDialogClosed(state, false),
            "Ввод коэффициентов важности был прерван. Вы не сможете сделать анализ альтернатив "
            "взвешанными методами!");
  EXPECT_FALSE(state.WeightsEntered);
}

// ---------------------------------------------------------------- Hurwitz coefficient

struct HurwitzCase {
  const char* text;  // '#' is the separator
  bool accepted;
  // For refused texts this is the starting 0.3, so one comparison covers both the stored and the
  // untouched coefficient.
  double value;  // the coefficient afterwards (it starts at 0.3)
};
void PrintTo(const HurwitzCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class HurwitzDialog : public ::testing::TestWithParam<std::tuple<HurwitzCase, char>> {};

// Both ends of [0, 1] are valid. A number outside is answered with a warning, whereas a text that
// is no number throws, which the next test covers.
TEST_P(HurwitzDialog, AcceptsTheClosedInterval) {
  const auto& [c, separator] = GetParam();
  AnalysisState state;
  state.HurwitzCoefficient = 0.3;
  const CoefficientsOutcome out = AcceptHurwitz(state, WithSeparator(c.text, separator), separator);
  EXPECT_EQ(out.accepted, c.accepted);
  // Success carries no message here, unlike AcceptCoefficients; the confirmation comes from
  // HurwitzDialogClosed.
  EXPECT_EQ(out.warning, c.accepted ? "" : "Коэффициент Гурвица должен лежать на интервале [0,1]!");
  // Exact equality is fine: 0, 1, 0.5 and 0.25 are exact in binary, and 0.3 is the same literal
  // that was stored.
  EXPECT_EQ(state.HurwitzCoefficient, c.value);  // a rejected value never gets in
}

INSTANTIATE_TEST_SUITE_P(Texts, HurwitzDialog,
                         ::testing::Combine(::testing::Values(HurwitzCase{"0", true, 0.0},
                                                              HurwitzCase{"1", true, 1.0},
                                                              HurwitzCase{"0#5", true, 0.5},
                                                              HurwitzCase{" 2#5E-1 ", true, 0.25},
                                                              HurwitzCase{"1#01", false, 0.3},
                                                              HurwitzCase{"-0#1", false, 0.3},
                                                              HurwitzCase{"1E300", false, 0.3}),
                                            ::testing::Values(',', '.')),
                         [](const auto& p) {
                           return TextName(std::get<0>(p.param).text) +
                                  SeparatorName(std::get<1>(p.param));
                         });

TEST(HurwitzDialog, NotANumberThrowsAndChangesNothing) {
  // With a comma as the separator "0.5" is not a number either, so the point is not accepted as a
  // second spelling.
  for (const char* text : {"abc", "", "0.5"}) {
    AnalysisState state;
    state.HurwitzCoefficient = 0.3;
    EXPECT_TRUE(
        Throws<ConversionError>([&] { AcceptHurwitz(state, text, ','); },
                                std::string("'") + text + "' is not a valid floating point value"));
    EXPECT_EQ(state.HurwitzCoefficient, 0.3);
  }
}

// The confirmation depends only on the flag passed in, and closing without a coefficient says
// nothing, while the weights dialog reports an interrupted entry.
TEST(HurwitzDialog, GuardAndClosing) {
  AnalysisState state;
  EXPECT_EQ(HurwitzGuard(state), kTableWarning);
  state.EstimatesAccepted = true;
  EXPECT_EQ(HurwitzGuard(state), "");
  EXPECT_EQ(HurwitzDialogClosed(true),
            "Коэффициент Гурвица введен. Теперь возможен анализ альтернатив методом Гурвица!");
  EXPECT_EQ(HurwitzDialogClosed(false), "");
}

// ---------------------------------------------------------------- the table of analyses

TEST(AnalysisTable, NamesAndTheTwoAnalysesWithoutScores) {
  const std::pair<const char*, Analysis> names[] = {{"lex", Analysis::Lexicographic},
                                                    {"pareto", Analysis::Pareto},
                                                    {"generalized", Analysis::Generalized},
                                                    {"weighted-sum", Analysis::WeightedSum},
                                                    {"weighted-product", Analysis::WeightedProduct},
                                                    {"gambler", Analysis::Gambler},
                                                    {"cautious", Analysis::Cautious},
                                                    {"hurwitz", Analysis::Hurwitz}};
  // A new analysis fails here until its name is added to the list above.
  ASSERT_EQ(std::size(names), kAnalysisCount);
  for (const auto& [name, analysis] : names) {
    EXPECT_EQ(AnalysisByName(name), analysis) << name;
    EXPECT_EQ(MethodOf(analysis).name, name);
  }
  // Names are matched by exact case, and an unknown or empty one gives no value instead of a
  // default analysis.
  EXPECT_EQ(AnalysisByName("Lex"), std::nullopt);
  EXPECT_EQ(AnalysisByName(""), std::nullopt);
  const AnalysisState state;
  // Neither analysis has a score vector. The ordering still owns a MethodDone entry, while the
  // Pareto set has none, so code that uses the index must allow for its absence.
  EXPECT_EQ(ScoresOf(Analysis::Lexicographic, state), nullptr);
  EXPECT_EQ(ScoresOf(Analysis::Pareto, state), nullptr);
  EXPECT_EQ(MethodOf(Analysis::Lexicographic).index, miLexicographic);
  EXPECT_EQ(MethodOf(Analysis::Pareto).index, std::nullopt);
}

// Every row runs its method, and a score method, and only a score method, has its formula
// for the explanation: the compiler cannot check these where the sanitizers run.
TEST(AnalysisTable, EveryRowHasItsFunctions) {
  for (const AnalysisMethod& row : kAnalysisMethods) {
    // Having an index is not enough to be a score method: the lexicographic ordering has one but
    // produces ranks, so it is excluded by name.
    const bool scores = row.index && row.analysis != Analysis::Lexicographic;
    EXPECT_NE(static_cast<RunFunction>(row.run), nullptr) << row.name;
    EXPECT_EQ(static_cast<FormulaFunction>(row.formula) != nullptr, scores) << row.name;
  }
}

// Which way a row ranks is not restated here but taken from what the scores mean: an
// alternative better on every criterion than another must come before it in every score
// method's line and order, whatever its formula and direction. The best alternative is last,
// so that neither a reversed direction nor scores that came out equal (listed by number) pass.
TEST(AnalysisTable, EveryScoreMethodPutsTheDominantAlternativeFirst) {
  for (const AnalysisMethod& method : kAnalysisMethods) {
    // A missing formula marks the rows without scores, a rule the previous test enforces; here
    // they are skipped.
    if (method.formula == nullptr) continue;
    SCOPED_TRACE(std::string(method.name));
    Board b = MakeBoard(Rows{{2, 1, 3}, {5, 4, 6}, {9, 7, 8}});
    // Weights and coefficient are set for every row, so that no score method stops at its guard.
    // The weights add up to 1.
    b.state.Weights[0] = 0.5;
    b.state.Weights[1] = 0.3;
    b.state.Weights[2] = 0.2;
    b.state.WeightsEntered = true;
    b.state.HurwitzCoefficient = 0.5;
    const AnalysisOutcome out = RunAnalysis(method.analysis, b.state, b.table, true, ',');
    ASSERT_EQ(out.kind, Kind::Line) << out.text;
    const std::array<double, kMaxCount>* scores = ScoresOf(method.analysis, b.state);
    ASSERT_NE(scores, nullptr);
    // ScoreOrder gives alternative numbers counted from 1, best first. Only the 3 entries of the
    // table may take part, or fill values would be ranked too.
    EXPECT_EQ(ScoreOrder(*scores, 3, method), (std::vector<int>{3, 2, 1}))
        << "the row's direction ranks its scores backwards";
    const std::size_t third = out.text.find("Альт.3");
    const std::size_t second = out.text.find("Альт.2");
    const std::size_t first = out.text.find("Альт.1");
    // npos is the largest size_t, so the rising chain that ends below it also proves that all
    // three names were found. Searching by name works because there are under ten alternatives:
    // with more, "Альт.1" would also match "Альт.10".
    EXPECT_TRUE(third < second && second < first && first != std::string::npos)
        << "the line lists the alternatives backwards: " << out.text;
  }
}

// At first both conditions fail and the table's warning must win. Taking the acceptance back at
// the end shows that the right number of criteria does not make up for a table that is not
// accepted.
TEST(ParetoPlotGuard, TableFirstThenTwoCriteria) {
  AnalysisState state;
  state.AlternativeCount = 3;
  state.CriterionCount = 3;
  EXPECT_EQ(ParetoPlotGuard(state), kTableWarning);
  state.EstimatesAccepted = true;
  EXPECT_EQ(ParetoPlotGuard(state),
            "Количество критериев больше двух! Измените количество критериев до двух.");
  state.CriterionCount = 2;
  EXPECT_EQ(ParetoPlotGuard(state), "");
  state.EstimatesAccepted = false;
  EXPECT_EQ(ParetoPlotGuard(state), kTableWarning);
}

}  // namespace
}  // namespace ocenium
