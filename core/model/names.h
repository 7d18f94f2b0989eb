#pragma once
// How the program names alternatives and criteria, in the table and in every line it writes.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/analysis_state.h"

namespace ocenium {

/// What precedes an alternative's number in the result lines, the explanations and the charts.
inline constexpr std::string_view kAlternativePrefix = "Альт.";

/// Alternative i as the lines name it, "Альт.i".
std::string AlternativeName(int alternative);
/// The heading of criterion k in its plain form, "Критерий k".
std::string CriterionHeading(int criterion);
/// The heading with its importance coefficient, "Критерий k (0,25)".
std::string CriterionHeading(int criterion, double weight, char separator);
/// The label of alternative i, "Альтернатива i".
std::string AlternativeLabel(int alternative);
/// Alternatives named as a sentence lists them: "Альт.1", "Альт.1 и Альт.2",
/// "Альт.1, Альт.2 и Альт.3".
std::string NameList(const std::vector<int>& alternatives);

// Alternatives and criteria are numbered from 1 and index arrays of kMaxCount. The counts
// are clamped, so that a state outside 2..20 cannot reach past those arrays.
inline int Alternatives(const AnalysisState& state) {
  return std::clamp(state.AlternativeCount, 0, kMaxCount);
}
inline int Criteria(const AnalysisState& state) {
  return std::clamp(state.CriterionCount, 0, kMaxCount);
}
/// The array slot of alternative or criterion number `oneBased`.
constexpr std::size_t Index(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

}  // namespace ocenium
