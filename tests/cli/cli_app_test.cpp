// ocenium-cli driven in process through RunCli: options, output lines, JSON, exit statuses
// and the messages on stderr.

#include "cli/cli_app.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/analyses.h"
#include "core/analysis_state.h"
#include "core/estimates_file.h"
#include "core/estimates_table.h"

namespace {

using ocenium::cli::RunCli;

std::string Fixture(const std::string& name) {
  return std::string(OCENIUM_CLI_FIXTURES) + "/" + name;
}

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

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
const std::string kWeightedSum = "Взвешанная сумма: Альт.1(75) -> Альт.3(70) -> Альт.2(52,5)\n";
const std::string kWeightedProduct = "Взвешанное произведение: Альт.1 -> Альт.3 -> Альт.2\n";
const std::string kGambler = "Азартный игрок: Альт.2(90) -> Альт.1(80) -> Альт.3(70)\n";
const std::string kCautious = "Осторожный игрок: Альт.3(70) -> Альт.1(60) -> Альт.2(40)\n";
const std::string kHurwitzQuarter = "Критерий Гурвица: Альт.2(77,5) -> Альт.1(75) -> Альт.3(70)\n";

// ---------------------------------------------------------------------------------------------
// Successful runs: which methods run, in which order, with which separator.

struct OutputCase {
  const char* name;
  std::vector<std::string> args;
  char localeSeparator;
  std::string expected;
};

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
  };
}

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class OutputTest : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputTest, WritesTheProgramsLines) {
  const Result result = RunTool(GetParam().args, GetParam().localeSeparator);
  EXPECT_EQ(result.out, GetParam().expected);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Cli, OutputTest, testing::ValuesIn(OutputCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Usage errors and rejected coefficients: exit 2, nothing on stdout, no file is read.

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // expected within stderr
};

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
  for (const char* word : {"Использование", "--weights", "--json", "weighted-product", "scores"}) {
    EXPECT_NE(result.out.find(word), std::string::npos) << word;
  }
}

// ---------------------------------------------------------------------------------------------
// Files that fail: one line on stderr naming the file, exit 1, nothing on stdout.

struct FileErrorCase {
  const char* name;
  std::vector<std::string> options;
  std::string file;
  std::string message;  // stderr is "<file>: <message>\n"
};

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
      {"MissingCellLine",
       {},
       "short.ocm",
       "альтернатива 2, критерий 2: Недопустимые символы при вводе оценок альтернатив."},
      {"CountNotInteger", {}, "bad_count.ocm", "'x' is not a valid integer value"},
      // The count line is ESC [31m: quoted with the control character masked.
      {"ControlCharactersMasked", {}, "control_chars.ocm", "'?[31m' is not a valid integer value"},
      {"WeightsCountDiffers",
       {"--weights", "0,25;0,75"},
       "four_by_three.ocm",
       "число коэффициентов важности (2) не совпадает с числом критериев в файле (3)"},
  };
}

void PrintTo(const FileErrorCase& c, std::ostream* os) { *os << c.name; }

class FileErrorTest : public testing::TestWithParam<FileErrorCase> {};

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
  for (const char* name : {"too_many.ocm", "no_such_file.ocm"}) {
    const std::string path = Fixture(name);
    std::string expected;
    try {
      ocenium::AnalysisState state;
      ocenium::EstimatesTable table;
      expected = ocenium::OpenEstimatesFile(state, table, path);
    } catch (const std::exception& e) {
      expected = e.what();
    }
    ASSERT_FALSE(expected.empty()) << name;
    const Result result = RunTool({path});
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(result.out, "") << name;
    EXPECT_EQ(result.err, path + ": " + expected + "\n") << name;
  }
}

TEST(CliFileErrors, FolderOrDeviceDoesNotCrash) {
  for (const std::string& path : {std::string(OCENIUM_CLI_FIXTURES), std::string("/dev/null")}) {
    const Result result = RunTool({path});
    EXPECT_EQ(result.status, 1) << path;
    EXPECT_EQ(result.out, "") << path;
    EXPECT_EQ(result.err.rfind(path + ": ", 0), 0u) << result.err;
  }
}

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
  EXPECT_EQ(result.out, "==> " + first + " <==\n" + kGambler + "\n==> " + last +
                            " <==\nАзартный игрок: Альт.3(9) -> Альт.1(5) -> Альт.2(5)\n");
  EXPECT_EQ(result.err, bad +
                            ": альтернатива 2, критерий 3: Недопустимые символы при вводе "
                            "оценок альтернатив.\n");
}

TEST(CliSeveralFiles, AllGoodExitsZero) {
  const std::string example = Fixture("example.ocm");
  const Result result = RunTool({"--method", "lex", example, example});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "==> " + example + " <==\n" + kLex + "\n==> " + example + " <==\n" + kLex);
}

// ---------------------------------------------------------------------------------------------
// JSON: one object per line; doubles read back to the same bits.

std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> docs;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) docs.push_back(nlohmann::json::parse(line));
  return docs;
}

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
  EXPECT_EQ(Bits(doc["hurwitz"].get<double>()), Bits(0.3));

  // The same analyses run straight on the core give the reference vectors.
  ocenium::AnalysisState state;
  ocenium::EstimatesTable table;
  ASSERT_EQ(ocenium::OpenEstimatesFile(state, table, path), "");
  state.Weights[0] = 0.1;
  state.Weights[1] = 0.2;
  state.Weights[2] = 0.7;
  state.WeightsEntered = true;
  state.HurwitzCoefficient = 0.3;
  struct Vector {
    const char* method;
    ocenium::AnalysisOutcome outcome;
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
  bool sawInexact = false;
  for (const Vector& v : vectors) {
    const nlohmann::json& entry = doc["methods"][v.method];
    EXPECT_EQ(entry["line"], v.outcome.text) << v.method;
    ASSERT_EQ(entry["scores"].size(), 2u) << v.method;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(Bits(entry["scores"][i].get<double>()), Bits(v.scores[i])) << v.method << i;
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

  const nlohmann::json& lex = docs[0]["methods"]["lex"];
  EXPECT_EQ(lex["duplicates"], "Альт.1 и Альт.2");
  EXPECT_FALSE(lex.contains("line"));
  EXPECT_EQ(lex["rank"], nlohmann::json::parse("[-1, -1, 1]"));

  EXPECT_EQ(docs[1]["file"], example);
  EXPECT_EQ(docs[1]["methods"]["lex"]["line"], "Альт.2 -> Альт.3 -> Альт.1");
  EXPECT_EQ(docs[1]["methods"]["lex"]["rank"], nlohmann::json::parse("[3, 1, 2]"));
  EXPECT_EQ(docs[1]["methods"]["generalized"]["scores"], nlohmann::json::parse("[70, 65, 70]"));
  // Methods that were not asked for are absent.
  EXPECT_FALSE(docs[1]["methods"].contains("gambler"));
}

TEST(CliJson, BadFileStillOnStderrOnly) {
  const Result result = RunTool({"--json", Fixture("bad_cell.ocm"), Fixture("example.ocm")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(JsonLines(result.out).size(), 1u);
  EXPECT_NE(result.err.find("альтернатива 2, критерий 3"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------

TEST(CliLocale, SeparatorFromDecimalPoint) {
  using ocenium::cli::SeparatorFromDecimalPoint;
  EXPECT_EQ(SeparatorFromDecimalPoint(","), ',');
  EXPECT_EQ(SeparatorFromDecimalPoint("."), '.');
  // Not a single byte (empty, or a multi-byte character such as U+066B): the comma.
  EXPECT_EQ(SeparatorFromDecimalPoint(""), ',');
  EXPECT_EQ(SeparatorFromDecimalPoint("\xd9\xab"), ',');
  EXPECT_EQ(SeparatorFromDecimalPoint(nullptr), ',');
}

}  // namespace
