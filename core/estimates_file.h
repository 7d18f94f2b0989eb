#pragma once
// The estimates file: an RTF document whose paragraphs are n, m and the cell texts alternative
// by alternative. Read back from RTF, or from plain text for a file that is not RTF.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis_state.h"
#include "core/estimates_table.h"

namespace ocenium {

/// A file that cannot be opened, created or written. what() is the message the user sees:
/// "Cannot open file <path>" or "Cannot create file <path>".
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A document too large or too deeply nested to be an estimates file. what() is a Russian
/// message for the warning box.
class DocumentRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Largest file the reader accepts.
inline constexpr std::size_t kMaxDocumentBytes = 16 * 1024 * 1024;
/// Deepest nesting of RTF groups the reader accepts.
inline constexpr int kMaxRtfDepth = 256;

/// Valid RTF (code page 1251, other characters as \uN) with one paragraph per line.
std::string WriteRtfDocument(const std::vector<std::string>& lines);

/// The lines of a document: RTF's plain text split at paragraph marks, or, when the bytes are
/// not RTF, plain text split at CR LF, LF or CR. Results are UTF-8. Throws DocumentRefused.
std::vector<std::string> ReadDocumentLines(std::string_view bytes);

/// The lines Save writes: n, m, then cell (k, i) for i = 1..n, k = 1..m.
std::vector<std::string> EstimatesLines(const AnalysisState& state, const EstimatesTable& table);

/// Save's guard: the warning when the table is not accepted, else empty.
std::string SaveGuard(const AnalysisState& state);

/// Writes the table to `path` atomically (temporary file in the same folder, then rename), so a
/// failed save leaves an existing file as it was. Changes neither table nor state.
/// Throws FileError("Cannot create file <path>").
void SaveEstimatesFile(const AnalysisState& state, const EstimatesTable& table,
                       const std::filesystem::path& path);

/// Open's logic over the document's lines. Returns a non-empty warning, with nothing changed,
/// when the counts lie outside 2..20. Throws ConversionError (nothing changed) when line 1 or 2
/// is not an integer.
std::string OpenEstimatesLines(AnalysisState& state, EstimatesTable& table,
                               const std::vector<std::string>& lines);

/// Reads `path` and applies OpenEstimatesLines. Throws FileError("Cannot open file <path>"),
/// ConversionError; returns a warning (nothing changed) for a refused document or bad counts.
std::string OpenEstimatesFile(AnalysisState& state, EstimatesTable& table,
                              const std::filesystem::path& path);

}  // namespace ocenium
