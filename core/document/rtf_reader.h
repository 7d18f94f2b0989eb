#pragma once
// The RTF half of the estimates file reader: a document's plain text split at paragraph marks.
// Private to document_reader.cpp.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/document_limits.h"

namespace ocenium::rtf {

/// Characters of UTF-8 text as the window counts them: UTF-16 units, so a character beyond
/// U+FFFF counts twice.
std::size_t CharCount(std::string_view utf8);

/// The plain text of the RTF document `bytes` (which starts with "{\rtf") as UTF-8 lines.
/// Throws DocumentRefused when groups nest deeper than kMaxRtfDepth, the document has more
/// than `maxLines` lines (kTooManyLines) or a line longer than kMaxLineChars (kTooLongLine).
std::vector<std::string> ReadRtfLines(std::string_view bytes, std::size_t maxLines);

/// ReadRtfLines, also telling whether the outermost group was closed: a document cut off before
/// its closing brace still gives the lines read so far.
struct RtfLines {
  std::vector<std::string> lines;
  bool closed = false;
};
/// Lines of up to `maxLineChars` characters are accepted (a report's paragraphs are longer than
/// any estimates file's line).
RtfLines ReadRtfDocument(std::string_view bytes, std::size_t maxLines,
                         std::size_t maxLineChars = kMaxLineChars);

}  // namespace ocenium::rtf
