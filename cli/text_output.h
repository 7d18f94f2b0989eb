#pragma once
// The plain output: each method's line as the window shows it, with what --explain,
// --stability and --compare add.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/run.h"

namespace ocenium::cli {

/// Characters as a terminal counts them: every text here is Cyrillic, ASCII or a dash.
std::size_t Width(std::string_view text);

/// The plain output of one file: each method's line, with its explanation and stability
/// indented below it, then the comparison; one string a line, without its line feed.
std::vector<std::string> TextLines(const RunSettings& settings, const FileReport& report);
/// TextLines, each ended by a line feed.
void WriteText(std::ostream& out, const RunSettings& settings, const FileReport& report);

}  // namespace ocenium::cli
