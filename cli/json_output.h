#pragma once
// The --json output: one object per file, each on one line.

#include <string>

#include "cli/options.h"
#include "cli/run.h"

namespace ocenium::cli {

std::string JsonLine(const std::string& file, const RunSettings& settings,
                     const FileReport& report);

/// A file that failed is a line of the stream too, so a teacher's `jq` sees every file.
std::string FailedJsonLine(const std::string& file, const Failure& failure);

}  // namespace ocenium::cli
