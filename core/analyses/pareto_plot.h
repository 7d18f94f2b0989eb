#pragma once
// Where the Pareto plot puts its axes and its labels: the desktop's picture and the web
// edition's draw from these, so both show the same plot.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace ocenium {

/// The plot is a square picture of this many pixels.
inline constexpr int kParetoPictureSize = 520;
/// The picture's background, 0xRRGGBB.
inline constexpr std::uint32_t kParetoBackground = 0x00FFFF;

struct PlotPoint {
  int x = 0;
  int y = 0;
};
/// A line from `from` up to, but not including, `to`.
struct PlotLine {
  PlotPoint from;
  PlotPoint to;
};

/// The ticks on each axis.
inline constexpr std::size_t kParetoTicks = 50;

/// The two axes and their 50 + 50 ticks, in drawing order.
constexpr std::array<PlotLine, 2 + 2 * kParetoTicks> ParetoAxes() {
  std::array<PlotLine, 2 + 2 * kParetoTicks> lines{};
  lines[0] = {{10, 10}, {10, 510}};
  lines[1] = {{10, 510}, {510, 510}};
  for (int i = 1; i <= 50; ++i)
    lines[static_cast<std::size_t>(1 + i)] = {{10 * i + 10, 505}, {10 * i + 10, 515}};
  for (int i = 0; i <= 49; ++i)
    lines[static_cast<std::size_t>(52 + i)] = {{5, 10 * i + 10}, {15, 10 * i + 10}};
  return lines;
}

/// The top-left corner of alternative's label for its two estimates. A corner far outside the
/// picture draws nothing; keeping it within this distance keeps the arithmetic of the text's
/// rectangle in range for any estimate an opened file holds.
constexpr PlotPoint ParetoLabelCorner(std::int32_t estimate1, std::int32_t estimate2) {
  constexpr std::int64_t kFarOutside = 4 * kParetoPictureSize;
  const auto coordinate = [](std::int64_t pixels) {
    return static_cast<int>(
        std::clamp<std::int64_t>(pixels, -kFarOutside, kParetoPictureSize + kFarOutside));
  };
  return {coordinate(5 * std::int64_t{estimate1} + 5),
          coordinate(504 - 5 * std::int64_t{estimate2})};
}

}  // namespace ocenium
