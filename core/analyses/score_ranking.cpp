#include "core/analyses/score_ranking.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/analyses/analyses.h"
#include "core/model/conversions.h"
#include "core/model/names.h"

namespace ocenium {

namespace {

// Strictly better in the method's direction. A NaN is never better than anything and anything
// else beats a NaN, so a NaN neither steals a place nor stays unlisted.
template <typename T>
bool Better(T a, T b, ScoreDirection direction) {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
  }
  return direction == ScoreDirection::HigherIsBetter ? a > b : a < b;
}

// Each pass picks the first best of the entries not yet listed: equal scores go by ascending
// number.
template <typename T>
std::vector<int> Order(const std::array<T, kMaxCount>& scores, int n, ScoreDirection direction) {
  const int count = std::clamp(n, 0, kMaxCount);
  std::vector<int> order;
  std::array<bool, kMaxCount> taken{};
  for (int pass = 0; pass < count; ++pass) {
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
      const auto index = static_cast<std::size_t>(i);
      if (taken[index]) continue;
      if (chosen < 0 ||
          Better(scores[index], scores[static_cast<std::size_t>(chosen)], direction)) {
        chosen = i;
      }
    }
    taken[static_cast<std::size_t>(chosen)] = true;
    order.push_back(chosen + 1);
  }
  return order;
}

template <typename T>
std::string Rank(const std::array<T, kMaxCount>& scores, int n, const AnalysisMethod& method,
                 char separator) {
  std::string line(method.linePrefix);
  const std::vector<int> order = Order(scores, n, method.direction);
  for (std::size_t place = 0; place < order.size(); ++place) {
    line += AlternativeName(order[place]);
    if (method.showScores) {
      line += "(";
      line += FloatToStr(static_cast<double>(scores[Index(order[place])]), separator);
      line += ")";
    }
    if (place + 1 < order.size()) line += " -> ";
  }
  return line;
}

}  // namespace

std::string ReportScoreRanking(const std::array<double, kMaxCount>& scores, int n,
                               const AnalysisMethod& method, char separator) {
  return Rank(scores, n, method, separator);
}

std::vector<int> ScoreOrder(const std::array<double, kMaxCount>& scores, int n,
                            const AnalysisMethod& method) {
  return Order(scores, n, method.direction);
}

std::string ReportScoreRanking(const std::array<std::int32_t, kMaxCount>& scores, int n,
                               const AnalysisMethod& method, char separator) {
  return Rank(scores, n, method, separator);
}

}  // namespace ocenium
