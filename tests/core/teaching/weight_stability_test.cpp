// The intervals of one importance coefficient within which the weighted sum's and product's
// winner, and whole order, stay: ends written by hand for two criteria, ties on the ends, the
// whole (0, 1), and random tables checked against the scores just inside and outside each end.

#include "core/teaching/weight_stability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/model/conversions.h"
#include "core/model/table_commands.h"
#include "tests/core/accepted_board.h"
#include "tests/core/separator_text.h"

namespace ocenium {
namespace {

using Rows = std::vector<std::vector<int>>;
using test_support::AcceptedBoard;
using test_support::Board;
using test_support::WithSeparator;

Board MakeBoard(const Rows& rows, const std::vector<std::string>& weights, char separator) {
  Board b = AcceptedBoard(rows);
  for (std::size_t k = 0; k < weights.size(); ++k) {
    b.state.Weights[k] = StrToFloat(weights[k], separator);
  }
  b.state.WeightsEntered = true;
  return b;
}

struct Case {
  const char* name;
  WeightedKind kind;
  Rows rows;
  std::vector<std::string> weights;  // '#' is the separator in use
  int criterion;
  std::string first;  // the interval as shown, '#' the separator
  std::string order;
  std::string lowFraction;  // "" when the end is irrational
  std::string highFraction;
  std::vector<int> highTying;  // who equals the winner at the upper end of `first`
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> Cases() {
  const Rows example = {{60, 80}, {90, 40}, {70, 70}};
  return {
      // 80 - 20t against 70: equal at 1/2, where Альт.1 keeps first place by its number.
      {"SumTieOnTheEndBelongsToTheLowerNumber",
       WeightedKind::Sum,
       example,
       {"0#25", "0#75"},
       1,
       "(0; 0#5]",
       "(0; 0#5]",
       "0/1",
       "1/2",
       {3}},
      // The same table numbered the other way round: the tie now goes to the other one.
      {"SumTieOnTheEndWithTheHigherNumberIsOpen",
       WeightedKind::Sum,
       {{70, 70}, {90, 40}, {60, 80}},
       {"0#25", "0#75"},
       1,
       "(0; 0#5)",
       "(0; 0#5)",
       "0/1",
       "1/2",
       {1}},
      {"SumOtherCriterionMirrors",
       WeightedKind::Sum,
       example,
       {"0#25", "0#75"},
       2,
       "[0#5; 1)",
       "[0#5; 1)",
       "1/2",
       "1/1",
       {}},
      // 80 - 20t = 40 + 50t at 4/7 = 0,571428...: rounded up to 0,5715, so a round bracket.
      {"SumEndRoundedOutward",
       WeightedKind::Sum,
       {{60, 80}, {90, 40}},
       {"0#25", "0#75"},
       1,
       "(0; 0#5715)",
       "(0; 0#5715)",
       "0/1",
       "4/7",
       {2}},
      // The best on every criterion stays first wherever the coefficient goes; the others
      // meet at the typed 0,5 itself, so the order holds only up to there.
      {"SumWinnerNeverChanges",
       WeightedKind::Sum,
       {{90, 90}, {10, 20}, {20, 10}},
       {"0#5", "0#5"},
       1,
       "(0; 1)",
       "(0; 0#5]",
       "0/1",
       "1/1",
       {}},
      // Three criteria: the other two are rescaled together, 100t against 50(1 - t).
      {"SumThreeCriteriaRescaled",
       WeightedKind::Sum,
       {{100, 0, 0}, {0, 50, 50}},
       {"0#2", "0#4", "0#4"},
       1,
       "(0; 0#3334)",
       "(0; 0#3334)",
       "0/1",
       "1/3",
       {1}},
      {"SumCriterionThatCannotMatter",
       WeightedKind::Sum,
       {{100, 0, 0}, {0, 50, 50}},
       {"0#2", "0#4", "0#4"},
       2,
       "(0; 1)",
       "(0; 1)",
       "0/1",
       "1/1",
       {}},
      // 60^t 80^(1-t) = 70 at t = ln(8/7) / ln(4/3) = 0,46416...: irrational, rounded down.
      {"ProductIrrationalEnd",
       WeightedKind::Product,
       example,
       {"0#25", "0#75"},
       1,
       "(0; 0#4642)",
       "(0; 0#4642)",
       "0/1",
       "",
       {3}},
      // 2^(4 - 2t) = 2^3 at t = 1/2 exactly: the product's crossing can be a fraction, and the
      // tie at the typed coefficient keeps Альт.1 ahead by its number.
      {"ProductExactEndAtTheTypedCoefficient",
       WeightedKind::Product,
       {{4, 16}, {8, 8}},
       {"0#5", "0#5"},
       1,
       "(0; 0#5]",
       "(0; 0#5]",
       "0/1",
       "1/2",
       {2}},
      // A zero estimate makes the product 0 for every coefficient: nothing ever crosses it.
      {"ProductZeroNeverCrosses",
       WeightedKind::Product,
       {{0, 100}, {50, 50}},
       {"0#5", "0#5"},
       2,
       "(0; 1)",
       "(0; 1)",
       "0/1",
       "1/1",
       {}},
      // Typed with an exponent: 25E-2 is 0,25.
      {"ExponentFormTyped",
       WeightedKind::Sum,
       example,
       {"25E-2", "0#75"},
       1,
       "(0; 0#5]",
       "(0; 0#5]",
       "0/1",
       "1/2",
       {3}},
  };
}

class StabilityTest : public testing::TestWithParam<Case> {};

TEST_P(StabilityTest, IntervalsAsWrittenByHand) {
  const Case& c = GetParam();
  for (char separator : {',', '.'}) {
    std::vector<std::string> weights;
    for (const std::string& w : c.weights) weights.push_back(WithSeparator(w, separator));
    const Board b = MakeBoard(c.rows, weights, separator);
    ASSERT_TRUE(StabilityWeightsSupported(weights, separator));
    const StabilityReport report = WeightStability(c.kind, b.state, b.table, weights, separator);
    ASSERT_EQ(report.criteria.size(), c.rows.front().size());
    const CriterionStability& item = report.criteria[static_cast<std::size_t>(c.criterion - 1)];
    EXPECT_EQ(item.first.text, WithSeparator(c.first, separator)) << separator;
    EXPECT_EQ(item.order.text, WithSeparator(c.order, separator)) << separator;
    EXPECT_EQ(item.first.low.fraction, c.lowFraction);
    EXPECT_EQ(item.first.high.fraction, c.highFraction);
    EXPECT_EQ(item.first.high.tying, c.highTying);
  }
}

INSTANTIATE_TEST_SUITE_P(WeightStability, StabilityTest, testing::ValuesIn(Cases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(WeightStability, LineOfACriterion) {
  const Board b = MakeBoard({{60, 80}, {90, 40}, {70, 70}}, {"0,25", "0,75"}, ',');
  const StabilityReport report =
      WeightStability(WeightedKind::Sum, b.state, b.table, {"0,25", "0,75"}, ',');
  EXPECT_EQ(report.order, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(report.criteria[0].text,
            "Критерий 1 (0,25): первое место Альт.1 — (0; 0,5] (при 0,5 с ней равна Альт.3); "
            "весь порядок — (0; 0,5].");
}

TEST(WeightStability, TooManyDecimalsNotSupported) {
  EXPECT_TRUE(StabilityWeightsSupported({"0,333333333333333333", "0,666666666666666667"}, ','));
  EXPECT_FALSE(StabilityWeightsSupported({"0,3333333333333333333", "0,6666666666666666667"}, ','));
  EXPECT_FALSE(StabilityWeightsSupported({"1E-30", "0,5"}, ','));
  // Trailing zeros carry no digits.
  EXPECT_TRUE(StabilityWeightsSupported({"0,5000000000000000000000", "0,5"}, ','));
}

// The coefficients are read in the grammar of StrToFloat: whatever it refuses is not supported,
// and whatever it reads within the digit limit is.
TEST(WeightStability, CoefficientsReadAsStrToFloatReadsThem) {
  struct Coefficient {
    const char* text;
    bool supported;
  };
  const Coefficient cases[] = {
      {"", false},
      {"+", false},
      {" ", false},
      {"e5", false},
      {",", true},
      {" 0,5 ", true},
      {"+0,5", true},
      {"5E-1", true},
      {"-0,5", false},
      {"0.5", false},
      {"1e18", true},
      {"1e19", false},
      {"1e999999999999", false},
  };
  for (const Coefficient& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StabilityWeightsSupported({c.text, "0,5"}, ','), c.supported);
    bool converts = true;
    try {
      (void)StrToFloat(c.text, ',');
    } catch (const ConversionError&) {
      converts = false;
    }
    if (c.supported) {
      EXPECT_TRUE(converts);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Random tables against the scores themselves: inside each end the order is the typed one,
// just past an end that is not 0 or 1 it is not.

long double Score(WeightedKind kind, const std::vector<int>& row, const std::vector<double>& w,
                  std::size_t j, long double t) {
  long double total = kind == WeightedKind::Sum ? 0.0L : 1.0L;
  for (std::size_t k = 0; k < row.size(); ++k) {
    const long double weight =
        k == j ? t : static_cast<long double>(w[k]) * (1.0L - t) / (1.0L - w[j]);
    if (kind == WeightedKind::Sum) {
      total += row[k] * weight;
    } else {
      total *= std::pow(static_cast<long double>(row[k]), weight);
    }
  }
  return total;
}

std::vector<int> OrderAt(WeightedKind kind, const Rows& rows, const std::vector<double>& w,
                         std::size_t j, long double t) {
  std::vector<long double> scores;
  for (const auto& row : rows) scores.push_back(Score(kind, row, w, j, t));
  std::vector<int> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i) + 1;
  // Scores equal in exact arithmetic can differ in the last digits here; they tie, and the
  // lower number goes first.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const long double sa = scores[static_cast<std::size_t>(a - 1)];
    const long double sb = scores[static_cast<std::size_t>(b - 1)];
    return sa - sb > 1e-13L * std::max(std::fabs(sa), std::fabs(sb));
  });
  return order;
}

TEST(WeightStability, RandomTablesAgreeWithTheScores) {
  std::mt19937 random(20261216);
  const std::vector<std::vector<std::string>> splits = {
      {"0,5", "0,5"}, {"0,25", "0,75"}, {"0,2", "0,3", "0,5"}, {"0,1", "0,2", "0,3", "0,4"}};
  const long double step = 1e-7L;
  int checkedEnds = 0;
  for (int round = 0; round < 300; ++round) {
    const auto& texts = splits[static_cast<std::size_t>(round) % splits.size()];
    const WeightedKind kind = round % 2 == 0 ? WeightedKind::Sum : WeightedKind::Product;
    // Few distinct estimates, so that ties and crossings are common.
    std::uniform_int_distribution<int> estimate(1, 6);
    const std::size_t n = 2 + static_cast<std::size_t>(round) % 4;
    Rows rows(n);
    for (auto& row : rows) {
      for (std::size_t k = 0; k < texts.size(); ++k) row.push_back(estimate(random) * 10);
    }
    const Board b = MakeBoard(rows, texts, ',');
    std::vector<double> w(b.state.Weights.begin(), b.state.Weights.begin() + texts.size());
    const StabilityReport report = WeightStability(kind, b.state, b.table, texts, ',');
    for (std::size_t j = 0; j < texts.size(); ++j) {
      const StabilityInterval& interval = report.criteria[j].order;
      const long double low = interval.low.value;
      const long double high = interval.high.value;
      ASSERT_LE(low, w[j]) << round;
      ASSERT_GE(high, w[j]) << round;
      // Strictly inside: the typed order. Ties are only exact at crossings, never in between.
      for (const long double t : {low + (high - low) / 3, low + 2 * (high - low) / 3}) {
        if (high - low > 4 * step) {
          EXPECT_EQ(OrderAt(kind, rows, w, j, t), report.order) << round << " t=" << t;
        }
      }
      if (interval.low.value > 0) {
        EXPECT_NE(OrderAt(kind, rows, w, j, low - step), report.order) << round;
        ++checkedEnds;
      }
      if (interval.high.value < 1) {
        EXPECT_NE(OrderAt(kind, rows, w, j, high + step), report.order) << round;
        ++checkedEnds;
      }
    }
  }
  EXPECT_GT(checkedEnds, 100);
}

}  // namespace
}  // namespace ocenium
