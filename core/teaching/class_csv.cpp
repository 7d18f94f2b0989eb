/*
 * Turns the answers for an estimates file into cells of a CSV table. ClassCsvHeader and
 * ClassCsvRow build raw cells, while CsvRecord escapes them through CsvField and joins them.
 * Header and row walk kAnalysisMethods with the same `selected` test and add two cells per method,
 * so both must get the same selection and be changed together, or the columns shift.
 */
#include "core/teaching/class_csv.h"

#include "core/model/conversions.h"

namespace ocenium {

namespace {

std::string Numbers(const std::vector<int>& numbers) {
  std::string text;
  for (int number : numbers) text += (text.empty() ? "" : " ") + IntToStr(number);
  return text;
}

}  // namespace

std::string CsvField(std::string_view raw) {
  // A spreadsheet takes a cell that starts so for a formula; a leading apostrophe makes Calc and
  // Excel show it as the text it is (a file name a student chose, "=HYPERLINK(...)").
  std::string guarded;
  // The guard goes in before the quoting test, and `guarded` is declared outside this block
  // because `raw` then points into it. A field =1,5 becomes '=1,5 and, for its comma, ends up in
  // double quotes.
  if (!raw.empty() && std::string_view("=+-@\t\r").find(raw.front()) != std::string_view::npos) {
    guarded = "'" + std::string(raw);
    raw = guarded;
  }
  const std::string_view text = raw;
  const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += CsvField(fields[i]);
  }
  return record + "\r\n";
}

std::vector<std::string> ClassCsvHeader(const std::array<bool, kAnalysisCount>& selected) {
  std::vector<std::string> header = {"file", "alternatives", "criteria", "status", "error"};
  for (const AnalysisMethod& method : kAnalysisMethods) {
    if (!selected[static_cast<std::size_t>(method.analysis)]) continue;
    const std::string name(method.name);
    if (method.analysis == Analysis::Pareto) {
      header.push_back(name + "_members");
      header.push_back(name + "_count");
    } else {
      header.push_back(name + "_order");
      header.push_back(name + "_first");
    }
  }
  return header;
}

std::vector<std::string> ClassCsvRow(const std::string& file, const FileAnswers& answers,
                                     const std::array<bool, kAnalysisCount>& selected) {
  // The table's size is given only for these two stages; for the others both cells stay blank.
  const bool counted = answers.stage == AnswerStage::None || answers.stage == AnswerStage::Cell;
  std::vector<std::string> row = {file, counted ? IntToStr(answers.alternatives) : "",
                                  counted ? IntToStr(answers.criteria) : "",
                                  StageName(answers.stage), answers.error};
  for (const AnalysisMethod& method : kAnalysisMethods) {
    if (!selected[static_cast<std::size_t>(method.analysis)]) continue;
    const MethodAnswer* answer = nullptr;
    for (const MethodAnswer& candidate : answers.methods) {
      if (candidate.method == method.analysis) answer = &candidate;
    }
    if (answer == nullptr || !answer->error.empty()) {
      // Only the first failed method, in table order, is named: it replaces the status "ok", so
      // later ones no longer match. Any other status set from the stage keeps its own error.
      if (answer != nullptr && row[3] == "ok") {
        row[3] = "method";
        row[4] = std::string(method.name) + ": " + answer->error;
      }
      row.insert(row.end(), {"", ""});
    } else if (!answer->duplicates.empty()) {
      row.insert(row.end(), {answer->line, ""});
    } else if (method.analysis == Analysis::Pareto) {
      row.insert(row.end(), {Numbers(answer->order), IntToStr(std::ssize(answer->order))});
    } else {
      // front() needs at least one number, so an answer with neither error nor duplicates must
      // carry a nonempty order.
      row.insert(row.end(), {Numbers(answer->order), IntToStr(answer->order.front())});
    }
  }
  return row;
}

}  // namespace ocenium
