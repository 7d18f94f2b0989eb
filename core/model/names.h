#pragma once
// How the program names alternatives and criteria, in the table and in every line it writes.

#include <string>
#include <string_view>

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

}  // namespace ocenium
