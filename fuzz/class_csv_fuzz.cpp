// Feeds a file name and any bytes as an estimates file to the class table's writer: each row
// must read back, by RFC 4180, as the fields written, one per header column, and no field may
// start the way a spreadsheet takes for a formula.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/teaching/class_csv.h"
#include "core/teaching/file_answers.h"
#include "fuzz/fuzz_input.h"

namespace {

// The fields of one CSV record, read as a spreadsheet reads it; aborts on a malformed record.
std::vector<std::string> ReadRecord(std::string_view record) {
  if (!record.ends_with("\r\n")) std::abort();
  record.remove_suffix(2);
  std::vector<std::string> fields(1);
  bool quoted = false;
  bool wasQuoted = false;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (quoted) {
      if (c == '"' && i + 1 < record.size() && record[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      if (!fields.back().empty() || wasQuoted) std::abort();  // a quote inside a bare field
      quoted = true;
      wasQuoted = true;
    } else if (c == ',') {
      fields.emplace_back();
      wasQuoted = false;
    } else {
      if (wasQuoted || c == '\r' || c == '\n') std::abort();
      fields.back() += c;
    }
  }
  if (quoted) std::abort();
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ocenium::fuzz::Input input(data, size);
  const bool coefficients = (input.Byte() & 1U) != 0;
  const std::string name = input.Until('\0');
  ocenium::AnswerSettings settings;
  settings.selected = ocenium::MethodsThatRun(coefficients, coefficients);
  if (coefficients) {
    settings.weights = {0.5, 0.5};
    settings.hurwitz = 0.25;
  }
  const ocenium::FileAnswers answers = ocenium::AnswersOfBytes(std::string(input.Rest()), settings);
  const auto header = ocenium::ClassCsvHeader(settings.selected);
  const auto row = ocenium::ClassCsvRow(name, answers, settings.selected);
  if (row.size() != header.size()) std::abort();
  const std::vector<std::string> read = ReadRecord(ocenium::CsvRecord(row));
  if (read.size() != row.size()) std::abort();
  for (std::size_t i = 0; i < row.size(); ++i) {
    const std::string& field = read[i];
    if (!field.empty() &&
        std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos) {
      std::abort();
    }
    // What was written, or the same behind the apostrophe that keeps it text.
    if (field != row[i] && field != "'" + row[i]) std::abort();
  }
  return 0;
}
