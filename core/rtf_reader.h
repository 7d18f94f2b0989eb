#pragma once
// The RTF half of the estimates file reader: a document's plain text split at paragraph marks.
// Private to estimates_file.cpp.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ocenium::rtf {

/// The refusal of a document of more lines than the reader was told to take.
inline constexpr const char* kTooManyLines =
    "Файл не является таблицей оценок: в нём слишком много строк.";

/// The plain text of the RTF document `bytes` (which starts with "{\rtf") as UTF-8 lines.
/// Throws DocumentRefused when groups nest deeper than kMaxRtfDepth or the document has more
/// than `maxLines` lines.
std::vector<std::string> ReadRtfLines(std::string_view bytes, std::size_t maxLines);

}  // namespace ocenium::rtf
