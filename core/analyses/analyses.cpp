#include "core/analyses/analyses.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/analyses/score_ranking.h"
#include "core/model/conversions.h"
#include "core/model/messages.h"
#include "core/model/names.h"
#include "core/model/table_commands.h"
#include "core/numbers/exact_decimal.h"
#include "core/numbers/exact_pow.h"
#include "core/numbers/extended.h"

namespace ocenium {

namespace {

// The weighted and Hurwitz scores are computed in the 80-bit extended format and rounded to
// double at each step; the scores, down to the fifteenth digit shown, and so the ties and the
// order, are those of that format (Extended carries it on every processor).

using Scores = std::array<double, kMaxCount>;

AnalysisOutcome Warning(const char* text) { return {AnalysisOutcome::Kind::Warning, text}; }

// The estimates of one command. Each cell is converted on its first read and remembered, so the
// cells that convert (and the first one that fails) come in the order the analysis first asks
// for them, and a cell read again costs a lookup instead of a conversion.
class Estimates {
 public:
  explicit Estimates(const EstimatesTable& table) : table_(table) {}

  std::int32_t operator()(int criterion, int alternative) {
    const std::size_t at = Index(criterion) * kMaxCount + Index(alternative);
    if (!known_[at]) {
      values_[at] = CellValue(table_, criterion, alternative);
      known_[at] = true;
    }
    return values_[at];
  }

 private:
  const EstimatesTable& table_;
  std::array<std::int32_t, kMaxCount * kMaxCount> values_{};
  std::array<bool, kMaxCount * kMaxCount> known_{};
};

// Up to 20 alternative numbers in ascending order, without allocating.
struct Group {
  std::array<int, kMaxCount> members{};
  int size = 0;

  void Add(int alternative) { members[static_cast<std::size_t>(size++)] = alternative; }
  /// Removes `alternative` (a member) keeping the order; returns the new size.
  int Remove(int alternative) {
    const auto end = members.begin() + size;
    size = static_cast<int>(std::remove(members.begin(), end, alternative) - members.begin());
    return size;
  }
  const int* begin() const { return members.data(); }
  const int* end() const { return members.data() + size; }
};

// Stores the scores, marks the method done and ranks; called only after every cell was read,
// so a bad cell leaves the state as it was.
template <typename Work>
AnalysisOutcome Commit(AnalysisState& state, Analysis analysis, const Work& work, char separator) {
  const AnalysisMethod& method = MethodOf(analysis);
  const auto index = static_cast<std::size_t>(*method.index);
  std::transform(work.begin(), work.end(), state.Scores[index].begin(),
                 [](auto value) { return static_cast<double>(value); });
  state.MethodDone[index] = true;
  return {AnalysisOutcome::Kind::Line,
          ReportScoreRanking(work, Alternatives(state), method, separator)};
}

// Scores each row by folding its estimates into `start` with step(running, estimate, weight),
// criterion 1 first; the entries beyond n keep `fill`. A bad cell throws before anything is
// stored.
template <typename Value, typename Step>
AnalysisOutcome FoldRows(Analysis analysis, AnalysisState& state, const EstimatesTable& table,
                         Value fill, Value start, Step step, char separator) {
  if (const char* guard = AnalysisGuard(analysis, state, false)) return Warning(guard);
  const int n = Alternatives(state);
  const int m = Criteria(state);
  std::array<Value, kMaxCount> work;
  work.fill(fill);
  for (int i = 1; i <= n; ++i) {
    Value running = start;
    for (int k = 1; k <= m; ++k) {
      running = step(running, CellValue(table, k, i), state.Weights[Index(k)]);
    }
    work[Index(i)] = running;
  }
  return Commit(state, analysis, work, separator);
}

}  // namespace

std::optional<Analysis> AnalysisByName(std::string_view name) {
  for (const AnalysisMethod& method : kAnalysisMethods) {
    if (method.name == name) return method.analysis;
  }
  return std::nullopt;
}

const std::array<double, kMaxCount>* ScoresOf(Analysis analysis, const AnalysisState& state) {
  const AnalysisMethod& method = MethodOf(analysis);
  if (method.formula == nullptr) return nullptr;
  return &state.Scores[static_cast<std::size_t>(*method.index)];
}

const char* AnalysisGuard(Analysis analysis, const AnalysisState& state, bool hurwitzEntered) {
  if (!state.EstimatesAccepted) return messages::kTableNotAccepted;
  switch (MethodOf(analysis).needs) {
    case AnalysisInput::None:
      break;
    case AnalysisInput::Weights:
      if (!state.WeightsEntered) return messages::kWeightsMissing;
      break;
    case AnalysisInput::HurwitzCoefficient:
      if (!hurwitzEntered) return messages::kHurwitzMissing;
      break;
  }
  return nullptr;
}

AnalysisOutcome RunAnalysis(Analysis analysis, AnalysisState& state, const EstimatesTable& table,
                            bool hurwitzEntered, char separator) {
  if (static_cast<std::size_t>(analysis) >= kAnalysisCount) return Warning("unknown analysis");
  return MethodOf(analysis).run(state, table,
                                {.hurwitzEntered = hurwitzEntered, .separator = separator});
}

std::string ParetoPlotGuard(const AnalysisState& state) {
  if (!state.EstimatesAccepted) return messages::kTableNotAccepted;
  if (state.CriterionCount != 2) return messages::kParetoPlotNeedsTwoCriteria;
  return {};
}

std::vector<int> LexicographicRanks(const AnalysisState& state, const EstimatesTable& table,
                                    std::array<std::int32_t, kMaxCount>& ranks) {
  ranks.fill(-1);
  const int n = Alternatives(state);
  const int m = Criteria(state);
  Estimates estimate(table);

  // The ranking passes: over criterion 1 with every unranked alternative, then criterion by
  // criterion over the alternatives that hold the maximum so far, until one alone holds it; that
  // one takes the next rank and the scan restarts at criterion 1. chain[d] is the tie set after
  // criterion d + 1 of the current scan (two members or more, nested, ascending).
  //
  // A restart after ranking w would find chain[d] without w again, reading only cells it has
  // read before; so instead of repeating those passes the chain drops w, and the first tie set
  // left with one member ranks that member as its pass would. Only the passes that can read a
  // new cell run, in the order the full passes would run them, so the ranks, the duplicate group
  // and the first cell that fails to convert are the same. `ranks` is written as ranks are found:
  // a bad cell met later leaves the ranks given before it in place.
  std::array<Group, kMaxCount> chain;
  int depth = 0;
  int nextRank = 1;
  Group tieSet;
  auto rank = [&](int alternative) { ranks[Index(alternative)] = nextRank++; };
  while (depth < m) {
    Group candidates;
    if (depth > 0) {
      candidates = chain[Index(depth)];
    } else {
      for (int i = 1; i <= n; ++i) {
        if (ranks[Index(i)] < 0) candidates.Add(i);
      }
      if (candidates.size == 0) break;  // everything ranked
    }
    const int criterion = depth + 1;
    // The program started the maximum at 0, which is the true maximum for estimates of
    // 0..100. Starting below every estimate keeps that and, in a table opened from a file
    // with negative estimates, still finds a maximum, so the tie set is never empty and
    // every reported duplicate group is real.
    // One scan finds the maximum and its holders; it reads the cells in the program's order.
    std::int32_t maximum = std::numeric_limits<std::int32_t>::min();
    Group narrowed;
    for (int i : candidates) {
      const std::int32_t value = estimate(criterion, i);
      if (value > maximum) {
        maximum = value;
        narrowed.size = 0;
      }
      if (value == maximum) narrowed.Add(i);
    }
    if (narrowed.size >= 2) {
      tieSet = narrowed;
      if (criterion == m) break;  // identical alternatives: nothing separates them
      chain[Index(++depth)] = narrowed;
      continue;
    }
    int ranked = narrowed.members[0];
    rank(ranked);
    for (;;) {
      int single = 0;
      while (single < depth && chain[static_cast<std::size_t>(single)].Remove(ranked) >= 2) {
        ++single;
      }
      if (single == depth) break;
      // The program's restart reaches this tie set, now of one member, and ranks it.
      ranked = chain[static_cast<std::size_t>(single)].members[0];
      rank(ranked);
      depth = single;
    }
  }

  if (nextRank == n + 1) return {};
  return {tieSet.begin(), tieSet.end()};
}

AnalysisOutcome Lexicographic(AnalysisState& state, const EstimatesTable& table) {
  state.LexRank.fill(-1);
  if (const char* guard = AnalysisGuard(Analysis::Lexicographic, state, false))
    return Warning(guard);
  const int n = Alternatives(state);
  const std::vector<int> tieSet = LexicographicRanks(state, table, state.LexRank);
  const auto ranked = std::count_if(state.LexRank.begin(), state.LexRank.begin() + n,
                                    [](std::int32_t rank) { return rank > 0; });
  if (ranked == n) {
    std::string line;
    for (int r = 1; r <= n; ++r) {
      const auto it = std::find(state.LexRank.begin(), state.LexRank.begin() + n, r);
      if (r > 1) line += " -> ";
      line += AlternativeName(static_cast<int>(it - state.LexRank.begin()) + 1);
    }
    state.MethodDone[miLexicographic] = true;
    return {AnalysisOutcome::Kind::Line, line};
  }
  std::string list;
  for (int i : tieSet) {
    if (!list.empty()) list += " и ";
    list += AlternativeName(i);
  }
  return {AnalysisOutcome::Kind::Duplicates, list};
}

std::array<int, kMaxCount> ParetoCriteria(const AnalysisState& state, const EstimatesTable& table) {
  const int n = Alternatives(state);
  const int m = Criteria(state);

  // The program's rule: q is a member when on some criterion nobody beats it and it beats
  // somebody; it scored q against every alternative (with -100 as a sentinel that at most 18
  // later increments cannot lift above 0), criterion after criterion until one scored above 0.
  // That score is positive exactly when q holds the column's maximum and the column's minimum
  // is lower, so each column is converted once, when some q first examines it, in the order the
  // program read it then: q's own cell, then alternatives 1..n.
  Estimates estimate(table);
  std::array<bool, kMaxCount> columnRead{};
  std::array<std::int32_t, kMaxCount> columnMax{};
  std::array<std::int32_t, kMaxCount> columnMin{};
  std::array<int, kMaxCount> admitted{};
  for (int q = 1; q <= n; ++q) {
    for (int r = 1; r <= m; ++r) {
      const std::int32_t own = estimate(r, q);
      if (!columnRead[Index(r)]) {
        std::int32_t high = own;
        std::int32_t low = own;
        for (int s = 1; s <= n; ++s) {
          high = std::max(high, estimate(r, s));
          low = std::min(low, estimate(r, s));
        }
        columnMax[Index(r)] = high;
        columnMin[Index(r)] = low;
        columnRead[Index(r)] = true;
      }
      if (own == columnMax[Index(r)] && columnMin[Index(r)] < own) {
        admitted[Index(q)] = r;
        break;
      }
    }
  }
  return admitted;
}

AnalysisOutcome ParetoSet(const AnalysisState& state, const EstimatesTable& table) {
  if (const char* guard = AnalysisGuard(Analysis::Pareto, state, false)) return Warning(guard);
  const int n = Alternatives(state);
  const std::array<int, kMaxCount> admitted = ParetoCriteria(state, table);
  std::array<bool, kMaxCount> member{};
  std::transform(admitted.begin(), admitted.end(), member.begin(),
                 [](int criterion) { return criterion != 0; });

  const auto count = std::count(member.begin(), member.begin() + n, true);
  const std::string head(MethodOf(Analysis::Pareto).linePrefix);
  if (count == 0) {
    return {AnalysisOutcome::Kind::Line,
            head + "Множество Парето не найдено! Возможно все альтернативы одинаковы!"};
  }
  if (count == 1) {
    const auto it = std::find(member.begin(), member.begin() + n, true);
    return {AnalysisOutcome::Kind::Line,
            head + "Состоит из 1 альтернативы: " +
                AlternativeName(static_cast<int>(it - member.begin()) + 1)};
  }
  std::string line = head + "Состоит из " + IntToStr(count) + " альтернатив: ";
  for (int q = 1; q <= n; ++q) {
    if (member[Index(q)]) line += AlternativeName(q) + ", ";
  }
  return {AnalysisOutcome::Kind::Line, line};
}

AnalysisOutcome Generalized(AnalysisState& state, const EstimatesTable& table, char separator) {
  if (const char* guard = AnalysisGuard(Analysis::Generalized, state, false)) return Warning(guard);
  const int n = Alternatives(state);
  const int m = Criteria(state);
  Scores work;
  work.fill(0.0);
  for (int i = 1; i <= n; ++i) {
    // At most 20 estimates of 32 bits: the double sum is exact.
    double sum = 0.0;
    for (int k = 1; k <= m; ++k) sum += CellValue(table, k, i);
    work[Index(i)] = (Extended::FromDouble(sum) / Extended::FromInteger(m)).ToDouble();
  }
  return Commit(state, Analysis::Generalized, work, separator);
}

AnalysisOutcome WeightedSum(AnalysisState& state, const EstimatesTable& table, char separator) {
  const auto add = [](double running, std::int32_t estimate, double weight) {
    const Extended term = Extended::FromInteger(estimate) * Extended::FromDouble(weight);
    return (Extended::FromDouble(running) + term).ToDouble();
  };
  return FoldRows(Analysis::WeightedSum, state, table, 0.0, 0.0, add, separator);
}

AnalysisOutcome WeightedProduct(AnalysisState& state, const EstimatesTable& table, char separator) {
  const auto multiply = [](double running, std::int32_t estimate, double weight) {
    // A negative estimate (only from a file) gives a NaN power; the ranking lists it last.
    // Our own correctly rounded power: the C libraries' differ by an ulp between platforms.
    const double power = PowCorrectlyRounded(estimate, weight);
    return (Extended::FromDouble(power) * Extended::FromDouble(running)).ToDouble();
  };
  return FoldRows(Analysis::WeightedProduct, state, table, 1.0, 1.0, multiply, separator);
}

// The gambler's row maximum and the cautious player's row minimum. Each row's scan starts at
// 0 and at 1000: for estimates of 0..100 the score is the row's own maximum or minimum, and a
// file's row of negative estimates scores 0 with the gambler.
AnalysisOutcome Gambler(AnalysisState& state, const EstimatesTable& table, char separator) {
  const auto larger = [](std::int32_t best, std::int32_t estimate, double) {
    return std::max(best, estimate);
  };
  return FoldRows<std::int32_t>(Analysis::Gambler, state, table, -1, 0, larger, separator);
}

AnalysisOutcome Cautious(AnalysisState& state, const EstimatesTable& table, char separator) {
  const auto smaller = [](std::int32_t best, std::int32_t estimate, double) {
    return std::min(best, estimate);
  };
  return FoldRows<std::int32_t>(Analysis::Cautious, state, table, -1, 1000, smaller, separator);
}

AnalysisOutcome Hurwitz(AnalysisState& state, const EstimatesTable& table, bool hurwitzEntered,
                        char separator) {
  if (const char* guard = AnalysisGuard(Analysis::Hurwitz, state, hurwitzEntered)) {
    return Warning(guard);
  }
  const int n = Alternatives(state);
  const int m = Criteria(state);
  const Extended alpha = Extended::FromDouble(state.HurwitzCoefficient);
  const Extended beta = Extended::FromInteger(1) - alpha;
  Scores work;
  work.fill(-1.0);
  for (int i = 1; i <= n; ++i) {
    double largest = 0.0;
    double smallest = 1000.0;
    for (int k = 1; k <= m; ++k) {
      const double e = CellValue(table, k, i);
      if (e > largest) largest = e;
      if (e < smallest) smallest = e;
    }
    work[Index(i)] =
        (alpha * Extended::FromDouble(smallest) + beta * Extended::FromDouble(largest)).ToDouble();
  }
  return Commit(state, Analysis::Hurwitz, work, separator);
}

std::string CoefficientsGuard(const AnalysisState& state) {
  return state.EstimatesAccepted ? std::string() : messages::kTableNotAccepted;
}

CoefficientsOutcome AcceptCoefficients(AnalysisState& state, EstimatesTable& table,
                                       const std::vector<std::string>& texts, char separator) {
  const int m = Criteria(state);
  // Row 1 of the dialog's grid; a column the dialog never had reads as an empty cell.
  std::vector<std::string> row(static_cast<std::size_t>(m));
  std::copy_n(texts.begin(), std::min(texts.size(), row.size()), row.begin());

  // Converted into a temporary row, so a bad cell never leaves Weights half replaced while
  // WeightsEntered still vouches for them.
  Scores weights = state.Weights;
  for (int k = 1; k <= m; ++k) {
    try {
      weights[Index(k)] = StrToFloat(row[Index(k)], separator);
    } catch (const ConversionError&) {
      return {messages::kBadCoefficient, false};
    }
  }
  // The sum is taken on the typed decimals, exactly: added as doubles, 0,7 + 0,2 + 0,1 or
  // ten times 0,1 came out just below 1 and were refused.
  if (!DecimalSumIsOne(row, separator)) {
    state.WeightsEntered = false;
    return {messages::kSumNotOne, false};
  }
  // Tested on the doubles: a coefficient too small for a double reads as 0 and is refused.
  for (int k = 1; k <= m; ++k) {
    if (!(weights[Index(k)] > 0.0)) {
      state.WeightsEntered = false;
      return {messages::kNotPositive, false};
    }
  }
  state.Weights = weights;
  state.WeightsEntered = true;
  for (int k = 1; k <= m; ++k) {
    table.SetCell(k, 0, CriterionHeading(k, weights[Index(k)], separator));
  }
  return {messages::kWeightsAccepted, true};
}

std::string CoefficientsDialogClosed(AnalysisState& state, bool completed) {
  if (completed) return {};
  state.WeightsEntered = false;
  return messages::kWeightsInterrupted;
}

std::string HurwitzGuard(const AnalysisState& state) {
  return state.EstimatesAccepted ? std::string() : messages::kTableNotAccepted;
}

CoefficientsOutcome AcceptHurwitz(AnalysisState& state, const std::string& text, char separator) {
  const double value = StrToFloat(text, separator);
  // A rejected value stays out of HurwitzCoefficient, so a coefficient in force is always
  // within [0, 1].
  if (!(value >= 0.0 && value <= 1.0)) return {messages::kHurwitzOutOfRange, false};
  state.HurwitzCoefficient = value;
  return {{}, true};
}

std::string HurwitzDialogClosed(bool hurwitzEntered) {
  return hurwitzEntered ? messages::kHurwitzAccepted : std::string();
}

}  // namespace ocenium
