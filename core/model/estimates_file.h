#pragma once
// The estimates file: an RTF document whose paragraphs are n, m and the cell texts alternative
// by alternative. Read back from RTF, or from plain text for a file that is not RTF
// (document_reader.h); written by rtf_writer.h through file_io.h. This is Open's and Save's
// logic over them.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/document/document_limits.h"
#include "core/document/file_io.h"
#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"

namespace ocenium {

/// The lines Save writes: n, m, then cell (k, i) for i = 1..n, k = 1..m.
std::vector<std::string> EstimatesLines(const AnalysisState& state, const EstimatesTable& table);

/// Save's guard: the warning when the table is not accepted, else empty.
std::string SaveGuard(const AnalysisState& state);

/// Writes the table to `path` as RTF through WriteFileAtomically, so a failed or killed save
/// leaves an existing file as it was. Changes neither table nor state.
/// Throws FileError("Cannot create file <path>").
void SaveEstimatesFile(const AnalysisState& state, const EstimatesTable& table,
                       const std::filesystem::path& path);

/// Open's logic over the document's lines. Returns a non-empty warning, with nothing changed,
/// when the counts lie outside 2..20. Throws ConversionError (nothing changed) when line 1 or 2
/// is not an integer.
std::string OpenEstimatesLines(AnalysisState& state, EstimatesTable& table,
                               const std::vector<std::string>& lines);

/// How long Open waits for a pipe's or a device's writer to deliver the whole document: the
/// window waits with it, so well under the second after which a program seems frozen (#36: a
/// slow FIFO froze the window for 0.98 s). A writer that has the document ready is done in
/// microseconds.
inline constexpr std::chrono::milliseconds kPipeWait{250};

/// Reads `path` and applies OpenEstimatesLines. A pipe or FIFO is read until its writer closes
/// it, waiting at most `pipeWait` in all; one without a writer reads as empty at once.
/// Throws FileError("Cannot open file <path>"), ConversionError; returns a warning (nothing
/// changed) for a refused document or bad counts.
std::string OpenEstimatesFile(AnalysisState& state, EstimatesTable& table,
                              const std::filesystem::path& path,
                              std::chrono::milliseconds pipeWait = kPipeWait);

}  // namespace ocenium
