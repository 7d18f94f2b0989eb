// Every analysis on a full 20 x 20 table, the reading of the cell texts included (each
// analysis converts the texts afresh, so that is part of what the user waits for).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/analyses/analyses.h"
#include "core/model/table_commands.h"
#include "core/numbers/exact_decimal.h"

namespace ocenium {
namespace {

struct Board {
  AnalysisState state;
  EstimatesTable table;
};

// Distinct, scattered estimates 0..100; `tiedUpToLast` makes every row equal but for the
// last criterion, the lexicographic ordering's longest road.
Board FullBoard(bool tiedUpToLast = false) {
  Board b;
  LayOutTable(b.table, kMaxCount, kMaxCount);
  for (int i = 1; i <= kMaxCount; ++i) {
    for (int k = 1; k <= kMaxCount; ++k) {
      const int value = tiedUpToLast ? (k == kMaxCount ? i : 50) : (i * 37 + k * 11) % 101;
      b.table.SetCell(k, i, std::to_string(value));
    }
  }
  b.state.AlternativeCount = kMaxCount;
  b.state.CriterionCount = kMaxCount;
  b.state.EstimatesAccepted = true;
  b.state.Weights.fill(0.05);
  b.state.WeightsEntered = true;
  b.state.HurwitzCoefficient = 0.3;
  return b;
}

void BM_Lexicographic(benchmark::State& s) {
  Board b = FullBoard(s.range(0) != 0);
  for (auto _ : s) benchmark::DoNotOptimize(Lexicographic(b.state, b.table));
}
BENCHMARK(BM_Lexicographic)->ArgName("tiedUpToLast")->Arg(0)->Arg(1);

// `allColumns`: alternative 1 holds every column's maximum, so nearly every other alternative
// is examined on all 20 criteria, the Pareto set's longest road.
void BM_ParetoSet(benchmark::State& s) {
  Board b = FullBoard();
  if (s.range(0) != 0) {
    for (int k = 1; k <= kMaxCount; ++k) b.table.SetCell(k, 1, "100");
  }
  for (auto _ : s) benchmark::DoNotOptimize(ParetoSet(b.state, b.table));
}
BENCHMARK(BM_ParetoSet)->ArgName("allColumns")->Arg(0)->Arg(1);

template <AnalysisOutcome (*Method)(AnalysisState&, const EstimatesTable&, char)>
void BM_Score(benchmark::State& s) {
  Board b = FullBoard();
  for (auto _ : s) benchmark::DoNotOptimize(Method(b.state, b.table, ','));
}
BENCHMARK(BM_Score<Generalized>)->Name("BM_Generalized");
BENCHMARK(BM_Score<WeightedSum>)->Name("BM_WeightedSum");
BENCHMARK(BM_Score<WeightedProduct>)->Name("BM_WeightedProduct");
BENCHMARK(BM_Score<Gambler>)->Name("BM_Gambler");
BENCHMARK(BM_Score<Cautious>)->Name("BM_Cautious");

void BM_Hurwitz(benchmark::State& s) {
  Board b = FullBoard();
  for (auto _ : s) benchmark::DoNotOptimize(Hurwitz(b.state, b.table, true, ','));
}
BENCHMARK(BM_Hurwitz);

void BM_AcceptCoefficients(benchmark::State& s) {
  Board b = FullBoard();
  const std::vector<std::string> texts(kMaxCount, "0,05");
  for (auto _ : s) benchmark::DoNotOptimize(AcceptCoefficients(b.state, b.table, texts, ','));
}
BENCHMARK(BM_AcceptCoefficients);

// The exact sum with exponents far apart must stay as cheap as with ordinary ones.
void BM_DecimalSumFarExponents(benchmark::State& s) {
  const std::vector<std::string> texts = {"1E-99999999", "-1E-99999999", "0,5",
                                          "1E99999999",  "-1E99999999",  "0,5"};
  for (auto _ : s) benchmark::DoNotOptimize(DecimalSumIsOne(texts, ','));
}
BENCHMARK(BM_DecimalSumFarExponents);

}  // namespace
}  // namespace ocenium
