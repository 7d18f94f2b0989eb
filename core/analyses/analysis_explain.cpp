/*
 * Turns analysis results into hand-checkable steps, each carrying its numbers and a Russian
 * sentence built from them. The lexicographic and Pareto explanations first ask the analysis rules
 * for the outcome, then walk the estimates table again to collect the comparisons that lead there.
 * The score explanation recomputes nothing: it reads the vector already stored in the state, so
 * the method must have run on the same table beforehand. Alternatives and criteria are numbered
 * from 1 throughout, and Index turns such a number into an array slot.
 */
#include "core/analyses/analysis_explain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/analyses/analyses.h"
#include "core/model/conversions.h"
#include "core/model/names.h"
#include "core/numbers/extended.h"

namespace ocenium {

namespace {

// Writes one pass as the estimates compared, then the leaders with the maximum they share. Only
// the first pass of a place starts with a capital, because PlaceText chains the later ones after
// "; " in the same sentence.
std::string ComparisonText(const LexComparison& pass, bool first) {
  std::string text = (first ? "Критерий " : "критерий ") + IntToStr(pass.criterion) + ": ";
  for (std::size_t i = 0; i < pass.estimates.size(); ++i) {
    if (i > 0) text += ", ";
    text +=
        AlternativeName(pass.estimates[i].alternative) + " = " + IntToStr(pass.estimates[i].value);
  }
  text += pass.leaders.size() == 1 ? " → лучшая " : " → лучшие ";
  text += NameList(pass.leaders) + " (" + IntToStr(pass.maximum) + ")";
  return text;
}

// Needs the step's flags, alternatives, deciding criterion and comparisons filled in beforehand.
// The blocked case is tested first because its alternatives are a whole group, while the other two
// branches name just the front one.
std::string PlaceText(const LexPlaceStep& step) {
  std::string text;
  if (step.blocked) {
    // The group would share as many consecutive places as it has members: three alternatives
    // blocked at place 2 give "Места 2–4".
    text = "Места " + IntToStr(step.place) + "–" +
           IntToStr(step.place + static_cast<int>(step.alternatives.size()) - 1) + ": " +
           NameList(step.alternatives) + " — ни один критерий их не различает. ";
  } else if (step.lastLeft) {
    // Returns early because a last remaining alternative has no comparisons to append.
    return "Место " + IntToStr(step.place) + ": " + AlternativeName(step.alternatives.front()) +
           " — осталась одна.";
  } else {
    text = "Место " + IntToStr(step.place) + ": " + AlternativeName(step.alternatives.front()) +
           ", решил критерий " + IntToStr(step.decidingCriterion) + ". ";
  }
  for (std::size_t i = 0; i < step.comparisons.size(); ++i) {
    text += (i == 0 ? "" : "; ") + ComparisonText(step.comparisons[i], i == 0);
  }
  text += ".";
  return text;
}

// Puts the separator before every part except the first, so an empty list gives an empty string
// and a single part stands alone.
std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? between : "") + parts[i];
  return text;
}

}  // namespace

LexExplanation ExplainLexicographic(const AnalysisState& state, const EstimatesTable& table) {
  const int n = Alternatives(state);
  const int m = Criteria(state);
  // Who takes each place, and which group blocks the ordering, are the analysis' own answers;
  // the explanation only shows the passes that reach them.
  std::array<std::int32_t, kMaxCount> ranks{};
  const std::vector<int> blocking = LexicographicRanks(state, table, ranks);
  // A rank of 0 marks an alternative without a place, so counting the positive ranks gives the
  // number of places handed out. The search for each place below relies on those ranks running
  // from 1 without gaps.
  const int rankedCount = static_cast<int>(
      std::count_if(ranks.begin(), ranks.begin() + n, [](std::int32_t rank) { return rank > 0; }));
  LexExplanation explanation;
  std::vector<bool> placed(static_cast<std::size_t>(n), false);
  // Each round starts at criterion 1 over every unplaced alternative and narrows the leaders
  // criterion by criterion, as the ordering does, until the placed one alone leads or, for the
  // blocking group, the criteria run out.
  for (int place = 1; place <= rankedCount + (blocking.empty() ? 0 : 1); ++place) {
    std::vector<int> candidates;
    for (int i = 1; i <= n; ++i) {
      if (!placed[Index(i)]) candidates.push_back(i);
    }
    LexPlaceStep step;
    step.place = place;
    // The round after the last ranked place exists only for a blocking group. With one alternative
    // ranked and two blocking, round 1 explains the winner and round 2 the group.
    step.blocked = place > rankedCount;
    const std::vector<int> answer =
        step.blocked
            ? blocking
            : std::vector<int>{static_cast<int>(std::find(ranks.begin(), ranks.begin() + n, place) -
                                                ranks.begin()) +
                               1};
    if (candidates.size() == 1) {
      step.lastLeft = true;
    } else {
      // A placed alternative stops the passes as soon as it leads alone, whereas a blocking group
      // goes through every criterion to show that none separates it. For example, if alternatives
      // 1, 2, 3 have 60, 90, 90 on criterion 1 and 50, 40, 70 on criterion 2, the first pass
      // leaves 2 and 3, the second leaves 3, and the deciding criterion is 2.
      for (int criterion = 1; criterion <= m && (step.blocked || candidates != answer);
           ++criterion) {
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
        // The leaders become the next pass's candidates, still in ascending order. They must be
        // copied before the pass is moved into the step on the next line.
        candidates = pass.leaders;
        step.comparisons.push_back(std::move(pass));
      }
      // Relies on at least one pass having run. With several candidates and a one-element answer
      // the loop is entered whenever there is a criterion, and a blocked step enters it too, so m
      // must be at least 1.
      step.decidingCriterion = step.comparisons.back().criterion;
    }
    step.alternatives = answer;
    step.text = PlaceText(step);
    explanation.places.push_back(std::move(step));
    // Members of a blocking group are not marked as placed, which is why the search for leftovers
    // below also has to exclude the group.
    if (place <= rankedCount) placed[Index(answer.front())] = true;
  }

  if (!explanation.places.empty() && explanation.places.back().blocked) {
    const std::vector<int>& group = explanation.places.back().alternatives;
    for (int i = 1; i <= n; ++i) {
      if (!placed[Index(i)] && std::find(group.begin(), group.end(), i) == group.end()) {
        explanation.unplaced.push_back(i);
      }
    }
    // The stop notice extends the text already stored in the last step, so it follows that step's
    // comparisons.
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
  // Membership, and the criterion that gives it, are the analysis' own; the explanation adds
  // the numbers behind them.
  const std::array<int, kMaxCount> admitted = ParetoCriteria(state, table);
  ParetoExplanation explanation;
  for (int q = 1; q <= n; ++q) {
    ParetoStep step;
    step.alternative = q;
    // Zero means not a member; otherwise this is the number of the criterion that admits the
    // alternative, and the scan ends there. A non-member is scanned over all criteria, since each
    // one must be shown to fail.
    const int holds = admitted[Index(q)];
    step.member = holds != 0;
    const int last = step.member ? holds : Criteria(state);
    for (int r = 1; r <= last; ++r) {
      const int own = CellValue(table, r, q);
      int first = 0;  // the first alternative holding the column's maximum
      int maximum = own;
      int lower = 0;  // the first alternative below `own`
      int lowerValue = 0;
      // One scan finds both witnesses. For a column 60, 90, 45 and alternative 1, the maximum
      // becomes 90 held by alternative 2, and the first lower one is alternative 3 with 45. The
      // strict comparison keeps the earliest holder when the maximum repeats.
      for (int s = 1; s <= n; ++s) {
        const int other = CellValue(table, r, s);
        if (other > maximum) {
          maximum = other;
          first = s;
        }
        if (other < own && lower == 0) {
          lower = s;
          lowerValue = other;
        }
      }
      if (r == holds) {
        // Assigns instead of appending, dropping the reasons collected from earlier criteria, so a
        // member keeps exactly one reason and the text below can read it from the front.
        step.reasons = {{ParetoReason::Kind::Holds, r, own, lower, lowerValue}};
      } else if (maximum > own) {
        step.reasons.push_back({ParetoReason::Kind::Beaten, r, own, first, maximum});
      } else {
        // Reached when nobody is higher and this is not the admitting criterion. A maximum with
        // someone below it would have admitted the alternative here, so the whole column must be
        // equal.
        step.reasons.push_back({ParetoReason::Kind::Constant, r, own, 0, own});
      }
    }
    if (step.member) {
      const ParetoReason& why = step.reasons.front();
      step.text = AlternativeName(q) + " входит: по критерию " + IntToStr(why.criterion) +
                  " у нее наибольшая оценка " + IntToStr(why.value) + ", у " +
                  AlternativeName(why.other) + " ниже (" + IntToStr(why.otherValue) + ").";
    } else {
      std::vector<std::string> parts;
      for (const ParetoReason& why : step.reasons) {
        std::string part = "критерий " + IntToStr(why.criterion) + ": ";
        if (why.kind == ParetoReason::Kind::Beaten) {
          part += IntToStr(why.value) + " < " + IntToStr(why.otherValue) + " у " +
                  AlternativeName(why.other);
        } else {
          part += "у всех " + IntToStr(why.value);
        }
        parts.push_back(std::move(part));
      }
      step.text = AlternativeName(q) + " не входит: " + Joined(parts, "; ") + ".";
    }
    explanation.steps.push_back(std::move(step));
  }
  return explanation;
}

// Estimates 60, 90 and 45 give "(60 + 90 + 45) / 3"; the score itself is appended by
// ExplainScores.
std::string GeneralizedFormula(const FormulaInput& in) {
  return "(" + Joined(in.values, " + ") + ") / " + IntToStr(static_cast<int>(in.values.size()));
}

namespace {
// The weighted sum's "e × w" terms and the weighted product's "e^w" factors.
std::string WeightedTerms(const FormulaInput& in, const std::string& inTerm,
                          const std::string& between) {
  std::vector<std::string> terms;
  for (std::size_t k = 0; k < in.values.size(); ++k) {
    // Values and weights are paired by position, slot k holding criterion k + 1.
    terms.push_back(in.values[k] + inTerm + FloatToStr(in.state.Weights[k], in.separator));
  }
  return Joined(terms, between);
}
}  // namespace

std::string WeightedSumFormula(const FormulaInput& in) { return WeightedTerms(in, " × ", " + "); }

std::string WeightedProductFormula(const FormulaInput& in) { return WeightedTerms(in, "^", " × "); }

std::string GamblerFormula(const FormulaInput& in) {
  return "max(" + Joined(in.values, "; ") + ")";
}

std::string CautiousFormula(const FormulaInput& in) {
  return "min(" + Joined(in.values, "; ") + ")";
}

// Shows the formula twice, first with the full lists and then with the chosen extremes. Estimates
// 60, 90, 45 reduce to the coefficient times 45 plus its complement times 90. The row must not be
// empty, because both extremes are dereferenced.
std::string HurwitzFormula(const FormulaInput& in) {
  const auto number = [&in](double value) { return FloatToStr(value, in.separator); };
  const double alpha = in.state.HurwitzCoefficient;
  // 1 - alpha as the analysis forms it, in extended precision, shown as a double.
  const double beta = (Extended::FromInteger(1) - Extended::FromDouble(alpha)).ToDouble();
  // The row's least and greatest estimate: the analysis starts them at 1000 and 0, which never
  // survive a row of 0..100.
  const auto [low, high] = std::minmax_element(in.estimates.begin(), in.estimates.end());
  const std::string values = Joined(in.values, "; ");
  return number(alpha) + " × min(" + values + ") + " + number(beta) + " × max(" + values +
         ") = " + number(alpha) + " × " + IntToStr(*low) + " + " + number(beta) + " × " +
         IntToStr(*high);
}

ScoreExplanation ExplainScores(MethodIndex method, const AnalysisState& state,
                               const EstimatesTable& table, char separator) {
  const int n = Alternatives(state);
  const int m = Criteria(state);
  const auto number = [separator](double value) { return FloatToStr(value, separator); };
  const AnalysisMethod& row = MethodOf(method);
  const std::array<double, kMaxCount>* stored = ScoresOf(row.analysis, state);
  // A method without a stored score vector or a formula yields an empty explanation, with neither
  // steps nor ties.
  if (stored == nullptr || row.formula == nullptr) return {};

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
    const std::string formula = row.formula({.state = state,
                                             .table = table,
                                             .estimates = step.estimates,
                                             .values = values,
                                             .separator = separator});
    step.text = AlternativeName(i) + ": " + formula + " = " + number(step.score);
    explanation.steps.push_back(std::move(step));
  }

  // Neighbours in the line whose shown scores agree: the tie rule, or the hidden digits.
  const std::vector<int> order = ScoreOrder(*stored, n, row);
  std::size_t start = 0;
  while (start < order.size()) {
    const double score = (*stored)[Index(order[start])];
    std::size_t end = start + 1;
    // Compares the printed texts, not the doubles, because a reader sees a tie wherever the digits
    // match. Every neighbour is checked against the group's first score, so shown scores 65, 65,
    // 60 form one group of two and the next search starts at 60.
    while (end < order.size() && number((*stored)[Index(order[end])]) == number(score)) {
      ++end;
    }
    if (end - start > 1) {
      ScoreTie tie;
      tie.score = score;
      for (std::size_t k = start; k < end; ++k) {
        tie.alternatives.push_back(order[k]);
        // An exact comparison separates truly equal scores from those that merely print alike; one
        // differing member is enough to clear the flag for the whole group.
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
