#include "cli/cli_app.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <variant>

#include "core/analyses.h"
#include "core/analysis_state.h"
#include "core/conversions.h"
#include "core/estimates_file.h"
#include "core/estimates_table.h"
#include "core/table_commands.h"

namespace ocenium::cli {
namespace {

// Keeps keys in insertion order, so every object reads in the order of the methods.
using Json = nlohmann::ordered_json;

/// The methods in their output order; kMethodNames holds their --method names.
enum class Method : std::size_t {
  Lex,
  Pareto,
  Generalized,
  WeightedSum,
  WeightedProduct,
  Gambler,
  Cautious,
  Hurwitz,
};
constexpr std::array<std::string_view, 8> kMethodNames = {
    "lex",     "pareto",   "generalized", "weighted-sum", "weighted-product",
    "gambler", "cautious", "hurwitz"};
using MethodSet = std::array<bool, kMethodNames.size()>;

constexpr std::size_t Index(Method method) { return static_cast<std::size_t>(method); }

constexpr const char* kProgram = "ocenium-cli";
// The guards of the weighted methods and of the Hurwitz criterion, as the window shows them.
constexpr const char* kWeightsGuard = "Вначале необходимо ввести коэффициенты важности критериев!";
constexpr const char* kHurwitzGuard = "Вначале необходимо ввести коэффициент Гурвица!";
// Label1 of the duplicate-alternatives dialog, followed by its list.
constexpr const char* kDuplicatesPrefix = "В списке находятся дублирующиеся альтернативы: ";

struct Options {
  MethodSet requested{};
  bool anyRequested = false;
  std::optional<std::string> weights;
  std::optional<std::string> hurwitz;
  std::optional<char> separator;
  bool json = false;
  bool help = false;
  std::vector<std::string> files;
};

struct UsageError {
  std::string message;
};

/// What every file is run with, checked once before any file is read.
struct RunSettings {
  MethodSet selected{};
  std::vector<double> weights;  // empty unless --weights was given
  std::optional<double> hurwitz;
  char separator = ',';
  bool json = false;
};

std::optional<Method> MethodByName(std::string_view name) {
  for (std::size_t i = 0; i < kMethodNames.size(); ++i) {
    if (kMethodNames[i] == name) return static_cast<Method>(i);
  }
  return std::nullopt;
}

std::variant<Options, UsageError> ParseArguments(const std::vector<std::string>& args) {
  Options options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is a file name like any other: the tool reads no standard input.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      options.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> inlineValue;
    if (arg.starts_with("--")) {
      if (const auto eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
      }
    }
    if (name == "--help" || name == "-h" || name == "--json") {
      if (inlineValue) return UsageError{"параметр " + name + " не принимает значения"};
      (name == "--json" ? options.json : options.help) = true;
      continue;
    }
    if (name != "--method" && name != "--weights" && name != "--hurwitz" &&
        name != "--decimal-separator") {
      return UsageError{"неизвестный параметр «" + arg + "»"};
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return UsageError{"не указано значение параметра " + name};
    }
    if (name == "--method") {
      const std::optional<Method> method = MethodByName(value);
      if (!method) return UsageError{"неизвестный метод «" + value + "»"};
      options.requested[Index(*method)] = true;
      options.anyRequested = true;
    } else if (name == "--weights") {
      options.weights = value;
    } else if (name == "--hurwitz") {
      options.hurwitz = value;
    } else if (value == "," || value == ".") {
      options.separator = value[0];
    } else {
      return UsageError{"десятичный разделитель должен быть «,» или «.», а не «" + value + "»"};
    }
  }
  return options;
}

std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = list.find(';', start);
    parts.emplace_back(list.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

/// The coefficients dialog's "ОК" on a scratch state of as many criteria as coefficients: the
/// conversion, sum and sign checks do not depend on any file.
std::variant<std::vector<double>, UsageError> CheckWeights(const std::string& list,
                                                           char separator) {
  const std::vector<std::string> texts = SplitList(list);
  const int count = static_cast<int>(texts.size());
  // The state holds at most 20 coefficients, and no file has fewer than 2 criteria.
  if (count < kMinCount || count > kMaxCount) {
    return UsageError{"коэффициентов важности должно быть от 2 до 20, а задано " + IntToStr(count)};
  }
  AnalysisState scratch;
  scratch.AlternativeCount = kMinCount;
  scratch.CriterionCount = count;
  scratch.EstimatesAccepted = true;
  EstimatesTable table;
  LayOutTable(table, kMinCount, count);
  try {
    const CoefficientsOutcome outcome = AcceptCoefficients(scratch, table, texts, separator);
    if (!outcome.accepted) return UsageError{outcome.warning};
  } catch (const ConversionError& e) {
    return UsageError{e.what()};
  }
  return std::vector<double>(scratch.Weights.begin(), scratch.Weights.begin() + count);
}

/// The Hurwitz dialog's "ОК" on a scratch state.
std::variant<double, UsageError> CheckHurwitz(const std::string& text, char separator) {
  AnalysisState scratch;
  try {
    const CoefficientsOutcome outcome = AcceptHurwitz(scratch, text, separator);
    if (!outcome.accepted) return UsageError{outcome.warning};
  } catch (const ConversionError& e) {
    return UsageError{e.what()};
  }
  return scratch.HurwitzCoefficient;
}

std::variant<RunSettings, UsageError> Settle(const Options& options, char localeSeparator) {
  RunSettings settings;
  settings.separator = options.separator.value_or(localeSeparator);
  settings.json = options.json;
  if (options.anyRequested) {
    settings.selected = options.requested;
  } else {
    settings.selected.fill(true);
    settings.selected[Index(Method::WeightedSum)] = options.weights.has_value();
    settings.selected[Index(Method::WeightedProduct)] = options.weights.has_value();
    settings.selected[Index(Method::Hurwitz)] = options.hurwitz.has_value();
  }
  if ((settings.selected[Index(Method::WeightedSum)] ||
       settings.selected[Index(Method::WeightedProduct)]) &&
      !options.weights) {
    return UsageError{kWeightsGuard};
  }
  if (settings.selected[Index(Method::Hurwitz)] && !options.hurwitz) {
    return UsageError{kHurwitzGuard};
  }
  if (options.weights) {
    auto checked = CheckWeights(*options.weights, settings.separator);
    if (auto* error = std::get_if<UsageError>(&checked)) return *error;
    settings.weights = std::get<std::vector<double>>(std::move(checked));
  }
  if (options.hurwitz) {
    auto checked = CheckHurwitz(*options.hurwitz, settings.separator);
    if (auto* error = std::get_if<UsageError>(&checked)) return *error;
    settings.hurwitz = std::get<double>(checked);
  }
  return settings;
}

/// One method's result for one file.
struct MethodReport {
  Method method = Method::Lex;
  std::string line;        // exactly what the output area (or the dialog) would show
  std::string duplicates;  // lexicographic ordering only: the blocking list, else empty
};

/// The runs of one file, or the message why it has none.
struct FileReport {
  std::string error;
  int alternatives = 0;
  int criteria = 0;
  std::vector<MethodReport> methods;
  AnalysisState state;
};

AnalysisOutcome RunMethod(Method method, AnalysisState& state, const EstimatesTable& table,
                          char separator) {
  switch (method) {
    case Method::Lex:
      return Lexicographic(state, table);
    case Method::Pareto:
      return ParetoSet(state, table);
    case Method::Generalized:
      return Generalized(state, table, separator);
    case Method::WeightedSum:
      return WeightedSum(state, table, separator);
    case Method::WeightedProduct:
      return WeightedProduct(state, table, separator);
    case Method::Gambler:
      return Gambler(state, table, separator);
    case Method::Cautious:
      return Cautious(state, table, separator);
    case Method::Hurwitz:
      return Hurwitz(state, table, true, separator);
  }
  return {AnalysisOutcome::Kind::Warning, "unknown method"};
}

// Messages quote the file's own text; a student's file must not drive the teacher's terminal.
std::string MaskControlCharacters(std::string text) {
  for (char& c : text) {
    if ((c >= '\0' && c < ' ') || c == '\x7f') c = '?';
  }
  return text;
}

std::string CellPlace(int alternative, int criterion) {
  return "альтернатива " + IntToStr(alternative) + ", критерий " + IntToStr(criterion) + ": ";
}

void AnalyseFile(const std::string& file, const RunSettings& settings, FileReport& report) {
  AnalysisState& state = report.state;
  EstimatesTable table;
  // No window freezes here: a slow pipe (a remote `cat`) gets longer than the window gives it.
  const std::string refusal =
      OpenEstimatesFile(state, table, std::filesystem::path(file), std::chrono::seconds(10));
  if (!refusal.empty()) {
    report.error = refusal;
    return;
  }
  report.alternatives = state.AlternativeCount;
  report.criteria = state.CriterionCount;

  // Accept's checks, as after Edit: the first bad cell in row-major order becomes current.
  EditEstimates(state, table);
  const CommandResult accepted = AcceptEstimates(state, table);
  if (accepted.warning != messages::kEstimatesAccepted) {
    report.error = CellPlace(table.CurrentRow(), table.CurrentCol()) + accepted.warning;
    return;
  }

  const bool weighted = settings.selected[Index(Method::WeightedSum)] ||
                        settings.selected[Index(Method::WeightedProduct)];
  if (weighted) {
    if (static_cast<int>(settings.weights.size()) != state.CriterionCount) {
      report.error = "число коэффициентов важности (" + IntToStr(std::ssize(settings.weights)) +
                     ") не совпадает с числом критериев в файле (" +
                     IntToStr(state.CriterionCount) + ")";
      return;
    }
    for (std::size_t k = 0; k < settings.weights.size(); ++k)
      state.Weights[k] = settings.weights[k];
    state.WeightsEntered = true;
  }
  if (settings.hurwitz) state.HurwitzCoefficient = *settings.hurwitz;

  for (std::size_t i = 0; i < kMethodNames.size(); ++i) {
    if (!settings.selected[i]) continue;
    const auto method = static_cast<Method>(i);
    const AnalysisOutcome outcome = RunMethod(method, state, table, settings.separator);
    MethodReport result{method, outcome.text, {}};
    switch (outcome.kind) {
      case AnalysisOutcome::Kind::Warning:
        // Every guard was settled above; a refusal here is reported, not printed as a result.
        report.error = outcome.text;
        return;
      case AnalysisOutcome::Kind::Duplicates:
        result.line = kDuplicatesPrefix + outcome.text;
        result.duplicates = outcome.text;
        break;
      case AnalysisOutcome::Kind::Line:
        break;
    }
    report.methods.push_back(std::move(result));
  }
}

const std::array<double, kMaxCount>* ScoresOf(Method method, const AnalysisState& state) {
  switch (method) {
    case Method::Generalized:
      return &state.GeneralizedScores;
    case Method::WeightedSum:
      return &state.WeightedSumScores;
    case Method::WeightedProduct:
      return &state.WeightedProductScores;
    case Method::Gambler:
      return &state.GamblerScores;
    case Method::Cautious:
      return &state.CautiousScores;
    case Method::Hurwitz:
      return &state.HurwitzScores;
    case Method::Lex:
    case Method::Pareto:
      break;
  }
  return nullptr;
}

template <typename Array>
Json FirstEntries(const Array& values, int count) {
  Json list = Json::array();
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) list.push_back(values[i]);
  return list;
}

std::string JsonLine(const std::string& file, const RunSettings& settings,
                     const FileReport& report) {
  Json doc;
  doc["file"] = file;
  doc["alternatives"] = report.alternatives;
  doc["criteria"] = report.criteria;
  doc["separator"] = std::string(1, settings.separator);
  if (!settings.weights.empty()) doc["weights"] = settings.weights;
  if (settings.hurwitz) doc["hurwitz"] = *settings.hurwitz;
  Json methods = Json::object();
  for (const MethodReport& result : report.methods) {
    Json entry = Json::object();
    if (result.duplicates.empty()) {
      entry["line"] = result.line;
    } else {
      entry["duplicates"] = result.duplicates;
    }
    if (result.method == Method::Lex) {
      entry["rank"] = FirstEntries(report.state.LexRank, report.alternatives);
    } else if (const auto* scores = ScoresOf(result.method, report.state)) {
      entry["scores"] = FirstEntries(*scores, report.alternatives);
    }
    methods[std::string(kMethodNames[Index(result.method)])] = std::move(entry);
  }
  doc["methods"] = std::move(methods);
  // A file name need not be UTF-8; replace what is not rather than throw.
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

char SeparatorFromDecimalPoint(const char* decimalPoint) {
  if (decimalPoint == nullptr || decimalPoint[0] == '\0' || decimalPoint[1] != '\0') return ',';
  return decimalPoint[0];
}

std::string HelpText() {
  return R"(Использование: ocenium-cli [--method МЕТОД]... [--weights СПИСОК] [--hurwitz ЗНАЧЕНИЕ]
                   [--decimal-separator РАЗДЕЛИТЕЛЬ] [--json] ФАЙЛ...

Читает файлы таблиц оценок (.ocm, в RTF или простым текстом), проверяет оценки так же,
как команда «Принять оценки», и выводит строки методов анализа в том виде, в каком
программа пишет их в поле вывода.

Параметры:
  --method МЕТОД      метод анализа; можно указать несколько раз. Методы:
                        lex               лексикографический анализ
                        pareto            множество Парето
                        generalized       обобщенный критерий
                        weighted-sum      взвешанная сумма
                        weighted-product  взвешанное произведение
                        gambler           азартный игрок
                        cautious          осторожный игрок
                        hurwitz           критерий Гурвица
                      Без --method выполняются все методы, кроме взвешанных (если нет
                      --weights) и критерия Гурвица (если нет --hurwitz). Строки выводятся
                      в порядке этого списка, каждый метод один раз.
  --weights СПИСОК    коэффициенты важности критериев через «;», например 0,25;0,75.
                      Проверяются как кнопкой «ОК» окна коэффициентов: сумма ровно 1,
                      каждый больше 0. Когда выполняются взвешанные методы, их число
                      должно совпадать с числом критериев файла.
  --hurwitz ЗНАЧЕНИЕ  коэффициент Гурвица от 0 до 1, например 0,5.
  --decimal-separator РАЗДЕЛИТЕЛЬ
                      «,» или «.»: для СПИСКА, ЗНАЧЕНИЯ и чисел в выводе. По умолчанию
                      разделитель текущей локали (LC_NUMERIC), иначе «,».
  --json              вместо строк: по одному объекту JSON на файл, каждый в одной строке.
  --help, -h          эта справка.
  --                  конец параметров: дальше только файлы (имя может начинаться с «-»).
  Значение можно писать и через «=»: --hurwitz=0,5.

Вывод: по строке на метод. Если лексикографическому упорядочению мешают одинаковые
альтернативы, строка: «В списке находятся дублирующиеся альтернативы: Альт.1 и Альт.2».
При нескольких файлах вывод каждого начинается строкой «==> ФАЙЛ <==», между ними
пустая строка.

JSON (--json): ключи
  file          имя файла, как указано в командной строке
  alternatives  число альтернатив n;  criteria  число критериев m
  separator     десятичный разделитель строк вывода
  weights       коэффициенты важности (если заданы);  hurwitz  коэффициент Гурвица (если задан)
  methods       объект: ключ — имя метода, значение — объект с ключами
                  line        строка метода
                  duplicates  (только lex, вместо line) список одинаковых альтернатив
                  rank        (только lex) место каждой альтернативы 1..n, -1 — без места
                  scores      (методы лабораторной №2) оценки альтернатив 1..n
Числа записаны так, что читаются обратно точно в то же значение double.

Ошибки: файл, который не читается, отвергнут или не прошел проверку оценок, ничего не
выводит на стандартный вывод; сообщение (имя файла, для оценки также номер альтернативы и
критерия) идет в стандартный поток ошибок, остальные файлы обрабатываются.

Код завершения: 0 — все файлы обработаны; 1 — какой-то файл не прочитан или не прошел
проверку; 2 — ошибка в командной строке (неизвестный параметр или метод, нет значения,
нет файлов) или отвергнуты --weights/--hurwitz; тогда на стандартный вывод ничего не идет.
)";
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           char localeSeparator) {
  auto parsed = ParseArguments(args);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    err << kProgram << ": " << error->message << "\nСправка: " << kProgram << " --help\n";
    return kExitUsage;
  }
  const Options& options = std::get<Options>(parsed);
  if (options.help) {
    out << HelpText();
    return kExitOk;
  }
  if (options.files.empty()) {
    err << kProgram << ": не указан ни один файл оценок\nСправка: " << kProgram << " --help\n";
    return kExitUsage;
  }
  auto settled = Settle(options, localeSeparator);
  if (const auto* error = std::get_if<UsageError>(&settled)) {
    err << kProgram << ": " << error->message << '\n';
    return kExitUsage;
  }
  const RunSettings& settings = std::get<RunSettings>(settled);

  const bool headers = options.files.size() > 1 && !settings.json;
  bool firstBlock = true;
  int status = kExitOk;
  for (const std::string& file : options.files) {
    FileReport report;
    try {
      AnalyseFile(file, settings, report);
    } catch (const std::exception& e) {
      // FileError, DocumentRefused, ConversionError (a count line), or anything unforeseen:
      // this file fails, the others still run.
      report.error = e.what();
    }
    if (!report.error.empty()) {
      err << file << ": " << MaskControlCharacters(report.error) << '\n';
      status = kExitFileFailed;
      continue;
    }
    if (settings.json) {
      out << JsonLine(file, settings, report) << '\n';
    } else {
      if (headers) out << (firstBlock ? "" : "\n") << "==> " << file << " <==\n";
      for (const MethodReport& result : report.methods) out << result.line << '\n';
    }
    firstBlock = false;
    out.flush();
  }
  return status;
}

}  // namespace ocenium::cli
