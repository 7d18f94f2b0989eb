/*
 * Turns the estimates table into a flat list of text lines and back. Both directions share one
 * layout, the two counts and then the cells alternative by alternative, so EstimatesLines and
 * OpenEstimatesLines must change together. Saving hands the lines to the RTF writer; opening reads
 * the whole document into lines first and touches state and table only after the counts have
 * passed. Cell texts travel as they are and are not converted to numbers here.
 */
#include "core/model/estimates_file.h"

#include <cstddef>
#include <cstdint>

#include "core/document/document_reader.h"
#include "core/document/rtf_writer.h"
#include "core/model/conversions.h"
#include "core/model/messages.h"
#include "core/model/table_commands.h"

namespace ocenium {

namespace {

// Lines are no longer than the reader takes, so the largest table the program holds, 20 x 20
// cells of the longest line, still saves as a file Open reads.
constexpr auto kMaxCells = static_cast<std::size_t>(kMaxCount * kMaxCount);
// Raising the count or line limits past what the document limit allows stops the build here.
static_assert(1024 + kMaxCells * (kMaxLineChars * kMaxRtfBytesPerUnit + 8) < kMaxDocumentBytes);

// Built from the same constants the range check uses, so the message cannot drift from the rule.
constexpr auto kBadCountsText = message_text::Join(
    message_text::Text("Файл не является таблицей оценок: количество альтернатив и критериев "
                       "должно лежать в интервале ["),
    message_text::Number<kMinCount>(), message_text::Text(".."), message_text::Number<kMaxCount>(),
    message_text::Text("]."));
constexpr const char* kBadCounts = kBadCountsText.data();

}  // namespace

// The inner loop runs over criteria, and Cell takes the column first, hence (k, i). With 2
// alternatives and 3 criteria this gives 8 lines.
std::vector<std::string> EstimatesLines(const AnalysisState& state, const EstimatesTable& table) {
  std::vector<std::string> lines;
  lines.push_back(std::to_string(state.AlternativeCount));
  lines.push_back(std::to_string(state.CriterionCount));
  for (int i = 1; i <= state.AlternativeCount; ++i) {
    for (int k = 1; k <= state.CriterionCount; ++k) lines.push_back(table.Cell(k, i));
  }
  return lines;
}

std::string SaveGuard(const AnalysisState& state) {
  return state.EstimatesAccepted ? std::string() : std::string(messages::kTableNotAccepted);
}

void SaveEstimatesFile(const AnalysisState& state, const EstimatesTable& table,
                       const std::filesystem::path& path) {
  WriteFileAtomically(path, WriteRtfDocument(EstimatesLines(state, table)));
}

std::string OpenEstimatesLines(AnalysisState& state, EstimatesTable& table,
                               const std::vector<std::string>& lines) {
  // A missing line reads as empty text, so a document that ends early still opens, with its last
  // cells empty.
  auto line = [&lines](std::size_t index) -> std::string_view {
    return index < lines.size() ? std::string_view(lines[index]) : std::string_view();
  };
  // Both conversions and the range check come before any change.
  const std::int32_t n = StrToInt(line(0));
  const std::int32_t m = StrToInt(line(1));
  if (n < kMinCount || n > kMaxCount || m < kMinCount || m > kMaxCount) return kBadCounts;

  state.AlternativeCount = n;
  state.CriterionCount = m;
  // Must run before the cells are stored, because it empties the data cells of the new grid.
  LayOutTable(table, n, m);
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= m; ++k) {
      // Inverse of the order in EstimatesLines: with m = 3, alternative 2 on criterion 1 is at 2 +
      // 1 * 3 + 0 = 5.
      const auto index = static_cast<std::size_t>(2 + (i - 1) * m + (k - 1));
      table.SetCell(k, i, std::string(line(index)));
    }
  }
  table.SetEditing(false);
  // The layout has just rewritten the headings without coefficients, so the flag has to follow.
  state.WeightsEntered = false;
  state.EstimatesAccepted = true;
  state.ClearMethodDone();
  return {};
}

std::string OpenEstimatesFile(AnalysisState& state, EstimatesTable& table,
                              const std::filesystem::path& path,
                              std::chrono::milliseconds pipeWait) {
  std::vector<std::string> lines;
  try {
    // Only a refused document becomes a warning; file and conversion errors pass through to the
    // caller.
    lines = ReadDocumentLines(ReadWholeFile(path, pipeWait));
  } catch (const DocumentRefused& refused) {
    return refused.what();
  }
  return OpenEstimatesLines(state, table, lines);
}

}  // namespace ocenium
