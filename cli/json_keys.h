/*
 * Fixes the JSON key names as compile-time strings and ties them to two tables, so there is no
 * state to set up at run time. kKeyHelp pairs keys with a nesting level, a layout flag and a help
 * text, and a static_assert stops the build if a text is empty. kCheckKeys lists the names used
 * for --check, taking file, methods, line and error from the constants of the first group.
 * Renaming one of those therefore changes both outputs.
 */
#pragma once
// The keys of the --json objects, declared once: the writer, --help and the tests read them.

#include <array>
#include <string_view>

namespace ocenium::cli::json_keys {

inline constexpr const char* kFile = "file";
inline constexpr const char* kAlternatives = "alternatives";
inline constexpr const char* kCriteria = "criteria";
inline constexpr const char* kSeparator = "separator";
inline constexpr const char* kWeights = "weights";
inline constexpr const char* kHurwitz = "hurwitz";
inline constexpr const char* kMethods = "methods";
inline constexpr const char* kLine = "line";
inline constexpr const char* kDuplicates = "duplicates";
inline constexpr const char* kRank = "rank";
inline constexpr const char* kScores = "scores";
inline constexpr const char* kExplain = "explain";
inline constexpr const char* kStability = "stability";
inline constexpr const char* kCompare = "compare";
inline constexpr const char* kError = "error";
inline constexpr const char* kStage = "stage";

/// One key as --help describes it.
struct KeyHelp {
  // Refers to the text of one of the constants above. Those are string literals, so the view stays
  // valid for the whole run.
  std::string_view key;
  int level;              ///< 0: the file's object; 1: a method's object
  // Ties the row to its neighbour: criteria follows alternatives, and hurwitz follows weights.
  // Moving such a row changes which key it shares a line with.
  bool sameLine;          ///< written on the line of the key before it, after ";  "
  std::string_view help;  ///< lines separated by '\n'
};

// clang-format off
inline constexpr auto kKeyHelp = std::to_array<KeyHelp>({
    {kFile, 0, false, "имя файла, как указано в командной строке"},
    {kAlternatives, 0, false, "число альтернатив n"},
    {kCriteria, 0, true, "число критериев m"},
    {kSeparator, 0, false, "десятичный разделитель строк вывода"},
    {kWeights, 0, false, "коэффициенты важности (если заданы)"},
    {kHurwitz, 0, true, "коэффициент Гурвица (если задан)"},
    {kMethods, 0, false, "объект: ключ — имя метода, значение — объект с ключами"},
    {kLine, 1, false, "строка метода"},
    {kDuplicates, 1, false,
     "(только lex, вместо line) список имен одинаковых альтернатив:\n"
     "[\"Альт.1\", \"Альт.2\"]"},
    {kRank, 1, false, "(только lex) место каждой альтернативы 1..n, -1 — без места"},
    {kScores, 1, false, "(методы лабораторной №2) оценки альтернатив 1..n"},
    {kExplain, 1, false, "(--explain) шаги с их числами и текстом text"},
    {kStability, 1, false,
     "(--stability, взвешанные методы) order и для каждого критерия\n"
     "first и order: концы low и high (value, closed, fraction,\n"
     "shown), text"},
    {kError, 1, false, "(вместо всех ключей выше) почему метод не выполнен"},
    {kStage, 1, false, "(с error) weights: число коэффициентов --weights не равно\n"
     "числу критериев файла"},
    {kCompare, 0, false,
     "(--compare) methods и rows: для каждой альтернативы places, tied, pareto,\n"
     "first"},
});
// Walks the rows during compilation. Only keys that have a row are looked at, so a constant
// without one, such as kReport, does not fail the build.
constexpr bool EveryKeyHasHelp() {
  for (const KeyHelp& key : kKeyHelp) {
    if (key.help.empty()) return false;
  }
  return true;
}
static_assert(EveryKeyHasHelp(), "each key of kKeyHelp says what it holds");
// clang-format on

// The keys of --check's objects, one per report and its file; --check's help names them all.
inline constexpr const char* kReport = "report";
inline constexpr const char* kPassed = "passed";
inline constexpr const char* kOutcome = "outcome";
inline constexpr const char* kVerdict = "verdict";
inline constexpr const char* kLineNumber = "line_number";
inline constexpr const char* kExpected = "expected";
inline constexpr const char* kDifference = "difference";
// The element type is deduced as const char*, so compare entries by their text, not by their
// pointers.
inline constexpr auto kCheckKeys =
    std::to_array({kReport, kFile, kPassed, kOutcome, kMethods, kVerdict, kLine, kLineNumber,
                   kExpected, kDifference, kError});

}  // namespace ocenium::cli::json_keys
