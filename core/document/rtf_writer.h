#pragma once
// The RTF half of the estimates file writer, beside the reader in rtf_reader.h.

#include <cstddef>
#include <string>
#include <vector>

namespace ocenium {

/// The most bytes the writer spends on one character (one UTF-16 unit): the ten of a \uN with
/// its code page fallback ("\u1046\'c6").
inline constexpr std::size_t kMaxRtfBytesPerUnit = 10;

/// Valid RTF (code page 1251, other characters as \uN) with one paragraph per line.
std::string WriteRtfDocument(const std::vector<std::string>& lines);

}  // namespace ocenium
