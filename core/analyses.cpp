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

  // LexRank is written as ranks are found: a bad cell met later leaves the ranks given
  // before it, as the program always did.
  int nextRank = 1;
  int criterion = 1;
  bool tieMode = false;
  std::vector<int> tieSet;  // ascending alternative numbers
  while (criterion <= m) {
    std::vector<int> candidates;
    if (tieMode) {
      candidates = tieSet;
    } else {
      for (int i = 1; i <= n; ++i) {
        if (state.LexRank[Index(i)] < 0) candidates.push_back(i);
      }
    }
    // The program started the maximum at 0, which is the true maximum for estimates of
    // 0..100. Starting below every estimate keeps that and, in a table opened from a file
    // with negative estimates, still finds a maximum, so the tie set is never empty and
    // every reported duplicate group is real.
    std::int32_t maximum = std::numeric_limits<std::int32_t>::min();
    for (int i : candidates) maximum = std::max(maximum, CellValue(table, criterion, i));
    std::vector<int> narrowed;
    for (int i : candidates) {
      if (CellValue(table, criterion, i) == maximum) narrowed.push_back(i);
    }
    if (!narrowed.empty()) {
      tieMode = true;
      tieSet = std::move(narrowed);
    } else {
      tieSet.clear();
    }
    if (tieSet.size() == 1) {
      state.LexRank[Index(tieSet.front())] = nextRank++;
      tieMode = false;
      criterion = 1;
    } else {
      ++criterion;
    }
  }

  if (nextRank == n + 1) {
    std::string line;
    for (int rank = 1; rank <= n; ++rank) {
      const auto it = std::find(state.LexRank.begin(), state.LexRank.begin() + n, rank);
      if (rank > 1) line += " -> ";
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
  // somebody. -100 is a sentinel that at most 18 later increments cannot lift above 0.
  std::array<bool, kMaxCount> member{};
  for (int q = 1; q <= n; ++q) {
    int score = 0;
    for (int r = 1; r <= m; ++r) {
      score = 0;
      for (int s = 1; s <= n; ++s) {
        const std::int32_t own = CellValue(table, r, q);
        const std::int32_t other = CellValue(table, r, s);
        if (own > other) score += 1;
        if (own < other) score = -100;
      }
      if (score >= 1) break;
    }
    member[Index(q)] = score > 0;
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

// The gambler and the cautious player keep the program's start values 0 and 1000: for
// estimates of 0..100 they never survive a row, and a file's row of negative estimates
// scores 0 with the gambler, as the program's scan gives.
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
