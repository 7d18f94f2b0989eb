/*
 * Checks the parsing of count ranges, the seeded random numbers, the generation of estimate tables
 * and the text they are saved as. The table tests work from both sides: generated variants are
 * measured with scores and Pareto sizes computed here, while hand-made tables that break a
 * guarantee go straight to the generator's own check. A parsing or generating call gives either a
 * value or a message in one std::variant, so a test settles which it holds before reading it.
 * Seeds are fixed, which makes every run repeat the same draws.
 */
#include "core/teaching/variant_generator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/rtf_writer.h"
#include "core/model/estimates_file.h"
#include "core/model/table_commands.h"

namespace ocenium {
namespace {

// ---------------------------------------------------------------------------------------------
// Counts and ranges as typed.

struct RangeCase {
  const char* text;
  int low;  // 0: refused
  int high;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter.
// Without it the struct would be printed as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class CountRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(CountRanges, ReadsANumberOrARangeWithin2To20) {
  const RangeCase& c = GetParam();
  const auto parsed = ParseCountRange(c.text, "--criteria");
  // Zero can stand for a refusal because no accepted range starts below 2. The message must name
  // the option passed in, so that the user knows which argument was wrong.
  if (c.low == 0) {
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_NE(std::get<std::string>(parsed).find("--criteria"), std::string::npos);
  } else {
    // The streamed std::get runs only when the assertion fails. On success the variant holds a
    // CountRange, and reading a string from it would throw.
    ASSERT_TRUE(std::holds_alternative<CountRange>(parsed)) << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<CountRange>(parsed), (CountRange{c.low, c.high}));
  }
}

// A single number becomes a range with equal ends, so "5" gives 5 to 5, and spaces around the
// numbers and the dash are ignored. Refused are a missing end, descending ends, a third number, a
// fraction and either end outside the limits: "2-21" fails on its upper end alone.
INSTANTIATE_TEST_SUITE_P(Texts, CountRanges,
                         ::testing::Values(RangeCase{"5", 5, 5}, RangeCase{"2", 2, 2},
                                           RangeCase{"20", 20, 20}, RangeCase{"4-6", 4, 6},
                                           RangeCase{" 4 - 6 ", 4, 6}, RangeCase{"3-3", 3, 3},
                                           RangeCase{"", 0, 0}, RangeCase{"пять", 0, 0},
                                           RangeCase{"1", 0, 0}, RangeCase{"21", 0, 0},
                                           RangeCase{"6-4", 0, 0}, RangeCase{"4-", 0, 0},
                                           RangeCase{"-4", 0, 0}, RangeCase{"2-21", 0, 0},
                                           RangeCase{"4-6-8", 0, 0}, RangeCase{"4.5", 0, 0}));

// ---------------------------------------------------------------------------------------------
// The generator of numbers: fixed, so the same seed gives the same variants everywhere.

TEST(VariantRandomTest, GivesTheReferenceSequenceOfXoshiroSeededBySplitMix) {
  // Computed independently from the published algorithms.
  VariantRandom zero(0);
  // Each call advances the state, so the order of these expectations is part of the check. A
  // change to the seeding or to the step would alter the tables that an already used seed
  // produces.
  EXPECT_EQ(zero.Next(), 0x99ec5f36cb75f2b4ULL);
  EXPECT_EQ(zero.Next(), 0xbf6e1f784956452aULL);
  EXPECT_EQ(zero.Next(), 0x1a5f849d4933e6e0ULL);
  VariantRandom answer(42);
  EXPECT_EQ(answer.Next(), 0x15780b2e0c2ec716ULL);
  EXPECT_EQ(answer.Next(), 0x6104d9866d113a7eULL);
}

// One generator serves all three ranges, including the single-value range 0 to 0. For the widest,
// 5000 draws over 101 values give about 50 hits per value, so a missing value points to a wrong
// range rather than bad luck.
TEST(VariantRandomTest, BetweenStaysInItsRangeAndReachesEveryValue) {
  VariantRandom random(7);
  for (const auto& [low, high] : std::vector<std::pair<int, int>>{{0, 0}, {3, 5}, {0, 100}}) {
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      const int value = random.Between(low, high);
      ASSERT_GE(value, low);
      ASSERT_LE(value, high);
      seen.insert(value);
    }
    // The bounds were asserted on each draw, so a full count of distinct values means none was
    // skipped: 3 to 5 must give 3 of them.
    EXPECT_EQ(std::ssize(seen), high - low + 1);
  }
}

// ---------------------------------------------------------------------------------------------
// What every variant guarantees, checked here by direct computation rather than through the
// analyses the generator uses.

Variant Table(std::vector<std::vector<int>> rows) { return Variant{std::move(rows)}; }

// Returns one score per row, in row order. The weights are read only for "sum" and for the final
// branch, which takes any other name as the product; there they need at least one entry per
// criterion. Rows must not be empty, since the minimum and maximum are dereferenced.
std::vector<double> RowScores(const Variant& v, const std::string& method,
                              const std::vector<double>& weights, double alpha) {
  std::vector<double> scores;
  for (const auto& row : v.estimates) {
    const auto [low, high] = std::minmax_element(row.begin(), row.end());
    double score = 0;
    if (method == "mean") {
      for (int e : row) score += e;
      score /= static_cast<double>(row.size());
    } else if (method == "max") {
      score = *high;
    } else if (method == "min") {
      score = *low;
    } else if (method == "hurwitz") {
      // Alpha is the share of the lowest estimate: 1 gives the minimum and 0 the maximum. Row {90,
      // 10} with 0.5 scores 50.
      score = alpha * *low + (1 - alpha) * *high;
    } else if (method == "sum") {
      for (std::size_t k = 0; k < row.size(); ++k) score += row[k] * weights[k];
    } else {
      score = 1;
      // With positive weights a single zero estimate makes the whole product 0, so two rows that
      // each contain a zero tie here.
      for (std::size_t k = 0; k < row.size(); ++k) score *= std::pow(row[k], weights[k]);
    }
    scores.push_back(score);
  }
  return scores;
}

// The program's rule: a member holds the highest estimate of some criterion on which not
// everybody has the same estimate.
int ParetoSize(const Variant& v) {
  const std::size_t n = v.estimates.size();
  const std::size_t m = v.estimates[0].size();
  std::vector<bool> member(n, false);
  for (std::size_t k = 0; k < m; ++k) {
    // Both starting values lie just outside the 0 to 100 scale, so the first row replaces them.
    int high = -1;
    int low = 101;
    for (const auto& row : v.estimates) {
      high = std::max(high, row[k]);
      low = std::min(low, row[k]);
    }
    for (std::size_t i = 0; i < n; ++i) {
      // Rows sharing the highest estimate all become members, while a criterion with equal
      // estimates adds nobody. For {90, 10}, {20, 70}, {30, 5} the first two rows hold 90 and 70,
      // which gives a size of 2.
      if (low < high && v.estimates[i][k] == high) member[i] = true;
    }
  }
  return static_cast<int>(std::count(member.begin(), member.end(), true));
}

// Takes a copy, so sorting leaves the caller's row order alone. After sorting, the closest pair is
// adjacent and comparing neighbours is enough. Scores nearer than 1e-9 count as tied, because
// equal values may differ by rounding when summed in floating point.
bool AllApart(std::vector<double> scores) {
  std::sort(scores.begin(), scores.end());
  for (std::size_t i = 1; i < scores.size(); ++i) {
    if (scores[i] - scores[i - 1] < 1e-9) return false;
  }
  return true;
}

// Empty weights skip the sum and product checks, and an absent hurwitz skips that criterion. When
// weights are given, their number must match the criteria, as RowScores indexes them by criterion.
struct RequestCase {
  const char* name;
  int count;
  CountRange alternatives;
  CountRange criteria;
  std::vector<double> weights;
  std::optional<double> hurwitz;
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class Generated : public ::testing::TestWithParam<RequestCase> {};

TEST_P(Generated, EveryVariantIsDistinctAndLeavesNoRoomForDoubt) {
  const RequestCase& c = GetParam();
  VariantRequest request{c.count, c.alternatives, c.criteria, 2026, c.weights, c.hurwitz};
  const auto result = GenerateVariants(request);
  ASSERT_TRUE(std::holds_alternative<std::vector<Variant>>(result))
      << std::get<std::string>(result);
  const auto& variants = std::get<std::vector<Variant>>(result);
  ASSERT_EQ(std::ssize(variants), c.count);
  // A set drops repeated tables, so equal sizes mean that no two variants of the request coincide.
  EXPECT_EQ(std::set<Variant>(variants.begin(), variants.end()).size(), variants.size());
  for (const Variant& v : variants) {
    const int n = static_cast<int>(v.estimates.size());
    ASSERT_GE(n, c.alternatives.low);
    ASSERT_LE(n, c.alternatives.high);
    const int m = static_cast<int>(v.estimates[0].size());
    ASSERT_GE(m, c.criteria.low);
    ASSERT_LE(m, c.criteria.high);
    for (const auto& row : v.estimates) {
      // ParetoSize takes the number of criteria from the first row and indexes every row by it, so
      // the table must be rectangular before it is called.
      ASSERT_EQ(std::ssize(row), m);
      for (int e : row) ASSERT_TRUE(e >= 0 && e <= 100) << e;
    }
    EXPECT_EQ(std::set<std::vector<int>>(v.estimates.begin(), v.estimates.end()).size(),
              v.estimates.size());
    for (const char* method : {"mean", "max", "min"}) {
      EXPECT_TRUE(AllApart(RowScores(v, method, c.weights, 0))) << method;
    }
    if (!c.weights.empty()) {
      EXPECT_TRUE(AllApart(RowScores(v, "sum", c.weights, 0)));
      EXPECT_TRUE(AllApart(RowScores(v, "product", c.weights, 0)));
    }
    if (c.hurwitz) {
      EXPECT_TRUE(AllApart(RowScores(v, "hurwitz", c.weights, *c.hurwitz)));
    }
    const int pareto = ParetoSize(v);
    EXPECT_GE(pareto, 2);
    // At least one alternative has to stay outside the Pareto set. With 3 alternatives both bounds
    // meet and the size must be exactly 2.
    EXPECT_LE(pareto, n - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Generated,
    ::testing::Values(RequestCase{"Smallest", 40, {3, 3}, {2, 2}, {}, {}},
                      RequestCase{"Ranges", 30, {4, 6}, {3, 5}, {}, {}},
                      RequestCase{"Largest", 5, {20, 20}, {20, 20}, {}, {}},
                      RequestCase{"ManyAlternativesFewCriteria", 10, {20, 20}, {2, 2}, {}, {}},
                      RequestCase{"Weighted", 20, {5, 5}, {3, 3}, {0.5, 0.3, 0.2}, {}},
                      RequestCase{"EqualWeights", 20, {6, 6}, {4, 4}, {0.25, 0.25, 0.25, 0.25}, {}},
                      RequestCase{"HurwitzHalf", 20, {5, 7}, {3, 4}, {}, 0.5},
                      RequestCase{"HurwitzEnds", 10, {4, 4}, {3, 3}, {0.5, 0.25, 0.25}, 1.0}));

TEST(GenerateVariantsTest, TheSameSeedGivesTheSameVariantsAndAnotherSeedOthers) {
  VariantRequest request{12, {4, 6}, {3, 5}, 99, {}, 0.3};
  const auto first = GenerateVariants(request);
  const auto again = GenerateVariants(request);
  ASSERT_TRUE(std::holds_alternative<std::vector<Variant>>(first));
  EXPECT_EQ(std::get<std::vector<Variant>>(first), std::get<std::vector<Variant>>(again));
  // Only the seed changes, so a difference in the result can come from nothing else.
  request.seed = 100;
  EXPECT_NE(std::get<std::vector<Variant>>(first),
            std::get<std::vector<Variant>>(GenerateVariants(request)));
}

struct RefusalCase {
  const char* name;
  VariantRequest request;
  const char* says;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refused, ImpossibleRequestsAreRefusedWithTheReason) {
  const RefusalCase& c = GetParam();
  const auto result = GenerateVariants(c.request);
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_NE(std::get<std::string>(result).find(c.says), std::string::npos)
      << std::get<std::string>(result);
}

// A range is judged by its lower end too: 2 to 5 alternatives is refused although 3, 4 and 5 would
// be possible. Two weights cannot fit any number of criteria from 4 to 6.
INSTANTIATE_TEST_SUITE_P(
    Requests, Refused,
    ::testing::Values(
        // With 2 alternatives the Pareto set cannot hold from 2 to n - 1 of them.
        RefusalCase{"TwoByTwo", {20, {2, 2}, {2, 2}, 1, {}, {}}, "не меньше 3"},
        RefusalCase{"RangeFromTwo", {5, {2, 5}, {3, 3}, 1, {}, {}}, "не меньше 3"},
        RefusalCase{"NoVariants", {0, {5, 5}, {4, 4}, 1, {}, {}}, "от 1 до 999"},
        RefusalCase{"TooMany", {1000, {5, 5}, {4, 4}, 1, {}, {}}, "от 1 до 999"},
        RefusalCase{"WeightsOfAnotherCount",
                    {5, {5, 5}, {4, 6}, 1, {0.5, 0.5}, {}},
                    "коэффициентов важности 2"}));

// ---------------------------------------------------------------------------------------------
// The check itself, on tables made to fail one guarantee each.

struct DoubtCase {
  const char* name;
  Variant table;
  std::vector<double> weights;
  std::optional<double> hurwitz;
  const char* says;  // empty: no doubt
};

void PrintTo(const DoubtCase& c, std::ostream* os) { *os << c.name; }

class Doubts : public ::testing::TestWithParam<DoubtCase> {};

TEST_P(Doubts, NamesTheFirstGuaranteeATableBreaks) {
  const DoubtCase& c = GetParam();
  VariantRequest request;
  request.weights = c.weights;
  request.hurwitz = c.hurwitz;
  const std::string doubt = VariantDoubt(c.table, request);
  // Searching for an empty string succeeds in any text, so the case without a doubt needs its own
  // exact comparison.
  if (std::string(c.says).empty()) {
    EXPECT_EQ(doubt, "");
  } else {
    EXPECT_NE(doubt.find(c.says), std::string::npos) << doubt;
  }
}

// Each table is meant to fail on the named point while passing those reported before it. Identical
// rows also tie on mean, maximum and minimum, so that case fixes the order: the repetition is
// named first. In EqualMeans the fourth row keeps the Pareto set at 2 of 4, leaving the shared
// mean of 50 as the doubt.
INSTANTIATE_TEST_SUITE_P(
    Tables, Doubts,
    ::testing::Values(
        DoubtCase{"Clear", Table({{90, 10}, {20, 70}, {30, 5}}), {}, {}, ""},
        DoubtCase{"IdenticalRows", Table({{90, 10}, {90, 10}, {30, 5}}), {}, {}, "одинаковые"},
        DoubtCase{"ParetoOfOne", Table({{90, 80}, {20, 70}, {30, 5}}), {}, {}, "1 из 3"},
        DoubtCase{"ParetoOfAll", Table({{90, 10, 1}, {20, 80, 2}, {30, 5, 60}}), {}, {}, "3 из 3"},
        DoubtCase{"EqualMeans",
                  Table({{90, 10}, {20, 80}, {30, 5}, {40, 60}}),
                  {},
                  {},
                  "обобщенный критерий"},
        DoubtCase{"EqualMaxima", Table({{90, 10}, {20, 90}, {30, 5}}), {}, {}, "азартный"},
        DoubtCase{"EqualMinima", Table({{90, 10}, {10, 80}, {30, 5}}), {}, {}, "осторожный"},
        // 0,5 · 10 + 0,5 · 90 = 0,5 · 20 + 0,5 · 80: a tie only the Hurwitz criterion sees.
        DoubtCase{
            "HurwitzTie", Table({{90, 10, 50}, {20, 80, 30}, {30, 5, 6}}), {}, 0.5, "Гурвица"},
        DoubtCase{"HurwitzTieUnasked", Table({{90, 10, 50}, {20, 80, 30}, {30, 5, 6}}), {}, {}, ""},
        DoubtCase{"WeightedSumTie",
                  Table({{90, 10, 50}, {20, 80, 30}, {30, 5, 6}}),
                  {0.5, 0.5, 0.0},
                  {},
                  "взвешанная сумма"}));

// ---------------------------------------------------------------------------------------------
// The file: what the program itself saves for the same table.

TEST(VariantFileTest, IsByteForByteWhatSaveWritesForTheSameTable) {
  // Four rows of three estimates make the two counts differ, so swapping them in the leading lines
  // would show. The values include both ends of the scale, 0 and 100.
  const Variant variant = Table({{90, 10, 0}, {20, 80, 100}, {30, 5, 7}, {1, 2, 3}});
  AnalysisState state;
  EstimatesTable table;
  // Loading the lines fills the state and table that the save below works from; an empty result
  // means they were accepted.
  ASSERT_EQ(OpenEstimatesLines(state, table, VariantLines(variant)), "");
  // The process id keeps test processes running at the same time from writing to the same file.
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("ocenium-variant-" + std::to_string(getpid()) + ".ocm");
  SaveEstimatesFile(state, table, path);
  // Binary mode keeps line endings untranslated, which a byte-for-byte comparison needs. The file
  // is removed before the expectations, so a mismatch does not leave it behind.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream saved;
  saved << in.rdbuf();
  std::filesystem::remove(path);
  EXPECT_EQ(WriteRtfDocument(VariantLines(variant)), saved.str());
  EXPECT_EQ(VariantLines(variant).front(), "4");
  EXPECT_EQ(VariantLines(variant)[1], "3");
}

}  // namespace
}  // namespace ocenium
