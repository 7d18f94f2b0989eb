/*
 * Checks how a student's typed report is read and judged against the answers computed for a table.
 * ParseReportLine is tested first by itself: it turns one line into a method, a shape, an optional
 * count and a list of items. CheckReport then takes whole reports with the FileAnswers from
 * Answers() and gives a verdict per method, which ReportPasses and OutcomeOf sum up. The verdict
 * tests share one table, so changing its numbers means changing the expected lines, differences
 * and kRightReport together. Later cases start from a fully right report and alter one place,
 * which also shows that the other methods' verdicts do not move.
 */
#include "core/teaching/report_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/model/estimates_file.h"

namespace ocenium {
namespace {

// ---------------------------------------------------------------------------------------------
// Reading a typed line.

struct ParseCase {
  const char* name;
  const char* line;
  std::optional<Analysis> method;  // none: not a method's line
  // Tells an order from a duplicates message, a Pareto member list and the "not found" message.
  // Rows without a method put Order here as a filler.
  ParsedLine::Shape shape;
  // The number stated in "Состоит из N"; empty when the line states none, which differs from a
  // stated count that is wrong.
  std::optional<int> count;
  // Alternative number and score text, in the order typed. Scores are held in one normal form,
  // with a point and without trailing zeros: "72,50" and "72.5" both become "72.5", and "8,0"
  // becomes "8". An empty second member means no score was typed.
  std::vector<LineItem> items;
};

// Prints the case name in a failure message in place of a dump of the whole structure.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ReportLines : public ::testing::TestWithParam<ParseCase> {};

// Compares the parts one by one, so a failure shows whether the method, the shape, the count or
// the items were misread.
TEST_P(ReportLines, TellTheirMethodAndItems) {
  const ParseCase& c = GetParam();
  // Two results count as "no method" here: nothing parsed at all, or a parsed line whose method is
  // empty.
  const std::optional<ParsedLine> parsed = ParseReportLine(c.line);
  // A line of scores alone is read, but belongs to no method by itself.
  ASSERT_EQ(parsed && parsed->method, c.method.has_value());
  // Rows without a method end here, so the shape, count and items they list are not compared. Past
  // this point parsed holds a value, because the assertion above has matched it to a case that
  // names a method.
  if (!c.method) return;
  EXPECT_EQ(parsed->method, c.method);
  EXPECT_EQ(parsed->shape, c.shape);
  EXPECT_EQ(parsed->count, c.count);
  EXPECT_EQ(parsed->items, c.items);
}

using S = ParsedLine::Shape;
using Items = std::vector<LineItem>;

// A bare chain of alternatives is lexicographic, as that method's line carries no name. Once
// scores appear, a name is needed: "Альт.1(90) -> Альт.2(70)" belongs to no method. Two names on
// one line cancel out, and the menu group "Взвешанный анализ" is too general to pick a method. A
// name without items still gives its method with an empty list. In "Критерий Гурвица (0,5):
// Альт.1(47,5)" the bracket before the colon is the coefficient and makes no item. Both spellings,
// "Взвешанная" and "Взвешенная", are accepted.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReportLines,
    ::testing::Values(
        ParseCase{"Lex",
                  "Альт.3 -> Альт.1 -> Альт.2",
                  Analysis::Lexicographic,
                  S::Order,
                  {},
                  Items{{3, {}}, {1, {}}, {2, {}}}},
        ParseCase{"LexSpacedLowerArrows",
                  "  альт. 3→АЛЬТ.1   ->альт.2 ",
                  Analysis::Lexicographic,
                  S::Order,
                  {},
                  Items{{3, {}}, {1, {}}, {2, {}}}},
        ParseCase{"Duplicates",
                  "В списке находятся дублирующиеся альтернативы: Альт.1 и Альт.4",
                  Analysis::Lexicographic,
                  S::Duplicates,
                  {},
                  Items{{1, {}}, {4, {}}}},
        ParseCase{"Pareto", "Множество Парето: Состоит из 2 альтернатив: Альт.1, Альт.4, ",
                  Analysis::Pareto, S::ParetoMembers, 2, Items{{1, {}}, {4, {}}}},
        ParseCase{"ParetoOne", "множество парето: состоит из 1 альтернативы: Альт.12",
                  Analysis::Pareto, S::ParetoMembers, 1, Items{{12, {}}}},
        ParseCase{"ParetoNone",
                  "Множество Парето: Множество Парето не найдено! Возможно все альтернативы "
                  "одинаковы!",
                  Analysis::Pareto,
                  S::ParetoNone,
                  {},
                  Items{}},
        ParseCase{"GeneralizedComma",
                  "Обобщ. критерий: Альт.1(72,50) -> Альт.2(8)",
                  Analysis::Generalized,
                  S::Order,
                  {},
                  Items{{1, "72.5"}, {2, "8"}}},
        ParseCase{"GeneralizedPoint",
                  "Обобщ.критерий:Альт.1( 72.5 )->Альт.2(8,0)",
                  Analysis::Generalized,
                  S::Order,
                  {},
                  Items{{1, "72.5"}, {2, "8"}}},
        ParseCase{"WeightedSumProgramSpelling",
                  "Взвешанная сумма: Альт.2(1,5E-5)",
                  Analysis::WeightedSum,
                  S::Order,
                  {},
                  Items{{2, "1.5E-5"}}},
        ParseCase{"WeightedSumRussianSpelling",
                  "Взвешенная сумма: Альт.2(3)",
                  Analysis::WeightedSum,
                  S::Order,
                  {},
                  Items{{2, "3"}}},
        ParseCase{"WeightedProduct",
                  "Взвешанное произведение: Альт.2 -> Альт.1",
                  Analysis::WeightedProduct,
                  S::Order,
                  {},
                  Items{{2, {}}, {1, {}}}},
        ParseCase{"Gambler",
                  "Азартный игрок: Альт.1(90)",
                  Analysis::Gambler,
                  S::Order,
                  {},
                  Items{{1, "90"}}},
        ParseCase{"Cautious",
                  "Осторожный игрок: Альт.1(5)",
                  Analysis::Cautious,
                  S::Order,
                  {},
                  Items{{1, "5"}}},
        ParseCase{"Hurwitz",
                  "Критерий Гурвица: Альт.1(47,5)",
                  Analysis::Hurwitz,
                  S::Order,
                  {},
                  Items{{1, "47.5"}}},
        ParseCase{"Heading", "Лабораторная работа №2", std::nullopt, S::Order, {}, Items{}},
        ParseCase{"Blank", "   ", std::nullopt, S::Order, {}, Items{}},
        ParseCase{
            "HeadingWithoutColon", "Обобщ. критерий", Analysis::Generalized, S::Order, {}, Items{}},
        ParseCase{"WeightedSumAbbreviated",
                  "Взвеш. сумма: Альт.2(3)",
                  Analysis::WeightedSum,
                  S::Order,
                  {},
                  Items{{2, "3"}}},
        ParseCase{"WeightedProductAbbreviated",
                  "Взв. произв. — Альт.2 → Альт.1",
                  Analysis::WeightedProduct,
                  S::Order,
                  {},
                  Items{{2, {}}, {1, {}}}},
        ParseCase{"HurwitzWithItsCoefficient",
                  "Критерий Гурвица (0,5): Альт.1(47,5)",
                  Analysis::Hurwitz,
                  S::Order,
                  {},
                  Items{{1, "47.5"}}},
        ParseCase{"HurwitzMenuEntry",
                  "Анализ критерием Гурвица: Альт.1(47,5)",
                  Analysis::Hurwitz,
                  S::Order,
                  {},
                  Items{{1, "47.5"}}},
        ParseCase{"WeightedMenuGroupIsNoMethod",
                  "Взвешанный анализ: Альт.1(3)",
                  std::nullopt,
                  S::Order,
                  {},
                  Items{}},
        ParseCase{"ParetoMembersWithoutACount",
                  "Множество Парето: Альт.2, Альт.3, Альт.4",
                  Analysis::Pareto,
                  S::ParetoMembers,
                  {},
                  Items{{2, {}}, {3, {}}, {4, {}}}},
        ParseCase{"SentenceAboutAnAlternative",
                  "Альт.2 — лучшая альтернатива",
                  std::nullopt,
                  S::Order,
                  {},
                  Items{}},
        ParseCase{"ScoresWithoutAMethod",
                  "Альт.1(90) -> Альт.2(70)",
                  std::nullopt,
                  S::Order,
                  {},
                  Items{{1, "90"}, {2, "70"}}},
        ParseCase{"TwoMethodsOnOneLine",
                  "Азартный игрок: Осторожный игрок: Альт.1(5)",
                  std::nullopt,
                  S::Order,
                  {},
                  Items{}}));

// ---------------------------------------------------------------------------------------------
// A report checked against a table's answers.

// Lines of this table, separator ',':
//   Альт.1 -> Альт.3 -> Альт.2
//   Множество Парето: Состоит из 2 альтернатив: Альт.1, Альт.2,
//   Обобщ. критерий: Альт.1(50) -> Альт.2(40) -> Альт.3(13,6666666666667)
//   Азартный игрок: Альт.1(90) -> Альт.2(70) -> Альт.3(30)
//   Осторожный игрок: Альт.2(20) -> Альт.1(10) -> Альт.3(5)
FileAnswers Answers(bool weights = false) {
  AnalysisState state;
  EstimatesTable table;
  // Two counts, then the rows (90,10,50), (20,70,30), (30,5,6). The means are 150/3 = 50, 120/3 =
  // 40 and 41/3 = 13,6666666666667; the largest values are 90, 70, 30 and the smallest 10, 20, 5.
  // The first alternative beats the third in all three criteria, while the second beats the first
  // in the middle one, so the Pareto set is 1 and 2.
  const std::vector<std::string> lines = {"3",  "3",  "90", "10", "50", "20",
                                          "70", "30", "30", "5",  "6"};
  // A table that does not open would make the later verdicts meaningless, so the failure is
  // reported here, close to its cause.
  EXPECT_EQ(OpenEstimatesLines(state, table, lines), "");
  AnswerSettings settings;
  // Without weights five methods are selected: lex, pareto, generalized, gambler and cautious.
  // With weights the two weighted methods join them.
  settings.selected = MethodsThatRun(weights, false);
  // Two weights against three criteria leave the weighted methods asked for but without an answer,
  // which is what leads to an Unchecked verdict.
  if (weights) settings.weights = {0.5, 0.5};  // another count than the file's criteria
  return AnswersOfTable(state, table, settings);
}

// A whole report with the verdicts, the overall result and the first explanation it must produce.
struct CheckCase {
  const char* name;
  std::vector<std::string> report;
  // Compared as a whole map, so it has to list the methods the student left out as well, with
  // Missing.
  std::map<std::string, Verdict> verdicts;  // by --method name
  bool passes;
  const char* difference;  // of the first wrong or unchecked line; empty: none
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class Reports : public ::testing::TestWithParam<CheckCase> {};

// Each method's own names, as the program writes them (its line, its charts-window entry, its
// name in running text), read back as that method: a row whose report names miss its own
// line would have the check answer "нет строки" for a right report.
TEST(ReportLines, EveryMethodIsKnownByItsOwnNames) {
  // Goes through the method table itself, so a method added there is tested without a new case
  // here.
  for (const AnalysisMethod& method : kAnalysisMethods) {
    for (const std::string_view name : {method.linePrefix, method.chartEntry, method.title}) {
      // A method may have one of these names empty; the line built from it would name no method
      // and could not be read back.
      if (name.empty()) continue;
      std::string line(name);
      // The line prefix can already end with the colon and blank, while other names come without
      // them. Adding them twice would test a line the program does not write.
      if (!line.ends_with(": ")) line += ": ";
      // One scored item is enough, and it fits the lexicographic method too when its name stands
      // in front.
      line += "Альт.1(5)";
      const std::optional<ParsedLine> parsed = ParseReportLine(line);
      // Stops before the optional is dereferenced below; the method name and the line tell which
      // table row went wrong.
      ASSERT_TRUE(parsed.has_value()) << method.name << ": " << line;
      EXPECT_EQ(parsed->method, method.analysis) << method.name << ": " << line;
    }
  }
}

// Collects the verdicts by method name and compares them in one go, so an unexpected extra method
// fails the case just as a lost one does.
TEST_P(Reports, SayRightWrongOrMissingForEachMethod) {
  const CheckCase& c = GetParam();
  // The comma sets how scores are written in expected lines and differences. It does not limit the
  // report: the case with other separators types 13.6666666666667 and is still right.
  const std::vector<MethodVerdict> verdicts = CheckReport(c.report, Answers(), ',');
  std::map<std::string, Verdict> got;
  std::string difference;
  for (const MethodVerdict& v : verdicts) {
    got[std::string(MethodOf(v.method).name)] = v.verdict;
    // Keeps the first explanation that is not empty, in the order of the verdicts; Right and
    // Missing ones in these cases add none.
    if (difference.empty()) difference = v.difference;
    // A wrong line has to come with the line that should have been typed, so the reader can be
    // shown both.
    if (v.verdict == Verdict::Wrong) {
      EXPECT_FALSE(v.expected.empty());
    }
  }
  EXPECT_EQ(got, c.verdicts);
  // One Missing method is enough to fail a report, even when the lines that were typed are all
  // right.
  EXPECT_EQ(ReportPasses(verdicts), c.passes);
  EXPECT_EQ(difference, c.difference);
}

// Short names keep the verdict tables below on one line. Unchecked has none, because these tables
// run without weights and do not meet it.
constexpr Verdict R = Verdict::Right;
constexpr Verdict W = Verdict::Wrong;
constexpr Verdict M = Verdict::Missing;

// Scores are compared by value but without tolerance: 50.0 equals 50, yet 13,67 is wrong for
// 13,6666666666667. Pareto members may come in any order and without a count; a count that is
// typed must fit, so "3" for a set of two is wrong. When a method has two lines, one wrong line
// makes the verdict Wrong, and the difference names both lines. A weighted line that was not asked
// for gets no verdict at all. The number 11111111111 does not fit 32 bits and must still be quoted
// back as typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reports,
    ::testing::Values(
        CheckCase{
            "AllRightInAnyOrder",
            {"Осторожный игрок: Альт.2(20) -> Альт.1(10) -> Альт.3(5)", "Иванов, вариант 3",
             "Альт.1 -> Альт.3 -> Альт.2", "Азартный игрок: Альт.1(90) -> Альт.2(70) -> Альт.3(30)",
             "Множество Парето: Состоит из 2 альтернатив: Альт.1, Альт.2, ",
             "Обобщ. критерий: Альт.1(50) -> Альт.2(40) -> Альт.3(13,6666666666667)"},
            {{"lex", R}, {"pareto", R}, {"generalized", R}, {"gambler", R}, {"cautious", R}},
            true,
            ""},
        CheckCase{"OtherSeparatorAndSpacing",
                  {"обобщ.  критерий:Альт.1 (50.0)->Альт.2(40)  -> Альт.3(13.6666666666667)",
                   "Множество Парето: Состоит из 2 альтернатив: Альт.1, Альт.2"},
                  {{"lex", M}, {"pareto", R}, {"generalized", R}, {"gambler", M}, {"cautious", M}},
                  false,
                  ""},
        CheckCase{"SwappedPlaces",
                  {"Альт.1 -> Альт.2 -> Альт.3"},
                  {{"lex", W}, {"pareto", M}, {"generalized", M}, {"gambler", M}, {"cautious", M}},
                  false,
                  "позиция 2: «Альт.2» вместо «Альт.3»"},
        CheckCase{"WrongScore",
                  {"Азартный игрок: Альт.1(90) -> Альт.2(71) -> Альт.3(30)"},
                  {{"lex", M}, {"pareto", M}, {"generalized", M}, {"gambler", W}, {"cautious", M}},
                  false,
                  "позиция 2: «Альт.2(71)» вместо «Альт.2(70)»"},
        CheckCase{"RoundedScore",
                  {"Обобщ. критерий: Альт.1(50) -> Альт.2(40) -> Альт.3(13,67)"},
                  {{"lex", M}, {"pareto", M}, {"generalized", W}, {"gambler", M}, {"cautious", M}},
                  false,
                  "позиция 3: «Альт.3(13,67)» вместо «Альт.3(13,6666666666667)»"},
        CheckCase{"ShortLine",
                  {"Осторожный игрок: Альт.2(20) -> Альт.1(10)"},
                  {{"lex", M}, {"pareto", M}, {"generalized", M}, {"gambler", M}, {"cautious", W}},
                  false,
                  "позиция 3: нет «Альт.3(5)»"},
        CheckCase{"LongLine",
                  {"Альт.1 -> Альт.3 -> Альт.2 -> Альт.4"},
                  {{"lex", W}, {"pareto", M}, {"generalized", M}, {"gambler", M}, {"cautious", M}},
                  false,
                  "позиция 4: лишняя «Альт.4»"},
        CheckCase{"ParetoCount",
                  {"Множество Парето: Состоит из 3 альтернатив: Альт.1, Альт.2, "},
                  {{"lex", M}, {"pareto", W}, {"generalized", M}, {"gambler", M}, {"cautious", M}},
                  false,
                  "указано альтернатив 3, а в множестве их 2"},
        CheckCase{"ParetoMembersInAnotherOrderWithoutTheCount",
                  {"Множество Парето: Альт.2, Альт.1"},
                  {{"lex", M}, {"pareto", R}, {"generalized", M}, {"gambler", M}, {"cautious", M}},
                  false,
                  ""},
        CheckCase{"ParetoMembersMissingAndExtra",
                  {"Множество Парето: Альт.2, Альт.3"},
                  {{"lex", M}, {"pareto", W}, {"generalized", M}, {"gambler", M}, {"cautious", M}},
                  false,
                  "нет Альт.1, лишняя Альт.3"},
        CheckCase{"DuplicatesInsteadOfOrder",
                  {"В списке находятся дублирующиеся альтернативы: Альт.1 и Альт.3"},
                  {{"lex", W}, {"pareto", M}, {"generalized", M}, {"gambler", M}, {"cautious", M}},
                  false,
                  "в отчете список дублирующихся альтернатив, а должен быть порядок альтернатив"},
        CheckCase{"OneOfTwoLinesWrong",
                  {"Альт.1 -> Альт.3 -> Альт.2", "Альт.3 -> Альт.1 -> Альт.2"},
                  {{"lex", W}, {"pareto", M}, {"generalized", M}, {"gambler", M}, {"cautious", M}},
                  false,
                  "две строки метода, верна первая (строка 1); строка 2: позиция 1: «Альт.3» "
                  "вместо «Альт.1»"},
        CheckCase{"UncheckedWeightedLine",
                  {"Альт.1 -> Альт.3 -> Альт.2", "Взвешанная сумма: Альт.1(50)"},
                  {{"lex", R}, {"pareto", M}, {"generalized", M}, {"gambler", M}, {"cautious", M}},
                  false,
                  ""},
        CheckCase{"AlternativeNumberPastAnyInteger",
                  {"Альт.11111111111 -> Альт.3 -> Альт.2"},
                  {{"lex", W}, {"pareto", M}, {"generalized", M}, {"gambler", M}, {"cautious", M}},
                  false,
                  "позиция 1: «Альт.11111111111» вместо «Альт.1»"},
        CheckCase{"NothingRecognised",
                  {"Иванов", "", "Вариант 3"},
                  {{"lex", M}, {"pareto", M}, {"generalized", M}, {"gambler", M}, {"cautious", M}},
                  false,
                  ""}));

// The typed line cannot be called right or wrong here, since there is no answer to hold it
// against; the verdict must say so and give the cause.
TEST(CheckReportTest, AWeightedLineOfAFileWithAnotherCriteriaCountIsUncheckedWithTheReason) {
  const std::vector<MethodVerdict> verdicts =
      CheckReport({"Взвешанная сумма: Альт.1(50)"}, Answers(true), ',');
  ASSERT_FALSE(verdicts.empty());
  const auto sum = std::find_if(verdicts.begin(), verdicts.end(),
                                [](const auto& v) { return v.method == Analysis::WeightedSum; });
  // Ends the test before the iterator is dereferenced, should the method have no verdict.
  ASSERT_NE(sum, verdicts.end());
  EXPECT_EQ(sum->verdict, Verdict::Unchecked);
  // Looks for the part that states the cause and leaves the numbers and other words of the message
  // open.
  EXPECT_NE(sum->difference.find("не совпадает с числом критериев"), std::string::npos);
  // Report lines are counted from 1, which frees 0 to mean that no line of the method was typed,
  // as for the product below.
  EXPECT_EQ(sum->lineNumber, 1);
  // The weighted product was asked for too: not typed, it is unchecked all the same.
  const auto product = std::find_if(verdicts.begin(), verdicts.end(), [](const auto& v) {
    return v.method == Analysis::WeightedProduct;
  });
  ASSERT_NE(product, verdicts.end());
  EXPECT_EQ(product->verdict, Verdict::Unchecked);
  EXPECT_EQ(product->lineNumber, 0);
}

// Feeds the same answers through different sets of required methods; the outcome depends on what
// was asked for as much as on what was typed.
TEST(CheckReportTest, OutcomesKeepMissingAndUncheckedApart) {
  const std::vector<std::string> right = {
      "Альт.1 -> Альт.3 -> Альт.2", "Множество Парето: Состоит из 2 альтернатив: Альт.1, Альт.2, ",
      "Обобщ. критерий: Альт.1(50) -> Альт.2(40) -> Альт.3(13,6666666666667)",
      "Азартный игрок: Альт.1(90) -> Альт.2(70) -> Альт.3(30)",
      "Осторожный игрок: Альт.2(20) -> Альт.1(10) -> Альт.3(5)"};
  // Computed without weights, so the weighted methods have no answer here, and neither has
  // Hurwitz.
  const FileAnswers answers = Answers();
  // One flag per method, indexed by the value of its Analysis.
  std::array<bool, kAnalysisCount> all{};
  all.fill(true);
  // Every method asked for: those that did not run (no coefficients) leave it checked in part.
  EXPECT_EQ(OutcomeOf(CheckReport(right, answers, ',', all)), ReportOutcome::Incomplete);
  // With no set given, the same five lines pass: the methods that Answers() did not select are not
  // held against the report.
  EXPECT_EQ(OutcomeOf(CheckReport(right, answers, ',')), ReportOutcome::Passed);
  // Laboratory work 1 alone: the two lines are all it must hold.
  std::array<bool, kAnalysisCount> lab1{};
  // Analysis has to be cast by hand to serve as an index.
  lab1[static_cast<std::size_t>(Analysis::Lexicographic)] = true;
  lab1[static_cast<std::size_t>(Analysis::Pareto)] = true;
  // The generalized criterion and both players are absent from this report, but the set does not
  // ask for them, so their absence costs nothing.
  EXPECT_EQ(OutcomeOf(CheckReport({right[0], right[1]}, answers, ',', lab1)),
            ReportOutcome::Passed);
  // A missing line fails the report even when the rest could not all be checked.
  EXPECT_EQ(OutcomeOf(CheckReport({right[0]}, answers, ',', all)), ReportOutcome::Failed);
  // Here no required method is unchecked: the Pareto line alone is missing, and that fails the
  // report.
  EXPECT_EQ(OutcomeOf(CheckReport({right[0]}, answers, ',', lab1)), ReportOutcome::Failed);
}

// ---------------------------------------------------------------------------------------------
// The vocabulary: a right report of the table above, changed one line at a time, read as a
// teacher reads it.

const std::vector<std::string> kRightReport = {
    "Иванов И. И., группа 101, вариант 3",
    "Альт.1 -> Альт.3 -> Альт.2",
    "Множество Парето: Состоит из 2 альтернатив: Альт.1, Альт.2, ",
    "Обобщ. критерий: Альт.1(50) -> Альт.2(40) -> Альт.3(13,6666666666667)",
    "Азартный игрок: Альт.1(90) -> Альт.2(70) -> Альт.3(30)",
    "Осторожный игрок: Альт.2(20) -> Альт.1(10) -> Альт.3(5)"};

// One edit of kRightReport and the single verdict it may change.
struct ChangeCase {
  const char* name;
  // Counted from 0, unlike the line numbers in messages: index 3 is "строка 4" in a difference.
  int line;  // the line of kRightReport replaced; -1: the lines are added at the end
  // Can hold more than one line, which is how headings above a line, wrapped lines and a method
  // typed twice are built.
  std::vector<std::string> lines;
  const char* method;  // the method whose verdict changes; empty: every method stays right
  // Not looked at when the method above is empty.
  Verdict verdict;
  // Searched for inside the full message; an empty text is found in any string, so such a case
  // accepts whatever is there.
  const char* difference;  // a part of its difference; empty: none asked for
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class OneLineChanged : public ::testing::TestWithParam<ChangeCase> {};

// Checks the changed method against its case and the remaining ones against Right, so an edit that
// leaks into a neighbouring method's verdict is caught.
TEST_P(OneLineChanged, GetsTheVerdictATeacherGives) {
  const ChangeCase& c = GetParam();
  // Works on a copy, because the shared report has to stay right for the other cases.
  std::vector<std::string> report = kRightReport;
  if (c.line < 0) {
    report.insert(report.end(), c.lines.begin(), c.lines.end());
  } else {
    // Erasing makes this iterator invalid, so the insertion below works out its position anew. For
    // the last line that position is the end of the vector, where inserting is allowed.
    const auto at = report.begin() + c.line;
    report.erase(at);
    report.insert(report.begin() + c.line, c.lines.begin(), c.lines.end());
  }
  const std::vector<MethodVerdict> verdicts = CheckReport(report, Answers(), ',');
  // Five methods were selected and five verdicts must come back. An added Hurwitz line must not
  // bring a sixth, and a missing line must not drop one.
  ASSERT_EQ(verdicts.size(), 5U);
  for (const MethodVerdict& v : verdicts) {
    const std::string name(MethodOf(v.method).name);
    // An empty method name matches none of the five, which sends them all to the branch that
    // demands Right.
    if (name == c.method) {
      EXPECT_EQ(v.verdict, c.verdict) << name << ": " << v.difference;
      EXPECT_NE(v.difference.find(c.difference), std::string::npos) << v.difference;
    } else {
      EXPECT_EQ(v.verdict, Verdict::Right) << name << ": " << v.difference;
    }
  }
}

// Stands for "no verdict changes" in the table below.
constexpr const char* kAll = "";

// A name may stand on its own line above the items, even across a blank one, and a line may break
// at an arrow or inside a number: "Альт.3(13," and "6666666666667)" join into one score. Prose
// that mentions an alternative is skipped, so a sentence in place of the lexicographic line gives
// Missing, while words after a method's name give Wrong. The name decides the method, not the
// scores: the gambler's numbers under the cautious name are wrong for cautious. A scored chain
// without a name is not guessed to be generalized and does not spoil the lexicographic verdict.
INSTANTIATE_TEST_SUITE_P(
    Vocabulary, OneLineChanged,
    ::testing::Values(
        // Ways of naming a method and laying out its line that must stay right.
        ChangeCase{"CheckersOwnTitle",
                   1,
                   {"Лексикографический анализ: Альт.1 -> Альт.3 -> Альт.2"},
                   kAll,
                   R,
                   ""},
        ChangeCase{"WindowsCaption",
                   1,
                   {"Упорядоченные альтернативы: Альт.1 -> Альт.3 -> Альт.2"},
                   kAll,
                   R,
                   ""},
        ChangeCase{"MenuEntryAndDash",
                   1,
                   {"Лексикографическое упорядочение — Альт.1, Альт.3, Альт.2"},
                   kAll,
                   R,
                   ""},
        ChangeCase{
            "Abbreviation", 1, {"Лекс. упорядочение: Альт.1 → Альт.3 → Альт.2."}, kAll, R, ""},
        ChangeCase{"Numbered", 1, {"1. Альт.1 -> Альт.3 -> Альт.2"}, kAll, R, ""},
        ChangeCase{"Bullet", 1, {"• Альт 1 -> Альт 3 -> Альт 2"}, kAll, R, ""},
        ChangeCase{"HeadingAbove",
                   1,
                   {"Лексикографический анализ:", "", "Альт.1 -> Альт.3 -> Альт.2"},
                   kAll,
                   R,
                   ""},
        ChangeCase{"ParetoCaptionAbove",
                   2,
                   {"Множество Парето:", "Состоит из 2 альтернатив: Альт.1, Альт.2, "},
                   kAll,
                   R,
                   ""},
        ChangeCase{
            "ParetoNameTwice",
            2,
            {"Множество Парето: Множество Парето: Состоит из 2 альтернатив: Альт.1, Альт.2, "},
            kAll,
            R,
            ""},
        ChangeCase{"ParetoInAnotherOrder", 2, {"Множество Паретто: Альт.2 и Альт.1"}, kAll, R, ""},
        ChangeCase{"ParetoShort", 2, {"Мн. Парето - Альт.1, Альт.2."}, kAll, R, ""},
        ChangeCase{"GeneralizedInFull",
                   3,
                   {"Обобщенный критерий: Альт.1(50) -> Альт.2(40) -> Альт.3(13,6666666666667)"},
                   kAll,
                   R,
                   ""},
        ChangeCase{"GeneralizedWithYoAndCapitals",
                   3,
                   {"ОБОБЩЁННЫЙ КРИТЕРИЙ: Альт.1(50) -> Альт.2(40) -> Альт.3(13.6666666666667)"},
                   kAll,
                   R,
                   ""},
        ChangeCase{"UnderTheWindowsCaption",
                   3,
                   {"Упорядоченные альтернативы: Обобщ. критерий: Альт.1(50) -> Альт.2(40) -> "
                    "Альт.3(13,6666666666667)"},
                   kAll,
                   R,
                   ""},
        ChangeCase{"NumberedWithAParenthesis",
                   3,
                   {"2) Обобщ. критерий - Альт.1(50) -> Альт.2(40) -> Альт.3(13,6666666666667)"},
                   kAll,
                   R,
                   ""},
        ChangeCase{"WrappedAfterAnArrow",
                   3,
                   {"Обобщ. критерий: Альт.1(50) -> Альт.2(40) ->", "Альт.3(13,6666666666667)"},
                   kAll,
                   R,
                   ""},
        ChangeCase{"WrappedBeforeAnArrow",
                   3,
                   {"Обобщ. критерий: Альт.1(50) -> Альт.2(40)", "-> Альт.3(13,6666666666667)"},
                   kAll,
                   R,
                   ""},
        ChangeCase{"WrappedInsideANumber",
                   3,
                   {"Обобщ. критерий: Альт.1(50) -> Альт.2(40) -> Альт.3(13,", "6666666666667)"},
                   kAll,
                   R,
                   ""},
        ChangeCase{"GamblerWithADash",
                   4,
                   {"Азартный игрок - Альт.1(90) -> Альт.2(70) -> Альт.3(30)"},
                   kAll,
                   R,
                   ""},
        ChangeCase{
            "GamblerAsACriterion",
            4,
            {"Критерий азартного игрока (максимакс): Альт.1(90) -> Альт.2(70) -> Альт.3(30)"},
            kAll,
            R,
            ""},
        ChangeCase{"CautiousAsWald",
                   5,
                   {"Критерий Вальда: Альт.2(20) -> Альт.1(10) -> Альт.3(5)"},
                   kAll,
                   R,
                   ""},
        ChangeCase{"CautiousWithAnEmDash",
                   5,
                   {"Осторожный игрок — Альт.2(20,0) → Альт.1(10) → Альт.3(5)"},
                   kAll,
                   R,
                   ""},
        ChangeCase{"ClosingSentence", -1, {"Альт.1 — лучшая альтернатива"}, kAll, R, ""},
        ChangeCase{"Conclusion",
                   -1,
                   {"Вывод: по всем методам лучшая Альт.1, кроме осторожного."},
                   kAll,
                   R,
                   ""},
        ChangeCase{"LabHeadings",
                   0,
                   {"Лабораторная работа №2. Обобщенный критерий и игроки"},
                   kAll,
                   R,
                   ""},
        ChangeCase{"AMethodNotAskedFor", -1, {"Критерий Гурвица: Альт.1(47,5)"}, kAll, R, ""},

        // Changes that must stay wrong or missing.
        ChangeCase{"LexSwapped",
                   1,
                   {"Альт.1 -> Альт.2 -> Альт.3"},
                   "lex",
                   W,
                   "позиция 2: «Альт.2» вместо «Альт.3»"},
        ChangeCase{"LexTypo", 1, {"Альт.1 -> Альт.3 -> Альт.22"}, "lex", W, "«Альт.22»"},
        ChangeCase{"LexAsASentence", 1, {"Лучшая — Альт.1, затем Альт.3 и Альт.2"}, "lex", M, ""},
        ChangeCase{"LexHeadingWithoutItsLine", 1, {"Лексикографический анализ:"}, "lex", M, ""},
        ChangeCase{"LexHeadingAndASentence",
                   1,
                   {"Лексикографический анализ:", "Лучшая альтернатива — Альт.1"},
                   "lex",
                   M,
                   ""},
        ChangeCase{
            "ParetoMemberMissing", 2, {"Множество Парето: Альт.1"}, "pareto", W, "нет Альт.2"},
        ChangeCase{"ParetoMemberExtra",
                   2,
                   {"Множество Парето: Альт.1, Альт.2, Альт.3"},
                   "pareto",
                   W,
                   "лишняя Альт.3"},
        ChangeCase{"ParetoCaptionWithoutItsLine", 2, {"Множество Парето:"}, "pareto", M, ""},
        ChangeCase{"ParetoNotFound",
                   2,
                   {"Множество Парето: Множество Парето не найдено! Возможно все альтернативы "
                    "одинаковы!"},
                   "pareto",
                   W,
                   "сообщение, что множество не найдено"},
        ChangeCase{"GeneralizedRounded",
                   3,
                   {"Обобщ. критерий: Альт.1(50) -> Альт.2(40) -> Альт.3(13,67)"},
                   "generalized",
                   W,
                   "«Альт.3(13,67)» вместо «Альт.3(13,6666666666667)»"},
        ChangeCase{"GeneralizedWrappedAndRounded",
                   3,
                   {"Обобщ. критерий: Альт.1(50) -> Альт.2(40) ->", "Альт.3(13,67)"},
                   "generalized",
                   W,
                   "«Альт.3(13,67)»"},
        ChangeCase{"GeneralizedWithWords",
                   3,
                   {"Обобщ. критерий: лучшая Альт.1(50)"},
                   "generalized",
                   W,
                   "другие слова"},
        ChangeCase{"GeneralizedTwiceOnceWrong",
                   3,
                   {"Обобщ. критерий: Альт.1(50) -> Альт.2(40) -> Альт.3(13,6666666666667)",
                    "Обобщенный критерий: Альт.2(40) -> Альт.1(50) -> Альт.3(13,6666666666667)"},
                   "generalized",
                   W,
                   "две строки метода, верна первая (строка 4); строка 5"},
        ChangeCase{"GeneralizedWithoutItsName",
                   3,
                   {"Альт.1(50) -> Альт.2(40) -> Альт.3(13,6666666666667)"},
                   "generalized",
                   M,
                   ""},
        ChangeCase{"GamblerWithoutScores",
                   4,
                   {"Азартный игрок: Альт.1 -> Альт.2 -> Альт.3"},
                   "gambler",
                   W,
                   "«Альт.1» вместо «Альт.1(90)»"},
        ChangeCase{"GamblersLineUnderTheCautiousName",
                   5,
                   {"Осторожный игрок: Альт.1(90) -> Альт.2(70) -> Альт.3(30)"},
                   "cautious",
                   W,
                   "позиция 1"},
        ChangeCase{"CautiousShortAndNextLineLex",
                   5,
                   {"Осторожный игрок: Альт.2(20) -> Альт.1(10)"},
                   "cautious",
                   W,
                   "позиция 3: нет «Альт.3(5)»"}));

// Item texts appear in the differences, so they must follow the separator in use although scores
// are held with a point.
TEST(CheckReportTest, ItemTextsUseTheSeparatorAsked) {
  EXPECT_EQ(ItemText({3, "13.5"}, ','), "Альт.3(13,5)");
  EXPECT_EQ(ItemText({3, "13.5"}, '.'), "Альт.3(13.5)");
  // Without a score the brackets are left out too, as in lexicographic and Pareto lines.
  EXPECT_EQ(ItemText({12, {}}, ','), "Альт.12");
}

}  // namespace
}  // namespace ocenium
