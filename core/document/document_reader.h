#pragma once
// An estimates document's lines, from RTF or from plain text.

#include <string>
#include <string_view>
#include <vector>

#include "core/document/document_limits.h"

namespace ocenium {

/// The lines of a document: RTF's plain text split at paragraph marks, or, when the bytes are
/// not RTF, plain text split at CR LF, LF or CR. Text in UTF-16 or UTF-32 with a byte-order mark
/// (a Windows editor's "Unicode") is decoded first. Results are UTF-8. Throws DocumentRefused,
/// also for a line longer than kMaxLineChars.
std::vector<std::string> ReadDocumentLines(std::string_view bytes);

/// ReadDocumentLines, also telling whether an RTF document ended before its closing brace (a
/// file cut off); Open in the window takes such lines as they are.
struct DocumentText {
  std::vector<std::string> lines;
  bool cutOff = false;
};
/// `maxLineChars` is kMaxLineChars for an estimates file; a report's paragraphs are longer.
DocumentText ReadDocument(std::string_view bytes, std::size_t maxLineChars = kMaxLineChars);

}  // namespace ocenium
