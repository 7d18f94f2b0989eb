#pragma once
// An estimates document's lines, from RTF or from plain text.

#include <string>
#include <string_view>
#include <vector>

#include "core/document_limits.h"

namespace ocenium {

/// The lines of a document: RTF's plain text split at paragraph marks, or, when the bytes are
/// not RTF, plain text split at CR LF, LF or CR. Results are UTF-8. Throws DocumentRefused,
/// also for a line longer than kMaxLineChars.
std::vector<std::string> ReadDocumentLines(std::string_view bytes);

}  // namespace ocenium
