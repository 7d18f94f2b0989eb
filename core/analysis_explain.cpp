#include "core/analysis_explain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/conversions.h"
#include "core/extended.h"

namespace ocenium {

namespace {

// The clamp keeps the count usable as a bound for the fixed arrays of kMaxCount elements. A count
// of 0, before the first table, makes the loops over alternatives run zero times.
int Alternatives(const AnalysisState& state) {
  return std::clamp(state.AlternativeCount, 0, kMaxCount);
}
int Criteria(const AnalysisState& state) { return std::clamp(state.CriterionCount, 0, kMaxCount); }

// The argument must be at least 1: 0 would become -1 and wrap to a huge unsigned index.
std::size_t Index(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

std::string AltName(int alternative) { return "Альт." + IntToStr(alternative); }

/// "Альт.1", "Альт.1 и Альт.2", "Альт.1, Альт.2 и Альт.3".
std::string NameList(const std::vector<int>& alternatives) {
  std::string text;
  for (std::size_t i = 0; i < alternatives.size(); ++i) {
    if (i > 0) text += i + 1 == alternatives.size() ? " и " : ", ";
    text += AltName(alternatives[i]);
  }
  return text;
}

std::string ComparisonText(const LexComparison& pass, bool first) {
  std::string text = (first ? "Критерий " : "критерий ") + IntToStr(pass.criterion) + ": ";
  for (std::size_t i = 0; i < pass.estimates.size(); ++i) {
    if (i > 0) text += ", ";
    text += AltName(pass.estimates[i].alternative) + " = " + IntToStr(pass.estimates[i].value);
  }
  text += pass.leaders.size() == 1 ? " → лучшая " : " → лучшие ";
  text += NameList(pass.leaders) + " (" + IntToStr(pass.maximum) + ")";
  return text;
}

std::string PlaceText(const LexPlaceStep& step) {
  std::string text;
  if (step.blocked) {
    text = "Места " + IntToStr(step.place) + "–" +
           IntToStr(step.place + static_cast<int>(step.alternatives.size()) - 1) + ": " +
           NameList(step.alternatives) + " — ни один критерий их не различает. ";
  } else if (step.lastLeft) {
    return "Место " + IntToStr(step.place) + ": " + AltName(step.alternatives.front()) +
           " — осталась одна.";
  } else {
    text = "Место " + IntToStr(step.place) + ": " + AltName(step.alternatives.front()) +
           ", решил критерий " + IntToStr(step.decidingCriterion) + ". ";
  }
  for (std::size_t i = 0; i < step.comparisons.size(); ++i) {
    text += (i == 0 ? "" : "; ") + ComparisonText(step.comparisons[i], i == 0);
  }
  text += ".";
  return text;
}

// Strictly better, as the score ranking compares: a NaN is never better, anything beats it.
std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? between : "") + parts[i];
  return text;
}

}  // namespace

LexExplanation ExplainLexicographic(const AnalysisState& state, const EstimatesTable& table) {
  const int n = Alternatives(state);
  const int m = Criteria(state);
  LexExplanation explanation;
  std::vector<bool> placed(static_cast<std::size_t>(n), false);
  int nextRank = 1;
  // Each round starts at criterion 1 over every unplaced alternative and narrows the leaders
  // criterion by criterion, as the ordering does, until one is left or the criteria run out.
  while (nextRank <= n) {
    std::vector<int> candidates;
    for (int i = 1; i <= n; ++i) {
      if (!placed[Index(i)]) candidates.push_back(i);
    }
    LexPlaceStep step;
    step.place = nextRank;
    if (candidates.size() == 1) {
      step.lastLeft = true;
      step.alternatives = candidates;
    } else {
      for (int criterion = 1; criterion <= m && candidates.size() > 1; ++criterion) {
        LexComparison pass;
        pass.criterion = criterion;
        for (int i : candidates) pass.estimates.push_back({i, CellValue(table, criterion, i)});
        pass.maximum = std::max_element(pass.estimates.begin(), pass.estimates.end(),
                                        [](const AlternativeValue& a, const AlternativeValue& b) {
                                          return a.value < b.value;
                                        })
                           ->value;
        for (const AlternativeValue& e : pass.estimates) {
          if (e.value == pass.maximum) pass.leaders.push_back(e.alternative);
        }
        candidates = pass.leaders;
        step.comparisons.push_back(std::move(pass));
      }
      step.decidingCriterion = step.comparisons.back().criterion;
      step.alternatives = candidates;
      step.blocked = candidates.size() > 1;
    }
    step.text = PlaceText(step);
    const bool blocked = step.blocked;
    explanation.places.push_back(std::move(step));
    if (blocked) break;
    placed[Index(explanation.places.back().alternatives.front())] = true;
    ++nextRank;
  }

  if (!explanation.places.empty() && explanation.places.back().blocked) {
    const std::vector<int>& group = explanation.places.back().alternatives;
    for (int i = 1; i <= n; ++i) {
      if (!placed[Index(i)] && std::find(group.begin(), group.end(), i) == group.end()) {
        explanation.unplaced.push_back(i);
      }
    }
    std::string& text = explanation.places.back().text;
    text += " Упорядочение остановлено";
    if (!explanation.unplaced.empty())
      text += "; без места остаются " + NameList(explanation.unplaced);
    text += ".";
  }
  return explanation;
}

ParetoExplanation ExplainPareto(const AnalysisState& state, const EstimatesTable& table) {
  const int n = Alternatives(state);
  const int m = Criteria(state);
  ParetoExplanation explanation;
  for (int q = 1; q <= n; ++q) {
    ParetoStep step;
    step.alternative = q;
    for (int r = 1; r <= m; ++r) {
      const int own = CellValue(table, r, q);
      int higher = 0;
      int maximum = own;
      int lower = 0;
      int lowerValue = 0;
      for (int s = 1; s <= n; ++s) {
        const int other = CellValue(table, r, s);
        if (other > maximum) {
          maximum = other;
          higher = s;
        }
        if (other < own && lower == 0) {
          lower = s;
          lowerValue = other;
        }
      }
      if (higher == 0 && lower != 0) {
        step.member = true;
        step.reasons = {{ParetoReason::Kind::Holds, r, own, lower, lowerValue}};
        break;
      }
      if (higher != 0) {
        // The first alternative holding the column's maximum.
        int first = 0;
        for (int s = 1; s <= n && first == 0; ++s) {
          if (CellValue(table, r, s) == maximum) first = s;
        }
        step.reasons.push_back({ParetoReason::Kind::Beaten, r, own, first, maximum});
      } else {
        step.reasons.push_back({ParetoReason::Kind::Constant, r, own, 0, own});
      }
    }
    if (step.member) {
      const ParetoReason& why = step.reasons.front();
      step.text = AltName(q) + " входит: по критерию " + IntToStr(why.criterion) +
                  " у нее наибольшая оценка " + IntToStr(why.value) + ", у " + AltName(why.other) +
                  " ниже (" + IntToStr(why.otherValue) + ").";
    } else {
      std::vector<std::string> parts;
      for (const ParetoReason& why : step.reasons) {
        std::string part = "критерий " + IntToStr(why.criterion) + ": ";
        if (why.kind == ParetoReason::Kind::Beaten) {
          part +=
              IntToStr(why.value) + " < " + IntToStr(why.otherValue) + " у " + AltName(why.other);
        } else {
          part += "у всех " + IntToStr(why.value);
        }
        parts.push_back(std::move(part));
      }
      step.text = AltName(q) + " не входит: " + Joined(parts, "; ") + ".";
    }
    explanation.steps.push_back(std::move(step));
  }
  return explanation;
}

ScoreExplanation ExplainScores(MethodIndex method, const AnalysisState& state,
                               const EstimatesTable& table, char separator) {
  const int n = Alternatives(state);
  const int m = Criteria(state);
  const auto number = [separator](double value) { return FloatToStr(value, separator); };
  const std::array<double, kMaxCount>* stored = nullptr;
  switch (method) {
    case miGeneralized:
      stored = &state.GeneralizedScores;
      break;
    case miWeightedSum:
      stored = &state.WeightedSumScores;
      break;
    case miWeightedProduct:
      stored = &state.WeightedProductScores;
      break;
    case miGambler:
      stored = &state.GamblerScores;
      break;
    case miCautious:
      stored = &state.CautiousScores;
      break;
    case miHurwitz:
      stored = &state.HurwitzScores;
      break;
    case miLexicographic:
      return {};
  }
  const double alpha = state.HurwitzCoefficient;
  // 1 - alpha as the analysis forms it, in extended precision, shown as a double.
  const double beta = (Extended::FromInteger(1) - Extended::FromDouble(alpha)).ToDouble();

  ScoreExplanation explanation;
  for (int i = 1; i <= n; ++i) {
    ScoreStep step;
    step.alternative = i;
    step.score = (*stored)[Index(i)];
    std::vector<std::string> values;
    for (int k = 1; k <= m; ++k) {
      step.estimates.push_back(CellValue(table, k, i));
      values.push_back(IntToStr(step.estimates.back()));
    }
    std::string formula;
    switch (method) {
      case miGeneralized:
        formula = "(" + Joined(values, " + ") + ") / " + IntToStr(m);
        break;
      case miWeightedSum:
      case miWeightedProduct: {
        std::vector<std::string> terms;
        for (int k = 1; k <= m; ++k) {
          const std::string weight = number(state.Weights[Index(k)]);
          terms.push_back(method == miWeightedSum ? values[Index(k)] + " × " + weight
                                                  : values[Index(k)] + "^" + weight);
        }
        formula = Joined(terms, method == miWeightedSum ? " + " : " × ");
        break;
      }
      case miGambler:
        formula = "max(" + Joined(values, "; ") + ")";
        break;
      case miCautious:
        formula = "min(" + Joined(values, "; ") + ")";
        break;
      case miHurwitz: {
        // The row's least and greatest estimate: the analysis starts them at 1000 and 0, which
        // never survive a row of 0..100.
        const auto [low, high] = std::minmax_element(step.estimates.begin(), step.estimates.end());
        formula = number(alpha) + " × min(" + Joined(values, "; ") + ") + " + number(beta) +
                  " × max(" + Joined(values, "; ") + ") = " + number(alpha) + " × " +
                  IntToStr(*low) + " + " + number(beta) + " × " + IntToStr(*high);
        break;
      }
      case miLexicographic:
        break;
    }
    step.text = AltName(i) + ": " + formula + " = " + number(step.score);
    explanation.steps.push_back(std::move(step));
  }

  // Neighbours in the line whose shown scores agree: the tie rule, or the hidden digits.
  const std::vector<int> order = ScoreOrder(*stored, n);
  std::size_t start = 0;
  while (start < order.size()) {
    const double score = (*stored)[Index(order[start])];
    std::size_t end = start + 1;
    while (end < order.size() && number((*stored)[Index(order[end])]) == number(score)) {
      ++end;
    }
    if (end - start > 1) {
      ScoreTie tie;
      tie.score = score;
      for (std::size_t k = start; k < end; ++k) {
        tie.alternatives.push_back(order[k]);
        if ((*stored)[Index(order[k])] != score) tie.equal = false;
      }
      if (tie.equal) {
        tie.text = NameList(tie.alternatives) + ": оценки равны (" + number(score) +
                   "), выше стоит альтернатива с меньшим номером.";
      } else {
        tie.text = NameList(tie.alternatives) + ": оценки совпадают в показанных знаках (" +
                   number(score) +
                   "), но различаются в последних двоичных разрядах; выше стоит большая.";
      }
      explanation.ties.push_back(std::move(tie));
    }
    start = end;
  }
  return explanation;
}

}  // namespace ocenium
