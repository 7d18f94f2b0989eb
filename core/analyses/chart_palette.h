#pragma once
// The charts' colours, one per bar of a series by its place: the desktop's charts window and
// the web edition's charts paint with these.

#include <array>
#include <cstdint>

namespace ocenium {

/// 0xRRGGBB, bar i taking colour i modulo the size.
inline constexpr auto kChartPalette = std::to_array<std::uint32_t>({
    0xe6194b, 0x3cb44b, 0xffe119, 0x4363d8, 0xf58231, 0x911eb4, 0x42d4f4,
    0xf032e6, 0xbfef45, 0xfabed4, 0x469990, 0xdcbeff, 0x9a6324, 0xa9a9a9,
    0x800000, 0xaaffc3, 0x808000, 0xffd8b1, 0x000075, 0x555555,
});

}  // namespace ocenium
