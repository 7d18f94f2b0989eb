// Feeds arbitrary bytes to the reader of --check-list's list of pairs: it must give pairs or a
// message, never crash or throw. Every pair names a report and a file, and pairs of plain names
// written back as a tab-separated list read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/teacher_commands.h"
#include "core/teaching/report_check.h"

namespace {

// A name that a tab-separated line carries as it is.
bool Plain(const std::string& name) {
  if (name.empty() || name.front() == ' ' || name.front() == '"' || name.front() == '#' ||
      name.back() == ' ') {
    return false;
  }
  return name.find_first_of("\t\r\n\"") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  try {
    lines = ocenium::ReadReportLines(bytes);
  } catch (const ocenium::ReportRefused&) {
    return 0;
  }
  const auto parsed = ocenium::cli::ParseCheckList(lines);
  if (const auto* message = std::get_if<std::string>(&parsed)) {
    if (message->empty()) std::abort();
    return 0;
  }
  const auto& pairs = std::get<std::vector<ocenium::cli::ListedPair>>(parsed);
  if (pairs.empty()) std::abort();
  std::vector<std::string> written;
  std::vector<ocenium::cli::ListedPair> plain;
  for (const auto& pair : pairs) {
    if (pair.report.empty() || pair.file.empty()) std::abort();
    if (Plain(pair.report) && Plain(pair.file) && (pair.student.empty() || Plain(pair.student))) {
      plain.push_back(pair);
      written.push_back(pair.report + "\t" + pair.file +
                        (pair.student.empty() ? "" : "\t" + pair.student));
    }
  }
  if (plain.empty()) return 0;
  // A header row of the three columns keeps a first report named "отчет" from being one.
  written.insert(written.begin(), "отчет\tфайл\tстудент");
  const auto again = ocenium::cli::ParseCheckList(written);
  if (!std::holds_alternative<std::vector<ocenium::cli::ListedPair>>(again) ||
      std::get<std::vector<ocenium::cli::ListedPair>>(again) != plain) {
    std::abort();
  }
  return 0;
}
