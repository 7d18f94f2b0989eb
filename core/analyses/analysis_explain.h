#pragma once
// The steps a student writes by hand to reach each analysis' line: which criterion decided a
// place, why an alternative is or is not in the Pareto set, each score's formula with the
// alternative's numbers. Every step carries its numbers and a Russian text.
//
// The explanations take who is placed where, who is in the Pareto set and why, from the
// analyses' own rules (analyses.h) and, for the score methods, show the scores the analysis
// stored, so they always agree with the line. The table must have passed
// Accept's checks; CellValue throws ConversionError otherwise.

#include <array>
#include <string>
#include <vector>

#include "core/analyses/score_ranking.h"
#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"

namespace ocenium {

/// One estimate of one alternative.
struct AlternativeValue {
  int alternative = 0;
  int value = 0;
};

/// One pass of the lexicographic ordering over one criterion.
struct LexComparison {
  int criterion = 0;
  std::vector<AlternativeValue> estimates;  ///< the candidates, in ascending number
  int maximum = 0;
  std::vector<int> leaders;  ///< candidates holding the maximum, ascending
};

/// How one place (or the blocking group) came about.
struct LexPlaceStep {
  int place = 0;                  ///< the place given, or the first place the group would share
  std::vector<int> alternatives;  ///< the placed alternative, or the blocking group
  bool blocked = false;           ///< no criterion separates `alternatives`
  bool lastLeft = false;          ///< the only unplaced alternative: no comparison needed
  int decidingCriterion = 0;      ///< the criterion of the last comparison; 0 when lastLeft
  std::vector<LexComparison> comparisons;
  std::string text;
};

struct LexExplanation {
  std::vector<LexPlaceStep> places;
  std::vector<int> unplaced;  ///< alternatives left without a place below a blocking group
};

/// One criterion's part in why an alternative is or is not in the Pareto set.
struct ParetoReason {
  enum class Kind {
    Holds,     ///< holds the maximum and some alternative is lower
    Beaten,    ///< another alternative is higher
    Constant,  ///< every alternative has the same estimate
  };
  Kind kind = Kind::Holds;
  int criterion = 0;
  int value = 0;  ///< the alternative's own estimate
  int other = 0;  ///< Holds: an alternative lower; Beaten: the first with the maximum
  int otherValue = 0;
};

struct ParetoStep {
  int alternative = 0;
  bool member = false;
  /// A member: the first criterion whose non-constant maximum it holds (where the program's
  /// scan stops). Not a member: every criterion, each Beaten or Constant.
  std::vector<ParetoReason> reasons;
  std::string text;
};

struct ParetoExplanation {
  std::vector<ParetoStep> steps;  ///< alternatives 1..n
};

/// One score with the numbers it came from.
struct ScoreStep {
  int alternative = 0;
  std::vector<int> estimates;  ///< criteria 1..m
  double score = 0.0;          ///< as the analysis stored it
  std::string text;            ///< "Альт.2: (60 + 90 + 45) / 3 = 65"
};

/// Alternatives next to each other in the order whose shown scores look equal.
struct ScoreTie {
  std::vector<int> alternatives;  ///< in their order in the line
  double score = 0.0;
  /// True: the scores are equal and the lower number goes first. False: they agree in the
  /// shown digits but differ in the last binary digits, and the larger goes first.
  bool equal = true;
  std::string text;
};

struct ScoreExplanation {
  std::vector<ScoreStep> steps;  ///< alternatives 1..n
  std::vector<ScoreTie> ties;
};

LexExplanation ExplainLexicographic(const AnalysisState& state, const EstimatesTable& table);
ParetoExplanation ExplainPareto(const AnalysisState& state, const EstimatesTable& table);
/// `method` is one of the six score methods, already run on this table (its stored vector,
/// Weights and HurwitzCoefficient are read). Numbers are written as the line writes them.
ScoreExplanation ExplainScores(MethodIndex method, const AnalysisState& state,
                               const EstimatesTable& table, char separator);

}  // namespace ocenium
