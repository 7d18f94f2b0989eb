#pragma once
// "Поделиться таблицей": a table's counts and cells in the fragment of the web edition's
// address, so that a teacher can hand a variant out as a link and nothing goes to a server.
// The fragment is "t=" and the estimates file's lines (estimates_file.h) joined by line feeds,
// percent-encoded.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/analysis_state.h"
#include "core/model/estimates_table.h"

namespace ocenium {

/// The fragment, without its '#', for the estimates file's lines.
std::string ShareFragment(const std::vector<std::string>& lines);

/// The lines of a fragment ShareFragment made, with or without its '#'; none when the fragment
/// holds no table (another fragment, a broken escape, more lines than a document may have).
std::optional<std::vector<std::string>> SharedLines(std::string_view fragment);

/// The page's address with the fragment of `lines`: `base` without any fragment of its own.
std::string ShareLink(std::string_view base, const std::vector<std::string>& lines);

/// Opens shared lines as Open does (the same checks of the counts, the same warning), then
/// leaves the table ready to be checked and accepted: editing on, not accepted, current cell
/// (1, 1). Returns Open's warning, with nothing changed, for bad counts; throws ConversionError
/// for counts that are not integers.
std::string OpenSharedTable(AnalysisState& state, EstimatesTable& table,
                            const std::vector<std::string>& lines);

}  // namespace ocenium
