// The steps behind each analysis' line, on the worked examples of the analyses: which
// criterion decided each place, why an alternative is or is not in the Pareto set, and each
// score's formula under both decimal separators, with the tie rule where it decided.

#include "core/analyses/analysis_explain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/analyses/analyses.h"
#include "core/model/conversions.h"
#include "core/model/names.h"
#include "core/model/table_commands.h"
#include "tests/core/accepted_board.h"
#include "tests/core/separator_text.h"

namespace ocenium {
namespace {

using Rows = std::vector<std::vector<int>>;
using test_support::AcceptedBoard;
using test_support::Board;
using test_support::WithSeparator;

// Each inner vector is one alternative and each position in it one criterion, so {{3, 7}, {5, 1}}
// gives Альт.1 the estimates 3 and 7. The board carries both the state and the table that the
// analyses and their explanations take.
Board MakeBoard(const Rows& rows) { return AcceptedBoard(rows); }

// ---------------------------------------------------------------------------------------------
// Lexicographic ordering.

struct LexCase {
  // Also becomes the suffix of the generated test's name, so it must be unique within its list and
  // hold only letters, digits and underscores.
  const char* name;
  Rows rows;
  // One text per step, best place first. A group that no criterion separates shares a single step
  // and so a single text.
  std::vector<std::string> texts;
  // Numbers, counted from 1, of the alternatives ranked below a group that stopped the ordering.
  // Empty when everyone got a place or the group took the last ones.
  std::vector<int> unplaced;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LexCase. Without it a failure would show the parameter as raw bytes instead of the case name.
void PrintTo(const LexCase& c, std::ostream* os) { *os << c.name; }

// Each place starts again at criterion 1 with those still unplaced. In the first case 5 and 5 tie
// on criterion 1 and 4 beats 1 on criterion 2, so Альт.3 is first; Альт.2 then beats Альт.1 by 5
// to 3 on criterion 1 alone. The last case narrows 10, 10, 10, 4 to three leaders, keeps all three
// at 0, and drops Альт.3 only on criterion 3, where it has 2 against 3.
std::vector<LexCase> LexCases() {
  return {
      {"SecondCriterionBreaksTheTie",
       {{3, 7}, {5, 1}, {5, 4}},
       {"Место 1: Альт.3, решил критерий 2. Критерий 1: Альт.1 = 3, Альт.2 = 5, Альт.3 = 5 → "
        "лучшие Альт.2 и Альт.3 (5); критерий 2: Альт.2 = 1, Альт.3 = 4 → лучшая Альт.3 (4).",
        "Место 2: Альт.2, решил критерий 1. Критерий 1: Альт.1 = 3, Альт.2 = 5 → лучшая Альт.2 "
        "(5).",
        "Место 3: Альт.1 — осталась одна."},
       {}},
      {"IdenticalPairBelowTheFirst",
       {{5, 5}, {5, 5}, {9, 0}},
       {"Место 1: Альт.3, решил критерий 1. Критерий 1: Альт.1 = 5, Альт.2 = 5, Альт.3 = 9 → "
        "лучшая Альт.3 (9).",
        "Места 2–3: Альт.1 и Альт.2 — ни один критерий их не различает. Критерий 1: Альт.1 = 5, "
        "Альт.2 = 5 → лучшие Альт.1 и Альт.2 (5); критерий 2: Альт.1 = 5, Альт.2 = 5 → лучшие "
        "Альт.1 и Альт.2 (5). Упорядочение остановлено."},
       {}},
      {"IdenticalPairOnTopLeavesTheRestUnplaced",
       {{5, 5}, {5, 5}, {1, 0}},
       {"Места 1–2: Альт.1 и Альт.2 — ни один критерий их не различает. Критерий 1: Альт.1 = 5, "
        "Альт.2 = 5, Альт.3 = 1 → лучшие Альт.1 и Альт.2 (5); критерий 2: Альт.1 = 5, Альт.2 = "
        "5 → лучшие Альт.1 и Альт.2 (5). Упорядочение остановлено; без места остаются Альт.3."},
       {3}},
      {"GroupNarrowedAtTheLastCriterion",
       {{10, 0, 3}, {10, 0, 3}, {10, 0, 2}, {4, 9, 9}},
       {"Места 1–2: Альт.1 и Альт.2 — ни один критерий их не различает. Критерий 1: Альт.1 = "
        "10, Альт.2 = 10, Альт.3 = 10, Альт.4 = 4 → лучшие Альт.1, Альт.2 и Альт.3 (10); "
        "критерий 2: Альт.1 = 0, Альт.2 = 0, Альт.3 = 0 → лучшие Альт.1, Альт.2 и Альт.3 (0); "
        "критерий 3: Альт.1 = 3, Альт.2 = 3, Альт.3 = 2 → лучшие Альт.1 и Альт.2 (3). "
        "Упорядочение остановлено; без места остаются Альт.3 и Альт.4."},
       {3, 4}},
  };
}

class LexExplainTest : public testing::TestWithParam<LexCase> {};

TEST_P(LexExplainTest, PlacesAsWrittenByHand) {
  Board b = MakeBoard(GetParam().rows);
  // Made before Lexicographic runs on this board, so the steps cannot lean on ranks that the
  // analysis has yet to write.
  const LexExplanation explanation = ExplainLexicographic(b.state, b.table);
  std::vector<std::string> texts;
  for (const LexPlaceStep& step : explanation.places) texts.push_back(step.text);
  EXPECT_EQ(texts, GetParam().texts);
  EXPECT_EQ(explanation.unplaced, GetParam().unplaced);
  // The places agree with the analysis itself.
  const AnalysisOutcome outcome = Lexicographic(b.state, b.table);
  for (const LexPlaceStep& step : explanation.places) {
    // A blocked step has several alternatives and no single rank to compare, so it is matched
    // against the kind of the outcome instead.
    if (step.blocked) {
      EXPECT_EQ(outcome.kind, AnalysisOutcome::Kind::Duplicates);
    } else {
      // An unblocked step names one alternative. Alternative numbers count from 1 and LexRank from
      // 0: in the first case Альт.3 at place 1 means LexRank[2] == 1.
      EXPECT_EQ(b.state.LexRank[static_cast<std::size_t>(step.alternatives.front() - 1)],
                step.place);
    }
  }
}

// The lambda receives GoogleTest's parameter info, whose own field is also called param, hence
// param.param for the case itself.
INSTANTIATE_TEST_SUITE_P(Explain, LexExplainTest, testing::ValuesIn(LexCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Pareto set.

struct ParetoCase {
  const char* name;
  Rows rows;
  std::vector<std::string> texts;
};

void PrintTo(const ParetoCase& c, std::ostream* os) { *os << c.name; }

// An alternative is a member when it holds the maximum of a criterion on which somebody scores
// lower; sharing that maximum is enough. So Альт.2 with {5, 1} is in beside Альт.3 with {5, 4},
// both holding 5 over the 3 of Альт.1. The expected text names the lowest-numbered alternative
// that scores lower. A non-member gets one clause per criterion: who beats it, or that all are
// equal there.
std::vector<ParetoCase> ParetoCases() {
  return {
      {"ShareOfAMaximumOrAnotherCriterion",
       {{3, 7}, {5, 1}, {5, 4}},
       {"Альт.1 входит: по критерию 2 у нее наибольшая оценка 7, у Альт.2 ниже (1).",
        "Альт.2 входит: по критерию 1 у нее наибольшая оценка 5, у Альт.1 ниже (3).",
        "Альт.3 входит: по критерию 1 у нее наибольшая оценка 5, у Альт.1 ниже (3)."}},
      // Альт.2 is dominated by nobody and still out: it holds no maximum.
      {"UndominatedWithoutAMaximum",
       {{10, 40}, {20, 30}, {30, 20}},
       {"Альт.1 входит: по критерию 2 у нее наибольшая оценка 40, у Альт.2 ниже (30).",
        "Альт.2 не входит: критерий 1: 20 < 30 у Альт.3; критерий 2: 30 < 40 у Альт.1.",
        "Альт.3 входит: по критерию 1 у нее наибольшая оценка 30, у Альт.1 ниже (10)."}},
      {"ConstantColumnsMakeNobodyAMember",
       {{0, 7}, {0, 7}},
       {"Альт.1 не входит: критерий 1: у всех 0; критерий 2: у всех 7.",
        "Альт.2 не входит: критерий 1: у всех 0; критерий 2: у всех 7."}},
  };
}

class ParetoExplainTest : public testing::TestWithParam<ParetoCase> {};

TEST_P(ParetoExplainTest, MembersAndReasons) {
  const Board b = MakeBoard(GetParam().rows);
  std::vector<std::string> texts;
  // The loop may run over a field of the returned temporary because binding to a data member keeps
  // the whole object alive. A function returning a reference to the steps would not give that
  // guarantee before C++23.
  for (const ParetoStep& step : ExplainPareto(b.state, b.table).steps) texts.push_back(step.text);
  EXPECT_EQ(texts, GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(Explain, ParetoExplainTest, testing::ValuesIn(ParetoCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Score methods: formulas with the alternative's numbers, in the line's number format.

struct ScoreCase {
  const char* name;
  // Selects both the analysis that fills the scores and the formula that ExplainScores writes out.
  MethodIndex method;
  Rows rows;
  std::vector<std::string> steps;  // '#' is the separator in use
  // One text per group of scores that look the same as shown. Empty when all the shown scores
  // differ.
  std::vector<std::string> ties;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

// The two-criterion weighted cases rely on the 0.25 and 0.75 set in the test: 60 × 0.25 + 80 ×
// 0.75 = 15 + 60 = 75. Only these two weights are set, so the three-criterion case uses a method
// whose formula has no weights. There 170 / 3 is shown to 15 significant digits, 56.6666666666667.
std::vector<ScoreCase> ScoreCases() {
  // Shared so that the methods can be compared on one table: the average ties Альт.1 and Альт.3 at
  // 70, while the weighted sum separates them as 75 and 70.
  const Rows example = {{60, 80}, {90, 40}, {70, 70}};
  return {
      {"GeneralizedWithTheTieRule",
       miGeneralized,
       example,
       {"Альт.1: (60 + 80) / 2 = 70", "Альт.2: (90 + 40) / 2 = 65", "Альт.3: (70 + 70) / 2 = 70"},
       {"Альт.1 и Альт.3: оценки равны (70), выше стоит альтернатива с меньшим номером."}},
      {"GeneralizedThreeCriteria",
       miGeneralized,
       {{50, 60, 60}, {60, 90, 45}},
       {"Альт.1: (50 + 60 + 60) / 3 = 56#6666666666667", "Альт.2: (60 + 90 + 45) / 3 = 65"},
       {}},
      {"WeightedSum",
       miWeightedSum,
       example,
       {"Альт.1: 60 × 0#25 + 80 × 0#75 = 75", "Альт.2: 90 × 0#25 + 40 × 0#75 = 52#5",
        "Альт.3: 70 × 0#25 + 70 × 0#75 = 70"},
       {}},
      {"WeightedProduct",
       miWeightedProduct,
       example,
       {"Альт.1: 60^0#25 × 80^0#75 = 74#448388728168",
        "Альт.2: 90^0#25 × 40^0#75 = 48#9897948556636", "Альт.3: 70^0#25 × 70^0#75 = 70"},
       {}},
      {"WeightedProductIdenticalRowsTie",
       miWeightedProduct,
       {{30, 50}, {60, 80}, {30, 50}},
       {"Альт.1: 30^0#25 × 50^0#75 = 44#0055868396697",
        "Альт.2: 60^0#25 × 80^0#75 = 74#448388728168",
        "Альт.3: 30^0#25 × 50^0#75 = 44#0055868396697"},
       {"Альт.1 и Альт.3: оценки равны (44#0055868396697), выше стоит альтернатива с меньшим "
        "номером."}},
      {"Gambler",
       miGambler,
       example,
       {"Альт.1: max(60; 80) = 80", "Альт.2: max(90; 40) = 90", "Альт.3: max(70; 70) = 70"},
       {}},
      {"CautiousThreeWayTie",
       miCautious,
       {{5, 9}, {9, 5}, {5, 5}},
       {"Альт.1: min(5; 9) = 5", "Альт.2: min(9; 5) = 5", "Альт.3: min(5; 5) = 5"},
       {"Альт.1, Альт.2 и Альт.3: оценки равны (5), выше стоит альтернатива с меньшим номером."}},
      {"Hurwitz",
       miHurwitz,
       example,
       {"Альт.1: 0#25 × min(60; 80) + 0#75 × max(60; 80) = 0#25 × 60 + 0#75 × 80 = 75",
        "Альт.2: 0#25 × min(90; 40) + 0#75 × max(90; 40) = 0#25 × 40 + 0#75 × 90 = 77#5",
        "Альт.3: 0#25 × min(70; 70) + 0#75 × max(70; 70) = 0#25 × 70 + 0#75 × 70 = 70"},
       {}},
  };
}

class ScoreExplainTest : public testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreExplainTest, FormulasUnderBothSeparators) {
  const ScoreCase& c = GetParam();
  for (char separator : {',', '.'}) {
    // A new board for each separator, so nothing written during the comma pass can make the point
    // pass succeed.
    Board b = MakeBoard(c.rows);
    // Both weights are exact binary fractions that sum to 1, which keeps sums such as 52.5 free of
    // rounding noise in the expected texts.
    b.state.Weights[0] = 0.25;
    b.state.Weights[1] = 0.75;
    b.state.WeightsEntered = true;
    // The coefficient multiplies the minimum and its complement the maximum: for 90 and 40 that is
    // 0.25 × 40 + 0.75 × 90 = 10 + 67.5 = 77.5.
    b.state.HurwitzCoefficient = 0.25;
    // The analysis has to run before ExplainScores, which takes the scores from the state and does
    // not fill them in for the caller.
    switch (c.method) {
      case miGeneralized:
        Generalized(b.state, b.table, separator);
        break;
      case miWeightedSum:
        WeightedSum(b.state, b.table, separator);
        break;
      case miWeightedProduct:
        WeightedProduct(b.state, b.table, separator);
        break;
      case miGambler:
        Gambler(b.state, b.table, separator);
        break;
      case miCautious:
        Cautious(b.state, b.table, separator);
        break;
      case miHurwitz:
        Hurwitz(b.state, b.table, true, separator);
        break;
      // This ordering gives places, not scores, and no entry of ScoreCases uses it.
      case miLexicographic:
        break;
    }
    const ScoreExplanation explanation = ExplainScores(c.method, b.state, b.table, separator);
    std::vector<std::string> steps;
    for (const ScoreStep& step : explanation.steps) steps.push_back(step.text);
    std::vector<std::string> expected;
    for (const std::string& text : c.steps) expected.push_back(WithSeparator(text, separator));
    // The streamed separator tells which of the two passes failed, as both run inside one test.
    EXPECT_EQ(steps, expected) << separator;
    std::vector<std::string> ties;
    for (const ScoreTie& tie : explanation.ties) ties.push_back(tie.text);
    // The vector still holds the expected formulas; without clearing it they would be compared as
    // ties.
    expected.clear();
    for (const std::string& text : c.ties) expected.push_back(WithSeparator(text, separator));
    EXPECT_EQ(ties, expected) << separator;
  }
}

INSTANTIATE_TEST_SUITE_P(Explain, ScoreExplainTest, testing::ValuesIn(ScoreCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// Scores that agree in the 15 shown digits but not in the last binary digits: the larger goes
// first, and the explanation says why rather than claim the tie rule.
TEST(ScoreExplain, NearTieExplainedByTheHiddenDigits) {
  // The scores are written by hand rather than computed, because identical rows would give
  // identical scores and never the one-step difference needed here.
  AnalysisState state;
  state.AlternativeCount = 2;
  state.CriterionCount = 2;
  state.WeightedProductScores[0] = 50.0;
  // The next double above 50 is larger by about 7.1e-15. Fifteen significant digits leave 13
  // decimals for 50, so both scores are shown as 50.
  state.WeightedProductScores[1] = std::nextafter(50.0, 100.0);
  state.Weights[0] = 0.5;
  state.Weights[1] = 0.5;
  Board b = MakeBoard({{50, 50}, {50, 50}});
  // This replaces the whole state that MakeBoard prepared, so the accepted flag has to be set
  // after it, not before.
  b.state = state;
  b.state.EstimatesAccepted = true;
  const ScoreExplanation explanation = ExplainScores(miWeightedProduct, b.state, b.table, ',');
  ASSERT_EQ(explanation.ties.size(), 1u);
  EXPECT_FALSE(explanation.ties[0].equal);
  // The order follows the scores, not the numbers: Альт.2 holds the larger one. Under the tie rule
  // it would be 1, 2.
  EXPECT_EQ(explanation.ties[0].alternatives, (std::vector<int>{2, 1}));
  EXPECT_EQ(explanation.ties[0].text,
            "Альт.2 и Альт.1: оценки совпадают в показанных знаках (50), но различаются в "
            "последних двоичных разрядах; выше стоит большая.");
}

// ---------------------------------------------------------------------------------------------
// Random tables: every step the explanations show leads to what the analyses wrote. Few
// distinct estimates make ties, blocking groups and empty Pareto sets common.

Rows RandomRows(std::mt19937& random) {
  std::uniform_int_distribution<int> count(kMinCount, 7);
  std::uniform_int_distribution<int> estimate(0, 3);
  Rows rows(static_cast<std::size_t>(count(random)));
  // Drawn once, before the loop, so that all rows have the same number of criteria.
  const int m = count(random);
  for (auto& row : rows) {
    for (int k = 0; k < m; ++k) row.push_back(estimate(random));
  }
  return rows;
}

TEST(ExplainRandomTables, StepsReachTheLinesOfTheAnalyses) {
  // The fixed seed repeats the same tables on each run with a given standard library.
  // Distributions may differ between libraries, and adding or reordering draws in RandomRows
  // changes the tables that follow.
  std::mt19937 random(23);
  for (int round = 0; round < 3000; ++round) {
    const Rows rows = RandomRows(random);
    Board b = MakeBoard(rows);
    const int n = b.state.AlternativeCount;
    // Takes the criterion first and the alternative second, both counted from 1, although the rows
    // are stored by alternative. Swapped arguments would still compile.
    const auto at = [&rows](int criterion, int alternative) {
      return rows[static_cast<std::size_t>(alternative - 1)]
                 [static_cast<std::size_t>(criterion - 1)];
    };
    SCOPED_TRACE(testing::PrintToString(rows));

    const AnalysisOutcome lex = Lexicographic(b.state, b.table);
    const LexExplanation places = ExplainLexicographic(b.state, b.table);
    // Alternatives that earlier steps have placed. Each step's candidates are rebuilt without
    // them, which is how the check replays the ordering independently of the explanation's own
    // leaders.
    std::vector<int> placed;
    for (const LexPlaceStep& step : places.places) {
      // Each round compares the unplaced alternatives from criterion 1, each pass over the
      // leaders of the one before, and ends with the step's alternatives alone in the lead.
      std::vector<int> candidates;
      for (int i = 1; i <= n; ++i) {
        if (std::find(placed.begin(), placed.end(), i) == placed.end()) candidates.push_back(i);
      }
      // A step for the last remaining alternative may have no comparisons; the candidates then
      // already consist of it alone.
      for (std::size_t p = 0; p < step.comparisons.size(); ++p) {
        const LexComparison& pass = step.comparisons[p];
        // Passes must start at criterion 1 and skip none, even one where all candidates are equal.
        EXPECT_EQ(pass.criterion, static_cast<int>(p) + 1);
        std::vector<int> leaders;
        // Below the smallest estimate, 0, so the first candidate always replaces it.
        int maximum = -1;
        for (int i : candidates) maximum = std::max(maximum, at(pass.criterion, i));
        for (int i : candidates) {
          if (at(pass.criterion, i) == maximum) leaders.push_back(i);
        }
        EXPECT_EQ(pass.maximum, maximum);
        EXPECT_EQ(pass.leaders, leaders);
        candidates = leaders;
      }
      EXPECT_EQ(candidates, step.alternatives);
      // A blocked group is not added to the placed ones. The ordering stops there, and the checks
      // below expect such a step at the end.
      if (!step.blocked) {
        EXPECT_EQ(b.state.LexRank[static_cast<std::size_t>(step.alternatives.front() - 1)],
                  step.place);
        placed.push_back(step.alternatives.front());
      }
    }
    // A line means a complete ordering: one placed alternative for each of the n, and nobody left
    // over.
    if (lex.kind == AnalysisOutcome::Kind::Line) {
      EXPECT_EQ(static_cast<int>(placed.size()), n);
      EXPECT_TRUE(places.unplaced.empty());
    } else {
      ASSERT_EQ(lex.kind, AnalysisOutcome::Kind::Duplicates);
      // These two stop the test early, since back() on an empty list is undefined and an unblocked
      // last step has no group to name.
      ASSERT_FALSE(places.places.empty());
      ASSERT_TRUE(places.places.back().blocked);
      // The analysis joins all names with " и ", even three or more, while the step's text puts
      // commas before the last name. The list is therefore rebuilt here instead of being searched
      // for in the step.
      std::string list;
      for (int i : places.places.back().alternatives)
        list += (list.empty() ? "" : " и ") + AlternativeName(i);
      EXPECT_EQ(list, lex.text);
    }

    const AnalysisOutcome pareto = ParetoSet(b.state, b.table);
    const ParetoExplanation members = ExplainPareto(b.state, b.table);
    ASSERT_EQ(static_cast<int>(members.steps.size()), n);
    std::string named;
    int memberCount = 0;
    for (const ParetoStep& step : members.steps) {
      const int q = step.alternative;
      if (step.member) {
        named += AlternativeName(q) + ", ";
        ++memberCount;
        // Without a reason the loop below would have nothing to check, and a wrong member could
        // pass.
        ASSERT_FALSE(step.reasons.empty());
      }
      for (const ParetoReason& why : step.reasons) {
        // Both bounds start from the alternative's own estimate and widen over the column, so they
        // need no sentinel values.
        int high = at(why.criterion, q);
        int low = high;
        for (int s = 1; s <= n; ++s) {
          high = std::max(high, at(why.criterion, s));
          low = std::min(low, at(why.criterion, s));
        }
        EXPECT_EQ(why.value, at(why.criterion, q));
        switch (why.kind) {
          case ParetoReason::Kind::Holds:
            EXPECT_TRUE(step.member);
            EXPECT_EQ(why.value, high);
            // The strict inequality is what rules out a constant column, where everybody holds the
            // maximum and nobody becomes a member by it.
            EXPECT_LT(why.otherValue, why.value);
            EXPECT_EQ(at(why.criterion, why.other), why.otherValue);
            break;
          case ParetoReason::Kind::Beaten:
            // The one named must hold the column's maximum, not merely score higher: for 10, 20,
            // 30 the reason against 10 has to cite 30.
            EXPECT_EQ(why.otherValue, high);
            EXPECT_LT(why.value, high);
            EXPECT_EQ(at(why.criterion, why.other), high);
            break;
          case ParetoReason::Kind::Constant:
            EXPECT_EQ(low, high);
            break;
        }
      }
    }
    // The line names the members in ascending order ("Альт.1, Альт.3, "), one alone without
    // the comma.
    if (memberCount >= 2) {
      EXPECT_NE(pareto.text.find(named), std::string::npos) << pareto.text;
    } else if (memberCount == 1) {
      // The last two characters of the collected names are the ", " separator. What remains is
      // compared with the end of the line, so a single member has to be the last thing the line
      // says.
      EXPECT_EQ(pareto.text.substr(pareto.text.size() - (named.size() - 2)),
                named.substr(0, named.size() - 2));
    } else {
      // Nobody is a member only when every criterion is constant, that is, when all rows are
      // identical.
      EXPECT_EQ(pareto.text.find(AlternativeName(1)), std::string::npos) << pareto.text;
    }
  }
}

}  // namespace
}  // namespace ocenium
