/*
 * Carries out the teacher's commands: it makes a set of variants with answer keys, checks
 * students' reports against estimates files, and tabulates the answers of many files as CSV.
 * RunTeacher settles which single command was asked for and returns its exit code; refusals go
 * through the usage callback. Generate leaves a settings file beside the variants, and ApplyCourse
 * reads it back from the check list's folder, so it has to act on the options before a run's
 * settings are taken from them. Keys come from running the command line itself on the generated
 * bytes, while Check and Csv take their answers from the shared answer functions.
 */
#include "cli/teacher_commands.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <variant>

#include "cli/cli_app.h"
#include "cli/json_keys.h"
#include "cli/run.h"
#include "cli/variant_set.h"
#include "core/analyses/analyses.h"
#include "core/document/document_limits.h"
#include "core/document/document_reader.h"
#include "core/document/file_io.h"
#include "core/document/rtf_writer.h"
#include "core/document/visible_text.h"
#include "core/model/conversions.h"
#include "core/model/estimates_file.h"
#include "core/model/estimates_table.h"
#include "core/model/share_link.h"
#include "core/teaching/class_csv.h"
#include "core/teaching/file_answers.h"
#include "core/teaching/report_check.h"
#include "core/teaching/variant_generator.h"

namespace ocenium::cli {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr const char* kKeyText = "answers.txt";
constexpr const char* kLinksText = "ссылки.txt";
constexpr const char* kKeyJson = "answers.jsonl";

std::string Dump(const Json& doc) {
  // Indent -1 puts the whole document on one line, as a file of one JSON value per line needs.
  // Cyrillic is written as it is, and invalid UTF-8 is replaced instead of throwing.
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// ---------------------------------------------------------------------------------------------
// --generate

std::string VariantName(int number, int count) {
  // Padding to the width of the count keeps the names in numeric order when sorted: variant 7 of
  // 120 is "variant-007.ocm", and 7 of 9 is "variant-07.ocm" because the width is at least two.
  const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
  std::string digits = std::to_string(number);
  // The min keeps the unsigned subtraction from wrapping round when the number has more digits
  // than the width.
  digits.insert(0, width - std::min(width, digits.size()), '0');
  return "variant-" + digits + ".ocm";
}

/// The companion's own output for one file given as `name`, run on its bytes: the text lines
/// and the JSON line, so the key is exactly what the teacher gets running it on that file.
struct KeyEntry {
  std::string text;
  std::string json;
};

std::optional<KeyEntry> KeyOf(const std::string& name, const std::string& bytes,
                              const TeacherRun& run) {
  std::vector<std::string> args = {"--decimal-separator", std::string(1, run.separator)};
  // Coefficients are passed on as the text they were given in, which is why the decimal separator
  // has to go along with them.
  if (run.weightsText) args.insert(args.end(), {"--weights", *run.weightsText});
  if (run.hurwitzText) args.insert(args.end(), {"--hurwitz", *run.hurwitzText});
  for (const AnalysisMethod& method : kAnalysisMethods) {
    if (run.selected[static_cast<std::size_t>(method.analysis)]) {
      args.insert(args.end(), {"--method", std::string(method.name)});
    }
  }
  // The "-" makes the run read the document from its input stream, so a key can be made before any
  // variant exists on disk.
  args.emplace_back("-");
  KeyEntry entry;
  for (const bool json : {false, true}) {
    std::vector<std::string> withMode = args;
    if (json) withMode.insert(withMode.begin(), "--json");
    // Each of the two passes needs fresh streams: the first one has already consumed its input and
    // filled its output.
    std::istringstream in(bytes);
    std::ostringstream out;
    std::ostringstream err;
    // Anything but full success drops the key along with the captured error text; Generate then
    // gives up the whole set.
    if (RunCli(withMode, in, out, err, run.separator) != kExitOk) return std::nullopt;
    if (!json) {
      entry.text = out.str();
      continue;
    }
    Json doc = Json::parse(out.str(), nullptr, false);
    if (doc.is_discarded() || !doc.contains("file")) return std::nullopt;
    // The run knew its input as "-", so the variant's name is put in its place. Assigning to an
    // existing key of an ordered object leaves it at its position.
    doc["file"] = name;
    entry.json = Dump(doc) + "\n";
  }
  return entry;
}

// The class's settings as --check-list reads them back.
std::string CourseJson(const TeacherOptions& options, const TeacherRun& run, std::uint64_t seed) {
  // ApplyCourse takes the separator, weights, hurwitz and methods from this object, so those keys
  // must keep the same spelling in both places. Coefficients stay text and can be read only
  // together with decimal_separator.
  Json doc;
  doc["seed"] = seed;
  // The generate option must be set here; Generate, the one caller, runs only when it is.
  doc["variants"] = *options.generate;
  if (options.alternatives) doc["alternatives"] = *options.alternatives;
  if (options.criteria) doc["criteria"] = *options.criteria;
  doc["decimal_separator"] = std::string(1, run.separator);
  if (run.weightsText) doc["weights"] = *run.weightsText;
  if (run.hurwitzText) doc["hurwitz"] = *run.hurwitzText;
  Json methods = Json::array();
  for (const AnalysisMethod& method : kAnalysisMethods) {
    if (run.selected[static_cast<std::size_t>(method.analysis)]) {
      methods.push_back(std::string(method.name));
    }
  }
  doc["methods"] = std::move(methods);
  return doc.dump(2) + "\n";
}

// The names of a class list, one a line; blank lines and lines starting with '#' are skipped.
std::variant<std::vector<std::string>, std::string> ReadClassList(const std::string& list) {
  std::vector<std::string> lines;
  try {
    lines = ReadReportLines(ReadWholeFile(list, std::chrono::seconds(10)));
  } catch (const std::exception& e) {
    return "список группы " + QuotedStart(list) + ": " + e.what();
  }
  std::vector<std::string> names;
  for (std::string line : lines) {
    // The byte order mark is looked for until the first name is found. Left in place, it would
    // become part of that name or hide a '#' that opens a comment line.
    if (names.empty() && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const auto end = line.find_last_not_of(" \t");
    // Inner blanks stay and outer ones go: for " Anna " start is 1 and end is 4, so four
    // characters are taken.
    names.push_back(line.substr(start, end - start + 1));
  }
  // An empty list has to be an error, because Generate reads an empty vector of students as no
  // class list at all.
  if (names.empty()) return "список группы " + QuotedStart(list) + " пуст";
  return names;
}

// A student's name as a file name: no folder separators, no control characters, no leading dot.
std::string FileNameOf(const std::string& name) {
  std::string safe = VisibleText(name);
  for (char& c : safe) {
    if (c == '/' || c == '\\' || c == '?' || c == '*' || c == ':' || c == '"' || c == '<' ||
        c == '>' || c == '|') {
      c = '_';
    }
  }
  // Together with the trimming below, this keeps a name of dots alone usable: "..." becomes "_..."
  // and is then cut to "_".
  if (safe.starts_with('.')) safe.insert(0, "_");
  // "Иванов И. И." is "Иванов И. И.txt", not "…И..txt".
  while (!safe.empty() && (safe.back() == '.' || safe.back() == ' ')) safe.pop_back();
  return safe.empty() ? "_" : safe;
}

constexpr const char* kPairsList = "отчеты.txt";
constexpr const char* kNamesTable = "варианты.csv";
// This folder is written into the pairs list as a relative path, and ReadCheckList resolves such
// paths against the folder the list is in.
constexpr const char* kReportsFolder = "отчеты";

// The pairs list for --check-list and the table of names, for the students of --class in order.
std::pair<std::string, std::string> ClassFiles(const std::vector<std::string>& students,
                                               int count) {
  // These titles are ones HeaderColumns recognises, so the list can be read back unchanged.
  // ListFields looks for a tab first, which lets names hold commas and semicolons.
  std::string pairs = "отчет\tвариант\tстудент\n";
  std::string table = CsvRecord({"student", "variant", "report"});
  std::set<std::string> used;
  for (std::size_t i = 0; i < students.size(); ++i) {
    std::string file = FileNameOf(students[i]);
    // Insertion fails for a file name already taken, and the number grows until a free one is
    // found: two students named "A" get "A" and "A (2)". The set also catches different names that
    // became equal once characters were replaced.
    for (int copy = 2; !used.insert(file).second; ++copy) {
      file = FileNameOf(students[i]) + " (" + std::to_string(copy) + ")";
    }
    const std::string report = std::string(kReportsFolder) + "/" + file + ".txt";
    // Students get variants by their position in the list, so there must be no more students than
    // variants; Generate checks that before calling.
    const std::string variant = VariantName(static_cast<int>(i) + 1, count);
    pairs.append(report).append("\t").append(variant).append("\t");
    pairs.append(VisibleText(students[i])).append("\n");
    table += CsvRecord({students[i], variant, report});
  }
  return {pairs, table};
}

// ссылки.txt: each variant's name and the web edition's address with its table, a line each.
std::string ShareLinksText(const std::vector<Variant>& variants, const std::string& base,
                           int count) {
  std::string text;
  for (std::size_t v = 0; v < variants.size(); ++v) {
    // The numbering matches the file names Generate gives, so each link stands beside the name of
    // the variant with the same table.
    text += VariantName(static_cast<int>(v) + 1, count) + "\t" +
            ShareLink(base, VariantLines(variants[v])) + "\n";
  }
  return text;
}

int Generate(const TeacherOptions& options, const TeacherRun& run, std::ostream& out,
             std::ostream& err, const UsageReport& usage) {
  // The flag passed to usage is true where the arguments do not fit together and false where a
  // value, a file or a result is at fault; the other commands follow the same pattern.
  if (!run.files.empty()) {
    return usage("с --generate файлы не указываются, а указан «" + QuotedStart(run.files[0]) + "»",
                 true);
  }
  if (run.json || !run.otherFlags.empty()) {
    return usage("параметр --generate не сочетается с " +
                     (run.json ? std::string("--json") : run.otherFlags[0]),
                 true);
  }
  std::vector<std::string> students;
  if (options.classList) {
    auto read = ReadClassList(*options.classList);
    if (auto* error = std::get_if<std::string>(&read)) return usage(*error, false);
    students = std::get<std::vector<std::string>>(std::move(read));
    // Fewer students than variants is accepted, and the variants left over are simply assigned to
    // nobody.
    if (std::ssize(students) > *options.generate) {
      return usage("в списке группы " + IntToStr(std::ssize(students)) +
                       " студентов, а вариантов " + IntToStr(*options.generate) +
                       ": каждому нужен свой вариант",
                   false);
    }
  }
  VariantRequest request;
  request.count = *options.generate;
  if (options.alternatives) {
    auto range = ParseCountRange(*options.alternatives, "--alternatives");
    if (auto* error = std::get_if<std::string>(&range)) return usage(*error, false);
    request.alternatives = std::get<CountRange>(range);
  }
  if (options.criteria) {
    auto range = ParseCountRange(*options.criteria, "--criteria");
    if (auto* error = std::get_if<std::string>(&range)) return usage(*error, false);
    request.criteria = std::get<CountRange>(range);
  } else if (!run.weights.empty()) {
    // Without a criteria option the weights decide the size: three coefficients ask for the range
    // 3 to 3, so each variant has a criterion for every weight.
    const auto count = static_cast<int>(run.weights.size());
    request.criteria = {count, count};
  }
  // Without --seed every run gives other variants; the seed it drew is reported, so that the
  // same set can be made again.
  request.seed = options.seed
                     ? *options.seed
                     : (std::uint64_t{std::random_device{}()} << 32 | std::random_device{}());
  // Only the methods that run take part: the weighted ones with --weights, Hurwitz with
  // --hurwitz, whatever --method chose.
  request.weights = run.weights;
  request.hurwitz = run.hurwitz;

  auto generated = GenerateVariants(request);
  if (auto* error = std::get_if<std::string>(&generated)) return usage(*error, false);
  // This refers into the generated value, which therefore has to stay alive and unmoved until the
  // links are written.
  const auto& variants = std::get<std::vector<Variant>>(generated);

  // Everything is made and checked in memory first, then put in place as one set.
  const fs::path folder = options.out.value_or(".");
  std::vector<SetFile> files;
  std::string keyText;
  std::string keyJson;
  for (std::size_t v = 0; v < variants.size(); ++v) {
    const std::string name = VariantName(static_cast<int>(v) + 1, request.count);
    std::string bytes = WriteRtfDocument(VariantLines(variants[v]));
    // The key is made from the very bytes that will be written, and it has to come before they are
    // moved into the file list.
    const std::optional<KeyEntry> key = KeyOf(name, bytes, run);
    // One failed key ends the command while nothing has been written yet, so no set appears with a
    // gap in its answers.
    if (!key) return usage("не удалось получить ответы для " + name, false);
    keyText += (v == 0 ? "" : "\n") + ("==> " + name + " <==\n") + key->text;
    keyJson += key->json;
    files.push_back({name, std::move(bytes)});
  }
  files.push_back({kKeyText, std::move(keyText)});
  files.push_back({kKeyJson, std::move(keyJson)});
  // The request's seed is recorded, not the option's, so a seed that was drawn at random is kept
  // too.
  files.push_back({kCourseFile, CourseJson(options, run, request.seed)});
  if (!students.empty()) {
    auto [pairs, table] = ClassFiles(students, request.count);
    files.push_back({kPairsList, std::move(pairs)});
    files.push_back({kNamesTable, std::move(table)});
  }
  if (options.links) {
    files.push_back({kLinksText, ShareLinksText(variants, *options.links, request.count)});
  }

  // A refusal is answered like a wrong argument, through usage; any other error means the writing
  // failed and has its own exit code.
  if (const std::optional<SetError> error = WriteVariantSet(folder, files, options.force)) {
    if (error->refused) return usage(error->message, false);
    err << "ocenium-cli: " << VisibleText(error->message) << '\n';
    return kExitWriteFailed;
  }
  out << "Записано вариантов: " << variants.size() << " (" << VariantName(1, request.count);
  if (variants.size() > 1) out << " … " << VariantName(request.count, request.count);
  out << ") в папку «" << VisibleText(folder.string()) << "», ответы: " << kKeyText << " и "
      << kKeyJson << ", настройки группы: " << kCourseFile
      << (options.links ? std::string(", ссылки: ") + kLinksText : std::string()) << ".\n"
      << "Зерно: " << request.seed << " (те же варианты снова: --seed " << request.seed << ").\n";
  // A range of criteria that the weights narrow to their count is said, not done silently.
  if (!run.weights.empty() && options.criteria &&
      (request.criteria.low != request.criteria.high ||
       request.criteria.low != std::ssize(run.weights))) {
    // This is said when the requested range is not already exactly the number of weights: with
    // four coefficients a range of 3 to 5 is reported as narrowed, and 4 to 4 passes in silence.
    out << "Критериев в каждом варианте: " << run.weights.size()
        << " — столько, сколько коэффициентов --weights (--criteria " << *options.criteria
        << " сужен до " << run.weights.size() << ").\n";
  }
  if (!students.empty()) {
    out << "Студентов: " << students.size() << "; их варианты — в " << kNamesTable
        << ", список пар для --check-list — " << kPairsList << " (отчеты кладите в подпапку «"
        << kReportsFolder << "» под именами из списка).\n";
  }
  out.flush();
  // The flush brings out a failure still hidden in the buffer. The files are already in place
  // then, so this exit code concerns the message alone.
  return out ? kExitOk : kExitWriteFailed;
}

// ---------------------------------------------------------------------------------------------
// --check and --check-list

struct CheckPair {
  std::string report;  ///< as given, for the output
  std::string file;
  // The paths are what gets opened. For pairs from the command line they equal the names above;
  // for a list they are joined with the list's folder, while the output keeps the names as
  // written.
  fs::path reportPath;
  fs::path filePath;
  std::string student;  ///< the list's name column; empty when it has none
};

// Check and Csv both build their settings here, so a report is checked with the same coefficients
// and separator that the table of answers uses.
AnswerSettings SettingsOf(const TeacherRun& run) {
  AnswerSettings settings;
  settings.selected = run.selected;
  settings.weights = run.weights;
  settings.hurwitz = run.hurwitz;
  settings.separator = run.separator;
  return settings;
}

// These words are for programs reading the JSON and the grade sheet, so they stay fixed whatever
// the Russian wording of VerdictText is. The switch has no default, which lets compilers warn
// about a verdict left out.
const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Right:
      return "right";
    case Verdict::Wrong:
      return "wrong";
    case Verdict::Missing:
      return "missing";
    case Verdict::Unchecked:
      return "unchecked";
  }
  return "";
}

const char* VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::Right:
      return "верно";
    case Verdict::Wrong:
      return "неверно";
    case Verdict::Missing:
      return "нет строки";
    case Verdict::Unchecked:
      return "не проверена";
  }
  return "";
}

const char* OutcomeText(ReportOutcome outcome) {
  switch (outcome) {
    case ReportOutcome::Passed:
      return "все строки отчета верны";
    case ReportOutcome::Failed:
      return "есть ошибки";
    case ReportOutcome::Incomplete:
      return "проверен не полностью";
  }
  return "";
}

// The machine-readable twin of OutcomeText. Callers write "error" instead when a pair has no
// verdicts, since its outcome then says nothing.
const char* OutcomeName(ReportOutcome outcome) {
  switch (outcome) {
    case ReportOutcome::Passed:
      return "passed";
    case ReportOutcome::Failed:
      return "failed";
    case ReportOutcome::Incomplete:
      return "incomplete";
  }
  return "";
}

std::string Capitalized(std::string_view title) {
  // Every title starts with a Cyrillic small letter of two bytes, or with ASCII.
  std::string text(title);
  // In UTF-8 the letters а to п are D0 B0 to D0 BF and their capitals lie 0x20 lower: п, D0 BF,
  // becomes D0 9F.
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xD0 &&
      static_cast<unsigned char>(text[1]) >= 0xB0) {
    text[1] = static_cast<char>(static_cast<unsigned char>(text[1]) - 0x20);
  } else if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xD1) {
    // The letters р to я have the lead byte D1 but their capitals have D0, so both bytes change:
    // р, D1 80, becomes D0 A0.
    text[0] = static_cast<char>(0xD0);
    text[1] = static_cast<char>(static_cast<unsigned char>(text[1]) + 0x20);
  }
  return text;
}

/// The result of one pair: the verdicts, or the reason the pair could not be checked.
struct PairResult {
  // An error can stand beside verdicts, as when a report has no method line at all. What marks a
  // pair as not checked is an empty list of verdicts, and the outcome means nothing in that case.
  std::string error;
  std::vector<MethodVerdict> verdicts;
  ReportOutcome outcome = ReportOutcome::Failed;
  bool passed = false;
};

// Lines that Open takes for a table: two counts, then the estimates.
bool LooksLikeEstimates(const std::vector<std::string>& lines) {
  AnalysisState state;
  EstimatesTable table;
  try {
    // The test for two lines comes first because it guards the unsigned subtraction below. A table
    // of 3 alternatives and 4 criteria needs 12 further lines, so a text shorter than 14 lines is
    // not taken for one.
    return lines.size() >= 2 && OpenEstimatesLines(state, table, lines).empty() &&
           lines.size() - 2 >= static_cast<std::size_t>(state.AlternativeCount) *
                                   static_cast<std::size_t>(state.CriterionCount);
  } catch (const std::exception&) {
    // Text that makes the reader throw is taken as not being a table, so the check goes on with it
    // as a report.
    return false;
  }
}

PairResult CheckPairOnce(const CheckPair& pair, const TeacherRun& run) {
  PairResult result;
  std::vector<std::string> lines;
  try {
    // The report is read before the estimates file, so swapped arguments get the message about
    // their order and not a complaint about the other file's content.
    lines = ReadReportLines(ReadWholeFile(pair.reportPath, std::chrono::seconds(10)));
  } catch (const std::exception& e) {
    result.error = "отчет: " + std::string(e.what());
    return result;
  }
  // A report and its estimates file given the other way round.
  if (LooksLikeEstimates(lines)) {
    result.error = "первым указан файл оценок, а не отчет: пары идут так — ОТЧЕТ ФАЙЛ_ОЦЕНОК";
    return result;
  }
  const FileAnswers answers = AnswersOfFile(pair.filePath, SettingsOf(run));
  if (!answers.error.empty()) {
    result.error = "файл оценок: " + answers.error;
    return result;
  }
  result.verdicts = CheckReport(lines, answers, run.separator, run.required);
  result.outcome = OutcomeOf(result.verdicts);
  result.passed = result.outcome == ReportOutcome::Passed;
  // Line number 0 means that no line of the report was matched to the method.
  const bool anyLine = std::any_of(result.verdicts.begin(), result.verdicts.end(),
                                   [](const auto& v) { return v.lineNumber > 0; });
  // The verdicts are kept along with this error, so the output still lists each required method
  // before giving the reason.
  if (!anyLine) result.error = "в отчете нет ни одной строки метода";
  return result;
}

// Whatever goes wrong with one pair is that pair's error: the class goes on to the next report.
PairResult CheckPairOf(const CheckPair& pair, const TeacherRun& run) {
  try {
    return CheckPairOnce(pair, run);
  } catch (const std::exception& e) {
    PairResult result;
    result.error = "отчет не проверен: " + std::string(e.what());
    return result;
  } catch (...) {
    PairResult result;
    result.error = "отчет не проверен: непредвиденная ошибка";
    return result;
  }
}

void WritePairText(std::ostream& out, const PairResult& result) {
  // With verdicts present the error is printed after them instead, just above the total.
  if (!result.error.empty() && result.verdicts.empty()) {
    out << "Не проверен: " << VisibleText(result.error) << '\n';
    return;
  }
  // Indexed by the verdict's numeric value; the total below counts on the order right, wrong,
  // missing, unchecked.
  int counts[4] = {};
  for (const MethodVerdict& verdict : result.verdicts) {
    ++counts[static_cast<int>(verdict.verdict)];
    out << Capitalized(MethodOf(verdict.method).title) << ": " << VerdictText(verdict.verdict);
    if (verdict.lineNumber > 0 && verdict.verdict != Verdict::Right) {
      out << " (строка " << verdict.lineNumber << " отчета)";
    }
    if (!verdict.difference.empty()) out << " — " << VisibleText(verdict.difference);
    out << '\n';
    if (verdict.verdict == Verdict::Wrong) {
      out << "  в отчете:  " << VisibleText(verdict.typed) << '\n';
      out << "  правильно: " << verdict.expected << '\n';
    }
  }
  if (!result.error.empty()) out << VisibleText(result.error) << '\n';
  out << "Итог: " << OutcomeText(result.outcome) << " (верно " << counts[0] << ", неверно "
      << counts[1] << ", нет строки " << counts[2];
  if (counts[3] > 0) out << ", не проверено " << counts[3];
  out << ")\n";
}

Json PairJson(const CheckPair& pair, const PairResult& result) {
  namespace keys = json_keys;
  Json doc;
  doc[keys::kReport] = pair.report;
  doc[keys::kFile] = pair.file;
  doc[keys::kPassed] = result.passed;
  // The outcome keeps its initial value when nothing was checked, so an empty list of verdicts is
  // tested first and reported as "error".
  doc[keys::kOutcome] = result.verdicts.empty() ? "error" : OutcomeName(result.outcome);
  if (!result.error.empty()) doc[keys::kError] = VisibleText(result.error);
  Json methods = Json::object();
  for (const MethodVerdict& verdict : result.verdicts) {
    Json entry;
    entry[keys::kVerdict] = VerdictName(verdict.verdict);
    // The typed line and its number appear together or not at all, so a reader can tell a missing
    // line from an empty one.
    if (verdict.lineNumber > 0) {
      entry[keys::kLine] = verdict.typed;
      entry[keys::kLineNumber] = verdict.lineNumber;
    }
    if (!verdict.expected.empty()) entry[keys::kExpected] = verdict.expected;
    if (!verdict.difference.empty()) entry[keys::kDifference] = verdict.difference;
    methods[std::string(MethodOf(verdict.method).name)] = std::move(entry);
  }
  // The methods object is written even when empty, which gives every pair the same outer shape.
  doc[keys::kMethods] = std::move(methods);
  return doc;
}

// The fields of a list line as a spreadsheet saves it: separated by tabs, semicolons or commas
// (the first of them the line holds, in that order), a field in double quotes as RFC 4180 has
// it; a line with none of them is split at blanks, for names without blanks.
std::vector<std::string> ListFields(const std::string& line) {
  char separator = 0;
  // The first candidate found anywhere in the line wins, whatever else the line holds: "a;b,c" is
  // split at the semicolon into "a" and "b,c".
  for (const char candidate : {'\t', ';', ','}) {
    if (line.find(candidate) != std::string::npos) {
      separator = candidate;
      break;
    }
  }
  std::vector<std::string> fields;
  if (separator == 0) {
    // Extraction skips runs of blanks, so this form can never give an empty field.
    std::istringstream words(line);
    for (std::string word; words >> word;) fields.push_back(word);
    return fields;
  }
  std::string field;
  bool quoted = false;
  bool started = false;
  // One pass with two flags: quoted means inside double quotes, started means the field has begun.
  // The line "a ""b""", x with its outer quotes gives a "b" and x: a doubled quote adds one quote,
  // a single one closes, and the blank after the comma is skipped.
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && !started) {
      quoted = true;
      started = true;
    } else if (c == separator) {
      fields.push_back(field);
      field.clear();
      started = false;
    } else {
      // Blanks before the first character leave started false and are dropped; after it they
      // belong to the field.
      if (c != ' ' || started) started = true;
      if (started) field += c;
    }
  }
  // No separator follows the last field, so it is added here. A line ending in a separator
  // therefore gives an empty last field.
  fields.push_back(field);
  for (std::string& f : fields) {
    while (!f.empty() && (f.back() == ' ' || f.back() == '\t')) f.pop_back();
  }
  return fields;
}

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    // Bytes of Cyrillic letters lie outside A to Z and pass unchanged, which is why HeaderColumns
    // lists those titles in both spellings.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return text;
}

// Which column of a header row holds what: the report, the estimates file, the student's name.
struct ListColumns {
  // The initial values describe a list without a header row: the report first, the estimates file
  // second, no named column for the student.
  std::size_t report = 0;
  std::size_t file = 1;
  std::optional<std::size_t> student;
};

std::optional<ListColumns> HeaderColumns(const std::vector<std::string>& fields) {
  ListColumns columns;
  bool report = false;
  bool file = false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string name = LowerAscii(fields[i]);
    if (name == "отчет" || name == "отчёт" || name == "Отчет" || name == "Отчёт" ||
        name == "report") {
      columns.report = i;
      report = true;
    } else if (name == "вариант" || name == "Вариант" || name == "файл" || name == "Файл" ||
               name == "файл оценок" || name == "Файл оценок" || name == "file" ||
               name == "variant") {
      columns.file = i;
      file = true;
    } else if (name == "студент" || name == "Студент" || name == "фио" || name == "ФИО" ||
               name == "имя" || name == "Имя" || name == "student" || name == "name") {
      columns.student = i;
    }
  }
  // Both columns are required before a row counts as a header; otherwise it is treated as the
  // first pair. If a title occurs twice, the later column is used.
  if (!report || !file) return std::nullopt;
  return columns;
}

// The grade sheet's columns: who, which report and variant, each required method's verdict, the
// number right of the number asked for, whether it passed and how it came out, and the error.
std::vector<std::string> GradeSheetHeader(const std::array<bool, kAnalysisCount>& required) {
  std::vector<std::string> header = {"student", "report", "variant"};
  // GradeSheetRow walks the same table with the same filter, and the two loops must stay alike or
  // verdicts land under the wrong method.
  for (const AnalysisMethod& method : kAnalysisMethods) {
    if (required[static_cast<std::size_t>(method.analysis)]) header.emplace_back(method.name);
  }
  header.insert(header.end(), {"right", "methods", "passed", "outcome", "error"});
  return header;
}

std::vector<std::string> GradeSheetRow(const CheckPair& pair, const PairResult& result,
                                       const std::array<bool, kAnalysisCount>& required) {
  std::vector<std::string> row = {VisibleText(pair.student.empty() ? pair.report : pair.student),
                                  VisibleText(pair.report), VisibleText(pair.file)};
  int right = 0;
  int asked = 0;
  for (const AnalysisMethod& method : kAnalysisMethods) {
    if (!required[static_cast<std::size_t>(method.analysis)]) continue;
    ++asked;
    const auto found =
        std::find_if(result.verdicts.begin(), result.verdicts.end(),
                     [&method](const auto& v) { return v.method == method.analysis; });
    // A required method without a verdict leaves its cell empty but is still counted as asked.
    // With three methods required, a pair that could not be checked shows three empty cells and 0
    // right of 3.
    if (found == result.verdicts.end()) {
      row.emplace_back();
      continue;
    }
    right += found->verdict == Verdict::Right ? 1 : 0;
    row.emplace_back(VerdictName(found->verdict));
  }
  row.insert(row.end(), {IntToStr(right), IntToStr(asked), result.passed ? "yes" : "no",
                         result.verdicts.empty() ? "error" : OutcomeName(result.outcome),
                         VisibleText(result.error)});
  return row;
}

// Its pairs, with the names taken relative to the list's folder.
std::variant<std::vector<CheckPair>, std::string> ReadCheckList(const std::string& list) {
  std::vector<std::string> lines;
  try {
    lines = ReadReportLines(ReadWholeFile(list, std::chrono::seconds(10)));
  } catch (const std::exception& e) {
    return "список " + QuotedStart(list) + ": " + e.what();
  }
  auto parsed = ParseCheckList(lines);
  if (auto* error = std::get_if<std::string>(&parsed)) {
    // The joining text depends on the message: one about a line follows a comma, while the bare
    // word for an empty list follows a space and completes the sentence.
    return "список " + QuotedStart(list) + (error->starts_with("строка") ? ", " : " ") + *error;
  }
  const fs::path base = fs::path(list).parent_path();
  std::vector<CheckPair> pairs;
  for (ListedPair& listed : std::get<std::vector<ListedPair>>(parsed)) {
    // Joining with an absolute name gives that name alone, so lists may hold absolute paths. Both
    // paths are built before the strings are moved out of the listed pair.
    const fs::path report = base / listed.report;
    const fs::path file = base / listed.file;
    pairs.push_back({std::move(listed.report), std::move(listed.file), report, file,
                     std::move(listed.student)});
  }
  return pairs;
}

int Check(const TeacherOptions& options, const TeacherRun& run, std::ostream& out,
          std::ostream& err, const UsageReport& usage) {
  if (!run.otherFlags.empty()) {
    return usage("параметр --check не сочетается с " + run.otherFlags[0], true);
  }
  std::vector<CheckPair> pairs;
  if (options.checkList) {
    if (!run.files.empty()) {
      return usage("с --check-list файлы берутся из списка, а указан еще «" +
                       QuotedStart(run.files[0]) + "»",
                   true);
    }
    auto read = ReadCheckList(*options.checkList);
    if (auto* error = std::get_if<std::string>(&read)) return usage(*error, false);
    pairs = std::get<std::vector<CheckPair>>(std::move(read));
  } else {
    // Files are taken two at a time below, so an odd number would read past the end.
    if (run.files.empty() || run.files.size() % 2 != 0) {
      return usage("--check ждет пары: ОТЧЕТ ФАЙЛ [ОТЧЕТ ФАЙЛ]...", true);
    }
    for (std::size_t i = 0; i < run.files.size(); i += 2) {
      pairs.push_back({run.files[i], run.files[i + 1], run.files[i], run.files[i + 1], {}});
    }
  }
  if (options.csv && run.json) return usage("--csv и --json — разные виды вывода", true);
  // The grade sheet: a row per student.
  if (options.csv) out << CsvRecord(GradeSheetHeader(run.required));
  // One pair that did not pass is enough to change the exit code, and that covers reports checked
  // in part as well as those not checked.
  int status = kExitOk;
  // Passed, failed, checked in part, not checked at all.
  int tally[4] = {};
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const CheckPair& pair = pairs[i];
    const PairResult result = CheckPairOf(pair, run);
    if (!result.passed) status = kExitFileFailed;
    // Outcomes are used as the indexes 0 to 2 in the order passed, failed, incomplete; index 3 is
    // for pairs without verdicts, whose outcome must not be counted.
    ++tally[result.verdicts.empty() ? 3 : static_cast<int>(result.outcome)];
    // Errors go to the error stream in every output format, in addition to what the format itself
    // shows.
    if (!result.error.empty()) {
      err << VisibleText(pair.report) << ", " << VisibleText(pair.file) << ": "
          << VisibleText(result.error) << '\n';
    }
    if (options.csv) {
      out << CsvRecord(GradeSheetRow(pair, result, run.required));
    } else if (run.json) {
      out << Dump(PairJson(pair, result)) << '\n';
    } else {
      if (pairs.size() > 1) {
        out << (i == 0 ? "" : "\n") << "==> " << VisibleText(pair.report) << " — "
            << VisibleText(pair.file) << " <==\n";
      }
      WritePairText(out, result);
    }
    // Each result is pushed out as soon as it is ready. Once the output no longer accepts data,
    // the remaining pairs are not checked and the status so far is returned.
    out.flush();
    if (!out) return status;
  }
  // The summary belongs to the text form; in JSON or CSV it would be a line that programs cannot
  // parse.
  if (!run.json && !options.csv && pairs.size() > 1) {
    out << "\nОтчетов: " << pairs.size() << ", все строки верны в " << tally[0] << ", с ошибками "
        << tally[1] << ", проверены не полностью " << tally[2] << ", не проверены " << tally[3]
        << ".\n";
  }
  return status;
}

// ---------------------------------------------------------------------------------------------
// --csv

int Csv(const TeacherRun& run, std::istream& in, std::ostream& out, std::ostream& err,
        const UsageReport& usage) {
  if (run.json || !run.otherFlags.empty()) {
    return usage(
        "параметр --csv не сочетается с " + (run.json ? std::string("--json") : run.otherFlags[0]),
        true);
  }
  if (run.files.empty()) return usage("не указан ни один файл оценок", true);
  const AnswerSettings settings = SettingsOf(run);
  out << CsvRecord(ClassCsvHeader(run.selected));
  int status = kExitOk;
  for (const std::string& file : run.files) {
    FileAnswers answers;
    if (file == "-") {
      // A failed read of standard input is turned into an answer with a stage and a message, so it
      // takes the same way as a failed file and the loop goes on.
      try {
        answers = AnswersOfBytes(ReadStandardInput(in), settings);
      } catch (const FileError& e) {
        answers.stage = AnswerStage::Read;
        answers.error = e.what();
      }
    } else {
      answers = AnswersOfFile(file, settings);
    }
    // A file that fails still gets its row, so the table has one row for each file reached. The
    // code below relies on columns 3 and 4 being the status and the error.
    const std::vector<std::string> row = ClassCsvRow(VisibleText(file), answers, run.selected);
    // The status column: anything but "ok" is a failure, also a single method's.
    if (row[3] != "ok") {
      status = kExitFileFailed;
      err << VisibleText(file) << ": " << VisibleText(row[4]) << '\n';
    }
    out << CsvRecord(row);
    out.flush();
    if (!out) return status;
  }
  return status;
}

}  // namespace

std::variant<std::vector<ListedPair>, std::string> ParseCheckList(
    const std::vector<std::string>& lines) {
  std::vector<ListedPair> pairs;
  ListColumns columns;
  bool first = true;
  for (std::size_t number = 0; number < lines.size(); ++number) {
    std::string line = lines[number];
    if (number == 0 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    // Indentation is cut before splitting, so a leading tab does not count as a separator after an
    // empty field.
    const std::vector<std::string> fields = ListFields(line.substr(start));
    // Only the first line with content can be a header; later rows with the same titles are read
    // as pairs.
    if (first) {
      first = false;
      if (const std::optional<ListColumns> header = HeaderColumns(fields)) {
        columns = *header;
        continue;
      }
    }
    // A row shorter than the columns in use gives empty text instead of reading out of range, and
    // the test below then refuses it if the report or file is missing.
    const auto field = [&fields](std::size_t at) {
      return at < fields.size() ? fields[at] : std::string();
    };
    // The number of fields a row may have: with the initial columns 0 and 1 it is 2, and with a
    // header that puts the student at index 2 it is 3.
    const std::size_t used =
        std::max({columns.report, columns.file, columns.student.value_or(0)}) + 1;
    // Without a student column a third field is accepted as the name. In a list without a header,
    // two or three fields therefore pass and four are refused.
    const bool extra = !columns.student && fields.size() == 3;  // REPORT FILE NAME
    if (field(columns.report).empty() || field(columns.file).empty() ||
        (fields.size() > used && !extra)) {
      // Skipped lines are counted too, so the number is the one an editor shows for the list.
      return "строка " + IntToStr(static_cast<std::int64_t>(number) + 1) +
             ": нужны два имени — отчет и файл оценок (и, если нужно, имя студента), через "
             "табуляцию, «;» или «,» (или пробел, если в именах нет пробелов)";
    }
    pairs.push_back({field(columns.report), field(columns.file),
                     columns.student ? field(*columns.student) : (extra ? fields[2] : "")});
  }
  if (pairs.empty()) return std::string("пуст");
  return pairs;
}

namespace {

// A coefficient as a value: blanks dropped, either separator as '.'.
std::string CoefficientKey(std::string text) {
  // The comparison made with this key is textual: "0,5" and "0.5" are equal, but "0.5" and "0.50"
  // are not.
  std::erase(text, ' ');
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

// `text` written with `from` as the decimal separator, rewritten with `to`.
std::string WithSeparator(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

}  // namespace

std::optional<std::string> ApplyCourse(Options& options) {
  // An empty return means there is nothing to complain about, whether settings were applied or
  // none were found; text is the reason to stop.
  if (!options.teacher.checkList) return std::nullopt;
  const fs::path path = fs::path(*options.teacher.checkList).parent_path() / kCourseFile;
  std::error_code ec;
  // Lists written by hand need no settings file, so its absence is normal. With the error code, a
  // path that cannot be examined is treated the same way instead of throwing.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::string bytes;
  try {
    bytes = ReadWholeFile(path, std::chrono::seconds(10));
  } catch (const std::exception& e) {
    return std::string(kCourseFile) + ": " + e.what();
  }
  const Json course = Json::parse(bytes, nullptr, false);
  if (course.is_discarded() || !course.is_object()) {
    return "«" + QuotedStart(path.string()) + "» — не файл настроек группы (JSON)";
  }
  // A key that is absent or holds something other than text counts as not given, so the options
  // keep what they have.
  const auto text = [&course](const char* key) -> std::optional<std::string> {
    const auto found = course.find(key);
    if (found == course.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
  };
  const std::string separatorText = text("decimal_separator").value_or(",");
  // Anything but a point, including a missing key, is read as a comma.
  const char courseSeparator = separatorText == "." ? '.' : ',';
  // A separator from the command line wins, and the stored coefficients are rewritten to suit it:
  // "0,4" saved with a comma becomes "0.4" when a point was asked for.
  const char separator = options.separator.value_or(courseSeparator);
  for (const auto& [key, option, given] : {std::tuple{"weights", "--weights", &options.weights},
                                           std::tuple{"hurwitz", "--hurwitz", &options.hurwitz}}) {
    const std::optional<std::string> value = text(key);
    if (!value) continue;
    // The settings file fills in just what the command line left out; a coefficient option given
    // there is compared and never overwritten.
    if (!*given) {
      *given = WithSeparator(*value, courseSeparator, separator);
      continue;
    }
    if (CoefficientKey(**given) != CoefficientKey(*value)) {
      return std::string("варианты группы составлены с ") + option + " " + *value + " (" +
             kCourseFile + " рядом со списком), а указано " + option + " " + QuotedStart(**given) +
             "; уберите " + option + ", чтобы проверять с коэффициентами группы";
    }
  }
  if (!options.separator) options.separator = courseSeparator;
  // Methods named on the command line replace the class's choice entirely; the two are not merged.
  if (!options.anyRequested) {
    if (const auto methods = course.find("methods");
        methods != course.end() && methods->is_array()) {
      for (const Json& name : *methods) {
        if (!name.is_string()) continue;
        // Names that are not recognised are passed over, and anyRequested is set only once a known
        // method has been found.
        if (const std::optional<Analysis> method = AnalysisByName(name.get<std::string>())) {
          options.requested[Index(*method)] = true;
          options.anyRequested = true;
        }
      }
    }
  }
  return std::nullopt;
}

bool TeacherCommandGiven(const TeacherOptions& options) {
  // Options that merely accompany --generate count too, so that giving one alone reaches
  // RunTeacher and its message about where they belong.
  return options.generate || options.check || options.checkList || options.csv ||
         options.alternatives || options.criteria || options.seed || options.out || options.force ||
         options.classList || options.links;
}

int RunTeacher(const TeacherOptions& options, const TeacherRun& run, std::istream& in,
               std::ostream& out, std::ostream& err, const UsageReport& usage) {
  // --csv after --check-list is the grade sheet, not a command of its own.
  const int commands = (options.generate ? 1 : 0) + (options.check || options.checkList ? 1 : 0) +
                       (options.csv && !options.checkList ? 1 : 0);
  // --check together with --check-list counts as one command, and so does --check-list with --csv;
  // --check with --csv counts as two and is refused.
  if (commands > 1) return usage("--generate, --check и --csv — отдельные команды", true);
  if (options.generate) return Generate(options, run, out, err, usage);
  // Reached only without --generate, so any of these options has no command to act on.
  if (options.alternatives || options.criteria || options.seed || options.out || options.force ||
      options.classList || options.links) {
    return usage(
        "--alternatives, --criteria, --seed, --out, --force, --class и --links относятся к "
        "--generate",
        true);
  }
  if (options.check || options.checkList) return Check(options, run, out, err, usage);
  // With the other commands ruled out, --csv is what remains, provided the caller came here
  // because TeacherCommandGiven was true.
  return Csv(run, in, out, err, usage);
}

}  // namespace ocenium::cli
