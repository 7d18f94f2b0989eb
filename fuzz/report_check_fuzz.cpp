// Feeds arbitrary bytes to the report reader and checks them against two tables as a report:
// it must read lines or refuse the report, never crash or throw anything else (a typed number
// of many digits once stopped a whole class). Every asked-for method gets one verdict, a wrong
// one says why, and the fuzzed lines added after a right report never make a method missing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/estimates_file.h"
#include "core/teaching/file_answers.h"
#include "core/teaching/report_check.h"

namespace {

using ocenium::Analysis;
using ocenium::FileAnswers;
using ocenium::MethodVerdict;
using ocenium::Verdict;

FileAnswers AnswersOf(const std::vector<std::string>& lines, bool coefficients) {
  ocenium::AnalysisState state;
  ocenium::EstimatesTable table;
  if (!ocenium::OpenEstimatesLines(state, table, lines).empty()) std::abort();
  ocenium::AnswerSettings settings;
  settings.selected = ocenium::MethodsThatRun(coefficients, coefficients);
  if (coefficients) {
    settings.weights = {0.5, 0.25, 0.25};
    settings.hurwitz = 0.5;
  }
  return ocenium::AnswersOfTable(state, table, settings);
}

const FileAnswers& Small() {
  static const FileAnswers answers =
      AnswersOf({"3", "3", "90", "10", "50", "20", "70", "30", "30", "5", "6"}, false);
  return answers;
}

const FileAnswers& Full() {
  static const FileAnswers answers = AnswersOf({"5", "3", "60", "80", "90", "40", "70", "70", "10",
                                                "20", "95", "55", "65", "35", "85", "15", "45"},
                                               true);
  return answers;
}

void Check(const std::vector<std::string>& lines, const FileAnswers& answers) {
  std::array<bool, ocenium::kAnalysisCount> all{};
  all.fill(true);
  const std::vector<MethodVerdict> verdicts = ocenium::CheckReport(lines, answers, ',', all);
  if (verdicts.size() != ocenium::kAnalysisCount) std::abort();
  for (const MethodVerdict& v : verdicts) {
    if (v.lineNumber < 0 || static_cast<std::size_t>(v.lineNumber) > lines.size()) std::abort();
    if (v.verdict == Verdict::Right && !v.difference.empty()) std::abort();
    if (v.verdict == Verdict::Wrong && (v.difference.empty() || v.lineNumber == 0)) std::abort();
    if (v.verdict == Verdict::Missing && v.lineNumber != 0) std::abort();
  }
  // The program's own lines first: whatever follows, every method that ran has its line.
  std::vector<std::string> report;
  for (const ocenium::MethodAnswer& answer : answers.methods) report.push_back(answer.line);
  report.insert(report.end(), lines.begin(), lines.end());
  for (const MethodVerdict& v : ocenium::CheckReport(report, answers, ',')) {
    if (v.verdict == Verdict::Missing || v.verdict == Verdict::Unchecked) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  try {
    lines = ocenium::ReadReportLines(bytes);
  } catch (const ocenium::ReportRefused&) {
    return 0;  // a refusal, with its message, is a valid answer
  }
  for (const std::string& line : lines) ocenium::ParseReportLine(line);
  Check(lines, Small());
  Check(lines, Full());
  return 0;
}
