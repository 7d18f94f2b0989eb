#include "cli/teacher_commands.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string_view>
#include <system_error>
#include <variant>

#include "cli/cli_app.h"
#include "cli/json_keys.h"
#include "cli/run.h"
#include "core/analyses.h"
#include "core/class_csv.h"
#include "core/conversions.h"
#include "core/document_limits.h"
#include "core/document_reader.h"
#include "core/file_answers.h"
#include "core/file_io.h"
#include "core/report_check.h"
#include "core/rtf_writer.h"
#include "core/share_link.h"
#include "core/variant_generator.h"
#include "core/visible_text.h"

namespace ocenium::cli {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr const char* kKeyText = "answers.txt";
constexpr const char* kLinksText = "ссылки.txt";
constexpr const char* kKeyJson = "answers.jsonl";

std::string Dump(const Json& doc) {
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// ---------------------------------------------------------------------------------------------
// --generate

std::string VariantName(int number, int count) {
  const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
  std::string digits = std::to_string(number);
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
  if (run.weightsText) args.insert(args.end(), {"--weights", *run.weightsText});
  if (run.hurwitzText) args.insert(args.end(), {"--hurwitz", *run.hurwitzText});
  for (const AnalysisMethod& method : kAnalysisMethods) {
    if (run.selected[static_cast<std::size_t>(method.analysis)]) {
      args.insert(args.end(), {"--method", std::string(method.name)});
    }
  }
  args.emplace_back("-");
  KeyEntry entry;
  for (const bool json : {false, true}) {
    std::vector<std::string> withMode = args;
    if (json) withMode.insert(withMode.begin(), "--json");
    std::istringstream in(bytes);
    std::ostringstream out;
    std::ostringstream err;
    if (RunCli(withMode, in, out, err, run.separator) != kExitOk) return std::nullopt;
    if (!json) {
      entry.text = out.str();
      continue;
    }
    Json doc = Json::parse(out.str(), nullptr, false);
    if (doc.is_discarded() || !doc.contains("file")) return std::nullopt;
    doc["file"] = name;
    entry.json = Dump(doc) + "\n";
  }
  return entry;
}

// ссылки.txt: each variant's name and the web edition's address with its table, a line each.
std::string ShareLinksText(const std::vector<Variant>& variants, const std::string& base,
                           int count) {
  std::string text;
  for (std::size_t v = 0; v < variants.size(); ++v) {
    text += VariantName(static_cast<int>(v) + 1, count) + "\t" +
            ShareLink(base, VariantLines(variants[v])) + "\n";
  }
  return text;
}

int Generate(const TeacherOptions& options, const TeacherRun& run, std::ostream& out,
             std::ostream& err, const UsageReport& usage) {
  if (!run.files.empty()) {
    return usage("с --generate файлы не указываются, а указан «" + QuotedStart(run.files[0]) + "»",
                 true);
  }
  if (run.json || !run.otherFlags.empty()) {
    return usage("параметр --generate не сочетается с " +
                     (run.json ? std::string("--json") : run.otherFlags[0]),
                 true);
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
  const auto& variants = std::get<std::vector<Variant>>(generated);

  // Everything is made and checked in memory first: a refusal leaves the folder as it was.
  const fs::path folder = options.out.value_or(".");
  std::vector<std::pair<fs::path, std::string>> files;
  std::string keyText;
  std::string keyJson;
  for (std::size_t v = 0; v < variants.size(); ++v) {
    const std::string name = VariantName(static_cast<int>(v) + 1, request.count);
    std::string bytes = WriteRtfDocument(VariantLines(variants[v]));
    const std::optional<KeyEntry> key = KeyOf(name, bytes, run);
    if (!key) return usage("не удалось получить ответы для " + name, false);
    keyText += (v == 0 ? "" : "\n") + ("==> " + name + " <==\n") + key->text;
    keyJson += key->json;
    files.emplace_back(folder / name, std::move(bytes));
  }
  files.emplace_back(folder / kKeyText, std::move(keyText));
  files.emplace_back(folder / kKeyJson, std::move(keyJson));
  if (options.links)
    files.emplace_back(folder / kLinksText,
                       ShareLinksText(variants, *options.links, request.count));

  std::error_code ec;
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
    return usage("«" + QuotedStart(folder.string()) + "» — не папка", false);
  }
  if (!options.force) {
    for (const auto& [path, bytes] : files) {
      if (fs::exists(fs::symlink_status(path, ec))) {
        return usage("файл «" + QuotedStart(path.string()) +
                         "» уже есть; чтобы заменить файлы, добавьте --force",
                     false);
      }
    }
  }
  fs::create_directories(folder, ec);
  if (ec) {
    err << "ocenium-cli: " << VisibleText("не удалось создать папку «" + folder.string() + "»")
        << '\n';
    return kExitWriteFailed;
  }
  for (const auto& [path, bytes] : files) {
    try {
      WriteFileAtomically(path, bytes);
    } catch (const FileError& e) {
      err << "ocenium-cli: " << VisibleText(e.what()) << '\n';
      return kExitWriteFailed;
    }
  }
  out << "Записано вариантов: " << variants.size() << " (" << VariantName(1, request.count);
  if (variants.size() > 1) out << " … " << VariantName(request.count, request.count);
  out << ") в папку «" << VisibleText(folder.string()) << "», ответы: " << kKeyText << " и "
      << kKeyJson << (options.links ? std::string(", ссылки: ") + kLinksText : std::string())
      << ".\n"
      << "Зерно: " << request.seed << " (те же варианты снова: --seed " << request.seed << ").\n";
  out.flush();
  return out ? kExitOk : kExitWriteFailed;
}

// ---------------------------------------------------------------------------------------------
// --check and --check-list

struct CheckPair {
  std::string report;  ///< as given, for the output
  std::string file;
  fs::path reportPath;
  fs::path filePath;
};

AnswerSettings SettingsOf(const TeacherRun& run) {
  AnswerSettings settings;
  settings.selected = run.selected;
  settings.weights = run.weights;
  settings.hurwitz = run.hurwitz;
  settings.separator = run.separator;
  return settings;
}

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

std::string Capitalized(std::string_view title) {
  // Every title starts with a Cyrillic small letter of two bytes, or with ASCII.
  std::string text(title);
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xD0 &&
      static_cast<unsigned char>(text[1]) >= 0xB0) {
    text[1] = static_cast<char>(static_cast<unsigned char>(text[1]) - 0x20);
  } else if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xD1) {
    text[0] = static_cast<char>(0xD0);
    text[1] = static_cast<char>(static_cast<unsigned char>(text[1]) + 0x20);
  }
  return text;
}

/// The result of one pair: the verdicts, or the reason the pair could not be checked.
struct PairResult {
  std::string error;
  std::vector<MethodVerdict> verdicts;
  bool passed = false;
};

PairResult CheckPairOf(const CheckPair& pair, const TeacherRun& run) {
  PairResult result;
  std::vector<std::string> lines;
  try {
    lines = ReadDocumentLines(ReadWholeFile(pair.reportPath, std::chrono::seconds(10)));
  } catch (const std::exception& e) {
    result.error = "отчет: " + std::string(e.what());
    return result;
  }
  const FileAnswers answers = AnswersOfFile(pair.filePath, SettingsOf(run));
  if (!answers.error.empty()) {
    result.error = "файл оценок: " + answers.error;
    return result;
  }
  result.verdicts = CheckReport(lines, answers, run.separator);
  result.passed = ReportPasses(result.verdicts);
  const bool anyLine = std::any_of(result.verdicts.begin(), result.verdicts.end(),
                                   [](const auto& v) { return v.verdict != Verdict::Missing; });
  if (!anyLine) result.error = "в отчете нет ни одной строки метода";
  return result;
}

void WritePairText(std::ostream& out, const PairResult& result) {
  if (!result.error.empty() && result.verdicts.empty()) {
    out << "Не проверен: " << VisibleText(result.error) << '\n';
    return;
  }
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
  out << "Итог: " << (result.passed ? "все строки отчета верны" : "есть ошибки") << " (верно "
      << counts[0] << ", неверно " << counts[1] << ", нет строки " << counts[2];
  if (counts[3] > 0) out << ", не проверено " << counts[3];
  out << ")\n";
}

Json PairJson(const CheckPair& pair, const PairResult& result) {
  namespace keys = json_keys;
  Json doc;
  doc[keys::kReport] = pair.report;
  doc[keys::kFile] = pair.file;
  doc[keys::kPassed] = result.passed;
  if (!result.error.empty()) doc[keys::kError] = VisibleText(result.error);
  Json methods = Json::object();
  for (const MethodVerdict& verdict : result.verdicts) {
    Json entry;
    entry[keys::kVerdict] = VerdictName(verdict.verdict);
    if (verdict.lineNumber > 0) {
      entry[keys::kLine] = verdict.typed;
      entry[keys::kLineNumber] = verdict.lineNumber;
    }
    if (!verdict.expected.empty()) entry[keys::kExpected] = verdict.expected;
    if (!verdict.difference.empty()) entry[keys::kDifference] = verdict.difference;
    methods[std::string(MethodOf(verdict.method).name)] = std::move(entry);
  }
  doc[keys::kMethods] = std::move(methods);
  return doc;
}

// One pair a line: REPORT and FILE separated by a tab, or by blanks when neither name has one.
// Blank lines and lines starting with '#' are skipped. Names are relative to the list's folder.
std::variant<std::vector<CheckPair>, std::string> ReadCheckList(const std::string& list) {
  std::vector<std::string> lines;
  try {
    lines = ReadDocumentLines(ReadWholeFile(list, std::chrono::seconds(10)));
  } catch (const std::exception& e) {
    return "список " + QuotedStart(list) + ": " + e.what();
  }
  const fs::path base = fs::path(list).parent_path();
  std::vector<CheckPair> pairs;
  for (std::size_t number = 0; number < lines.size(); ++number) {
    std::string line = lines[number];
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    line.erase(0, start);
    std::vector<std::string> fields;
    if (const auto tab = line.find('\t'); tab != std::string::npos) {
      std::string second = line.substr(tab + 1);
      second.erase(0, second.find_first_not_of(" \t"));
      fields = {line.substr(0, tab), second};
      while (!fields[0].empty() && fields[0].back() == ' ') fields[0].pop_back();
      if (fields[1].find('\t') != std::string::npos) fields.push_back({});
    } else {
      std::istringstream words(line);
      for (std::string word; words >> word;) fields.push_back(word);
    }
    if (fields.size() != 2 || fields[0].empty() || fields[1].empty()) {
      return "список " + QuotedStart(list) + ", строка " +
             IntToStr(static_cast<std::int64_t>(number) + 1) +
             ": нужны два имени — отчет и файл оценок, через табуляцию (или пробел, если в "
             "именах нет пробелов)";
    }
    pairs.push_back({fields[0], fields[1], base / fields[0], base / fields[1]});
  }
  if (pairs.empty()) return "список " + QuotedStart(list) + " пуст";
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
    if (run.files.empty() || run.files.size() % 2 != 0) {
      return usage("--check ждет пары: ОТЧЕТ ФАЙЛ [ОТЧЕТ ФАЙЛ]...", true);
    }
    for (std::size_t i = 0; i < run.files.size(); i += 2) {
      pairs.push_back({run.files[i], run.files[i + 1], run.files[i], run.files[i + 1]});
    }
  }
  int status = kExitOk;
  int passed = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const CheckPair& pair = pairs[i];
    const PairResult result = CheckPairOf(pair, run);
    if (!result.passed) status = kExitFileFailed;
    passed += result.passed ? 1 : 0;
    if (!result.error.empty()) {
      err << VisibleText(pair.report) << ", " << VisibleText(pair.file) << ": "
          << VisibleText(result.error) << '\n';
    }
    if (run.json) {
      out << Dump(PairJson(pair, result)) << '\n';
    } else {
      if (pairs.size() > 1) {
        out << (i == 0 ? "" : "\n") << "==> " << VisibleText(pair.report) << " — "
            << VisibleText(pair.file) << " <==\n";
      }
      WritePairText(out, result);
    }
    out.flush();
    if (!out) return status;
  }
  if (!run.json && pairs.size() > 1) {
    out << "\nОтчетов: " << pairs.size() << ", все строки верны в " << passed << ".\n";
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
      try {
        answers = AnswersOfBytes(ReadStandardInput(in), settings);
      } catch (const FileError& e) {
        answers.stage = AnswerStage::Read;
        answers.error = e.what();
      }
    } else {
      answers = AnswersOfFile(file, settings);
    }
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

bool TeacherCommandGiven(const TeacherOptions& options) {
  return options.generate || options.check || options.checkList || options.csv ||
         options.alternatives || options.criteria || options.seed || options.out || options.force ||
         options.links;
}

int RunTeacher(const TeacherOptions& options, const TeacherRun& run, std::istream& in,
               std::ostream& out, std::ostream& err, const UsageReport& usage) {
  const int commands = (options.generate ? 1 : 0) + (options.check || options.checkList ? 1 : 0) +
                       (options.csv ? 1 : 0);
  if (commands > 1) return usage("--generate, --check и --csv — отдельные команды", true);
  if (options.generate) return Generate(options, run, out, err, usage);
  if (options.alternatives || options.criteria || options.seed || options.out || options.force ||
      options.links) {
    return usage(
        "--alternatives, --criteria, --seed, --out, --force и --links относятся к --generate",
        true);
  }
  if (options.check || options.checkList) return Check(options, run, out, err, usage);
  return Csv(run, in, out, err, usage);
}

}  // namespace ocenium::cli
