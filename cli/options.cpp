/*
 * Turns the command line into checked run settings in two passes. ParseArguments matches each
 * argument against kOptions and fills an Options, keeping as raw text the values whose meaning
 * depends on the decimal separator. Settle then fixes the separator, chooses the analyses, and
 * runs the coefficients through the core's own acceptance functions on throwaway states. Both stop
 * at the first problem and return it as a UsageError, to which Settle may add a hint on how to
 * retype the value.
 */
#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "core/document/visible_text.h"
#include "core/model/analysis_state.h"
#include "core/model/conversions.h"
#include "core/model/estimates_table.h"
#include "core/model/messages.h"
#include "core/model/table_commands.h"
#include "core/teaching/variant_generator.h"
#include "core/teaching/weight_stability.h"

namespace ocenium::cli {

// The result points into the constexpr table kOptions, so it stays valid for the whole run and
// nobody frees it.
const OptionSpec* FindOption(std::string_view name) {
  const auto found = std::find_if(kOptions.begin(), kOptions.end(), [name](const OptionSpec& o) {
    // Most options have an empty shortName. Without the emptiness test, an empty name would match
    // the first of them.
    return o.name == name || (!o.shortName.empty() && o.shortName == name);
  });
  return found == kOptions.end() ? nullptr : &*found;
}

namespace {

/// Sets a flag of `options`; false for an option that takes a value.
bool SetFlag(Options& options, OptionId id) {
  // Covers the options whose argument is empty in kOptions, except "--", which ParseArguments
  // handles itself. A new flag needs a case here, because the caller ignores the returned false.
  switch (id) {
    case OptionId::Explain:
      options.explain = true;
      return true;
    case OptionId::Compare:
      options.compare = true;
      return true;
    case OptionId::Stability:
      options.stability = true;
      return true;
    case OptionId::Json:
      options.json = true;
      return true;
    case OptionId::Help:
      options.help = true;
      return true;
    case OptionId::Version:
      options.version = true;
      return true;
    case OptionId::Force:
      options.teacher.force = true;
      return true;
    case OptionId::Check:
      options.teacher.check = true;
      return true;
    case OptionId::Csv:
      options.teacher.csv = true;
      return true;
    default:
      return false;
  }
}

// Stores one value and returns nullopt on success. Methods accumulate over repeated options, while
// for the other options the last value given wins. Only values that can be judged without the
// decimal separator are checked here.
std::optional<UsageError> SetValue(Options& options, OptionId id, const std::string& value) {
  switch (id) {
    case OptionId::Method: {
      const std::optional<Analysis> method = AnalysisByName(value);
      if (!method) return UsageError{"неизвестный метод «" + QuotedStart(value) + "»"};
      // A flag per analysis makes a repeated name harmless, but it also forgets the order in which
      // methods were typed.
      options.requested[Index(*method)] = true;
      options.anyRequested = true;
      break;
    }
    case OptionId::Methods: {
      std::size_t start = 0;
      // The "<=" gives an empty value, or the end of "lex,", one more round with an empty name, so
      // a trailing separator is not skipped silently. The loop ends because start becomes size + 1
      // after the last name.
      while (start <= value.size()) {
        std::size_t end = value.find_first_of(",;", start);
        if (end == std::string::npos) end = value.size();
        std::string name = value.substr(start, end - start);
        // For a name of spaces only, find_first_not_of returns npos and erase clears the whole
        // string.
        name.erase(0, name.find_first_not_of(' '));
        while (!name.empty() && name.back() == ' ') name.pop_back();
        // Each name goes through the --method case. On an error the earlier names are already
        // flagged, which does no harm because ParseArguments then drops the whole Options.
        if (auto error = SetValue(options, OptionId::Method, name)) return error;
        start = end + 1;
      }
      break;
    }
    case OptionId::Weights:
      options.weights = value;
      break;
    case OptionId::Hurwitz:
      options.hurwitz = value;
      break;
    case OptionId::Generate: {
      int count = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
      // from_chars stops at the first character it cannot use, so the end must be compared too:
      // "30x" parses as 30 but leaves "x" and is refused. A number too large for int comes back as
      // an error code, and "-5" falls to the count < 1 test.
      if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
          count < 1 || count > kMaxVariants) {
        return UsageError{"--generate — число вариантов от 1 до " + IntToStr(kMaxVariants) +
                          ", а не «" + QuotedStart(value) + "»"};
      }
      options.teacher.generate = count;
      break;
    }
    case OptionId::Seed: {
      std::uint64_t seed = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
      // Parsing into an unsigned type accepts no minus sign, so "-1" is refused rather than
      // wrapped round. One more than the largest 64-bit value is reported as out of range.
      if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
        return UsageError{"--seed — целое число от 0 до 18446744073709551615, а не «" +
                          QuotedStart(value) + "»"};
      }
      options.teacher.seed = seed;
      break;
    }
    case OptionId::Alternatives:
      // Kept as text because the value may be a range such as "4-6"; nothing about it is checked
      // here.
      options.teacher.alternatives = value;
      break;
    case OptionId::Links:
      // The fragment is the link's own: an address with one would lose it or break the table.
      if (!(value.starts_with("https://") || value.starts_with("http://") ||
            value.starts_with("file://")) ||
          value.find_first_of("# \t\n\r") != std::string::npos) {
        return UsageError{
            "--links — адрес веб-версии, начинающийся с https:// или http://, без «#» и "
            "пробелов, а не «" +
            QuotedStart(value) + "»"};
      }
      options.teacher.links = value;
      break;
    case OptionId::Criteria:
      options.teacher.criteria = value;
      break;
    case OptionId::Out:
      if (value.empty()) return UsageError{"--out — имя папки, а не пустая строка"};
      options.teacher.out = value;
      break;
    case OptionId::CheckList:
      options.teacher.checkList = value;
      break;
    case OptionId::Class:
      options.teacher.classList = value;
      break;
    // This branch serves --decimal-separator. Any new option that takes a value needs its own case
    // above, or its value would be judged as a separator.
    default:
      if (value != "," && value != ".") {
        return UsageError{"десятичный разделитель должен быть «,» или «.», а не «" +
                          QuotedStart(value) + "»"};
      }
      options.separator = value[0];
      break;
  }
  return std::nullopt;
}

}  // namespace

// Goes through the arguments once, from left to right. Options and files may be mixed, and a bad
// argument ends the parse even if --help came earlier.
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
    std::string name = arg;
    std::optional<std::string> inlineValue;
    if (arg.starts_with("--")) {
      // Only the first "=" splits, so a value may contain more of them. "--out=" gives a present
      // but empty value, which keeps the next argument from being taken instead.
      if (const auto eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
      }
    }
    const OptionSpec* option = FindOption(name);
    // The second test refuses "--=x", whose name part would otherwise pass for the plain "--".
    if (option == nullptr || (option->id == OptionId::EndOfOptions && inlineValue)) {
      return UsageError{"неизвестный параметр «" + QuotedStart(arg) + "»"};
    }
    // Must come before the flag branch: "--" also has an empty argument in kOptions and would be
    // swallowed there without ending the options.
    if (option->id == OptionId::EndOfOptions) {
      optionsEnded = true;
      continue;
    }
    if (option->argument.empty()) {
      if (inlineValue)
        return UsageError{"параметр " + QuotedStart(name) + " не принимает значения"};
      SetFlag(options, option->id);
      continue;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, so a value may start with "-". The
      // increment keeps the loop from reading it again as an option or a file.
      value = args[++i];
    } else {
      return UsageError{"не указано значение параметра " + name};
    }
    if (auto error = SetValue(options, option->id, value)) return *error;
  }
  return options;
}

namespace {

char Other(char separator) { return separator == ',' ? '.' : ','; }

// Returns at least one part: an empty list gives one empty string, and "0,5;" gives "0,5" and "".
// Empty parts are kept so that they count as coefficients and reach the conversion.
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
  // Stands in for an accepted table of the smallest height. Only the number of criteria comes from
  // the list.
  AnalysisState scratch;
  scratch.AlternativeCount = kMinCount;
  scratch.CriterionCount = count;
  scratch.EstimatesAccepted = true;
  EstimatesTable table;
  LayOutTable(table, kMinCount, count);
  // A refusal arrives in two ways: as a warning in the outcome, or as a ConversionError. Both
  // become a UsageError, so callers of this function handle one kind.
  try {
    const CoefficientsOutcome outcome = AcceptCoefficients(scratch, table, texts, separator);
    if (!outcome.accepted) return UsageError{outcome.warning};
  } catch (const ConversionError& e) {
    return UsageError{e.what()};
  }
  // Copies only the first count entries, so the vector's length tells how many coefficients were
  // given.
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
  const char other = Other(separator);
  // Under a comma, "0.5,0.5" contains "." and no ";", so it gets this hint. "0.25;0.75" has the
  // ";" and is left to SeparatorHint.
  if (list.find(other) == std::string::npos || list.find(';') != std::string::npos) return {};
  const std::string example = std::string("0") + separator + "25;0" + separator + "75";
  return std::string(
             "\nПодсказка: коэффициенты разделяются знаком «;», а десятичный разделитель "
             "сейчас «") +
         separator + "» (его задает --decimal-separator), например --weights \"" + example + "\"";
}

// Only the exception matters here; the converted numbers are thrown away.
bool ConvertsWith(const std::vector<std::string>& texts, char separator) {
  try {
    for (const std::string& text : texts) StrToFloat(text, separator);
  } catch (const ConversionError&) {
    return false;
  }
  return true;
}

// A value refused only because it was typed with the other decimal separator (a teacher's
// "0,25;0,75" under LANG=C): say which separator is in force and how to write it. The value is
// not taken with the other separator silently, because the separator also sets the numbers of
// every output line.
std::string SeparatorHint(std::string_view option, const std::string& value, char separator) {
  const std::vector<std::string> texts = SplitList(value);
  const char other = Other(separator);
  // All three conditions are needed to blame the separator: the other one occurs, the value fails
  // as typed, and every part converts once the other is assumed. A list refused for its sum alone
  // converts already and gets no hint.
  if (value.find(other) == std::string::npos || ConvertsWith(texts, separator) ||
      !ConvertsWith(texts, other)) {
    return {};
  }
  std::string fixed = value;
  std::replace(fixed.begin(), fixed.end(), other, separator);
  // A list with ";" is shown in quotes, since a shell would end the command there. For "0.25;0.75"
  // under a comma the hint offers --weights "0,25;0,75", or --decimal-separator . with the value
  // as typed.
  const auto quoted = [&value](const std::string& text) {
    return value.find(';') == std::string::npos ? text : "\"" + text + "\"";
  };
  return std::string("\nПодсказка: десятичный разделитель сейчас «") + separator +
         "» (его задает --decimal-separator, без него — локаль), а в значении «" + other +
         "». Например: " + std::string(option) + " " + quoted(fixed) + " или --decimal-separator " +
         other + " " + std::string(option) + " " + quoted(value);
}

}  // namespace

// Goes by the needs column of kAnalysisMethods, not by method names, so another method that needs
// weights is covered without a change here.
bool NeedsWeights(const MethodSet& selected) {
  return std::any_of(kAnalysisMethods.begin(), kAnalysisMethods.end(), [&](const auto& method) {
    return selected[Index(method.analysis)] && method.needs == AnalysisInput::Weights;
  });
}

// The order matters: the separator comes first because the conversions use it, and missing inputs
// are reported before bad ones. Given coefficients are checked even when no selected method uses
// them.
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
    // With only --hurwitz given, this selects the analyses that need no input and those that need
    // the Hurwitz coefficient, but not the weighted ones.
    settings.selected[i] = options.anyRequested ? options.requested[i] : given(method.needs);
  }
  for (const AnalysisMethod& method : kAnalysisMethods) {
    // Can hold only for methods asked for by name, because the default selection has already
    // passed the same test.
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
      std::string hint = WeightsHint(*options.weights, settings.separator);
      // At most one hint is added. The one about ";" goes first, as it explains a list that was
      // never split as intended.
      if (hint.empty()) hint = SeparatorHint("--weights", *options.weights, settings.separator);
      error->message += hint;
      return *error;
    }
    settings.weights = std::get<std::vector<double>>(std::move(checked));
    // Split by the same function as in CheckWeights, so text i belongs to weight i.
    settings.weightTexts = SplitList(*options.weights);
    // Runs after CheckWeights, so the texts are known to convert. The limit on decimals applies
    // only with --stability; other runs accept longer fractions.
    if (options.stability && !StabilityWeightsSupported(settings.weightTexts, settings.separator)) {
      return UsageError{"для --stability у коэффициентов важности должно быть не больше " +
                        IntToStr(kStabilityMaxDecimals) + " знаков после десятичного разделителя"};
    }
  }
  if (options.hurwitz) {
    auto checked = CheckHurwitz(*options.hurwitz, settings.separator);
    if (auto* error = std::get_if<UsageError>(&checked)) {
      error->message += SeparatorHint("--hurwitz", *options.hurwitz, settings.separator);
      return *error;
    }
    settings.hurwitz = std::get<double>(checked);
  }
  return settings;
}

}  // namespace ocenium::cli
