#pragma once
// The companion's own words for each analysis: its line in --help and its column head in the
// --compare table. The names, order and inputs come from the core's kAnalysisMethods.

#include <array>
#include <string_view>

#include "core/analyses.h"

namespace ocenium::cli {

struct MethodTexts {
  Analysis analysis;
  std::string_view title;  ///< --help's list of methods
  std::string_view head;   ///< the --compare column
};

inline constexpr std::array<MethodTexts, kAnalysisCount> kMethodTexts = {{
    {Analysis::Lexicographic, "лексикографический анализ", "Лекс."},
    {Analysis::Pareto, "множество Парето", "Парето"},
    {Analysis::Generalized, "обобщенный критерий", "Обобщ."},
    {Analysis::WeightedSum, "взвешанная сумма", "Сумма"},
    {Analysis::WeightedProduct, "взвешанное произведение", "Произв."},
    {Analysis::Gambler, "азартный игрок", "Азарт."},
    {Analysis::Cautious, "осторожный игрок", "Остор."},
    {Analysis::Hurwitz, "критерий Гурвица", "Гурвиц"},
}};

// Row i is analysis i, and every row is filled: a missing or misplaced row does not compile.
constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < kMethodTexts.size(); ++i) {
    if (static_cast<std::size_t>(kMethodTexts[i].analysis) != i) return false;
    if (kMethodTexts[i].title.empty() || kMethodTexts[i].head.empty()) return false;
  }
  return true;
}
static_assert(RowsInOrder());

constexpr const MethodTexts& TextsOf(Analysis analysis) {
  return kMethodTexts[static_cast<std::size_t>(analysis)];
}

}  // namespace ocenium::cli
