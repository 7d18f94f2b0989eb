// Random sessions of the table commands, typing, Open, Save, the coefficient dialogs and the
// analyses. After every step the state must hold the invariants of the analysis state and the
// flags must have changed exactly as the table of effects says; Save then Open gives the same
// table back.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/analyses/analyses.h"
#include "core/document/document_reader.h"
#include "core/document/rtf_writer.h"
#include "core/model/analysis_state.h"
#include "core/model/conversions.h"
#include "core/model/estimates_file.h"
#include "core/model/estimates_table.h"
#include "core/model/table_commands.h"
#include "fuzz/fuzz_input.h"

namespace {

using ocenium::AnalysisState;
using ocenium::EstimatesTable;

// Aborts in every build, where assert would vanish under NDEBUG; the abort is what the fuzzer or
// the replay sees as a failure.
void Check(bool condition) {
  if (!condition) std::abort();
}

// The invariants that hold between any two commands.
void CheckInvariants(const AnalysisState& s, const EstimatesTable& t) {
  // One nonzero count is enough to count as a table, so a state with only one of the two at zero
  // goes on to the range checks and fails there.
  const bool exists = s.AlternativeCount != 0 || s.CriterionCount != 0;
  if (!exists) {
    Check(!s.EstimatesAccepted && !t.Enabled() && !t.Editing());
    return;
  }
  Check(s.AlternativeCount >= 2 && s.AlternativeCount <= 20);
  Check(s.CriterionCount >= 2 && s.CriterionCount <= 20);
  Check(t.Enabled());
  // Editing and accepted are exact opposites while a table exists, so every command that switches
  // one must switch the other.
  Check(t.Editing() == !s.EstimatesAccepted);
  // The extra column and row hold the labels and headings: Cell takes the column first,
  // alternatives are named in column 0 and criteria in row 0.
  Check(t.ColCount() == s.CriterionCount + 1 && t.RowCount() == s.AlternativeCount + 1);
  for (int i = 1; i <= s.AlternativeCount; ++i) {
    Check(t.Cell(0, i) == ocenium::AlternativeLabel(i));
  }
  // A heading is plain or carries its coefficient; a cancelled New table or an interrupted
  // coefficients dialog clears WeightsEntered without rewriting the headings.
  for (int k = 1; k <= s.CriterionCount; ++k) {
    const std::string plain = ocenium::CriterionHeading(k);
    // The space and bracket belong to the prefix, so a heading that merely begins with the plain
    // text does not pass.
    Check(t.Cell(k, 0) == plain || t.Cell(k, 0).starts_with(plain + " ("));
  }
  // Nothing is done on a table that is not accepted... except what survives Accept itself.
  for (bool done : s.MethodDone) Check(!done || s.EstimatesAccepted);
}

// Data cells of the current size.
std::vector<std::string> DataCells(const AnalysisState& s, const EstimatesTable& t) {
  std::vector<std::string> cells;
  for (int i = 1; i <= s.AlternativeCount; ++i) {
    for (int k = 1; k <= s.CriterionCount; ++k) cells.push_back(t.Cell(k, i));
  }
  return cells;
}

// A text to type into a cell or dialog: mostly one from the list, so that sessions often get past
// Accept, otherwise raw input up to a line feed. With the input used up, Byte gives 0 and the text
// is "0".
std::string Text(ocenium::fuzz::Input& input) {
  // Chosen around the limits 0 and 100: "$64" is hexadecimal for 100 and "$65" for 101, the first
  // value too large.
  static const char* const kTexts[] = {"0",  "100", "50", " 7", "7 ",  "$64",  "$65", "-0",
                                       "+5", "",    "x",  "-1", "101", "0x1F", "Ж",   "1,5"};
  const std::uint8_t pick = input.Byte();
  // A byte of 37 gives 37 % 16 = 5, that is "$64"; bytes from 200 up take the text from the input
  // instead.
  if (pick < 200) return kTexts[pick % std::size(kTexts)];
  std::string text = input.Until('\n');
  if (text.size() > ocenium::kMaxLineChars) text.resize(ocenium::kMaxLineChars);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ocenium::fuzz::Input input(data, size);
  AnalysisState s;
  EstimatesTable t;
  bool weightsDialogCompleted = false;
  bool hurwitzEntered = false;
  const char separator = (input.Byte() & 1) != 0 ? '.' : ',';
  for (int step = 0; step < 200 && !input.Empty(); ++step) {
    const AnalysisState before = s;
    const EstimatesTable tableBefore = t;
    const bool exists = s.AlternativeCount != 0;
    const int command = input.Between(0, 13 + static_cast<int>(ocenium::kAnalysisCount));
    // What the table of effects says: -1 unchanged, 0 false, 1 true.
    int accepted = -1;
    int weights = -1;
    int done = -1;  // all MethodDone entries
    bool cellsKept = true;
    bool plainHeadings = false;  // the command laid out the table or changed the criteria
    switch (command) {
      case 0: {  // New table
        const bool confirmed = (input.Byte() & 3) != 0;
        const int n = input.Between(2, 20);
        const int m = input.Between(2, 20);
        ocenium::NewTable(s, t, confirmed, n, m);
        weights = 0;
        if (confirmed) {
          accepted = 0;
          done = 0;
          cellsKept = false;
          plainHeadings = true;
          Check(s.AlternativeCount == n && s.CriterionCount == m);
          for (int i = 1; i <= n; ++i) {
            for (int k = 1; k <= m; ++k) Check(t.Cell(k, i).empty());
          }
        }
        break;
      }
      case 1: {  // Accept
        const auto result = ocenium::AcceptEstimates(s, t);
        if (exists && result.succeeded) {
          accepted = 1;
          for (int i = 1; i <= s.AlternativeCount; ++i) {
            for (int k = 1; k <= s.CriterionCount; ++k) {
              const int v = ocenium::CellValue(t, k, i);
              Check(v >= 0 && v <= 100);
            }
          }
        }
        break;
      }
      case 2:  // Edit
        ocenium::EditEstimates(s, t);
        if (before.EstimatesAccepted) {
          accepted = 0;
          done = 0;
        }
        break;
      case 3:  // Add criterion
        ocenium::AddCriterion(s, t);
        if (exists && before.CriterionCount < 20) {
          accepted = 0, weights = 0, done = 0;
          cellsKept = false;
          plainHeadings = true;
          Check(s.CriterionCount == before.CriterionCount + 1);
        }
        break;
      case 4:  // Add alternative
        ocenium::AddAlternative(s, t);
        if (exists && before.AlternativeCount < 20) {
          accepted = 0, done = 0;
          cellsKept = false;
          Check(s.AlternativeCount == before.AlternativeCount + 1);
        }
        break;
      case 5:  // Delete criterion
        ocenium::DeleteCriterion(s, t);
        if (exists && before.CriterionCount > 2) {
          weights = 0, done = 0;
          cellsKept = false;
          plainHeadings = true;
          Check(s.CriterionCount == before.CriterionCount - 1);
        }
        break;
      case 6:  // Delete alternative
        ocenium::DeleteAlternative(s, t);
        if (exists && before.AlternativeCount > 2) {
          done = 0;
          cellsKept = false;
          Check(s.AlternativeCount == before.AlternativeCount - 1);
        }
        break;
      case 7:
      case 8:
      case 9: {  // Typing into a cell while editing is on
        if (!t.Editing()) break;
        const int k = input.Between(1, s.CriterionCount);
        const int i = input.Between(1, s.AlternativeCount);
        t.SetCell(k, i, Text(input));
        cellsKept = false;
        // Typing is no command: the flags stay as they are (editing means not accepted).
        break;
      }
      case 10: {  // Save, then Open of what was saved
        if (!ocenium::SaveGuard(s).empty()) {
          Check(!s.EstimatesAccepted);
          break;
        }
        const std::vector<std::string> saved = ocenium::EstimatesLines(s, t);
        const std::string bytes = ocenium::WriteRtfDocument(saved);
        Check(bytes.size() <= ocenium::kMaxDocumentBytes);
        const std::vector<std::string> lines = ocenium::ReadDocumentLines(bytes);
        Check(lines == saved);
        Check(ocenium::OpenEstimatesLines(s, t, lines).empty());
        Check(ocenium::EstimatesLines(s, t) == saved);
        accepted = 1, weights = 0, done = 0;
        cellsKept = false;
        plainHeadings = true;
        break;
      }
      case 11: {  // Open of arbitrary bytes
        std::string bytes = input.Until('\x01');
        try {
          const std::string warning =
              ocenium::OpenEstimatesLines(s, t, ocenium::ReadDocumentLines(bytes));
          if (warning.empty()) {
            accepted = 1, weights = 0, done = 0;
            cellsKept = false;
            plainHeadings = true;
          } else {
            Check(s == before && t == tableBefore);
          }
        } catch (const ocenium::DocumentRefused&) {
          Check(s == before && t == tableBefore);
        } catch (const ocenium::ConversionError&) {
          Check(s == before && t == tableBefore);
        }
        break;
      }
      case 12: {  // Importance coefficients: guard, dialog, close
        if (!ocenium::CoefficientsGuard(s).empty()) break;
        std::vector<std::string> texts;
        const int count = input.Between(1, s.CriterionCount);
        texts.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
          texts.push_back((input.Byte() & 1) != 0 ? Text(input)
                                                  : "0" + std::string(1, separator) + "5");
        }
        try {
          const auto outcome = ocenium::AcceptCoefficients(s, t, texts, separator);
          weightsDialogCompleted = outcome.accepted;
        } catch (const ocenium::ConversionError&) {
          weightsDialogCompleted = false;
        }
        ocenium::CoefficientsDialogClosed(s, weightsDialogCompleted);
        if (s.WeightsEntered) {
          double sum = 0;
          for (int k = 0; k < s.CriterionCount; ++k) sum += s.Weights[static_cast<std::size_t>(k)];
          Check(sum > 0.999 && sum < 1.001);
        }
        weights = s.WeightsEntered ? 1 : 0;
        break;
      }
      case 13: {  // Hurwitz coefficient
        if (!ocenium::HurwitzGuard(s).empty()) break;
        try {
          const auto outcome = ocenium::AcceptHurwitz(s, Text(input), separator);
          hurwitzEntered = hurwitzEntered || outcome.accepted;
        } catch (const ocenium::ConversionError&) {
        }
        Check(s.HurwitzCoefficient >= 0.0 && s.HurwitzCoefficient <= 1.0);
        break;
      }
      default: {  // The analyses
        // Every method of the table, by its row.
        const ocenium::AnalysisMethod& method =
            ocenium::kAnalysisMethods[static_cast<std::size_t>(command - 14)];
        ocenium::AnalysisOutcome outcome;
        const int index = method.index ? *method.index : -1;
        try {
          outcome = ocenium::RunAnalysis(method.analysis, s, t, hurwitzEntered, separator);
        } catch (const ocenium::ConversionError&) {
          // Only a table from a file can hold a bad cell while accepted.
          Check(s.EstimatesAccepted);
          outcome.kind = ocenium::AnalysisOutcome::Kind::Warning;
        }
        Check(t == tableBefore);
        Check(s.AlternativeCount == before.AlternativeCount &&
              s.CriterionCount == before.CriterionCount &&
              s.EstimatesAccepted == before.EstimatesAccepted &&
              s.WeightsEntered == before.WeightsEntered);
        if (outcome.kind == ocenium::AnalysisOutcome::Kind::Warning) {
          Check(s.MethodDone == before.MethodDone);
        } else if (!before.EstimatesAccepted) {
          std::abort();  // an analysis ran on a table that was not accepted
        }
        for (int j = 0; j < ocenium::kMethodCount; ++j) {
          if (j != index)
            Check(s.MethodDone[static_cast<std::size_t>(j)] ==
                  before.MethodDone[static_cast<std::size_t>(j)]);
        }
        break;
      }
    }
    if (accepted >= 0) Check(s.EstimatesAccepted == (accepted == 1));
    if (accepted < 0) Check(s.EstimatesAccepted == before.EstimatesAccepted);
    if (weights >= 0) Check(s.WeightsEntered == (weights == 1));
    for (int k = 1; plainHeadings && k <= s.CriterionCount; ++k) {
      Check(t.Cell(k, 0) == ocenium::CriterionHeading(k));
    }
    if (weights < 0 && command != 12) Check(s.WeightsEntered == before.WeightsEntered);
    if (done == 0) {
      for (bool d : s.MethodDone) Check(!d);
    } else if (command < 14) {
      Check(s.MethodDone == before.MethodDone);
    }
    if (cellsKept && command < 14) Check(DataCells(s, t) == DataCells(before, tableBefore));
    Check(s.HurwitzCoefficient == before.HurwitzCoefficient || command == 13);
    CheckInvariants(s, t);
  }
  return 0;
}
