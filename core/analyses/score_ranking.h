#pragma once
// The ranking and report line shared by the six score methods.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/analysis_state.h"

namespace ocenium {

/// Which way a method's scores rank.
enum class ScoreDirection { HigherIsBetter, LowerIsBetter };

struct AnalysisMethod;

/// Orders alternatives 1..n best score first (the highest or the lowest, as the method's row
/// says), equal scores by ascending number, and
/// returns the row's line prefix followed by "Альт.i" items joined by " -> ", each with
/// "(score)" when the row shows scores. Only entries 0..n-1 take part; `n` is clamped to 0..20.
///
/// Each alternative is listed exactly once whatever the scores: a pass picks the best
/// entry not yet listed, so scores below -1 (possible only in a table opened from a file) still
/// rank in order, and a NaN score ranks below every number. For scores of at least 0 this is
/// the same order as a scan whose best starts at -1 and that marks a listed entry with -2.
std::string ReportScoreRanking(const std::array<double, kMaxCount>& scores, int n,
                               const AnalysisMethod& method, char separator);
/// The order of that line: alternatives 1..n, best first.
std::vector<int> ScoreOrder(const std::array<double, kMaxCount>& scores, int n,
                            const AnalysisMethod& method);
/// The gambler's and the cautious player's whole-number working vector.
std::string ReportScoreRanking(const std::array<std::int32_t, kMaxCount>& scores, int n,
                               const AnalysisMethod& method, char separator);

}  // namespace ocenium
