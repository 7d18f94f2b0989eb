#pragma once
// How far one importance coefficient may move before the weighted sum's or the weighted
// product's winner, or whole order, changes.
//
// The coefficient t of criterion j runs over (0, 1) while the others are rescaled in
// proportion, w_k(t) = w_k (1 - t) / (1 - w_j), so they still sum to 1. Every weighted sum is
// then linear in t and every weighted product's logarithm is linear in t, so two alternatives
// change places only where their lines cross. The crossing points are found exactly: the
// coefficients are taken as the decimals typed (whole numbers over a power of ten), the sums
// in 128-bit integers, the products through the prime factors of the estimates (the
// logarithms of primes are independent, so a crossing point is either an exact fraction or
// irrational, and an exact tie is told apart from a near one).
//
// At a crossing point the two scores are equal and the lower number goes first, so that end
// belongs to the interval exactly when the alternative ahead has the lower number.

#include <optional>
#include <string>
#include <vector>

#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"

namespace ocenium {

enum class WeightedKind {
  Sum,      ///< sum of estimate x coefficient
  Product,  ///< product of estimate ^ coefficient
};

/// Digits after the decimal separator of the shown interval ends.
inline constexpr int kStabilityDigits = 4;
/// The most digits after the separator a coefficient may have for the exact computation.
inline constexpr int kStabilityMaxDecimals = 18;

/// One end of an interval of the coefficient.
struct StabilityEnd {
  double value = 0.0;       ///< the end, to double precision
  bool closed = false;      ///< the end itself belongs to the interval
  std::string fraction;     ///< the exact end as "p/q" when it is a fraction, else empty
  std::string shown;        ///< rounded outward to kStabilityDigits digits
  bool shownExact = false;  ///< `shown` is the end itself
  std::vector<int> tying;   ///< first place: alternatives equal to the winner at this end
};

struct StabilityInterval {
  StabilityEnd low;
  StabilityEnd high;
  /// "(0; 0,5]": a bracket is square only where the shown end is exact and belongs to it; an
  /// end rounded outward gets a round bracket, so the shown interval always contains the true.
  std::string text;
};

struct CriterionStability {
  int criterion = 0;
  double weight = 0.0;
  StabilityInterval first;  ///< the winner stays first
  StabilityInterval order;  ///< the whole order stays as it is
  std::string text;         ///< one Russian line
};

struct StabilityReport {
  std::vector<int> order;  ///< the order by the exact scores, best first
  std::vector<CriterionStability> criteria;
};

/// False when a coefficient text has more than kStabilityMaxDecimals digits after the decimal
/// separator (after dropping trailing zeros); the texts must otherwise be accepted ones.
bool StabilityWeightsSupported(const std::vector<std::string>& weightTexts, char separator);

/// The intervals for every criterion of the accepted table. `weightTexts` are accepted
/// coefficients (positive, summing to exactly 1), one per criterion, and supported.
StabilityReport WeightStability(WeightedKind kind, const AnalysisState& state,
                                const EstimatesTable& table,
                                const std::vector<std::string>& weightTexts, char separator);

}  // namespace ocenium
