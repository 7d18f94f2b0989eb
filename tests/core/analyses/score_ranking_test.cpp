/*
 * Checks the text and order in which ReportScoreRanking and ScoreOrder rank alternatives by score.
 * A table of cases with double scores runs through one parameterised test, and two plain tests
 * cover whole-number scores, hidden scores and the lower-is-better direction. The tests pass a
 * full kMaxCount array with a count n, and entries past n hold values that would alter the result
 * if they were read. Row sets the prefix, score display and direction for each call.
 */
#include "core/analyses/score_ranking.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/analyses/analyses.h"

namespace ocenium {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct RankCase {
  const char* name;
  std::vector<double> scores;
  // Passed on unchecked and free to disagree with scores.size(): 25 comes with no scores and is
  // cut to the 20 entries there are, -3 comes with two and leaves the bare prefix.
  int n;
  std::string line;
};

void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

// A method's row with its own line prefix, scores shown or not, and direction.
AnalysisMethod Row(std::string_view prefix, bool showScores,
                   ScoreDirection direction = ScoreDirection::HigherIsBetter) {
  // A copy, so the overrides below stay out of the method it starts from.
  AnalysisMethod row = MethodOf(Analysis::Generalized);
  row.linePrefix = prefix;
  row.showScores = showScores;
  row.direction = direction;
  return row;
}

class Ranking : public ::testing::TestWithParam<RankCase> {};

TEST_P(Ranking, ListsEachAlternativeOnceBestFirst) {
  const RankCase& c = GetParam();
  std::array<double, kMaxCount> scores;
  scores.fill(1000.0);  // entries beyond n never take part
  // The copy has no bound of its own, so a case may hold at most kMaxCount scores.
  std::copy(c.scores.begin(), c.scores.end(), scores.begin());
  EXPECT_EQ(ReportScoreRanking(scores, c.n, Row("P: ", true), ','), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, Ranking,
    ::testing::Values(
        RankCase{
            "TiesByNumber", {5, 7, 5, 7}, 4, "P: Альт.2(7) -> Альт.4(7) -> Альт.1(5) -> Альт.3(5)"},
        RankCase{"LastBinaryDigitCounts",
                 {0.30000000000000004, 0.3},
                 2,
                 "P: Альт.1(0,3) -> Альт.2(0,3)"},
        RankCase{"ZeroAndMinusZeroTie", {-0.0, 0.0}, 2, "P: Альт.1(0) -> Альт.2(0)"},
        // -1 and -2, a scan's start for the best and its mark of a listed entry, are ordinary
        // scores here.
        RankCase{
            "StartAndMarkValues", {-2, -1, -3}, 3, "P: Альт.2(-1) -> Альт.1(-2) -> Альт.3(-3)"},
        RankCase{"AllBelowStart", {-5, -5}, 2, "P: Альт.1(-5) -> Альт.2(-5)"},
        RankCase{"NaNLast",
                 {kNaN, 1, kNaN, -kInf},
                 4,
                 "P: Альт.2(1) -> Альт.4(-INF) -> Альт.1(NAN) -> Альт.3(NAN)"},
        RankCase{"Infinity", {1, kInf}, 2, "P: Альт.2(INF) -> Альт.1(1)"},
        RankCase{
            "CountAboveTheArrays",
            {},
            25,
            "P: Альт.1(1000) -> Альт.2(1000) -> Альт.3(1000) -> Альт.4(1000) -> Альт.5(1000) -> "
            "Альт.6(1000) -> Альт.7(1000) -> Альт.8(1000) -> Альт.9(1000) -> Альт.10(1000) -> "
            "Альт.11(1000) -> Альт.12(1000) -> Альт.13(1000) -> Альт.14(1000) -> "
            "Альт.15(1000) -> Альт.16(1000) -> Альт.17(1000) -> Альт.18(1000) -> "
            "Альт.19(1000) -> Альт.20(1000)"},
        RankCase{"NegativeCount", {1, 2}, -3, "P: "}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(WholeRanking, ScoresAsWholeNumbersOrHidden) {
  std::array<std::int32_t, kMaxCount> whole;
  // -1 beats both -2 and INT_MIN, so an entry read past the count of 3 would show up in the order.
  whole.fill(-1);
  whole[0] = INT_MIN;
  whole[1] = -2;
  whole[2] = INT_MAX;
  EXPECT_EQ(ReportScoreRanking(whole, 3, Row("W: ", true), ','),
            "W: Альт.3(2147483647) -> Альт.2(-2) -> Альт.1(-2147483648)");
  EXPECT_EQ(ReportScoreRanking(whole, 3, Row("W: ", false), ','), "W: Альт.3 -> Альт.2 -> Альт.1");
}

// A method whose lower scores are better (a regret, a cost): the lowest first, equal scores by
// ascending number, a NaN still last.
TEST(ScoreRanking, LowerIsBetterReversesOnlyTheComparison) {
  // The unused entries stay 0, lower than 1.5, and would come first here if they were counted.
  std::array<double, kMaxCount> scores{};
  scores[0] = 5.0;
  scores[1] = std::nan("");
  scores[2] = 1.5;
  scores[3] = 5.0;
  // ScoreOrder gives numbers counted from 1: 1.5 is alternative 3, the two fives are 1 and 4, the
  // NaN is 2.
  EXPECT_EQ(ScoreOrder(scores, 4, Row("L: ", true, ScoreDirection::LowerIsBetter)),
            (std::vector<int>{3, 1, 4, 2}));
  EXPECT_EQ(ReportScoreRanking(scores, 4, Row("L: ", true, ScoreDirection::LowerIsBetter), ','),
            "L: Альт.3(1,5) -> Альт.1(5) -> Альт.4(5) -> Альт.2(NAN)");
  // The same scores with higher better: only 3 moves, while the tie 1, 4 and the final NaN keep
  // their order.
  EXPECT_EQ(ScoreOrder(scores, 4, Row("L: ", true)), (std::vector<int>{1, 4, 3, 2}));
}

}  // namespace
}  // namespace ocenium
