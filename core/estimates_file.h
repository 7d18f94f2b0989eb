#pragma once
// The estimates file: an RTF document whose paragraphs are n, m and the cell texts alternative
// by alternative. Read back from RTF, or from plain text for a file that is not RTF.

#include <chrono>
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
/// "Cannot open file <path>" or "Cannot create file <path>", the path as VisibleText.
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
/// Longest line, in characters (UTF-16 units), the reader accepts, and so the longest cell text
/// the program lets the user type: a count or an estimate is a few characters, so a longer line is
/// not an estimates file, and every message about it stays short. A table of 20 x 20 cells this
/// long in the characters the writer spends most bytes on still saves within kMaxDocumentBytes.
inline constexpr std::size_t kMaxLineChars = 1000;

/// Valid RTF (code page 1251, other characters as \uN) with one paragraph per line.
std::string WriteRtfDocument(const std::vector<std::string>& lines);

/// The lines of a document: RTF's plain text split at paragraph marks, or, when the bytes are
/// not RTF, plain text split at CR LF, LF or CR. Results are UTF-8. Throws DocumentRefused,
/// also for a line longer than kMaxLineChars.
std::vector<std::string> ReadDocumentLines(std::string_view bytes);

/// The lines Save writes: n, m, then cell (k, i) for i = 1..n, k = 1..m.
std::vector<std::string> EstimatesLines(const AnalysisState& state, const EstimatesTable& table);

/// Save's guard: the warning when the table is not accepted, else empty.
std::string SaveGuard(const AnalysisState& state);

/// Writes the table to `path` atomically, so a failed or killed save leaves an existing file as
/// it was: an unnamed temporary file in the same folder where the file system has them (else a
/// named one, ".<name>.ocenium-XXXXXX"), named and renamed over the file only once complete.
/// Stale temporaries of earlier saves to the same name that were killed are removed. A link is
/// followed, also a dangling one, and stays a link; a file the user may not write is refused as
/// writing in place would be. Changes neither table nor state. Ignores SIGXFSZ for the process,
/// so that the file-size limit gives an error instead of ending the program.
/// Throws FileError("Cannot create file <path>").
void SaveEstimatesFile(const AnalysisState& state, const EstimatesTable& table,
                       const std::filesystem::path& path);

/// Open's logic over the document's lines. Returns a non-empty warning, with nothing changed,
/// when the counts lie outside 2..20. Throws ConversionError (nothing changed) when line 1 or 2
/// is not an integer.
std::string OpenEstimatesLines(AnalysisState& state, EstimatesTable& table,
                               const std::vector<std::string>& lines);

/// How long Open waits for a pipe's writer to deliver the whole document.
inline constexpr std::chrono::milliseconds kPipeWait{1000};

/// Reads `path` and applies OpenEstimatesLines. A pipe or FIFO is read until its writer closes
/// it, waiting at most `pipeWait` in all; one without a writer reads as empty at once.
/// Throws FileError("Cannot open file <path>"), ConversionError; returns a warning (nothing
/// changed) for a refused document or bad counts.
std::string OpenEstimatesFile(AnalysisState& state, EstimatesTable& table,
                              const std::filesystem::path& path,
                              std::chrono::milliseconds pipeWait = kPipeWait);

}  // namespace ocenium
