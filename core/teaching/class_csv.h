#pragma once
// The class table: one CSV row per estimates file (RFC 4180, UTF-8, a header row), what a
// spreadsheet opens as a table.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/analyses/analyses.h"
#include "core/teaching/file_answers.h"

namespace ocenium {

/// A field quoted as RFC 4180 wants: in double quotes, with each quote doubled, when it holds a
/// comma, a quote, a line break or a blank at either end; otherwise as it is. A text that starts
/// with '=', '+', '-', '@', a tab or a carriage return gets a leading apostrophe first, so that
/// a spreadsheet shows it as text and never runs it as a formula.
std::string CsvField(std::string_view text);

/// The fields joined by commas and ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);

/// file, alternatives, criteria, status, error, then for each selected method its order and
/// its first place (for the Pareto set its members and their count).
std::vector<std::string> ClassCsvHeader(const std::array<bool, kAnalysisCount>& selected);

/// The row of one file. status is "ok", the stage where the file failed ("read", "refused",
/// "cell"), or "method" when some method alone failed (its message in error). An order is the
/// alternatives' numbers best first, separated by blanks.
std::vector<std::string> ClassCsvRow(const std::string& file, const FileAnswers& answers,
                                     const std::array<bool, kAnalysisCount>& selected);

}  // namespace ocenium
