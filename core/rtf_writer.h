#pragma once
// The RTF half of the estimates file writer, beside the reader in rtf_reader.h.

#include <string>
#include <vector>

namespace ocenium {

/// Valid RTF (code page 1251, other characters as \uN) with one paragraph per line.
std::string WriteRtfDocument(const std::vector<std::string>& lines);

}  // namespace ocenium
