#include "core/analyses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/conversions.h"
#include "core/exact_decimal.h"
#include "core/score_ranking.h"
#include "core/table_commands.h"

namespace ocenium {

namespace {

constexpr const char* kWeightsMissing =
    "Вначале необходимо ввести коэффициенты важности критериев!";
constexpr const char* kHurwitzMissing = "Вначале необходимо ввести коэффициент Гурвица!";
constexpr const char* kBadCoefficient = "Недопустимые символы при вводе коэффициентов.";
constexpr const char* kSumNotOne =
    "Коэффициенты введены неправильно. Их сумма не равна единице! Введите коэффициенты "
    "заново.";
constexpr const char* kNotPositive =
    "Коэффициенты введены неправильно. Отрицательными они быть не могут! Введите "
    "коэффициенты заново.";
constexpr const char* kWeightsAccepted =
    "Коэффициенты важности введены. Теперь возможен анализ альтернатив взвешанными методами!";
constexpr const char* kWeightsInterrupted =
    "Ввод коэффициентов важности был прерван. Вы не сможете сделать анализ альтернатив "
    "взвешанными методами!";
constexpr const char* kHurwitzOutOfRange = "Коэффициент Гурвица должен лежать на интервале [0,1]!";
constexpr const char* kHurwitzAccepted =
    "Коэффициент Гурвица введен. Теперь возможен анализ альтернатив методом Гурвица!";

using Scores = std::array<double, kMaxCount>;
using WholeScores = std::array<std::int32_t, kMaxCount>;

AnalysisOutcome Warning(const char* text) { return {AnalysisOutcome::Kind::Warning, text}; }

// The counts index fixed arrays of 20; a state outside 2..20 must not reach past them.
int Alternatives(const AnalysisState& state) {
  return std::clamp(state.AlternativeCount, 0, kMaxCount);
}
int Criteria(const AnalysisState& state) { return std::clamp(state.CriterionCount, 0, kMaxCount); }

std::size_t Index(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

std::string AltName(int alternative) { return "Альт." + IntToStr(alternative); }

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
AnalysisOutcome Commit(AnalysisState& state, Scores& stored, MethodIndex method, const Work& work,
                       const std::string& prefix, bool showScores, char separator) {
  std::transform(work.begin(), work.end(), stored.begin(),
                 [](auto value) { return static_cast<double>(value); });
  state.MethodDone[static_cast<std::size_t>(method)] = true;
  return {AnalysisOutcome::Kind::Line,
          ReportScoreRanking(work, Alternatives(state), prefix, showScores, separator)};
}

}  // namespace

AnalysisOutcome Lexicographic(AnalysisState& state, const EstimatesTable& table) {
  state.LexRank.fill(-1);
  if (!state.EstimatesAccepted) return Warning(messages::kTableNotAccepted);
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
  // and the first cell that fails to convert are the same. LexRank is written as ranks are found:
  // a bad cell met later leaves the ranks given before it in place.
  std::array<Group, kMaxCount> chain;
  int depth = 0;
  int nextRank = 1;
  Group tieSet;
  auto rank = [&](int alternative) { state.LexRank[Index(alternative)] = nextRank++; };
  while (depth < m) {
    Group candidates;
    if (depth > 0) {
      candidates = chain[Index(depth)];
    } else {
      for (int i = 1; i <= n; ++i) {
        if (state.LexRank[Index(i)] < 0) candidates.Add(i);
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

  if (nextRank == n + 1) {
    std::string line;
    for (int r = 1; r <= n; ++r) {
      const auto it = std::find(state.LexRank.begin(), state.LexRank.begin() + n, r);
      if (r > 1) line += " -> ";
      line += AltName(static_cast<int>(it - state.LexRank.begin()) + 1);
    }
    state.MethodDone[miLexicographic] = true;
    return {AnalysisOutcome::Kind::Line, line};
  }
  std::string list;
  for (int i : tieSet) {
    if (!list.empty()) list += " и ";
    list += AltName(i);
  }
  return {AnalysisOutcome::Kind::Duplicates, list};
}

AnalysisOutcome ParetoSet(const AnalysisState& state, const EstimatesTable& table) {
  if (!state.EstimatesAccepted) return Warning(messages::kTableNotAccepted);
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
  std::array<bool, kMaxCount> member{};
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
        member[Index(q)] = true;
        break;
      }
    }
  }

  const auto count = std::count(member.begin(), member.begin() + n, true);
  const std::string head = "Множество Парето: ";
  if (count == 0) {
    return {AnalysisOutcome::Kind::Line,
            head + "Множество Парето не найдено! Возможно все альтернативы одинаковы!"};
  }
  if (count == 1) {
    const auto it = std::find(member.begin(), member.begin() + n, true);
    return {AnalysisOutcome::Kind::Line, head + "Состоит из 1 альтернативы: " +
                                             AltName(static_cast<int>(it - member.begin()) + 1)};
  }
  std::string line = head + "Состоит из " + IntToStr(count) + " альтернатив: ";
  for (int q = 1; q <= n; ++q) {
    if (member[Index(q)]) line += AltName(q) + ", ";
  }
  return {AnalysisOutcome::Kind::Line, line};
}

AnalysisOutcome Generalized(AnalysisState& state, const EstimatesTable& table, char separator) {
  if (!state.EstimatesAccepted) return Warning(messages::kTableNotAccepted);
  const int n = Alternatives(state);
  const int m = Criteria(state);
  Scores work;
  work.fill(0.0);
  for (int i = 1; i <= n; ++i) {
    // At most 20 estimates of 32 bits: the double sum is exact.
    double sum = 0.0;
    for (int k = 1; k <= m; ++k) sum += CellValue(table, k, i);
    work[Index(i)] = static_cast<double>(static_cast<long double>(sum) / m);
  }
  return Commit(state, state.GeneralizedScores, miGeneralized, work, "Обобщ. критерий: ", true,
                separator);
}

AnalysisOutcome WeightedSum(AnalysisState& state, const EstimatesTable& table, char separator) {
  if (!state.EstimatesAccepted) return Warning(messages::kTableNotAccepted);
  if (!state.WeightsEntered) return Warning(kWeightsMissing);
  const int n = Alternatives(state);
  const int m = Criteria(state);
  Scores work;
  work.fill(0.0);
  for (int i = 1; i <= n; ++i) {
    double& running = work[Index(i)];
    for (int k = 1; k <= m; ++k) {
      const long double term =
          static_cast<long double>(CellValue(table, k, i)) * state.Weights[Index(k)];
      running = static_cast<double>(running + term);
    }
  }
  return Commit(state, state.WeightedSumScores, miWeightedSum, work, "Взвешанная сумма: ", true,
                separator);
}

AnalysisOutcome WeightedProduct(AnalysisState& state, const EstimatesTable& table, char separator) {
  if (!state.EstimatesAccepted) return Warning(messages::kTableNotAccepted);
  if (!state.WeightsEntered) return Warning(kWeightsMissing);
  const int n = Alternatives(state);
  const int m = Criteria(state);
  Scores work;
  work.fill(1.0);
  for (int i = 1; i <= n; ++i) {
    double& running = work[Index(i)];
    for (int k = 1; k <= m; ++k) {
      // A negative estimate (only from a file) gives a NaN power; the ranking lists it last.
      const long double power =
          std::pow(static_cast<double>(CellValue(table, k, i)), state.Weights[Index(k)]);
      running = static_cast<double>(power * static_cast<long double>(running));
    }
  }
  return Commit(state, state.WeightedProductScores, miWeightedProduct, work,
                "Взвешанное произведение: ", false, separator);
}

// The gambler's maximum starts at 0 and the cautious player's minimum at 1000 (and so do
// Hurwitz's): for estimates of 0..100 neither start survives a row, and a row of only negative
// estimates, which only a file can hold, scores 0 with the gambler.
AnalysisOutcome Gambler(AnalysisState& state, const EstimatesTable& table, char separator) {
  if (!state.EstimatesAccepted) return Warning(messages::kTableNotAccepted);
  const int n = Alternatives(state);
  const int m = Criteria(state);
  WholeScores work;
  work.fill(-1);
  for (int i = 1; i <= n; ++i) {
    std::int32_t best = 0;
    for (int k = 1; k <= m; ++k) best = std::max(best, CellValue(table, k, i));
    work[Index(i)] = best;
  }
  return Commit(state, state.GamblerScores, miGambler, work, "Азартный игрок: ", true, separator);
}

AnalysisOutcome Cautious(AnalysisState& state, const EstimatesTable& table, char separator) {
  if (!state.EstimatesAccepted) return Warning(messages::kTableNotAccepted);
  const int n = Alternatives(state);
  const int m = Criteria(state);
  WholeScores work;
  work.fill(-1);
  for (int i = 1; i <= n; ++i) {
    std::int32_t best = 1000;
    for (int k = 1; k <= m; ++k) best = std::min(best, CellValue(table, k, i));
    work[Index(i)] = best;
  }
  return Commit(state, state.CautiousScores, miCautious, work, "Осторожный игрок: ", true,
                separator);
}

AnalysisOutcome Hurwitz(AnalysisState& state, const EstimatesTable& table, bool hurwitzEntered,
                        char separator) {
  if (!state.EstimatesAccepted) return Warning(messages::kTableNotAccepted);
  if (!hurwitzEntered) return Warning(kHurwitzMissing);
  const int n = Alternatives(state);
  const int m = Criteria(state);
  const long double alpha = state.HurwitzCoefficient;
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
    work[Index(i)] = static_cast<double>(alpha * smallest + (1.0L - alpha) * largest);
  }
  return Commit(state, state.HurwitzScores, miHurwitz, work, "Критерий Гурвица: ", true, separator);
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
      return {kBadCoefficient, false};
    }
  }
  // The sum is taken on the typed decimals, exactly: added as doubles, 0,7 + 0,2 + 0,1 or
  // ten times 0,1 came out just below 1 and were refused.
  if (!DecimalSumIsOne(row, separator)) {
    state.WeightsEntered = false;
    return {kSumNotOne, false};
  }
  // Tested on the doubles: a coefficient too small for a double reads as 0 and is refused.
  for (int k = 1; k <= m; ++k) {
    if (!(weights[Index(k)] > 0.0)) {
      state.WeightsEntered = false;
      return {kNotPositive, false};
    }
  }
  state.Weights = weights;
  state.WeightsEntered = true;
  for (int k = 1; k <= m; ++k) {
    table.SetCell(
        k, 0, "Критерий " + IntToStr(k) + " (" + FloatToStr(weights[Index(k)], separator) + ")");
  }
  return {kWeightsAccepted, true};
}

std::string CoefficientsDialogClosed(AnalysisState& state, bool completed) {
  if (completed) return {};
  state.WeightsEntered = false;
  return kWeightsInterrupted;
}

std::string HurwitzGuard(const AnalysisState& state) {
  return state.EstimatesAccepted ? std::string() : messages::kTableNotAccepted;
}

CoefficientsOutcome AcceptHurwitz(AnalysisState& state, const std::string& text, char separator) {
  const double value = StrToFloat(text, separator);
  // A rejected value stays out of HurwitzCoefficient, so a coefficient in force is always
  // within [0, 1].
  if (!(value >= 0.0 && value <= 1.0)) return {kHurwitzOutOfRange, false};
  state.HurwitzCoefficient = value;
  return {{}, true};
}

std::string HurwitzDialogClosed(bool hurwitzEntered) {
  return hurwitzEntered ? kHurwitzAccepted : std::string();
}

}  // namespace ocenium
