/*
 * Checks how typed report lines are read and how a whole report is judged against the answers of a
 * small table. The first suite gives single lines to ParseReportLine and compares the method,
 * shape, count and items it finds. The second runs CheckReport on several lines at a time against
 * the table built in Answers, then asks ReportPasses for the overall result. Expected differences
 * are compared as exact Russian texts, so rewording a message means changing its cases too. The
 * last tests cover a weighted method that could not run and the text of a single item.
 */
#include "core/report_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/estimates_file.h"

namespace ocenium {
namespace {

// ---------------------------------------------------------------------------------------------
// Reading a typed line.

struct ParseCase {
  // Printed by PrintTo below to identify a failing case, since the suite is instantiated without a
  // name generator.
  const char* name;
  const char* line;
  std::optional<Analysis> method;  // none: not a method's line
  ParsedLine::Shape shape;
  // The number the Pareto line states about itself, not a count of the items read. It stays empty
  // for every other shape.
  std::optional<int> count;
  // Each item is an alternative's number and, where the line gives one, its score as normalised
  // text: "72,50" is expected as "72.5" and "8,0" as "8".
  std::vector<LineItem> items;
};

// GoogleTest finds this through the argument's namespace; without it a failing case would be shown
// as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ReportLines : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ReportLines, TellTheirMethodAndItems) {
  const ParseCase& c = GetParam();
  const std::optional<ParsedLine> parsed = ParseReportLine(c.line);
  // Both must be present or both absent. Stopping on a mismatch also guarantees that c.method
  // holds a value when it is dereferenced below.
  ASSERT_EQ(parsed.has_value(), c.method.has_value());
  // For a line that belongs to no method, being rejected is the whole expectation; the shape and
  // items in its case are placeholders.
  if (!parsed) return;
  EXPECT_EQ(parsed->method, *c.method);
  EXPECT_EQ(parsed->shape, c.shape);
  EXPECT_EQ(parsed->count, c.count);
  EXPECT_EQ(parsed->items, c.items);
}

using S = ParsedLine::Shape;
using Items = std::vector<LineItem>;

// The lexicographic order has no heading and is known by its items alone; the other methods are
// known by the words before the colon. Letter case, extra spaces, either arrow and either decimal
// separator must not matter, and the weighted sum is accepted in both spellings. A trailing comma
// after the last Pareto member adds no item. A heading without its colon is not a method's line.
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
        ParseCase{"HeadingWithoutColon", "Обобщ. критерий", std::nullopt, S::Order, {}, Items{}}));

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
  // Two sizes of 3, then one row per alternative: 90 10 50, 20 70 30 and 30 5 6. The answers above
  // follow from them: the averages are 150/3 = 50, 120/3 = 40 and 41/3 = 13.67 rounded, the
  // gambler takes each row's largest value and the cautious player its smallest. Alternative 3 is
  // below alternative 1 in every column, so it is left out of the Pareto set.
  const std::vector<std::string> lines = {"3",  "3",  "90", "10", "50", "20",
                                          "70", "30", "30", "5",  "6"};
  // An empty message means the table was opened. This has to come before AnswersOfTable, which
  // works on the state and table filled here. An ASSERT can't be used because the function returns
  // a value.
  EXPECT_EQ(OpenEstimatesLines(state, table, lines), "");
  AnswerSettings settings;
  // Without weights this leaves five methods, the ones every expected map below lists. A method
  // added to that selection would have to be added to those maps.
  settings.selected = MethodsThatRun(weights, false);
  if (weights) settings.weights = {0.5, 0.5};  // another count than the file's criteria
  return AnswersOfTable(state, table, settings);
}

struct CheckCase {
  const char* name;
  std::vector<std::string> report;
  // The maps are compared whole, so a method that CheckReport returns but the case doesn't list is
  // a failure too.
  std::map<std::string, Verdict> verdicts;  // by --method name
  bool passes;
  const char* difference;  // of the first wrong or unchecked line; empty: none
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class Reports : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Reports, SayRightWrongOrMissingForEachMethod) {
  const CheckCase& c = GetParam();
  // The comma sets how scores are written in the differences. It does not restrict the report,
  // which may use points.
  const std::vector<MethodVerdict> verdicts = CheckReport(c.report, Answers(), ',');
  std::map<std::string, Verdict> got;
  std::string difference;
  for (const MethodVerdict& v : verdicts) {
    got[std::string(MethodOf(v.method).name)] = v.verdict;
    // Keeps the first difference that isn't empty, in the order CheckReport returns the methods.
    if (difference.empty()) difference = v.difference;
    // A wrong line must come with the expected one, so the reader can be shown what should have
    // been typed.
    if (v.verdict == Verdict::Wrong) {
      EXPECT_FALSE(v.expected.empty());
    }
  }
  EXPECT_EQ(got, c.verdicts);
  // The cases fix the rule: missing methods don't fail a report as long as some line is right, but
  // one wrong or unchecked line does. A report in which nothing is recognised fails as well.
  EXPECT_EQ(ReportPasses(verdicts), c.passes);
  EXPECT_EQ(difference, c.difference);
}

constexpr Verdict R = Verdict::Right;
constexpr Verdict W = Verdict::Wrong;
constexpr Verdict M = Verdict::Missing;

// Scores are compared after normalising but without tolerance: 50.0 matches 50, while 13,67 is
// wrong for 13,6666666666667. Positions count from 1 and the first mismatch is reported, so 1, 2,
// 3 against 1, 3, 2 differs at position 2. A method typed twice is wrong if either line is, even
// when the first is right. A Pareto line that states 3 fails although its members are correct. An
// alternative's number too large for an int is still quoted as typed.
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
                  true,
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
                  "число альтернатив в множестве 3, а должно быть 2"},
        CheckCase{"DuplicatesInsteadOfOrder",
                  {"В списке находятся дублирующиеся альтернативы: Альт.1 и Альт.3"},
                  {{"lex", W}, {"pareto", M}, {"generalized", M}, {"gambler", M}, {"cautious", M}},
                  false,
                  "в отчете список дублирующихся альтернатив, а должен быть порядок альтернатив"},
        CheckCase{"OneOfTwoLinesWrong",
                  {"Альт.1 -> Альт.3 -> Альт.2", "Альт.3 -> Альт.1 -> Альт.2"},
                  {{"lex", W}, {"pareto", M}, {"generalized", M}, {"gambler", M}, {"cautious", M}},
                  false,
                  "позиция 1: «Альт.3» вместо «Альт.1»"},
        CheckCase{"UncheckedWeightedLine",
                  {"Альт.1 -> Альт.3 -> Альт.2", "Взвешанная сумма: Альт.1(50)"},
                  {{"lex", R},
                   {"pareto", M},
                   {"generalized", M},
                   {"weighted-sum", Verdict::Unchecked},
                   {"gambler", M},
                   {"cautious", M}},
                  false,
                  "метод не выполнялся: нужен --weights"},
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

TEST(CheckReportTest, AWeightedLineOfAFileWithAnotherCriteriaCountIsUncheckedWithTheReason) {
  // Answers(true) selects the weighted methods but gives two weights for three criteria, so the
  // weighted sum has no answer to compare with.
  const std::vector<MethodVerdict> verdicts =
      CheckReport({"Взвешанная сумма: Альт.1(50)"}, Answers(true), ',');
  ASSERT_FALSE(verdicts.empty());
  // Searched for by method, so the test doesn't depend on where the weighted sum stands in the
  // list.
  const auto sum = std::find_if(verdicts.begin(), verdicts.end(),
                                [](const auto& v) { return v.method == Analysis::WeightedSum; });
  // Must stop the test here, since the iterator is dereferenced below.
  ASSERT_NE(sum, verdicts.end());
  EXPECT_EQ(sum->verdict, Verdict::Unchecked);
  // Looks for the part that gives the reason, here a mismatch with the number of criteria instead
  // of the missing --weights option. The wording around it may change.
  EXPECT_NE(sum->difference.find("не совпадает с числом критериев"), std::string::npos);
  // Lines of the report are numbered from 1.
  EXPECT_EQ(sum->lineNumber, 1);
  // The weighted product was not typed and did not run: it is neither missing nor listed.
  EXPECT_TRUE(std::none_of(verdicts.begin(), verdicts.end(),
                           [](const auto& v) { return v.method == Analysis::WeightedProduct; }));
}

// An item keeps its score with a point, and the separator is put in only when the text is made. An
// item without a score gets no brackets at all, rather than empty ones.
TEST(CheckReportTest, ItemTextsUseTheSeparatorAsked) {
  EXPECT_EQ(ItemText({3, "13.5"}, ','), "Альт.3(13,5)");
  EXPECT_EQ(ItemText({3, "13.5"}, '.'), "Альт.3(13.5)");
  EXPECT_EQ(ItemText({12, {}}, ','), "Альт.12");
}

}  // namespace
}  // namespace ocenium
