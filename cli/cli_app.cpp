#include "cli/cli_app.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>
#include <variant>

#include "cli/teacher_commands.h"
#include "core/analyses.h"
#include "core/analysis_explain.h"
#include "core/analysis_state.h"
#include "core/conversions.h"
#include "core/document_reader.h"
#include "core/estimates_file.h"
#include "core/estimates_table.h"
#include "core/messages.h"
#include "core/table_commands.h"
#include "core/visible_text.h"
#include "core/weight_stability.h"

namespace ocenium::cli {
namespace {

// Keeps keys in insertion order, so every object reads in the order of the methods.
using Json = nlohmann::ordered_json;

using MethodSet = std::array<bool, kAnalysisCount>;

constexpr std::size_t Index(Analysis analysis) { return static_cast<std::size_t>(analysis); }

constexpr const char* kProgram = "ocenium-cli";

struct Options {
  MethodSet requested{};
  bool anyRequested = false;
  std::optional<std::string> weights;
  std::optional<std::string> hurwitz;
  std::optional<char> separator;
  bool json = false;
  bool explain = false;
  bool compare = false;
  bool stability = false;
  bool help = false;
  bool version = false;
  TeacherOptions teacher;
  std::vector<std::string> files;
};

struct UsageError {
  std::string message;
};

/// What every file is run with, checked once before any file is read.
struct RunSettings {
  MethodSet selected{};
  std::vector<double> weights;           // empty unless --weights was given
  std::vector<std::string> weightTexts;  // as typed: the stability works on these decimals
  std::optional<double> hurwitz;
  char separator = ',';
  bool json = false;
  bool explain = false;
  bool compare = false;
  bool stability = false;
};

std::variant<Options, UsageError> ParseArguments(const std::vector<std::string>& args) {
  Options options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is a file name: standard input, also after "--" (a file named "-" is "./-").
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
    const std::array<std::pair<std::string_view, bool*>, 7> flags = {{
        {"--help", &options.help},
        {"-h", &options.help},
        {"--version", &options.version},
        {"--json", &options.json},
        {"--explain", &options.explain},
        {"--compare", &options.compare},
        {"--stability", &options.stability},
    }};
    const auto flag = std::find_if(flags.begin(), flags.end(),
                                   [&name](const auto& entry) { return entry.first == name; });
    if (flag != flags.end()) {
      if (inlineValue)
        return UsageError{"параметр " + QuotedStart(name) + " не принимает значения"};
      *flag->second = true;
      continue;
    }
    if (IsTeacherFlag(name)) {
      if (inlineValue)
        return UsageError{"параметр " + QuotedStart(name) + " не принимает значения"};
      SetTeacherOption(options.teacher, name, {});
      continue;
    }
    if (name != "--method" && name != "--weights" && name != "--hurwitz" &&
        name != "--decimal-separator" && !IsTeacherValueOption(name)) {
      return UsageError{"неизвестный параметр «" + QuotedStart(arg) + "»"};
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
      const std::optional<Analysis> method = AnalysisByName(value);
      if (!method) return UsageError{"неизвестный метод «" + QuotedStart(value) + "»"};
      options.requested[Index(*method)] = true;
      options.anyRequested = true;
    } else if (name == "--weights") {
      options.weights = value;
    } else if (name == "--hurwitz") {
      options.hurwitz = value;
    } else if (IsTeacherValueOption(name)) {
      if (auto error = SetTeacherOption(options.teacher, name, value)) return UsageError{*error};
    } else if (value == "," || value == ".") {
      options.separator = value[0];
    } else {
      return UsageError{"десятичный разделитель должен быть «,» или «.», а не «" +
                        QuotedStart(value) + "»"};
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

// "0.5,0.5" under a comma, or "0,5,0,5" under a point: the other separator and no ";" is most
// likely a list written with the other convention.
std::string WeightsHint(const std::string& list, char separator) {
  const char other = separator == ',' ? '.' : ',';
  if (list.find(other) == std::string::npos || list.find(';') != std::string::npos) return {};
  const std::string example = std::string("0") + separator + "25;0" + separator + "75";
  return std::string(
             "\nПодсказка: коэффициенты разделяются знаком «;», а десятичный разделитель "
             "сейчас «") +
         separator + "» (его задает --decimal-separator), например --weights \"" + example + "\"";
}

/// Whether a selected analysis is one of the weighted methods.
bool NeedsWeights(const MethodSet& selected) {
  return std::any_of(kAnalysisMethods.begin(), kAnalysisMethods.end(), [&](const auto& method) {
    return selected[Index(method.analysis)] && method.needs == AnalysisInput::Weights;
  });
}

std::variant<RunSettings, UsageError> Settle(const Options& options, char localeSeparator) {
  RunSettings settings;
  settings.separator = options.separator.value_or(localeSeparator);
  settings.json = options.json;
  settings.explain = options.explain;
  settings.compare = options.compare;
  settings.stability = options.stability;
  const auto given = [&options](AnalysisInput input) {
    switch (input) {
      case AnalysisInput::None:
        return true;
      case AnalysisInput::Weights:
        return options.weights.has_value();
      case AnalysisInput::HurwitzCoefficient:
        return options.hurwitz.has_value();
    }
    return false;
  };
  // Without --method, every analysis whose coefficients were given; a requested one without
  // them is refused with the guard the window shows.
  for (const AnalysisMethod& method : kAnalysisMethods) {
    const std::size_t i = Index(method.analysis);
    settings.selected[i] = options.anyRequested ? options.requested[i] : given(method.needs);
  }
  for (const AnalysisMethod& method : kAnalysisMethods) {
    if (settings.selected[Index(method.analysis)] && !given(method.needs)) {
      return UsageError{method.needs == AnalysisInput::Weights ? messages::kWeightsMissing
                                                               : messages::kHurwitzMissing};
    }
  }
  const bool weighted = NeedsWeights(settings.selected);
  if (options.stability && !options.weights) {
    return UsageError{"параметр --stability требует --weights"};
  }
  if (options.stability && !weighted) {
    return UsageError{
        "параметр --stability относится к методам weighted-sum и weighted-product, а они не "
        "выбраны"};
  }
  if (options.weights) {
    auto checked = CheckWeights(*options.weights, settings.separator);
    if (auto* error = std::get_if<UsageError>(&checked)) {
      error->message += WeightsHint(*options.weights, settings.separator);
      return *error;
    }
    settings.weights = std::get<std::vector<double>>(std::move(checked));
    settings.weightTexts = SplitList(*options.weights);
    if (options.stability && !StabilityWeightsSupported(settings.weightTexts, settings.separator)) {
      return UsageError{"для --stability у коэффициентов важности должно быть не больше " +
                        IntToStr(kStabilityMaxDecimals) + " знаков после десятичного разделителя"};
    }
  }
  if (options.hurwitz) {
    auto checked = CheckHurwitz(*options.hurwitz, settings.separator);
    if (auto* error = std::get_if<UsageError>(&checked)) return *error;
    settings.hurwitz = std::get<double>(checked);
  }
  return settings;
}

TeacherRun TeacherRunOf(const Options& options, const RunSettings& settings) {
  TeacherRun run;
  run.selected = settings.selected;
  run.weights = settings.weights;
  run.hurwitz = settings.hurwitz;
  run.weightsText = options.weights;
  run.hurwitzText = options.hurwitz;
  run.separator = settings.separator;
  run.json = settings.json;
  for (const auto& [given, name] :
       {std::pair{options.explain, "--explain"}, std::pair{options.compare, "--compare"},
        std::pair{options.stability, "--stability"}}) {
    if (given) run.otherFlags.emplace_back(name);
  }
  run.files = options.files;
  return run;
}

/// One method's result for one file.
struct MethodReport {
  Analysis method = Analysis::Lexicographic;
  std::string line;        // exactly what the output area (or the dialog) would show
  std::string duplicates;  // lexicographic ordering only: the blocking list, else empty
  // Under --explain, the one of these that fits the method.
  LexExplanation lex;
  ParetoExplanation pareto;
  ScoreExplanation scores;
  std::optional<StabilityReport> stability;  // weighted methods under --stability
};

/// Where a file failed: its bytes could not be read, Open refused them, or Accept's checks.
enum class Stage { Read, Refused, Cell };

/// The runs of one file, or the message why it has none.
struct FileReport {
  std::string error;
  Stage stage = Stage::Read;
  int alternatives = 0;
  int criteria = 0;
  std::vector<MethodReport> methods;
  std::vector<int> paretoMembers;  // --compare with the Pareto set: 1 for a member, else 0
  AnalysisState state;
};

const char* StageName(Stage stage) {
  switch (stage) {
    case Stage::Read:
      return "read";
    case Stage::Refused:
      return "refused";
    case Stage::Cell:
      return "cell";
  }
  return "read";
}

std::string CellPlace(int alternative, int criterion) {
  return "альтернатива " + IntToStr(alternative) + ", критерий " + IntToStr(criterion) + ": ";
}

// Standard input for "-": read up to one byte past the reader's limit, so that the reader
// itself refuses a document too large with its own message.
std::string ReadStandardInput(std::istream& in) {
  std::string data;
  char buffer[65536];
  while (data.size() <= kMaxDocumentBytes && in) {
    in.read(buffer, sizeof buffer);
    data.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) throw FileError("Cannot open file -");
  return data;
}

std::string OpenFile(const std::string& file, std::istream& in, AnalysisState& state,
                     EstimatesTable& table, FileReport& report) {
  if (file != "-") {
    try {
      // No window freezes here: a slow pipe (a remote `cat`) gets longer than the window gives it.
      return OpenEstimatesFile(state, table, std::filesystem::path(file), std::chrono::seconds(10));
    } catch (const FileError&) {
      report.stage = Stage::Read;
      throw;
    } catch (...) {
      report.stage = Stage::Refused;
      throw;
    }
  }
  const std::string bytes = ReadStandardInput(in);
  report.stage = Stage::Refused;
  std::vector<std::string> lines;
  try {
    lines = ReadDocumentLines(bytes);
  } catch (const DocumentRefused& refused) {
    return refused.what();
  }
  return OpenEstimatesLines(state, table, lines);
}

void Explain(MethodReport& result, const AnalysisState& state, const EstimatesTable& table,
             char separator) {
  switch (result.method) {
    case Analysis::Lexicographic:
      result.lex = ExplainLexicographic(state, table);
      break;
    case Analysis::Pareto:
      result.pareto = ExplainPareto(state, table);
      break;
    default:
      result.scores = ExplainScores(*MethodOf(result.method).index, state, table, separator);
      break;
  }
}

void AnalyseFile(const std::string& file, std::istream& in, const RunSettings& settings,
                 FileReport& report) {
  AnalysisState& state = report.state;
  EstimatesTable table;
  report.stage = Stage::Read;
  const std::string refusal = OpenFile(file, in, state, table, report);
  if (!refusal.empty()) {
    report.stage = Stage::Refused;
    report.error = refusal;
    return;
  }
  report.stage = Stage::Cell;
  report.alternatives = state.AlternativeCount;
  report.criteria = state.CriterionCount;

  // Accept's checks, as after Edit: the first bad cell in row-major order becomes current.
  EditEstimates(state, table);
  const CommandResult accepted = AcceptEstimates(state, table);
  if (!accepted.succeeded) {
    report.error = CellPlace(table.CurrentRow(), table.CurrentCol()) + accepted.warning;
    return;
  }
  report.stage = Stage::Refused;

  if (NeedsWeights(settings.selected)) {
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
  // Past the checks of Open and Accept, anything unforeseen belongs to the cells' analysis.
  report.stage = Stage::Cell;
  if (settings.hurwitz) state.HurwitzCoefficient = *settings.hurwitz;

  for (const AnalysisMethod& row : kAnalysisMethods) {
    const Analysis method = row.analysis;
    if (!settings.selected[Index(method)]) continue;
    const AnalysisOutcome outcome = RunAnalysis(method, state, table, true, settings.separator);
    MethodReport result;
    result.method = method;
    result.line = outcome.text;
    switch (outcome.kind) {
      case AnalysisOutcome::Kind::Warning:
        // Every guard was settled above; a refusal here is reported, not printed as a result.
        report.stage = Stage::Refused;
        report.error = outcome.text;
        return;
      case AnalysisOutcome::Kind::Duplicates:
        result.line = messages::kDuplicatesPrefix + outcome.text;
        result.duplicates = outcome.text;
        break;
      case AnalysisOutcome::Kind::Line:
        break;
    }
    if (settings.explain) Explain(result, state, table, settings.separator);
    if (settings.stability && row.needs == AnalysisInput::Weights) {
      result.stability = WeightStability(
          method == Analysis::WeightedSum ? WeightedKind::Sum : WeightedKind::Product, state, table,
          settings.weightTexts, settings.separator);
    }
    report.methods.push_back(std::move(result));
  }
  if (settings.compare && settings.selected[Index(Analysis::Pareto)]) {
    for (const ParetoStep& step : ExplainPareto(state, table).steps) {
      report.paretoMembers.push_back(step.member ? 1 : 0);
    }
  }
}

template <typename Array>
Json FirstEntries(const Array& values, int count) {
  Json list = Json::array();
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) list.push_back(values[i]);
  return list;
}

// ---------------------------------------------------------------------------------------------
// Explanations, stability and the comparison: what --explain, --stability and --compare add.

std::vector<std::string> ExplanationTexts(const MethodReport& result) {
  std::vector<std::string> texts;
  switch (result.method) {
    case Analysis::Lexicographic:
      for (const LexPlaceStep& step : result.lex.places) texts.push_back(step.text);
      break;
    case Analysis::Pareto:
      for (const ParetoStep& step : result.pareto.steps) texts.push_back(step.text);
      break;
    default:
      for (const ScoreStep& step : result.scores.steps) texts.push_back(step.text);
      for (const ScoreTie& tie : result.scores.ties) texts.push_back(tie.text);
      break;
  }
  return texts;
}

std::string OrderText(const std::vector<int>& order) {
  std::string text;
  for (int alternative : order)
    text += (text.empty() ? "Альт." : " -> Альт.") + IntToStr(alternative);
  return text;
}

std::vector<std::string> StabilityTexts(const MethodReport& result, const FileReport& report) {
  std::vector<std::string> texts;
  const StabilityReport& stability = *result.stability;
  texts.push_back(
      "Устойчивость: коэффициент одного критерия меняется в (0; 1), остальные — пропорционально, "
      "так что сумма остается 1.");
  // The intervals belong to the exact scores; say so where rounding ordered the line otherwise.
  if (stability.order != ScoreOrder(*ScoresOf(result.method, report.state), report.alternatives)) {
    texts.push_back("Порядок по точным оценкам: " + OrderText(stability.order) + ".");
  }
  for (const CriterionStability& item : stability.criteria) texts.push_back(item.text);
  return texts;
}

/// One method's places in the comparison, alternatives 1..n; 0 is no place.
struct PlaceColumn {
  Analysis method = Analysis::Lexicographic;
  std::vector<int> places;
  std::vector<bool> tied;  // the place came from the tie rule (an equal score next to it)
};

std::vector<PlaceColumn> PlaceColumns(const FileReport& report) {
  const int n = report.alternatives;
  std::vector<PlaceColumn> columns;
  for (const MethodReport& result : report.methods) {
    PlaceColumn column;
    column.method = result.method;
    column.places.assign(static_cast<std::size_t>(n), 0);
    column.tied.assign(static_cast<std::size_t>(n), false);
    if (result.method == Analysis::Lexicographic) {
      for (std::size_t i = 0; i < column.places.size(); ++i) {
        column.places[i] = std::max(report.state.LexRank[i], 0);
      }
    } else if (const auto* scores = ScoresOf(result.method, report.state)) {
      const std::vector<int> order = ScoreOrder(*scores, n);
      for (std::size_t k = 0; k < order.size(); ++k) {
        const auto at = static_cast<std::size_t>(order[k] - 1);
        column.places[at] = static_cast<int>(k) + 1;
        const auto equal = [&](std::size_t other) {
          return (*scores)[at] == (*scores)[static_cast<std::size_t>(order[other] - 1)];
        };
        column.tied[at] = (k > 0 && equal(k - 1)) || (k + 1 < order.size() && equal(k + 1));
      }
    } else {
      continue;  // the Pareto set has members, not places
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

std::vector<int> FirstPlaces(const std::vector<PlaceColumn>& columns, int n) {
  std::vector<int> first(static_cast<std::size_t>(n), 0);
  for (const PlaceColumn& column : columns) {
    for (std::size_t i = 0; i < first.size(); ++i) first[i] += column.places[i] == 1 ? 1 : 0;
  }
  return first;
}

// Characters as a terminal counts them: every text here is Cyrillic, ASCII or a dash.
std::size_t Width(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The comparison's column heads, one for each analysis in the order of kAnalysisMethods.
constexpr std::array<const char*, kAnalysisCount> kMethodHeads = {
    "Лекс.", "Парето", "Обобщ.", "Сумма", "Произв.", "Азарт.", "Остор.", "Гурвиц"};

std::vector<std::string> CompareTexts(const FileReport& report) {
  const int n = report.alternatives;
  const std::vector<PlaceColumn> columns = PlaceColumns(report);
  const std::vector<int> first = FirstPlaces(columns, n);
  // Rows of cells: the heading, then one per alternative; the first column is left-aligned.
  std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(n) + 1);
  rows[0].push_back("");
  for (int i = 1; i <= n; ++i) rows[static_cast<std::size_t>(i)].push_back("Альт." + IntToStr(i));
  bool anyTie = false;
  std::size_t next = 0;
  for (const MethodReport& result : report.methods) {
    rows[0].push_back(kMethodHeads[Index(result.method)]);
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
      if (marks) cell += column.tied[i] ? "*" : " ";
      rows[i + 1].push_back(std::move(cell));
    }
  }
  rows[0].push_back("Первых мест");
  for (std::size_t i = 0; i < first.size(); ++i) rows[i + 1].push_back(IntToStr(first[i]));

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

// ---------------------------------------------------------------------------------------------
// JSON.

Json AlternativeValues(const std::vector<AlternativeValue>& values) {
  Json list = Json::array();
  for (const AlternativeValue& v : values)
    list.push_back({{"alternative", v.alternative}, {"value", v.value}});
  return list;
}

Json LexJson(const LexExplanation& explanation) {
  Json places = Json::array();
  for (const LexPlaceStep& step : explanation.places) {
    Json comparisons = Json::array();
    for (const LexComparison& pass : step.comparisons) {
      comparisons.push_back({{"criterion", pass.criterion},
                             {"estimates", AlternativeValues(pass.estimates)},
                             {"maximum", pass.maximum},
                             {"leaders", pass.leaders}});
    }
    Json entry = {
        {"place", step.place}, {"alternatives", step.alternatives}, {"blocked", step.blocked}};
    entry["criterion"] = step.lastLeft ? Json(nullptr) : Json(step.decidingCriterion);
    entry["comparisons"] = std::move(comparisons);
    entry["text"] = step.text;
    places.push_back(std::move(entry));
  }
  return {{"places", std::move(places)}, {"unplaced", explanation.unplaced}};
}

Json ParetoJson(const ParetoExplanation& explanation) {
  Json alternatives = Json::array();
  for (const ParetoStep& step : explanation.steps) {
    Json reasons = Json::array();
    for (const ParetoReason& why : step.reasons) {
      Json reason = {{"criterion", why.criterion}};
      switch (why.kind) {
        case ParetoReason::Kind::Holds:
          reason["kind"] = "holds";
          reason["value"] = why.value;
          reason["lower"] = why.other;
          reason["lowerValue"] = why.otherValue;
          break;
        case ParetoReason::Kind::Beaten:
          reason["kind"] = "beaten";
          reason["value"] = why.value;
          reason["by"] = why.other;
          reason["maximum"] = why.otherValue;
          break;
        case ParetoReason::Kind::Constant:
          reason["kind"] = "constant";
          reason["value"] = why.value;
          break;
      }
      reasons.push_back(std::move(reason));
    }
    alternatives.push_back({{"alternative", step.alternative},
                            {"member", step.member},
                            {"reasons", std::move(reasons)},
                            {"text", step.text}});
  }
  return {{"alternatives", std::move(alternatives)}};
}

Json ScoresJson(const ScoreExplanation& explanation) {
  Json steps = Json::array();
  for (const ScoreStep& step : explanation.steps) {
    steps.push_back({{"alternative", step.alternative},
                     {"estimates", step.estimates},
                     {"score", step.score},
                     {"text", step.text}});
  }
  Json ties = Json::array();
  for (const ScoreTie& tie : explanation.ties) {
    ties.push_back({{"alternatives", tie.alternatives},
                    {"score", tie.score},
                    {"equal", tie.equal},
                    {"text", tie.text}});
  }
  return {{"steps", std::move(steps)}, {"ties", std::move(ties)}};
}

Json EndJson(const StabilityEnd& end) {
  Json json = {{"value", end.value}, {"closed", end.closed}};
  json["fraction"] = end.fraction.empty() ? Json(nullptr) : Json(end.fraction);
  json["shown"] = end.shown;
  json["shownExact"] = end.shownExact;
  return json;
}

Json IntervalJson(const StabilityInterval& interval, bool withTying) {
  Json low = EndJson(interval.low);
  Json high = EndJson(interval.high);
  if (withTying) {
    low["tying"] = interval.low.tying;
    high["tying"] = interval.high.tying;
  }
  return {{"low", std::move(low)}, {"high", std::move(high)}, {"text", interval.text}};
}

Json StabilityJson(const StabilityReport& stability) {
  Json criteria = Json::array();
  for (const CriterionStability& item : stability.criteria) {
    Json first = IntervalJson(item.first, true);
    first["alternative"] = stability.order.front();
    criteria.push_back({{"criterion", item.criterion},
                        {"weight", item.weight},
                        {"first", std::move(first)},
                        {"order", IntervalJson(item.order, false)},
                        {"text", item.text}});
  }
  return {{"order", stability.order}, {"criteria", std::move(criteria)}};
}

Json CompareJson(const FileReport& report) {
  const std::vector<PlaceColumn> columns = PlaceColumns(report);
  const std::vector<int> first = FirstPlaces(columns, report.alternatives);
  Json names = Json::array();
  for (const PlaceColumn& column : columns) names.push_back(MethodOf(column.method).name);
  Json rows = Json::array();
  for (std::size_t i = 0; i < first.size(); ++i) {
    Json places = Json::object();
    Json tied = Json::array();
    for (const PlaceColumn& column : columns) {
      const std::string name(MethodOf(column.method).name);
      places[name] = column.places[i] > 0 ? Json(column.places[i]) : Json(nullptr);
      if (column.tied[i]) tied.push_back(name);
    }
    Json row = {{"alternative", static_cast<int>(i) + 1},
                {"places", std::move(places)},
                {"tied", std::move(tied)}};
    if (!report.paretoMembers.empty()) row["pareto"] = report.paretoMembers[i] != 0;
    row["first"] = first[i];
    rows.push_back(std::move(row));
  }
  return {{"methods", std::move(names)}, {"rows", std::move(rows)}};
}

// A file name need not be UTF-8; replace what is not rather than throw.
std::string Dump(const Json& doc) {
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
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
    if (result.method == Analysis::Lexicographic) {
      entry["rank"] = FirstEntries(report.state.LexRank, report.alternatives);
    } else if (const auto* scores = ScoresOf(result.method, report.state)) {
      entry["scores"] = FirstEntries(*scores, report.alternatives);
    }
    if (settings.explain) {
      switch (result.method) {
        case Analysis::Lexicographic:
          entry["explain"] = LexJson(result.lex);
          break;
        case Analysis::Pareto:
          entry["explain"] = ParetoJson(result.pareto);
          break;
        default:
          entry["explain"] = ScoresJson(result.scores);
          break;
      }
    }
    if (result.stability) entry["stability"] = StabilityJson(*result.stability);
    methods[std::string(MethodOf(result.method).name)] = std::move(entry);
  }
  doc["methods"] = std::move(methods);
  if (settings.compare) doc["compare"] = CompareJson(report);
  return Dump(doc);
}

// A file that failed is a line of the stream too, so a teacher's `jq` sees every file.
std::string FailedJsonLine(const std::string& file, const std::string& message, Stage stage) {
  Json doc;
  doc["file"] = file;
  doc["error"] = message;
  doc["stage"] = StageName(stage);
  return Dump(doc);
}

/// The plain output of one file: each method's line, with its explanation and stability
/// indented below it, then the comparison.
void WriteText(std::ostream& out, const RunSettings& settings, const FileReport& report) {
  for (const MethodReport& result : report.methods) {
    out << result.line << '\n';
    if (settings.explain) {
      for (const std::string& text : ExplanationTexts(result)) out << "  " << text << '\n';
    }
    if (result.stability) {
      for (const std::string& text : StabilityTexts(result, report)) out << "  " << text << '\n';
    }
  }
  if (settings.compare) {
    for (const std::string& text : CompareTexts(report)) out << text << '\n';
  }
}

}  // namespace

char SeparatorFromDecimalPoint(const char* decimalPoint) {
  if (decimalPoint == nullptr || decimalPoint[0] == '\0' || decimalPoint[1] != '\0') return ',';
  return decimalPoint[0];
}

std::string HelpText() {
  return R"(Использование: ocenium-cli [--method МЕТОД]... [--weights СПИСОК] [--hurwitz ЗНАЧЕНИЕ]
                   [--decimal-separator РАЗДЕЛИТЕЛЬ] [--explain] [--compare] [--stability]
                   [--json] ФАЙЛ...
       ocenium-cli --generate N [--alternatives ЧИСЛО] [--criteria ЧИСЛО] [--seed ЗЕРНО]
                   [--out ПАПКА] [--force] [--weights СПИСОК] [--hurwitz ЗНАЧЕНИЕ]
       ocenium-cli --check [--json] [--weights СПИСОК] [--hurwitz ЗНАЧЕНИЕ] ОТЧЕТ ФАЙЛ...
       ocenium-cli --check-list СПИСОК_ПАР [--json] [--weights СПИСОК] [--hurwitz ЗНАЧЕНИЕ]
       ocenium-cli --csv [--method МЕТОД]... [--weights СПИСОК] [--hurwitz ЗНАЧЕНИЕ] ФАЙЛ...
       ocenium-cli --help | --version

Читает файлы таблиц оценок (.ocm, в RTF или простым текстом), проверяет оценки так же,
как команда «Принять оценки», и выводит строки методов анализа в том виде, в каком
программа пишет их в поле вывода. ФАЙЛ «-» читается со стандартного ввода
(файл с именем «-» указывается как ./-).
  Пример: ocenium-cli работа1.ocm работа2.ocm
  Пример: cat работа1.ocm | ocenium-cli - работа2.ocm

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
                      Пример: ocenium-cli --method lex --method pareto работа1.ocm
  --weights СПИСОК    коэффициенты важности критериев через «;». Проверяются как кнопкой
                      «ОК» окна коэффициентов: сумма ровно 1, каждый больше 0. Когда
                      выполняются взвешанные методы, их число должно совпадать с числом
                      критериев файла. Кавычки нужны, потому что «;» разделяет команды.
                      Пример: ocenium-cli --weights "0,25;0,75" работа1.ocm
  --hurwitz ЗНАЧЕНИЕ  коэффициент Гурвица от 0 до 1.
                      Пример: ocenium-cli --hurwitz 0,5 работа1.ocm
  --decimal-separator РАЗДЕЛИТЕЛЬ
                      «,» или «.»: для СПИСКА, ЗНАЧЕНИЯ и чисел в выводе. По умолчанию
                      разделитель текущей локали (LC_NUMERIC), иначе «,».
                      Пример: ocenium-cli --decimal-separator . --weights "0.25;0.75" работа1.ocm
  --explain           после строки каждого метода — шаги, которые студент пишет вручную:
                      какой критерий решил каждое место (лексикографический анализ), почему
                      альтернатива входит или не входит в множество Парето, формула каждой
                      оценки с числами альтернативы и правило ничьей, где оно решило порядок.
                      Пример: ocenium-cli --explain --method generalized работа1.ocm
  --compare           после строк — таблица мест: альтернативы в строках, выполненные методы
                      в столбцах (для множества Парето — входит ли), и сколько раз каждая
                      альтернатива первая.
                      Пример: ocenium-cli --compare --weights "0,25;0,75" работа1.ocm
  --stability         нужен --weights; для взвешанной суммы и взвешанного произведения: для
                      каждого критерия — интервал его коэффициента (остальные меняются
                      пропорционально, сумма остается 1), в котором первое место остается тем
                      же, и интервал, в котором не меняется весь порядок. Границы — точки
                      пересечения оценок, найденные точно; показаны с 4 знаками, округлены
                      наружу. «[» или «]» — граница входит в интервал (при равенстве оценок
                      выше стоит меньший номер), «(» или «)» — не входит или округлена.
                      Пример: ocenium-cli --stability --weights "0,25;0,75" работа1.ocm
  --json              вместо строк: по одному объекту JSON на файл, каждый в одной строке.
                      Пример: ocenium-cli --json работа*.ocm | jq .methods.lex.line
  --csv               вместо строк: таблица группы в формате CSV (UTF-8, поля через
                      запятую, по RFC 4180) для электронной таблицы: строка заголовков,
                      затем по строке на файл — file, alternatives, criteria, status (ok;
                      read, refused, cell — на каком шаге файл не прошел; method — не
                      выполнился один из методов), error (сообщение), и для каждого метода
                      порядок альтернатив (номера через пробел, лучшая первой) и номер
                      первой (для множества Парето — его альтернативы и их число).
                      Пример: ocenium-cli --csv работы/*.ocm > группа.csv
  --help, -h          эта справка.   Пример: ocenium-cli --help
  --version           версия программы.   Пример: ocenium-cli --version
  --                  конец параметров: дальше только файлы (имя может начинаться с «-»).
                      Пример: ocenium-cli -- -работа.ocm
  Значение можно писать и через «=».   Пример: ocenium-cli --hurwitz=0,5 работа1.ocm

Для преподавателя: варианты и проверка отчетов
  --generate N        записать N разных вариантов (файлы variant-01.ocm, variant-02.ocm…
                      в формате программы) и ключ ответов: answers.txt — строки методов
                      каждого варианта так, как их выводит ocenium-cli, answers.jsonl —
                      то же в виде --json. В каждом варианте нет одинаковых альтернатив,
                      ни в одном методе оценок нет равных оценок (взвешанные методы —
                      при --weights, критерий Гурвица — при --hurwitz), множество Парето
                      содержит не меньше 2 и не больше n − 1 альтернатив. Невыполнимый
                      запрос (например, 2 альтернативы) отклоняется до записи файлов.
                      Пример: ocenium-cli --generate 30 --out группа
  --alternatives ЧИСЛО
                      альтернатив в варианте: число от 3 до 20 или диапазон вроде 4-6
                      (число выбирается для каждого варианта). По умолчанию 5.
                      Пример: ocenium-cli --generate 30 --alternatives 5-7 --out группа
  --criteria ЧИСЛО    критериев: число от 2 до 20 или диапазон. По умолчанию 4, а
                      с --weights — столько, сколько коэффициентов.
                      Пример: ocenium-cli --generate 30 --criteria 4-6 --out группа
  --seed ЗЕРНО        целое число: с тем же зерном и теми же параметрами получаются те же
                      файлы байт в байт. Без --seed зерно случайное; оно выводится в конце.
                      Пример: ocenium-cli --generate 30 --seed 2026 --out группа
  --out ПАПКА         куда записать файлы (папка создается). По умолчанию текущая папка.
                      Пример: ocenium-cli --generate 25 --out группа-2
  --force             заменять уже существующие файлы; без него программа ничего не пишет,
                      если какой-то из файлов уже есть.
                      Пример: ocenium-cli --generate 30 --seed 2026 --out группа --force
  --check             проверить отчеты студентов: ФАЙЛы идут парами ОТЧЕТ ФАЙЛ_ОЦЕНОК.
                      ОТЧЕТ — текст (или RTF) со строками методов, переписанными студентом,
                      в любом порядке, с любыми пробелами, с десятичной запятой или точкой;
                      прочие строки (фамилия, заголовки) пропускаются. Для каждого метода:
                      «верно», «неверно» — с правильной строкой и первым отличием — или «нет
                      строки». Строка метода, который не выполнялся (нет --weights или
                      --hurwitz), — «не проверена». С --json — объект на пару: report, file,
                      passed, methods (verdict: right, wrong, missing, unchecked; line,
                      line_number, expected, difference), error. Числа сравниваются
                      с числами программы по значению (15 значащих цифр, как в ее строке):
                      округленное число — отличие.
                      Пример: ocenium-cli --check --hurwitz 0,5 отчет.txt variant-07.ocm
  --check-list СПИСОК_ПАР
                      то же для группы: в файле СПИСОК_ПАР по паре на строку, ОТЧЕТ и
                      ФАЙЛ_ОЦЕНОК через табуляцию (или через пробел, если в именах нет
                      пробелов); пустые строки и строки с «#» в начале пропускаются. Имена —
                      относительно папки списка. В конце — сколько отчетов верны целиком.
                      Пример: ocenium-cli --check-list группа/отчеты.txt

Вывод: по строке на метод. Если лексикографическому упорядочению мешают одинаковые
альтернативы, строка: «В списке находятся дублирующиеся альтернативы: Альт.1 и Альт.2».
Шаги --explain и интервалы --stability идут под строкой своего метода с отступом в два
пробела. При нескольких файлах вывод каждого начинается строкой «==> ФАЙЛ <==», между
ними пустая строка.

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
                  explain     (--explain) шаги с их числами и текстом text
                  stability   (--stability, взвешанные методы) order и для каждого критерия
                              first и order: концы low и high (value, closed, fraction,
                              shown), text
  compare       (--compare) methods и rows: для каждой альтернативы places, tied, pareto,
                first
Файл, который не прочитан, отвергнут или не прошел проверку, — объект с ключами file,
error (то же сообщение, что в стандартном потоке ошибок) и stage: read (файл не
читается), refused (документ или его размеры отвергнуты), cell (оценка не прошла проверку).
Числа записаны так, что читаются обратно точно в то же значение double.

Ошибки: сообщение о файле (имя файла, для оценки также номер альтернативы и критерия)
идет в стандартный поток ошибок, остальные файлы обрабатываются; без --json такой файл
ничего не выводит на стандартный вывод. Управляющие символы (и управляющие символы
направления письма) в именах и сообщениях выводятся как «?»; из параметров в сообщениях
приводятся первые 40 символов и «…».

Код завершения: 0 — все файлы обработаны; 1 — какой-то файл не прочитан или не прошел
проверку; 2 — ошибка в командной строке (неизвестный параметр или метод, нет значения,
нет файлов) или отвергнуты --weights/--hurwitz; тогда на стандартный вывод ничего не идет;
3 — вывод не удалось записать (например, нет места на диске): в стандартный поток ошибок
идет «ocenium-cli: cannot write the report: » и причина, дальнейшие файлы не читаются.
Для --check 0 — все строки методов во всех отчетах верны и в каждом отчете есть хотя бы
одна такая строка, 1 — есть неверная или непроверенная строка или отчет без строк методов;
для --csv 1 — у какого-то файла статус не ok; для --generate 2 — еще и невыполнимый запрос
или его файлы уже есть (без --force), 3 — файл не удалось записать (записанные раньше
файлы целы, недописанных нет).
Если читающая сторона канала закрыла его (… | head -1), программа завершается молча.
)";
}

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err, char localeSeparator) {
  // Every text on stderr may quote an argument or a file's text. File names and messages reach
  // the teacher's terminal as the window shows them: no control character, no bidirectional
  // control, no byte outside UTF-8 gets through (each becomes '?'), so none can start an escape
  // sequence or turn the line around; an argument is quoted by its first 40 characters.
  const auto usage = [&err](const std::string& message, bool withHelp) {
    std::istringstream lines(std::string(kProgram) + ": " + message);
    for (std::string line; std::getline(lines, line);) err << VisibleText(line) << '\n';
    if (withHelp) err << "Справка: " << kProgram << " --help\n";
    return kExitUsage;
  };
  auto parsed = ParseArguments(args);
  if (const auto* error = std::get_if<UsageError>(&parsed)) return usage(error->message, true);
  const Options& options = std::get<Options>(parsed);
  if (options.help) {
    out << HelpText();
    return kExitOk;
  }
  if (options.version) {
    out << kProgram << ' ' << OCENIUM_VERSION << '\n';
    return kExitOk;
  }
  if (TeacherCommandGiven(options.teacher)) {
    auto settled = Settle(options, localeSeparator);
    if (const auto* error = std::get_if<UsageError>(&settled)) return usage(error->message, false);
    return RunTeacher(options.teacher, TeacherRunOf(options, std::get<RunSettings>(settled)), in,
                      out, err, usage);
  }
  if (options.files.empty()) return usage("не указан ни один файл оценок", true);
  auto settled = Settle(options, localeSeparator);
  if (const auto* error = std::get_if<UsageError>(&settled)) return usage(error->message, false);
  const RunSettings& settings = std::get<RunSettings>(settled);

  const bool headers = options.files.size() > 1 && !settings.json;
  bool firstBlock = true;
  int status = kExitOk;
  for (const std::string& file : options.files) {
    FileReport report;
    bool failed = false;
    try {
      AnalyseFile(file, in, settings, report);
      failed = !report.error.empty();
    } catch (const std::exception& e) {
      // FileError, DocumentRefused, ConversionError (a count line), or anything unforeseen:
      // this file fails at the stage it reached, the others still run.
      report.error = e.what();
      failed = true;
    }
    if (failed) {
      const std::string message = VisibleText(report.error);
      err << VisibleText(file) << ": " << message << '\n';
      if (settings.json) out << FailedJsonLine(file, message, report.stage) << '\n';
      out.flush();
      status = kExitFileFailed;
      if (!out) return status;
      continue;
    }
    if (settings.json) {
      out << JsonLine(file, settings, report) << '\n';
    } else {
      if (headers) {
        out << (firstBlock ? "" : "\n") << "==> " << VisibleText(file) << " <==\n";
      }
      WriteText(out, settings, report);
    }
    firstBlock = false;
    out.flush();
    // The report is lost: reading further files would only lose theirs.
    if (!out) return status;
  }
  return status;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           char localeSeparator) {
  std::istringstream noInput;
  return RunCli(args, noInput, out, err, localeSeparator);
}

}  // namespace ocenium::cli
