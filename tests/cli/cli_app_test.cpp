// ocenium-cli driven in process through RunCli: options, output lines, JSON, exit statuses
// and the messages on stderr.

#include "cli/cli_app.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/json_keys.h"
#include "cli/options.h"
#include "core/analyses/analyses.h"
#include "core/model/analysis_state.h"
#include "core/model/estimates_file.h"
#include "core/model/estimates_table.h"
#include "tests/core/separator_text.h"

namespace {

using ocenium::cli::RunCli;

// The folder comes from the OCENIUM_CLI_FIXTURES macro. Wrapping it in std::string first makes the
// plus signs join strings instead of adding to pointers. Nothing checks that the file exists, and
// tests rely on that to name one that is absent. The tool repeats the path as it was given in
// headers and messages, so expected texts must be built from this same call.
std::string Fixture(const std::string& name) {
  return std::string(OCENIUM_CLI_FIXTURES) + "/" + name;
}

// What one run left behind. The status starts at -1, a value no test here expects, so a result
// that was never filled in cannot pass for 0, 1 or 2.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the tool in this process with two separate string streams, so a message that lands on the
// wrong stream shows up in both checks. The separator plays the part of the system locale and is
// the comma unless a test says otherwise. Tests that need standard input use RunIn, which passes
// an input stream as well.
Result RunTool(const std::vector<std::string>& args, char localeSeparator = ',') {
  std::ostringstream out;
  std::ostringstream err;
  Result result;
  result.status = RunCli(args, out, err, localeSeparator);
  result.out = out.str();
  result.err = err.str();
  return result;
}

// The example table (60, 80), (90, 40), (70, 70) under every method.
const std::string kLex = "Альт.2 -> Альт.3 -> Альт.1\n";
const std::string kPareto = "Множество Парето: Состоит из 2 альтернатив: Альт.1, Альт.2, \n";
const std::string kGeneralized = "Обобщ. критерий: Альт.1(70) -> Альт.3(70) -> Альт.2(65)\n";
// Holds for weights 0,25 and 0,75 only: 60 × 0,25 + 80 × 0,75 = 75, 90 × 0,25 + 40 × 0,75 = 52,5,
// and 70 for Альт.3. The comma inside 52,5 ties this constant to runs with the comma separator;
// the point case spells out its own line.
const std::string kWeightedSum = "Взвешанная сумма: Альт.1(75) -> Альт.3(70) -> Альт.2(52,5)\n";
// Same weights as the sum, but this line carries no scores. They are about 74,45 for Альт.1, 70
// for Альт.3 and 48,99 for Альт.2, which gives the order.
const std::string kWeightedProduct = "Взвешанное произведение: Альт.1 -> Альт.3 -> Альт.2\n";
// Orders by the best estimate of each row: 90, 80, 70.
const std::string kGambler = "Азартный игрок: Альт.2(90) -> Альт.1(80) -> Альт.3(70)\n";
// Orders by the worst estimate of each row: 70, 60, 40. This is the reverse of the order by the
// best one.
const std::string kCautious = "Осторожный игрок: Альт.3(70) -> Альт.1(60) -> Альт.2(40)\n";
const std::string kHurwitzQuarter = "Критерий Гурвица: Альт.2(77,5) -> Альт.1(75) -> Альт.3(70)\n";

// ---------------------------------------------------------------------------------------------
// Successful runs: which methods run, in which order, with which separator.

struct OutputCase {
  const char* name;
  std::vector<std::string> args;
  // Stands for the locale's decimal separator. Cases set it against --decimal-separator in both
  // directions to show that the option wins, and LocaleSeparatorByDefault leaves the option out to
  // show that this value is then used, for reading the coefficient as well as for printing.
  char localeSeparator;
  std::string expected;
};

// The expected texts pin two rules of selection. Lines come in the fixed order of the methods and
// once each, so asking for cautious, lex, cautious prints lex and then cautious. Without --method,
// the weighted and Hurwitz methods are left out quietly when their coefficients are absent; asking
// for them by name without coefficients is a usage error instead, covered by UsageCases.
std::vector<OutputCase> OutputCases() {
  const std::string example = Fixture("example.ocm");
  return {
      {"DefaultsSkipWeightedAndHurwitz",
       {example},
       ',',
       kLex + kPareto + kGeneralized + kGambler + kCautious},
      {"WeightsAndHurwitzAddTheirMethods",
       {"--weights", "0,25;0,75", "--hurwitz", "0,25", example},
       ',',
       kLex + kPareto + kGeneralized + kWeightedSum + kWeightedProduct + kGambler + kCautious +
           kHurwitzQuarter},
      {"PlainTextFileReadsLikeRtf",
       {Fixture("example_plain.ocm")},
       ',',
       kLex + kPareto + kGeneralized + kGambler + kCautious},
      {"MethodsInListOrderAndOnce",
       {"--method", "cautious", "--method", "lex", "--method", "cautious", example},
       ',',
       kLex + kCautious},
      {"OnlyRequestedMethodsDespiteWeights",
       {"--weights", "0,25;0,75", "--method", "weighted-product", example},
       ',',
       kWeightedProduct},
      {"InlineValues",
       {"--method=hurwitz", "--hurwitz=0", example},
       ',',
       "Критерий Гурвица: Альт.2(90) -> Альт.1(80) -> Альт.3(70)\n"},
      {"PointSeparatorOption",
       {"--decimal-separator", ".", "--weights", "0.25;0.75", "--method", "weighted-sum", example},
       ',',
       "Взвешанная сумма: Альт.1(75) -> Альт.3(70) -> Альт.2(52.5)\n"},
      {"CommaOptionOverridesPointLocale",
       {"--decimal-separator", ",", "--hurwitz", "0,25", "--method", "hurwitz", example},
       '.',
       kHurwitzQuarter},
      {"LocaleSeparatorByDefault",
       {"--hurwitz", "0.25", "--method", "hurwitz", example},
       '.',
       "Критерий Гурвица: Альт.2(77.5) -> Альт.1(75) -> Альт.3(70)\n"},
      {"DuplicatesListed",
       {"--method", "lex", "--method", "gambler", Fixture("duplicates.ocm")},
       ',',
       "В списке находятся дублирующиеся альтернативы: Альт.1 и Альт.2\n"
       "Азартный игрок: Альт.3(9) -> Альт.1(5) -> Альт.2(5)\n"},
      {"DoubleDashEndsOptions", {"--method", "lex", "--", example}, ',', kLex},
      // What a Windows editor saves as "Unicode" reads as text.
      {"Utf16LittleEndian", {"--method", "lex", Fixture("utf16le.ocm")}, ',', kLex},
      {"Utf16BigEndian", {"--method", "lex", Fixture("utf16be.ocm")}, ',', kLex},
      {"Utf32LittleEndian", {"--method", "lex", Fixture("utf32le.ocm")}, ',', kLex},
  };
}

// GoogleTest finds this overload through the parameter's namespace and uses it to print the
// parameter. A failure then shows the case name instead of a dump of the object's bytes. It has to
// stay in the same namespace as the struct.
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class OutputTest : public testing::TestWithParam<OutputCase> {};

// Output is compared whole, so an extra or reordered line fails the case. Stderr must be empty
// too: a warning beside correct output is also a failure.
TEST_P(OutputTest, WritesTheProgramsLines) {
  const Result result = RunTool(GetParam().args, GetParam().localeSeparator);
  EXPECT_EQ(result.out, GetParam().expected);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

// The case name becomes part of the test name, so it must be unique within its list and consist of
// letters, digits and underscores; GoogleTest rejects other names when it registers the tests.
INSTANTIATE_TEST_SUITE_P(Cli, OutputTest, testing::ValuesIn(OutputCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Usage errors and rejected coefficients: exit 2, nothing on stdout, no file is read.

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // expected within stderr
};

// Each case has one fault for which a particular message is expected. The weights 0,5;0,5;0 add up
// to one and are still refused, since a zero weight is not allowed, while 0,5;0,6 are both
// positive and fail on their sum of 1,1. The list of 21 weights also contains zeros, yet the
// message about their number is the one expected.
std::vector<UsageCase> UsageCases() {
  const std::string example = Fixture("example.ocm");
  // A file that does not exist shows that nothing was read: it would add its own message.
  const std::string missing = Fixture("no_such_file.ocm");
  return {
      {"UnknownOption", {"--bogus", example}, "неизвестный параметр «--bogus»"},
      {"UnknownMethod", {"--method", "best", example}, "неизвестный метод «best»"},
      {"MissingValue", {example, "--weights"}, "не указано значение параметра --weights"},
      {"ValueOnFlag", {"--json=yes", example}, "параметр --json не принимает значения"},
      {"NoFile", {"--method", "lex"}, "не указан ни один файл оценок"},
      {"BadSeparator", {"--decimal-separator", ";", example}, "«,» или «.»"},
      {"WeightedSumWithoutWeights",
       {"--method", "weighted-sum", missing},
       "Вначале необходимо ввести коэффициенты важности критериев!"},
      {"WeightedProductWithoutWeights",
       {"--method", "weighted-product", missing},
       "Вначале необходимо ввести коэффициенты важности критериев!"},
      {"HurwitzWithoutValue",
       {"--method", "hurwitz", missing},
       "Вначале необходимо ввести коэффициент Гурвица!"},
      {"WeightsSumNotOne",
       {"--weights", "0,5;0,6", missing},
       "Коэффициенты введены неправильно. Их сумма не равна единице! Введите коэффициенты "
       "заново."},
      {"WeightZero",
       {"--weights", "0,5;0,5;0", missing},
       "Коэффициенты введены неправильно. Отрицательными они быть не могут! Введите "
       "коэффициенты заново."},
      {"WeightNotANumber",
       {"--weights", "0,2;abc;0,8", missing},
       "Недопустимые символы при вводе коэффициентов."},
      {"WeightWithPointUnderComma",
       {"--weights", "0.5;0.5", missing},
       "Недопустимые символы при вводе коэффициентов."},
      {"OneWeight", {"--weights", "1", missing}, "от 2 до 20, а задано 1"},
      {"TwentyOneWeights",
       {"--weights", "0,5;0,5;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0", missing},
       "от 2 до 20, а задано 21"},
      {"HurwitzNotANumber",
       {"--hurwitz", "abc", missing},
       "'abc' is not a valid floating point value"},
      {"HurwitzPointUnderComma",
       {"--hurwitz", "0.5", missing},
       "'0.5' is not a valid floating point value"},
      {"HurwitzAboveOne",
       {"--hurwitz", "1,01", missing},
       "Коэффициент Гурвица должен лежать на интервале [0,1]!"},
      {"HurwitzNegative",
       {"--hurwitz", "-0,1", missing},
       "Коэффициент Гурвица должен лежать на интервале [0,1]!"},
  };
}

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class UsageTest : public testing::TestWithParam<UsageCase> {};

// The message is searched for inside stderr, not compared whole, because a hint may stand beside
// it. The last check looks for the name of the absent file: had the tool tried to open it, its
// message would carry that name. For cases that use the existing example, the empty stdout is what
// shows that no analysis was printed.
TEST_P(UsageTest, RefusedBeforeAnyFile) {
  const Result result = RunTool(GetParam().args);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("no_such_file"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Cli, UsageTest, testing::ValuesIn(UsageCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CliHelp, ExplainsInRussianAndSucceeds) {
  // Help wins over a run: the file is not read.
  const Result result = RunTool({"--help", Fixture("no_such_file.ocm")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, ocenium::cli::HelpText());
  // Comparing with HelpText alone would also pass if both were empty or cut short, so a few words
  // from different parts of the text are looked for as well.
  for (const char* word : {"Использование", "--weights", "--json", "weighted-product", "scores"}) {
    EXPECT_NE(result.out.find(word), std::string::npos) << word;
  }
}

// ---------------------------------------------------------------------------------------------
// Files that fail: one line on stderr naming the file, exit 1, nothing on stdout.

struct FileErrorCase {
  const char* name;
  std::vector<std::string> options;
  // A bare file name; the test turns it into a path with Fixture and expects that same path at the
  // start of the message.
  std::string file;
  std::string message;  // stderr is "<file>: <message>\n"
};

// Positions in the messages count from 1, the alternative first and then the criterion. The cases
// cover failures at different depths: a document that ends too early, a count that is not a
// number, fewer estimates than the counts call for (3 where 2 × 2 needs 4), and a complete table
// with one unusable cell.
std::vector<FileErrorCase> FileErrorCases() {
  return {
      {"BadCell",
       {},
       "bad_cell.ocm",
       "альтернатива 2, критерий 3: Недопустимые символы при вводе оценок альтернатив."},
      {"FirstBadCellInRowOrder",
       {},
       "out_of_range.ocm",
       "альтернатива 1, критерий 2: Неправильный ввод оценок. Оценки должны лежать в интервале "
       "[0..100]."},
      // A file cut short is named as such, not as a bad character in its first missing cell
      // (the window opens both with empty or cut cells).
      {"MissingCellLine",
       {},
       "short.ocm",
       "оценок в файле: 3, а таблице 2 × 2 нужно 4; файл записан не полностью"},
      {"RtfCutBeforeItsEnd",
       {},
       "cut_rtf.ocm",
       "документ RTF обрывается до закрывающей скобки «}»: файл записан не полностью"},
      {"CountNotInteger", {}, "bad_count.ocm", "'x' is not a valid integer value"},
      // The count line is ESC [31m: quoted with the control character masked.
      {"ControlCharactersMasked", {}, "control_chars.ocm", "'?[31m' is not a valid integer value"},
  };
}

void PrintTo(const FileErrorCase& c, std::ostream* os) { *os << c.name; }

class FileErrorTest : public testing::TestWithParam<FileErrorCase> {};

// Stderr is compared whole, so one failure must give exactly one line made of the path, a colon
// and the message. Stdout stays empty: results of methods that come before the failure was noticed
// must not slip out.
TEST_P(FileErrorTest, ReportedOnStderr) {
  const std::string path = Fixture(GetParam().file);
  std::vector<std::string> args = GetParam().options;
  args.push_back(path);
  const Result result = RunTool(args);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, path + ": " + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cli, FileErrorTest, testing::ValuesIn(FileErrorCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// Messages whose wording belongs to the core's reader: the tool passes them on as they are.
TEST(CliFileErrors, ReaderMessagesPassedOn) {
  // Each pair is a fixture and the full message after its path. For the absent file the path
  // appears twice on stderr, once as the prefix the tool adds and once inside the reader's own
  // wording.
  const std::pair<const char*, std::string> files[] = {
      {"too_many.ocm",
       "Файл не является таблицей оценок: количество альтернатив и критериев должно лежать в "
       "интервале [2..20]."},
      {"no_such_file.ocm", "Cannot open file " + Fixture("no_such_file.ocm")},
  };
  for (const auto& [name, expected] : files) {
    const std::string path = Fixture(name);
    const Result result = RunTool({path});
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(result.out, "") << name;
    EXPECT_EQ(result.err, path + ": " + expected + "\n") << name;
  }
}

// Only the status, the empty stdout and the path at the start of stderr are pinned; the rest of
// the wording is left open. Calling rfind with position 0 matches at the very start or not at all,
// so it works as a prefix test.
TEST(CliFileErrors, FolderOrDeviceDoesNotCrash) {
  for (const std::string& path : {std::string(OCENIUM_CLI_FIXTURES), std::string("/dev/null")}) {
    const Result result = RunTool({path});
    EXPECT_EQ(result.status, 1) << path;
    EXPECT_EQ(result.out, "") << path;
    EXPECT_EQ(result.err.rfind(path + ": ", 0), 0u) << result.err;
  }
}

// Taken as an option, --json would leave the run without a file and end with status 2. Status 1
// with the name as prefix shows it was taken as a file. The path is relative, so the test needs a
// working folder that holds no file called --json.
TEST(CliFileErrors, DoubleDashMakesOptionLikeNamesFiles) {
  const Result result = RunTool({"--", "--json"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("--json: ", 0), 0u) << result.err;
}

// ---------------------------------------------------------------------------------------------
// Several files.

TEST(CliSeveralFiles, BlocksWithHeadersAndTheBadFileOnStderr) {
  const std::string first = Fixture("example.ocm");
  const std::string bad = Fixture("bad_cell.ocm");
  const std::string last = Fixture("duplicates.ocm");
  const Result result = RunTool({"--method", "gambler", first, bad, last});
  EXPECT_EQ(result.status, 1);
  // Headers appear because more than one file was named, and an empty line separates the blocks.
  // The failed file in the middle leaves neither a header nor an empty line on stdout, and the
  // file after it is still processed.
  EXPECT_EQ(result.out, "==> " + first + " <==\n" + kGambler + "\n==> " + last +
                            " <==\nАзартный игрок: Альт.3(9) -> Альт.1(5) -> Альт.2(5)\n");
  EXPECT_EQ(result.err, bad +
                            ": альтернатива 2, критерий 3: Недопустимые символы при вводе "
                            "оценок альтернатив.\n");
}

// Naming the same file twice gives two full blocks: files are not merged the way repeated methods
// are.
TEST(CliSeveralFiles, AllGoodExitsZero) {
  const std::string example = Fixture("example.ocm");
  const Result result = RunTool({"--method", "lex", example, example});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "==> " + example + " <==\n" + kLex + "\n==> " + example + " <==\n" + kLex);
}

// ---------------------------------------------------------------------------------------------
// JSON: one object per line; doubles read back to the same bits.

std::vector<nlohmann::json> JsonLines(const std::string& out) {
  // Splits at line feeds and parses each piece alone, so an object spread over several lines makes
  // the parser throw and the test fail. Empty output gives an empty vector, which is why callers
  // assert the size first or use at(0), which throws, instead of indexing blindly.
  std::vector<nlohmann::json> docs;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) docs.push_back(nlohmann::json::parse(line));
  return docs;
}

// Compares doubles by representation. A plain comparison would accept 0.0 for -0.0, while here one
// differing bit is enough to fail.
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

TEST(CliJson, ScoresReadBackToTheSameBits) {
  // Means like 170/3 and weighted products like 50^0,1 * 60^0,2 * 60^0,7 need all 17 digits.
  const std::string path = Fixture("thirds.ocm");
  const Result result = RunTool({"--json", "--weights", "0,1;0,2;0,7", "--hurwitz", "0,3", path});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<nlohmann::json> docs = JsonLines(result.out);
  ASSERT_EQ(docs.size(), 1u);
  const nlohmann::json& doc = docs[0];
  EXPECT_EQ(doc["file"], path);
  EXPECT_EQ(doc["alternatives"], 2);
  EXPECT_EQ(doc["criteria"], 3);
  // The text 0,3 must be read to the same double as the literal 0.3; a conversion that is off in
  // the last bit would be noticed here before it blurs the Hurwitz scores below.
  EXPECT_EQ(Bits(doc["hurwitz"].get<double>()), Bits(0.3));

  // The same analyses run straight on the core give the reference vectors.
  ocenium::AnalysisState state;
  ocenium::EstimatesTable table;
  ASSERT_EQ(ocenium::OpenEstimatesFile(state, table, path), "");
  // The weights are set after the file is opened because a successful open clears WeightsEntered;
  // set earlier, the flag would be lost and the weighted methods would have no weights to work
  // with. The values must match the command line above digit for digit, since the scores are
  // compared bit by bit.
  state.Weights[0] = 0.1;
  state.Weights[1] = 0.2;
  state.Weights[2] = 0.7;
  state.WeightsEntered = true;
  state.HurwitzCoefficient = 0.3;
  struct Vector {
    const char* method;
    ocenium::AnalysisOutcome outcome;
    // Refers to the array inside the state above and copies nothing, so the state must outlive the
    // list. The scores are read only after all the analyses have run, which works because each
    // method has an array of its own.
    const std::array<double, ocenium::kMaxCount>& scores;
  };
  const Vector vectors[] = {
      {"generalized", ocenium::Generalized(state, table, ','), state.GeneralizedScores},
      {"weighted-sum", ocenium::WeightedSum(state, table, ','), state.WeightedSumScores},
      {"weighted-product", ocenium::WeightedProduct(state, table, ','),
       state.WeightedProductScores},
      {"gambler", ocenium::Gambler(state, table, ','), state.GamblerScores},
      {"cautious", ocenium::Cautious(state, table, ','), state.CautiousScores},
      {"hurwitz", ocenium::Hurwitz(state, table, true, ','), state.HurwitzScores},
  };
  // Guards the fixture itself. Whole scores such as 70 survive even a very short number format, so
  // with nothing but those the comparison of bits would pass without testing the digits. At least
  // one score has to have a fractional part.
  bool sawInexact = false;
  for (const Vector& v : vectors) {
    const nlohmann::json& entry = doc["methods"][v.method];
    EXPECT_EQ(entry["line"], v.outcome.text) << v.method;
    ASSERT_EQ(entry["scores"].size(), 2u) << v.method;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(Bits(entry["scores"][i].get<double>()), Bits(v.scores[i])) << v.method << i;
      // The cast to int drops the fraction, so 170/3, about 56,67, becomes 56 and differs from
      // itself, while 70 stays 70. Scores of estimates between 0 and 100 fit an int easily.
      sawInexact = sawInexact || v.scores[i] != static_cast<double>(static_cast<int>(v.scores[i]));
    }
  }
  EXPECT_TRUE(sawInexact) << "the fixture must produce scores that are not whole numbers";
  EXPECT_EQ(doc["methods"]["lex"]["rank"], nlohmann::json::parse("[1, 2]"));
  EXPECT_TRUE(doc["methods"].contains("pareto"));
}

TEST(CliJson, DuplicatesInsteadOfLineAndOneObjectPerFile) {
  const std::string example = Fixture("example.ocm");
  const std::string duplicates = Fixture("duplicates.ocm");
  const Result result =
      RunTool({"--json", "--method", "lex", "--method", "generalized", duplicates, example});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<nlohmann::json> docs = JsonLines(result.out);
  ASSERT_EQ(docs.size(), 2u);

  // Equal rows block the ordering, so this entry carries the labels of the duplicates in place of
  // a line. The ranks are still given: -1 for the two equal alternatives and 1 for Альт.3, which
  // could be placed. The run counts as a success with status 0.
  const nlohmann::json& lex = docs[0]["methods"]["lex"];
  EXPECT_EQ(lex["duplicates"], nlohmann::json::parse(R"(["Альт.1", "Альт.2"])"));
  EXPECT_FALSE(lex.contains("line"));
  EXPECT_EQ(lex["rank"], nlohmann::json::parse("[-1, -1, 1]"));

  EXPECT_EQ(docs[1]["file"], example);
  EXPECT_EQ(docs[1]["methods"]["lex"]["line"], "Альт.2 -> Альт.3 -> Альт.1");
  // Ranks are listed by alternative, not by place: the order Альт.2, Альт.3, Альт.1 means that
  // Альт.1 is third, Альт.2 first and Альт.3 second, hence [3, 1, 2]. The scores below follow the
  // same indexing, so 65 in the middle belongs to Альт.2.
  EXPECT_EQ(docs[1]["methods"]["lex"]["rank"], nlohmann::json::parse("[3, 1, 2]"));
  EXPECT_EQ(docs[1]["methods"]["generalized"]["scores"], nlohmann::json::parse("[70, 65, 70]"));
  // Methods that were not asked for are absent.
  EXPECT_FALSE(docs[1]["methods"].contains("gambler"));
}

// A failed file is a line of the stream too, with the message of stderr and the stage it
// reached, so that a teacher's `jq` sees every file in the order given.
struct FailedJsonCase {
  const char* name;
  std::vector<std::string> options;
  std::string file;
  // How far the file got, as the cases show it: read when its bytes could not be had at all,
  // refused when the content is not accepted as a table, cell when the table is complete in shape
  // but an estimate in it is unusable.
  std::string stage;
  std::string error;  // "" where the core's reader words it: taken from stderr
};

void PrintTo(const FailedJsonCase& c, std::ostream* os) { *os << c.name; }

std::vector<FailedJsonCase> FailedJsonCases() {
  return {
      {"Missing", {}, "no_such_file.ocm", "read", ""},
      {"Folder", {}, "", "read", ""},
      {"CountsOutOfRange", {}, "too_many.ocm", "refused", ""},
      {"CountNotInteger", {}, "bad_count.ocm", "refused", "'x' is not a valid integer value"},
      {"ControlCharactersMasked",
       {},
       "control_chars.ocm",
       "refused",
       "'?[31m' is not a valid integer value"},
      {"RtfCutBeforeItsEnd", {}, "cut_rtf.ocm", "refused", ""},
      {"FewerCellsThanCounts", {}, "short.ocm", "refused", ""},
      {"BadCell",
       {},
       "bad_cell.ocm",
       "cell",
       "альтернатива 2, критерий 3: Недопустимые символы при вводе оценок альтернатив."},
  };
}

class FailedJsonTest : public testing::TestWithParam<FailedJsonCase> {};

TEST_P(FailedJsonTest, OneObjectPerFileWhateverHappened) {
  const FailedJsonCase& c = GetParam();
  // An empty file name stands for the fixtures folder itself, which exists but cannot be read as a
  // document.
  const std::string bad = c.file.empty() ? std::string(OCENIUM_CLI_FIXTURES) : Fixture(c.file);
  const std::string good = Fixture("example.ocm");
  std::vector<std::string> args = c.options;
  if (args.empty()) args = {"--method", "lex"};
  // The bad file stands between two good ones, so the test sees both that the run goes on after a
  // failure and that the objects keep the order of the arguments.
  args.insert(args.end(), {"--json", good, bad, good});
  const Result result = RunTool(args);
  EXPECT_EQ(result.status, 1);
  const std::vector<nlohmann::json> docs = JsonLines(result.out);
  ASSERT_EQ(docs.size(), 3u);
  EXPECT_EQ(docs[0]["file"], good);
  EXPECT_EQ(docs[2]["file"], good);
  // The error text is copied from the object under test, so this comparison checks the file, the
  // stage and that no further key is present, not the wording. The wording is checked next against
  // stderr and, where the case gives one, against the fixed text.
  const nlohmann::json expected = {{"file", bad}, {"error", docs[1]["error"]}, {"stage", c.stage}};
  EXPECT_EQ(docs[1], expected);
  // The same message as on stderr.
  EXPECT_EQ(result.err, bad + ": " + docs[1]["error"].get<std::string>() + "\n");
  if (!c.error.empty()) {
    EXPECT_EQ(docs[1]["error"], c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, FailedJsonTest, testing::ValuesIn(FailedJsonCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// Coefficients that do not fit a file's criteria fail its weighted methods only: the other
// methods still give their lines, the weighted ones are named on stderr and carry the message
// with stage "weights" in JSON; the exit status is 1.
TEST(CliWeightsMismatch, OtherMethodsStillRun) {
  // Two weights are given on the command line and the first file has three criteria, so the
  // numbers in this message belong to the arguments and fixture used below.
  const std::string mismatch =
      "число коэффициентов важности (2) не совпадает с числом критериев в файле (3)";
  const std::string four = Fixture("four_by_three.ocm");
  const std::string example = Fixture("example.ocm");
  struct Case {
    const char* name;
    // Options and their values are separate entries, so one requested method takes up two
    // elements; the size check near the end of the loop depends on this.
    std::vector<std::string> methods;
    std::vector<std::string> failed;  // the methods named on stderr, in the table's order
  };
  const std::vector<Case> cases = {
      {"EveryMethod", {}, {"weighted-sum", "weighted-product"}},
      {"OneWeightedAndLex",
       {"--method", "weighted-product", "--method", "lex"},
       {"weighted-product"}},
      {"OnlyWeighted", {"--method", "weighted-sum"}, {"weighted-sum"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // --compare is added so that the table of places is exercised as well: a method that failed
    // must not get a column in it.
    std::vector<std::string> args = {"--weights", "0,25;0,75", "--compare"};
    args.insert(args.end(), c.methods.begin(), c.methods.end());
    std::string names;
    // Joins the names in the form the tool prints them, for example "weighted-sum,
    // weighted-product", with no separator before the first.
    for (const std::string& name : c.failed) names += (names.empty() ? "" : ", ") + name;

    std::vector<std::string> text = args;
    text.insert(text.end(), {four, example});
    const Result plain = RunTool(text);
    EXPECT_EQ(plain.status, 1);
    // The whole of stderr is this one line: the failed methods of a file share a single message,
    // and the second file, which has two criteria, adds nothing.
    EXPECT_EQ(plain.err, four + ": " + names + ": " + mismatch + "\n");
    // The fitting file keeps its weighted lines; the other one has none of them.
    const std::size_t second = plain.out.find("==> " + example);
    // The test has to stop if the second header is absent, because substr would then take the
    // whole output as the first block and the search below would mean something else. "Взвешанн"
    // is the common beginning of both weighted lines, so a single search covers them.
    ASSERT_NE(second, std::string::npos) << plain.out;
    EXPECT_EQ(plain.out.substr(0, second).find("Взвешанн"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("Места по методам:"), std::string::npos) << plain.out;

    std::vector<std::string> json = args;
    json.insert(json.end(), {"--json", four, example});
    const Result result = RunTool(json);
    EXPECT_EQ(result.status, 1);
    const std::vector<nlohmann::json> docs = JsonLines(result.out);
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_FALSE(docs[0].contains("error"));
    for (const std::string& name : c.failed) {
      // Equality with a two-key object means that the failed method carries neither a line nor
      // scores. The error sits inside the method's entry, and the file object as a whole has no
      // error key, unlike a file that could not be used at all.
      const nlohmann::json expected = {{"error", mismatch}, {"stage", "weights"}};
      EXPECT_EQ(docs[0]["methods"][name], expected) << name;
      EXPECT_TRUE(docs[1]["methods"][name].contains("line")) << name;
      EXPECT_EQ(docs[0]["compare"]["methods"].dump().find(name), std::string::npos);
    }
    // More than two entries means more than one requested method, and the case built that way
    // includes lex. With no methods named, lex runs by default. In the remaining case only a
    // weighted method was asked for, so there is no lex entry to look at.
    if (c.methods.empty() || c.methods.size() > 2) {
      EXPECT_TRUE(docs[0]["methods"]["lex"].contains("line"));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// --explain, --compare and --stability: what follows each line, and the table after them.

using ocenium::test_support::WithSeparator;

// Like RunTool, but hands the tool a stream in the place of standard input, so no test touches the
// real one. The locale separator is fixed to the comma here.
Result RunIn(const std::vector<std::string>& args, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  Result result;
  result.status = ocenium::cli::RunCli(args, in, out, err, ',');
  result.out = out.str();
  result.err = err.str();
  return result;
}

// The example table under every method, explained: '#' is the separator in use.
const std::string kExplainedExample =
    "Альт.2 -> Альт.3 -> Альт.1\n"
    "  Место 1: Альт.2, решил критерий 1. Критерий 1: Альт.1 = 60, Альт.2 = 90, Альт.3 = 70 → "
    "лучшая Альт.2 (90).\n"
    "  Место 2: Альт.3, решил критерий 1. Критерий 1: Альт.1 = 60, Альт.3 = 70 → лучшая Альт.3 "
    "(70).\n"
    "  Место 3: Альт.1 — осталась одна.\n"
    "Множество Парето: Состоит из 2 альтернатив: Альт.1, Альт.2, \n"
    "  Альт.1 входит: по критерию 2 у нее наибольшая оценка 80, у Альт.2 ниже (40).\n"
    "  Альт.2 входит: по критерию 1 у нее наибольшая оценка 90, у Альт.1 ниже (60).\n"
    "  Альт.3 не входит: критерий 1: 70 < 90 у Альт.2; критерий 2: 70 < 80 у Альт.1.\n"
    "Обобщ. критерий: Альт.1(70) -> Альт.3(70) -> Альт.2(65)\n"
    "  Альт.1: (60 + 80) / 2 = 70\n"
    "  Альт.2: (90 + 40) / 2 = 65\n"
    "  Альт.3: (70 + 70) / 2 = 70\n"
    "  Альт.1 и Альт.3: оценки равны (70), выше стоит альтернатива с меньшим номером.\n"
    "Взвешанная сумма: Альт.1(75) -> Альт.3(70) -> Альт.2(52#5)\n"
    "  Альт.1: 60 × 0#25 + 80 × 0#75 = 75\n"
    "  Альт.2: 90 × 0#25 + 40 × 0#75 = 52#5\n"
    "  Альт.3: 70 × 0#25 + 70 × 0#75 = 70\n"
    "Взвешанное произведение: Альт.1 -> Альт.3 -> Альт.2\n"
    "  Альт.1: 60^0#25 × 80^0#75 = 74#448388728168\n"
    "  Альт.2: 90^0#25 × 40^0#75 = 48#9897948556636\n"
    "  Альт.3: 70^0#25 × 70^0#75 = 70\n"
    "Азартный игрок: Альт.2(90) -> Альт.1(80) -> Альт.3(70)\n"
    "  Альт.1: max(60; 80) = 80\n"
    "  Альт.2: max(90; 40) = 90\n"
    "  Альт.3: max(70; 70) = 70\n"
    "Осторожный игрок: Альт.3(70) -> Альт.1(60) -> Альт.2(40)\n"
    "  Альт.1: min(60; 80) = 60\n"
    "  Альт.2: min(90; 40) = 40\n"
    "  Альт.3: min(70; 70) = 70\n"
    "Критерий Гурвица: Альт.2(77#5) -> Альт.1(75) -> Альт.3(70)\n"
    "  Альт.1: 0#25 × min(60; 80) + 0#75 × max(60; 80) = 0#25 × 60 + 0#75 × 80 = 75\n"
    "  Альт.2: 0#25 × min(90; 40) + 0#75 × max(90; 40) = 0#25 × 40 + 0#75 × 90 = 77#5\n"
    "  Альт.3: 0#25 × min(70; 70) + 0#75 × max(70; 70) = 0#25 × 70 + 0#75 × 70 = 70\n";

TEST(CliExplain, EveryMethodUnderBothSeparators) {
  for (char separator : {',', '.'}) {
    // The coefficients on the command line are written with the same separator as the option sets;
    // with the other one they would be refused before any analysis. The expected text goes through
    // the same replacement, so one constant serves both rounds.
    const Result result = RunTool({"--explain", "--decimal-separator", std::string(1, separator),
                                   "--weights", WithSeparator("0#25;0#75", separator), "--hurwitz",
                                   WithSeparator("0#25", separator), Fixture("example.ocm")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, WithSeparator(kExplainedExample, separator)) << separator;
  }
}

TEST(CliExplain, PlainLinesUnchangedBetweenTheSteps) {
  // Taking away the indented steps leaves exactly the output without --explain.
  const std::vector<std::string> options = {"--weights",
                                            "0,25;0,75",
                                            "--hurwitz",
                                            "0,25",
                                            Fixture("example.ocm"),
                                            Fixture("duplicates.ocm")};
  std::vector<std::string> explained = options;
  explained.insert(explained.begin(), "--explain");
  const Result plain = RunTool(options);
  const Result withSteps = RunTool(explained);
  std::istringstream lines(withSteps.out);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    // Steps are recognised by their two leading spaces. Headers, method lines and the empty line
    // between the two files do not start that way and are kept, and getline drops the line feed,
    // so it is put back.
    if (!line.starts_with("  ")) kept += line + "\n";
  }
  EXPECT_EQ(kept, plain.out);
  // Without this, the test would also pass if --explain printed no steps at all.
  EXPECT_NE(withSteps.out, plain.out);
}

TEST(CliExplain, JsonCarriesTheStepsWithTheirNumbers) {
  const Result result = RunTool({"--json", "--explain", "--method", "lex", "--method", "pareto",
                                 "--method", "generalized", Fixture("duplicates.ocm")});
  ASSERT_EQ(result.status, 0) << result.err;
  const nlohmann::json doc = JsonLines(result.out).at(0);
  // Alternatives and criteria are numbered from 1 in the values, while the arrays are indexed from
  // 0, so steps[2] further down is Альт.3. Criterion 1 gives Альт.3 the first place with its
  // maximum of 9. Альт.1 and Альт.2 are equal throughout, so the second entry is marked as blocked
  // and names them both.
  const nlohmann::json& places = doc["methods"]["lex"]["explain"]["places"];
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0]["alternatives"], nlohmann::json::parse("[3]"));
  EXPECT_EQ(places[0]["criterion"], 1);
  EXPECT_EQ(places[0]["comparisons"][0]["maximum"], 9);
  EXPECT_EQ(places[1]["blocked"], true);
  EXPECT_EQ(places[1]["alternatives"], nlohmann::json::parse("[1, 2]"));
  const nlohmann::json& pareto = doc["methods"]["pareto"]["explain"]["alternatives"];
  EXPECT_EQ(pareto[0]["reasons"][0]["kind"], "holds");
  EXPECT_EQ(pareto[0]["reasons"][0]["criterion"], 2);
  const nlohmann::json& generalized = doc["methods"]["generalized"]["explain"];
  EXPECT_EQ(generalized["steps"][2]["estimates"], nlohmann::json::parse("[9, 0]"));
  // The score is a JSON number and does not depend on the locale, whereas the text beside it is
  // the line shown to the user and follows the decimal separator of the run: 4.5 here and 4,5
  // there.
  EXPECT_EQ(generalized["steps"][2]["score"], 4.5);
  EXPECT_EQ(generalized["steps"][2]["text"], "Альт.3: (9 + 0) / 2 = 4,5");
  EXPECT_EQ(generalized["ties"][0]["alternatives"], nlohmann::json::parse("[1, 2]"));
}

TEST(CliCompare, PlacesOfEveryMethodAndFirstPlaces) {
  const Result result =
      RunTool({"--compare", "--weights", "0,25;0,75", "--hurwitz", "0,25", "--method", "lex",
               "--method", "pareto", "--method", "generalized", "--method", "weighted-sum",
               "--method", "weighted-product", "--method", "hurwitz", Fixture("example.ocm")});
  ASSERT_EQ(result.status, 0) << result.err;
  // The last column counts first places among the methods that give an order; the Pareto column
  // only says yes or no and is not counted. Альт.1 has three, from the mean, the sum and the
  // product, and Альт.2 has two, from lex and Hurwitz. Альт.3 shares the mean of 70 with Альт.1
  // and gets the star, but its place is 2, so that tie adds nothing to its count.
  EXPECT_EQ(result.out,
            "Альт.2 -> Альт.3 -> Альт.1\n"
            "Множество Парето: Состоит из 2 альтернатив: Альт.1, Альт.2, \n"
            "Обобщ. критерий: Альт.1(70) -> Альт.3(70) -> Альт.2(65)\n" +
                kWeightedSum + kWeightedProduct + kHurwitzQuarter +
                "Места по методам:\n"
                "        Лекс.  Парето  Обобщ.  Сумма  Произв.  Гурвиц  Первых мест\n"
                "Альт.1      3      да      1*      1        1       2            3\n"
                "Альт.2      1      да      3       3        3       1            2\n"
                "Альт.3      2     нет      2*      2        2       3            0\n"
                "* равные оценки: выше стоит альтернатива с меньшим номером\n");
}

TEST(CliCompare, BlockedOrderingHasNoPlaces) {
  const Result result =
      RunTool({"--compare", "--method", "lex", "--method", "gambler", Fixture("duplicates.ocm")});
  ASSERT_EQ(result.status, 0) << result.err;
  // The two equal rows get a dash under lex, not a number, and the dash counts as no first place.
  // Альт.3 keeps its place there, so it has two first places with the one from gambler. Under
  // gambler the scores 5 and 5 do give places 2 and 3, each with a star for the tie.
  EXPECT_EQ(result.out,
            "В списке находятся дублирующиеся альтернативы: Альт.1 и Альт.2\n"
            "Азартный игрок: Альт.3(9) -> Альт.1(5) -> Альт.2(5)\n"
            "Места по методам:\n"
            "        Лекс.  Азарт.  Первых мест\n"
            "Альт.1      —      2*            0\n"
            "Альт.2      —      3*            0\n"
            "Альт.3      1      1             2\n"
            "* равные оценки: выше стоит альтернатива с меньшим номером\n");
}

TEST(CliCompare, JsonRows) {
  const Result result = RunTool({"--json", "--compare", "--method", "lex", "--method", "pareto",
                                 "--method", "generalized", Fixture("example.ocm")});
  ASSERT_EQ(result.status, 0) << result.err;
  const nlohmann::json compare = JsonLines(result.out).at(0)["compare"];
  // Pareto was asked for but is absent from this list, since it gives no places; it appears in
  // each row as a true or false value instead.
  EXPECT_EQ(compare["methods"], nlohmann::json::parse(R"(["lex", "generalized"])"));
  EXPECT_EQ(compare["rows"][0], nlohmann::json::parse(R"({"alternative": 1,
      "places": {"lex": 3, "generalized": 1}, "tied": ["generalized"], "pareto": true,
      "first": 1})"));
  EXPECT_EQ(compare["rows"][1]["first"], 1);
  EXPECT_EQ(compare["rows"][2]["pareto"], false);
}

TEST(CliStability, IntervalsUnderTheWeightedLines) {
  for (char separator : {',', '.'}) {
    const Result result =
        RunTool({"--stability", "--decimal-separator", std::string(1, separator), "--weights",
                 WithSeparator("0#25;0#75", separator), "--method", "weighted-sum", "--method",
                 "weighted-product", Fixture("example.ocm")});
    ASSERT_EQ(result.status, 0) << result.err;
    // The same introduction is expected under each of the two weighted lines, so it is kept once
    // and joined in twice.
    const std::string preamble =
        "  Устойчивость: коэффициент одного критерия меняется в (0; 1), остальные — "
        "пропорционально, так что сумма остается 1.\n";
    // Let x be the first weight and 1 - x the second. In the sum Альт.1 scores 80 - 20x against 70
    // for Альт.3, equal at x = 0,5. The tie goes to the smaller number, so Альт.1 is still first
    // there and the end is closed. In the product the scores meet where 60^x × 80^(1-x) = 70, near
    // 0,4642; that end is rounded, marked with ≈ and shown open. The intervals of the second
    // criterion mirror these: 1 - 0,4642 = 0,5358.
    EXPECT_EQ(result.out,
              WithSeparator(
                  "Взвешанная сумма: Альт.1(75) -> Альт.3(70) -> Альт.2(52#5)\n" + preamble +
                      "  Критерий 1 (0#25): первое место Альт.1 — (0; 0#5] (при 0#5 с ней равна "
                      "Альт.3); весь порядок — (0; 0#5].\n"
                      "  Критерий 2 (0#75): первое место Альт.1 — [0#5; 1) (при 0#5 с ней равна "
                      "Альт.3); весь порядок — [0#5; 1).\n"
                      "Взвешанное произведение: Альт.1 -> Альт.3 -> Альт.2\n" +
                      preamble +
                      "  Критерий 1 (0#25): первое место Альт.1 — (0; 0#4642) (при ≈0#4642 с "
                      "ней равна Альт.3); весь порядок — (0; 0#4642).\n"
                      "  Критерий 2 (0#75): первое место Альт.1 — (0#5358; 1) (при ≈0#5358 с "
                      "ней равна Альт.3); весь порядок — (0#5358; 1).\n",
                  separator));
  }
}

TEST(CliStability, JsonEnds) {
  const Result result = RunTool({"--json", "--stability", "--weights", "0,25;0,75", "--method",
                                 "weighted-sum", Fixture("example.ocm")});
  ASSERT_EQ(result.status, 0) << result.err;
  const nlohmann::json stability =
      JsonLines(result.out).at(0)["methods"]["weighted-sum"]["stability"];
  EXPECT_EQ(stability["order"], nlohmann::json::parse("[1, 3, 2]"));
  const nlohmann::json& first = stability["criteria"][0]["first"];
  EXPECT_EQ(first["alternative"], 1);
  // The upper end is given several ways: as a number, as the exact fraction 1/2 and as the text
  // shown with the separator of the run. The tying list names Альт.3, whose 70 meets Альт.1 at
  // this weight. The lower end is open because a weight of 0 lies outside the range examined.
  EXPECT_EQ(first["high"], nlohmann::json::parse(R"({"value": 0.5, "closed": true,
      "fraction": "1/2", "shown": "0,5", "shownExact": true, "tying": [3]})"));
  EXPECT_EQ(first["low"]["closed"], false);
  EXPECT_EQ(first["text"], "(0; 0,5]");
}

TEST(CliStability, UsageErrors) {
  const std::string missing = Fixture("no_such_file.ocm");
  // --stability has requirements of its own beyond valid weights: the weights must be given, at
  // least one weighted method must be among the requested ones, and the weights may have no more
  // than 18 digits after the separator. The long pair adds up to one, so its number of digits is
  // what gets it refused.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--stability", missing}, "параметр --stability требует --weights"},
      {{"--stability", "--weights", "0,5;0,5", "--method", "lex", missing},
       "относится к методам weighted-sum и weighted-product"},
      {{"--stability", "--weights", "0,3333333333333333333;0,6666666666666666667", missing},
       "не больше 18 знаков после десятичного разделителя"},
  };
  for (const auto& [args, message] : cases) {
    const Result result = RunTool(args);
    EXPECT_EQ(result.status, 2) << message;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
  }
}

// ---------------------------------------------------------------------------------------------
// Standard input, --version, the hint for a list with the other separator, masked names.

TEST(CliStandardInput, DashReadsTheInput) {
  // Opened in binary mode so that the bytes reach the tool as they are stored, with no translation
  // of line ends.
  std::ifstream rtf(Fixture("example.ocm"), std::ios::binary);
  std::ostringstream rtfBytes;
  rtfBytes << rtf.rdbuf();
  const std::string rtfText = rtfBytes.str();
  // The same table in both formats. The plain text gives the number of alternatives, the number of
  // criteria and then the estimates row by row: 60 80, 90 40, 70 70. Equal output shows that the
  // format is recognised from the content, as standard input has no file name to go by.
  for (const std::string& input : {std::string("3\n2\n60\n80\n90\n40\n70\n70\n"), rtfText}) {
    const Result result = RunIn({"--method", "lex", "-"}, input);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, kLex);
  }
  // After "--" too; a second "-" finds the input used up.
  const Result twice =
      RunIn({"--json", "--method", "lex", "--", "-", "-"}, "3\n2\n60\n80\n90\n40\n70\n70\n");
  // The first dash succeeds and the second reads an empty document, whose missing count is quoted
  // as ''. One failed input is enough for status 1, although the first object is complete.
  EXPECT_EQ(twice.status, 1);
  const std::vector<nlohmann::json> docs = JsonLines(twice.out);
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[0]["file"], "-");
  EXPECT_EQ(docs[0]["methods"]["lex"]["line"], "Альт.2 -> Альт.3 -> Альт.1");
  EXPECT_EQ(docs[1], nlohmann::json::parse(R"({"file": "-",
      "error": "'' is not a valid integer value", "stage": "refused"})"));
}

TEST(CliStandardInput, TooLargeIsRefusedByTheReader) {
  // One byte more than the limit, so the test fails if the limit moves by even one byte upwards.
  // The stage is refused, not read: the input could be had, but was not accepted.
  const Result result = RunIn({"--json", "-"}, std::string(ocenium::kMaxDocumentBytes + 1, '7'));
  EXPECT_EQ(result.status, 1);
  const nlohmann::json doc = JsonLines(result.out).at(0);
  EXPECT_EQ(doc["stage"], "refused");
  EXPECT_EQ(doc["error"], "Файл не является таблицей оценок: он слишком велик.");
}

TEST(CliVersion, PrintsTheVersionAndReadsNothing) {
  const Result result = RunTool({"--version", Fixture("no_such_file.ocm")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(result.out.starts_with("ocenium-cli ")) << result.out;
  EXPECT_TRUE(result.out.ends_with("\n"));
  // The first line feed is also the last character, so the output is exactly one line.
  EXPECT_EQ(result.out.find('\n'), result.out.size() - 1);
}

TEST(CliWeightsHint, OtherSeparatorWithoutSemicolon) {
  struct Case {
    char separator;
    std::string list;
    bool hint;
  };
  // The hint appears when the list has no semicolon and contains the other separator. For 0.5,0.5
  // under the comma it helps; 0,5;0.5 already has the semicolon, and a lone 0,5 under the comma is
  // simply too few weights. All six lists are refused with status 2, so the presence of the hint
  // is what tells them apart.
  const Case cases[] = {
      {',', "0.5,0.5", true},  {',', "0.5", true},  {'.', "0,5,0,5", true},
      {',', "0,5;0.5", false}, {',', "0,5", false}, {'.', "0.5", false},
  };
  for (const Case& c : cases) {
    const Result result = RunTool({"--decimal-separator", std::string(1, c.separator), "--weights",
                                   c.list, Fixture("no_such_file.ocm")});
    EXPECT_EQ(result.status, 2) << c.list;
    // The suggested command has to use the separator in force, otherwise a user who copied it
    // would get the next error. The placeholder is therefore replaced with the separator of the
    // case.
    const std::string example = WithSeparator(
        "«;», а десятичный разделитель сейчас «#» (его "
        "задает --decimal-separator), например --weights "
        "\"0#25;0#75\"",
        c.separator);
    EXPECT_EQ(result.err.find(example) != std::string::npos, c.hint) << c.list << result.err;
  }
}

// A value that fails only because it was written with the other decimal separator, with or
// without ";", and the Hurwitz coefficient: a hint naming the separator in force.
TEST(CliWeightsHint, OtherSeparatorInAValue) {
  struct Case {
    char separator;
    std::vector<std::string> args;
    bool hint;
  };
  // The deciding question is whether the values would all be numbers under the other separator.
  // Neither the sum nor the range matters: 0,5;0,6 and 1,5 get the hint under the point although
  // they would be refused again afterwards. A list with one value that fails under either
  // separator, or one that mixes the two, gets none.
  const Case cases[] = {
      {'.', {"--weights", "0,25;0,75"}, true},
      {',', {"--weights", "0.25;0.75"}, true},
      {'.', {"--weights", "0,2;0,3;0,5"}, true},
      {'.', {"--weights", "0,5;0,6"}, true},  // the sum is wrong too: that message comes next
      {'.', {"--hurwitz", "0,5"}, true},
      {',', {"--hurwitz", "0.5"}, true},
      {'.', {"--hurwitz", "1,5"}, true},
      {'.', {"--weights", "0,5;abc"}, false},  // not a number either way
      {',', {"--weights", "0,5;0.5"}, false},  // the point is the bad one, and only one
      {'.', {"--hurwitz", "abc"}, false},
      {'.', {"--hurwitz", "1.5"}, false},  // out of range, not a separator matter
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(Fixture("no_such_file.ocm"));
    const Result result = RunTool(args, c.separator);
    SCOPED_TRACE(c.args[1]);
    EXPECT_EQ(result.status, 2);
    // The leading std::string is needed: the separator is a single char, and adding it to a bare
    // literal would move a pointer instead of appending text.
    const std::string hint =
        std::string("Подсказка: десятичный разделитель сейчас «") + c.separator + "»";
    EXPECT_EQ(result.err.find(hint) != std::string::npos, c.hint) << result.err;
  }
  // The way the hint offers is accepted.
  EXPECT_EQ(
      RunTool({"--decimal-separator", ",", "--weights", "0,25;0,75", Fixture("example.ocm")}, '.')
          .status,
      0);
}

// No byte that can start a terminal's escape sequence: C0 but the line feed, DEL, C1, and
// bytes outside UTF-8.
bool TerminalSafe(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Plain char may be signed, and the bytes of Cyrillic text would then be negative and count as
    // smaller than 0x20. The cast keeps them above it, so Russian messages pass.
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n') || c == 0x7F) return false;
    // The C1 controls U+0080 to U+009F are written in UTF-8 as 0xC2 followed by 0x80 to 0x9F. The
    // second byte has to be looked at, because 0xC2 also begins ordinary characters: the quotation
    // mark « is 0xC2 0xAB and must pass. The length test comes first so that a final 0xC2 does not
    // lead past the text.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      return false;
    }
  }
  return true;
}

TEST(CliMasking, NamesWithControlCharactersReachNoTerminal) {
  // The process number in the name keeps test processes that run at the same time out of each
  // other's folder. The folder's path becomes part of the expected texts, so it must itself
  // contain nothing that the tool would mask.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ocenium-cli-mask-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string escape = (dir / "a\x1b[2Jb.ocm").string();
  std::filesystem::copy_file(Fixture("example_plain.ocm"), escape);
  const std::string title = (dir / "\x1b]0;title\x07.ocm").string();  // does not exist
  // The literal is split because a hex escape takes in all the hex digits that follow it; written
  // together, the 3 and 1 would become part of the escape. The name holds one C1 control in its
  // two-byte form and, after the m, a lone byte that is not valid UTF-8. Each is expected to
  // become a single question mark.
  const std::string c1 = (dir /
                          "\xc2\x9b"
                          "31m\x9b.ocm")
                             .string();  // nor this
  const std::string masked = (dir / "a?[2Jb.ocm").string();

  const Result result = RunTool({"--method", "lex", escape, title, c1});
  EXPECT_EQ(result.status, 1);
  // Only one file can be read, yet the header is printed, since it depends on how many files were
  // named and not on how many succeeded. It shows the masked path, while the file was opened by
  // its real one.
  EXPECT_EQ(result.out, "==> " + masked + " <==\n" + kLex);
  const std::string titleMasked = (dir / "?]0;title?.ocm").string();
  const std::string c1Masked = (dir / "?31m?.ocm").string();
  // The path is masked in both places where it occurs, in the prefix of the line and inside the
  // reader's message.
  EXPECT_EQ(result.err, titleMasked + ": Cannot open file " + titleMasked + "\n" + c1Masked +
                            ": Cannot open file " + c1Masked + "\n");
  // JSON escapes the name itself and keeps it exact; the message is masked as on stderr.
  const Result json = RunTool({"--json", title});
  const nlohmann::json doc = JsonLines(json.out).at(0);
  EXPECT_EQ(doc["file"], title);
  EXPECT_EQ(doc["error"], "Cannot open file " + titleMasked);
  EXPECT_TRUE(TerminalSafe(json.out));
  // A usage error quoting an argument.
  const Result usage = RunTool({"--\x1b[31m", escape});
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("«--?[31m»"), std::string::npos) << usage.err;
  for (const std::string& text : {result.out, result.err, usage.err}) {
    EXPECT_TRUE(TerminalSafe(text)) << text;
  }
  std::filesystem::remove_all(dir);
}

// Bidirectional controls would turn a line around on the teacher's terminal ("cod.exe" shown
// for "exe.doc"): masked as the window masks them, in names, headers and usage errors alike.
TEST(CliMasking, BidirectionalControlsAsTheWindowShowsThem) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ocenium-cli-bidi-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string rlo = "\u202E";  // right-to-left override
  const std::string lri = "\u2066";  // left-to-right isolate
  const std::string named = (dir / ("a" + rlo + "mco." + lri + "b.ocm")).string();
  std::filesystem::copy_file(Fixture("example_plain.ocm"), named);
  const std::string missing = (dir / (rlo + "x.ocm")).string();
  // Each control takes three bytes in UTF-8 and is replaced by one question mark, so the visible
  // characters around it keep their order.
  const std::string shown = (dir / "a?mco.?b.ocm").string();
  const std::string missingShown = (dir / "?x.ocm").string();

  const Result result = RunTool({"--method", "lex", named, missing});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "==> " + shown + " <==\n" + kLex);
  EXPECT_EQ(result.err, missingShown + ": Cannot open file " + missingShown + "\n");

  const Result usage = RunTool({"--x" + rlo + lri, named});
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("«--x??»"), std::string::npos) << usage.err;
  // TerminalSafe does not look for these controls: their bytes are neither C0, DEL nor the
  // two-byte form of C1. That is why both are searched for directly.
  for (const std::string& text : {result.out, result.err, usage.err}) {
    EXPECT_EQ(text.find(rlo), std::string::npos) << text;
    EXPECT_EQ(text.find(lri), std::string::npos) << text;
  }
  std::filesystem::remove_all(dir);
}

// An argument echoed in a usage error is quoted by its first 40 characters and "…", however
// long it is: a 5,000-character option does not fill the terminal.
TEST(CliMasking, EchoedArgumentsQuotedByTheirStart) {
  // 32 Cyrillic letters of two bytes each and 8 digits make 72 bytes, so a limit that counted
  // bytes instead of characters would cut this text too early and might split a letter.
  const std::string forty = "абвгдежзийклмнопрстуфхцчшщъыьэюя01234567";  // 40 characters
  const std::string tail(5000, 'x');
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string quoted;
  };
  // The two Separator cases sit on either side of the limit: 40 characters are quoted whole, 41
  // get the ellipsis. For an unknown option the leading dashes count towards the 40. Taking two
  // bytes off the end of the text is allowed only because it ends in one-byte digits.
  const std::vector<Case> cases = {
      // "--" and the first 38 characters: all but the last two digits.
      {"UnknownOption",
       {"--" + forty + tail, "f.ocm"},
       "«--" + forty.substr(0, forty.size() - 2) + "…»"},
      {"UnknownOptionWithValue",
       {"--" + tail + "=1", "f.ocm"},
       "«--" + std::string(38, 'x') + "…»"},
      {"UnknownMethod", {"--method", forty + tail, "f.ocm"}, "«" + forty + "…»"},
      {"Separator", {"--decimal-separator", forty, "f.ocm"}, "«" + forty + "»"},
      {"SeparatorTooLong", {"--decimal-separator", forty + "z", "f.ocm"}, "«" + forty + "…»"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = RunTool(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.quoted), std::string::npos) << result.err;
    EXPECT_LT(result.err.size(), 400u) << result.err;
  }
}

TEST(CliHelp, ListsEveryMethodAndOption) {
  const std::string help = ocenium::cli::HelpText();
  for (const ocenium::AnalysisMethod& method : ocenium::kAnalysisMethods) {
    const std::string name(method.name);
    // The name is padded to 18 columns: lex gets 15 spaces and weighted-product, with 16 letters,
    // gets 2. The subtraction is unsigned, so a method name longer than 18 characters would wrap
    // round to a huge count and make the string constructor throw; such a name needs a wider
    // column here and in the help.
    const std::string line =
        name + std::string(18 - name.size(), ' ') + std::string(method.title) + "\n";
    EXPECT_NE(help.find("\n" + std::string(24, ' ') + line), std::string::npos) << line;
  }
  for (const ocenium::cli::OptionSpec& option : ocenium::cli::kOptions) {
    // Builds the heading the way the help prints it, with the short name and the argument only
    // where the option has them, for example "--help, -h". The line feed and two spaces in front
    // make sure that a heading is found and not a mention within some description.
    std::string heading = "\n  " + std::string(option.name);
    if (!option.shortName.empty()) heading += ", " + std::string(option.shortName);
    if (!option.argument.empty()) heading += " " + std::string(option.argument);
    EXPECT_NE(help.find(heading), std::string::npos) << heading;
  }
  // The loops above take their expectations from the program's tables, so a wrong word in a table
  // could pass them. These fixed lines pin some names, titles and spacings independently.
  for (const char* line : {
           "lex               лексикографический анализ",
           "weighted-product  взвешанное произведение",
           "--decimal-separator РАЗДЕЛИТЕЛЬ",
           "--help, -h",
           "\n       ocenium-cli --check [--json] [--methods СПИСОК] [--weights СПИСОК]",
           "для --generate 2 — еще и невыполнимый запрос",
           "\n  --                  конец параметров",
           "0 — все файлы обработаны; 1 — какой-то файл не прочитан или не прошел",
       }) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  EXPECT_TRUE(help.ends_with("\n"));
}

TEST(CliHelp, EveryOptionWithAnExample) {
  const std::string help = ocenium::cli::HelpText();
  // Starts with two forms that need an example beyond the options' own: a value attached with an
  // equals sign, and the dash for standard input.
  std::vector<std::string> examples = {"--hurwitz=", " - "};
  for (const ocenium::cli::OptionSpec& option : ocenium::cli::kOptions) {
    const std::string_view example = ocenium::cli::HelpOf(option).example;
    EXPECT_FALSE(example.empty()) << option.name;
    examples.push_back("ocenium-cli " + std::string(example));
  }
  for (const std::string& option : examples) {
    bool found = false;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line) && !found;) {
      const std::size_t example = line.find("Пример: ");
      // The text has to come after "Пример: " on the same line, so mentioning an option in its
      // description does not count as an example of it.
      found = example != std::string::npos && line.find(option, example) != std::string::npos;
    }
    EXPECT_TRUE(found) << option;
  }
}

// Every option the help lists is one the parser takes: a flag refuses a value, an option with
// a value asks for it.
TEST(CliOptions, EveryListedOptionIsParsed) {
  const std::string missing = Fixture("no_such_file.ocm");
  for (const ocenium::cli::OptionSpec& option : ocenium::cli::kOptions) {
    const std::string name(option.name);
    SCOPED_TRACE(name);
    // The bare double dash is no named option with a value or a flag; its own check stands after
    // the loop.
    if (option.id == ocenium::cli::OptionId::EndOfOptions) continue;
    // One argument serves both kinds. A flag must complain about the value, while an option that
    // takes one may accept 1 or object to it for reasons of its own. In neither case may the
    // parser call the name unknown.
    const Result unknown = RunTool({name + "=1", missing});
    if (option.argument.empty()) {
      EXPECT_NE(unknown.err.find("параметр " + name + " не принимает значения"), std::string::npos)
          << unknown.err;
    } else {
      // The option is put last so that nothing is left to be taken as its value; in front of the
      // file, it would take the file's path.
      const Result noValue = RunTool({missing, name});
      EXPECT_NE(noValue.err.find("не указано значение параметра " + name), std::string::npos)
          << noValue.err;
    }
    EXPECT_EQ(unknown.err.find("неизвестный параметр"), std::string::npos) << unknown.err;
  }
  // "--" takes no value either: "--=1" is no option at all.
  EXPECT_NE(RunTool({"--=1", missing}).err.find("неизвестный параметр «--=1»"), std::string::npos);
}

// Every key the writer uses is one the help explains.
TEST(CliHelp, ExplainsEveryJsonKey) {
  const std::string help = ocenium::cli::HelpText();
  // Searches for keys begin at this heading, so a key that happens to occur earlier in the help
  // does not count. The heading has to be found first: starting from npos, each later search would
  // fail and hide the real cause.
  const std::size_t section = help.find("JSON (--json): ключи\n");
  ASSERT_NE(section, std::string::npos);
  for (const auto& key : ocenium::cli::json_keys::kKeyHelp) {
    // The two spaces after the key are the gap before its explanation, so a key that is merely the
    // beginning of a longer one does not match.
    EXPECT_NE(help.find(std::string(key.key) + "  ", section), std::string::npos) << key.key;
  }
  for (const char* key : {ocenium::cli::json_keys::kError, ocenium::cli::json_keys::kStage}) {
    EXPECT_NE(help.find(key, section), std::string::npos) << key;
  }
  for (const char* stage : {"read", "refused", "cell"}) {
    EXPECT_NE(help.find(std::string(stage) + " ("), std::string::npos) << stage;
  }
  // --check's objects: every key is named in its own option's description.
  const ocenium::cli::OptionSpec* check = ocenium::cli::FindOption("--check");
  // Has to stop the test when it fails, because the pointer is dereferenced on the next line.
  ASSERT_NE(check, nullptr);
  const std::string checkHelp(ocenium::cli::HelpOf(*check).help);
  for (const char* key : ocenium::cli::json_keys::kCheckKeys) {
    // The key must stand as a word of its own. The underscore counts as part of a word, so a short
    // key is not found inside a longer one joined with underscores. The key goes into the pattern
    // unescaped and must therefore contain no characters with a special meaning in a regular
    // expression.
    const std::regex word(std::string("(^|[^a-z_])") + key + "($|[^a-z_])");
    EXPECT_TRUE(std::regex_search(checkHelp, word)) << key;
  }
  for (const char* verdict : {"right", "wrong", "missing", "unchecked"}) {
    EXPECT_NE(checkHelp.find(verdict), std::string::npos) << verdict;
  }
}

// ---------------------------------------------------------------------------------------------

TEST(CliLocale, SeparatorFromDecimalPoint) {
  using ocenium::cli::SeparatorFromDecimalPoint;
  EXPECT_EQ(SeparatorFromDecimalPoint(","), ',');
  EXPECT_EQ(SeparatorFromDecimalPoint("."), '.');
  // Not a single byte (empty, or a multi-byte character such as U+066B): the comma.
  EXPECT_EQ(SeparatorFromDecimalPoint(""), ',');
  EXPECT_EQ(SeparatorFromDecimalPoint("\xd9\xab"), ',');
  // A null pointer is a permitted argument and gives the comma as well, so the function has to
  // test the pointer before it looks at the text.
  EXPECT_EQ(SeparatorFromDecimalPoint(nullptr), ',');
}

}  // namespace
