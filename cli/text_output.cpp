/*
 * Turns one file's finished report into the lines of plain output. TextLines walks the methods in
 * report order, skips those that failed, and puts the optional explanation and stability texts
 * under each method's own line; the comparison table, when asked for, follows once after them all.
 * WriteText only streams that list, so the layout is decided in one place. The table is padded by
 * character count instead of byte count, because its Cyrillic cells take more bytes than columns.
 */
#include "cli/text_output.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/analyses/analyses.h"
#include "core/analyses/score_ranking.h"
#include "core/model/conversions.h"
#include "core/model/names.h"

namespace ocenium::cli {

// Counts the bytes that do not continue a UTF-8 sequence (continuation bytes have the form
// 10xxxxxx), so each character counts once: "да" is four bytes but gives 2, and "—" is three bytes
// but gives 1.
std::size_t Width(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

namespace {

std::vector<std::string> ExplanationTexts(const MethodReport& result) {
  std::vector<std::string> texts;
  switch (result.method) {
    case Analysis::Lexicographic:
      for (const LexPlaceStep& step : result.lex.places) texts.push_back(step.text);
      break;
    case Analysis::Pareto:
      for (const ParetoStep& step : result.pareto.steps) texts.push_back(step.text);
      break;
    // Every other method is explained from its scores: first the steps, then the notes on ties.
    default:
      for (const ScoreStep& step : result.scores.steps) texts.push_back(step.text);
      for (const ScoreTie& tie : result.scores.ties) texts.push_back(tie.text);
      break;
  }
  return texts;
}

std::string OrderText(const std::vector<int>& order) {
  std::string text;
  for (int alternative : order) text += (text.empty() ? "" : " -> ") + AlternativeName(alternative);
  return text;
}

std::vector<std::string> StabilityTexts(const MethodReport& result, const FileReport& report) {
  std::vector<std::string> texts;
  // Dereferenced unchecked, so the caller must first see that stability is set, as TextLines does.
  const StabilityReport& stability = *result.stability;
  texts.push_back(
      "Устойчивость: коэффициент одного критерия меняется в (0; 1), остальные — пропорционально, "
      "так что сумма остается 1.");
  // The intervals belong to the exact scores; say so where rounding ordered the line otherwise.
  if (stability.order != ScoreOrder(*ScoresOf(result.method, report.state), report.alternatives,
                                    MethodOf(result.method))) {
    texts.push_back("Порядок по точным оценкам: " + OrderText(stability.order) + ".");
  }
  for (const CriterionStability& item : stability.criteria) texts.push_back(item.text);
  return texts;
}

std::vector<std::string> CompareTexts(const FileReport& report) {
  const int n = report.alternatives;
  const std::vector<PlaceColumn> columns = PlaceColumns(report);
  const std::vector<int> first = FirstPlaces(columns, n);
  // Rows of cells: the heading, then one per alternative; the first column is left-aligned.
  std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(n) + 1);
  rows[0].push_back("");
  for (int i = 1; i <= n; ++i) rows[static_cast<std::size_t>(i)].push_back(AlternativeName(i));
  bool anyTie = false;
  // Index into columns, advanced only for methods that neither failed nor are Pareto. The columns
  // must therefore come in the same order as those methods, or places would land under the wrong
  // heading.
  std::size_t next = 0;
  for (const MethodReport& result : report.methods) {
    if (result.failure) continue;
    rows[0].emplace_back(MethodOf(result.method).compareHead);
    // Pareto gives membership instead of places, so it fills its cells with yes or no and leaves
    // next untouched.
    if (result.method == Analysis::Pareto) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        rows[i + 1].push_back(report.paretoMembers[i] != 0 ? "да" : "нет");
      }
      continue;
    }
    const PlaceColumn& column = columns[next++];
    const bool marks = std::find(column.tied.begin(), column.tied.end(), true) != column.tied.end();
    anyTie = anyTie || marks;
    for (std::size_t i = 0; i < column.places.size(); ++i) {
      std::string cell = column.places[i] > 0 ? IntToStr(column.places[i]) : "—";
      // Once a column has a tie, its untied cells get a trailing space. Cells are right-aligned,
      // so "1*" and "3 " keep their digits under each other.
      if (marks) cell += column.tied[i] ? "*" : " ";
      rows[i + 1].push_back(std::move(cell));
    }
  }
  rows[0].push_back("Первых мест");
  for (std::size_t i = 0; i < first.size(); ++i) rows[i + 1].push_back(IntToStr(first[i]));

  // Each width is the maximum over its column, so the unsigned subtractions below cannot wrap. The
  // heading "Первых мест" is 11 wide, so a cell "2" gets 10 spaces after the two-space gap.
  std::vector<std::size_t> widths(rows[0].size(), 0);
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
  }
  std::vector<std::string> texts = {"Места по методам:"};
  for (const auto& row : rows) {
    std::string line = row[0] + std::string(widths[0] - Width(row[0]), ' ');
    for (std::size_t c = 1; c < row.size(); ++c) {
      line += "  " + std::string(widths[c] - Width(row[c]), ' ') + row[c];
    }
    texts.push_back(std::move(line));
  }
  if (anyTie) texts.push_back("* равные оценки: выше стоит альтернатива с меньшим номером");
  return texts;
}

}  // namespace

std::vector<std::string> TextLines(const RunSettings& settings, const FileReport& report) {
  std::vector<std::string> lines;
  for (const MethodReport& result : report.methods) {
    if (result.failure) continue;  // on stderr only
    lines.push_back(result.line);
    if (settings.explain) {
      for (const std::string& text : ExplanationTexts(result)) lines.push_back("  " + text);
    }
    if (result.stability) {
      for (const std::string& text : StabilityTexts(result, report)) lines.push_back("  " + text);
    }
  }
  if (settings.compare) {
    for (std::string& text : CompareTexts(report)) lines.push_back(std::move(text));
  }
  return lines;
}

void WriteText(std::ostream& out, const RunSettings& settings, const FileReport& report) {
  for (const std::string& line : TextLines(settings, report)) out << line << '\n';
}

}  // namespace ocenium::cli
