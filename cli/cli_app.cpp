// The run over the files: options settled once, then each file's report or its failure, in
// the order given.

#include "cli/cli_app.h"

#include <algorithm>
#include <exception>
#include <sstream>
#include <utility>
#include <variant>

#include "cli/json_output.h"
#include "cli/options.h"
#include "cli/run.h"
#include "cli/teacher_commands.h"
#include "cli/text_output.h"
#include "core/document/visible_text.h"
#include "core/numbers/number_text.h"

namespace ocenium::cli {
namespace {

TeacherRun TeacherRunOf(const Options& options, const RunSettings& settings) {
  TeacherRun run;
  run.selected = settings.selected;
  run.required = options.requested;
  if (!options.anyRequested) run.required.fill(true);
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

}  // namespace

char SeparatorFromDecimalPoint(const char* decimalPoint) {
  return decimalPoint == nullptr ? ',' : DefaultDecimalSeparator(decimalPoint);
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
    Options withCourse = options;
    if (const auto refusal = ApplyCourse(withCourse)) return usage(*refusal, false);
    auto settled = Settle(withCourse, localeSeparator);
    if (const auto* error = std::get_if<UsageError>(&settled)) return usage(error->message, false);
    return RunTeacher(withCourse.teacher, TeacherRunOf(withCourse, std::get<RunSettings>(settled)),
                      in, out, err, usage);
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
    std::optional<Failure> failure;
    try {
      failure = AnalyseFile(file, in, settings, report);
    } catch (const std::exception& e) {
      // Nothing the run foresaw (it turns every stage's exceptions into failures): this file
      // fails, the others still run.
      failure = Failure{AnswerStage::Read, e.what()};
    }
    if (failure) {
      failure->message = VisibleText(failure->message);
      err << VisibleText(file) << ": " << failure->message << '\n';
      if (settings.json) out << FailedJsonLine(file, *failure) << '\n';
      out.flush();
      status = kExitFileFailed;
      if (!out) return status;
      continue;
    }
    // Methods that could not run while the others did: named on stderr, grouped by message.
    std::vector<std::pair<std::string, std::string>> methodFailures;  // message, method names
    for (const MethodReport& result : report.methods) {
      if (!result.failure) continue;
      const std::string name(MethodOf(result.method).name);
      const auto same =
          std::find_if(methodFailures.begin(), methodFailures.end(),
                       [&](const auto& f) { return f.first == result.failure->message; });
      if (same == methodFailures.end()) {
        methodFailures.emplace_back(result.failure->message, name);
      } else {
        same->second += ", " + name;
      }
    }
    for (const auto& [message, names] : methodFailures) {
      err << VisibleText(file) << ": " << names << ": " << VisibleText(message) << '\n';
      status = kExitFileFailed;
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
