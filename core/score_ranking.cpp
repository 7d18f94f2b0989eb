#include "core/score_ranking.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/conversions.h"

namespace ocenium {

namespace {

// Strictly better. A NaN is never better than anything and anything else beats a NaN, so
// a NaN neither steals a place nor stays unlisted.
template <typename T>
bool Better(T a, T b) {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
  }
  return a > b;
}

template <typename T>
std::string Rank(const std::array<T, kMaxCount>& scores, int n, const std::string& prefix,
                 bool showScores, char separator) {
  const int count = std::clamp(n, 0, kMaxCount);
  std::array<bool, kMaxCount> taken{};
  std::string line = prefix;
  for (int pass = 0; pass < count; ++pass) {
    // The first best of the entries not yet listed: equal scores go by ascending number.
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
      const auto index = static_cast<std::size_t>(i);
      if (taken[index]) continue;
      if (chosen < 0 || Better(scores[index], scores[static_cast<std::size_t>(chosen)])) {
        chosen = i;
      }
    }
    const auto picked = static_cast<std::size_t>(chosen);
    taken[picked] = true;
    line += "Альт.";
    line += IntToStr(chosen + 1);
    if (showScores) {
      line += "(";
      line += FloatToStr(static_cast<double>(scores[picked]), separator);
      line += ")";
    }
    if (pass + 1 < count) line += " -> ";
  }
  return line;
}

}  // namespace

std::string ReportScoreRanking(const std::array<double, kMaxCount>& scores, int n,
                               const std::string& prefix, bool showScores, char separator) {
  return Rank(scores, n, prefix, showScores, separator);
}

std::string ReportScoreRanking(const std::array<std::int32_t, kMaxCount>& scores, int n,
                               const std::string& prefix, bool showScores, char separator) {
  return Rank(scores, n, prefix, showScores, separator);
}

}  // namespace ocenium
