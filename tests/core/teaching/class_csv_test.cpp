/*
 * Checks the CSV text made for a class of table files, from a single field up to a whole row.
 * CsvField is tried on separate texts, CsvRecord on joining them, and ClassCsvHeader with
 * ClassCsvRow on answers that AnswersOf computes from table lines held in memory. Header and row
 * must be built from the same selected methods, because the tests compare their widths and then
 * address cells by header position. Tables that fail are checked to keep the full width, with the
 * status in cell 3 and the message in cell 4.
 */
#include "core/teaching/class_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/estimates_file.h"

namespace ocenium {
namespace {

// One text and the exact field it must become, outer quotes included.
struct FieldCase {
  const char* name;
  std::string text;
  std::string field;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of FieldCase. The
// suite has no name generator and its tests are merely numbered, which leaves this name to tell
// which case failed.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class CsvFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvFields, AreQuotedOnlyWhereRfc4180NeedsIt) {
  EXPECT_EQ(CsvField(GetParam().text), GetParam().field);
}

// Quotes go beyond commas and line ends: a semicolon or a blank at either end brings them too,
// while a leading tab does not. A text starting with =, +, -, @, tab or return first gets an
// apostrophe and is quoted after that, so the apostrophe lands inside the quotes. The sign counts
// in first place alone, hence a=b-c stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Texts, CsvFields,
    ::testing::Values(
        FieldCase{"Plain", "variant-01.ocm", "variant-01.ocm"}, FieldCase{"Empty", "", ""},
        FieldCase{"Cyrillic", "работа Иванова.ocm", "работа Иванова.ocm"},
        FieldCase{"Comma", "a,b", "\"a,b\""},
        FieldCase{"Quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
        FieldCase{"LineFeed", "a\nb", "\"a\nb\""}, FieldCase{"CarriageReturn", "a\rb", "\"a\rb\""},
        FieldCase{"LeadingBlank", " a", "\" a\""}, FieldCase{"TrailingBlank", "a ", "\"a \""},
        FieldCase{"Semicolon", "0,25;0,75", "\"0,25;0,75\""},
        FieldCase{"Formula", "=HYPERLINK(\"http://x\";\"a\")",
                  "\"'=HYPERLINK(\"\"http://x\"\";\"\"a\"\")\""},
        FieldCase{"Plus", "+7 999", "'+7 999"}, FieldCase{"Minus", "-1+2", "'-1+2"},
        FieldCase{"At", "@SUM(A1)", "'@SUM(A1)"}, FieldCase{"LeadingTab", "\t=1", "'\t=1"},
        FieldCase{"LeadingReturn", "\r=1", "\"'\r=1\""},
        FieldCase{"FormulaSignInside", "a=b-c", "a=b-c"}));

TEST(CsvRecordTest, JoinsByCommasAndEndsWithCrLf) {
  // The empty last field still has its comma before it, so three fields give two separators and
  // then the line end.
  EXPECT_EQ(CsvRecord({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

// Opening has to succeed for a table with a bad cell too: the cell is reported later, in the
// answers. EXPECT is used because ASSERT cannot return from a function that gives a value.
FileAnswers AnswersOf(const std::vector<std::string>& lines, const AnswerSettings& settings) {
  AnalysisState state;
  EstimatesTable table;
  EXPECT_EQ(OpenEstimatesLines(state, table, lines), "");
  return AnswersOfTable(state, table, settings);
}

TEST(ClassCsvTest, RowsGiveEachMethodsOrderAndFirstPlace) {
  AnswerSettings settings;
  // The first flag brings in the two weighted methods; with the second one false there are no
  // Hurwitz columns.
  settings.selected = MethodsThatRun(true, false);
  settings.weights = {0.5, 0.25, 0.25};
  const auto header = ClassCsvHeader(settings.selected);
  const std::vector<std::string> expectedHeader = {"file",
                                                   "alternatives",
                                                   "criteria",
                                                   "status",
                                                   "error",
                                                   "lex_order",
                                                   "lex_first",
                                                   "pareto_members",
                                                   "pareto_count",
                                                   "generalized_order",
                                                   "generalized_first",
                                                   "weighted-sum_order",
                                                   "weighted-sum_first",
                                                   "weighted-product_order",
                                                   "weighted-product_first",
                                                   "gambler_order",
                                                   "gambler_first",
                                                   "cautious_order",
                                                   "cautious_first"};
  EXPECT_EQ(header, expectedHeader);

  // After the two counts come the alternatives row by row: (90,10,50), (20,70,30), (30,5,6). The
  // first criterion alone sorts them 90, 30, 20, the lexicographic order 1 3 2; the smallest
  // values 10, 20, 5 give the cautious order 2 1 3.
  const FileAnswers good =
      AnswersOf({"3", "3", "90", "10", "50", "20", "70", "30", "30", "5", "6"}, settings);
  const std::vector<std::string> row = ClassCsvRow("a.ocm", good, settings.selected);
  ASSERT_EQ(row.size(), header.size());
  const std::vector<std::string> expectedRow = {
      "a.ocm", "3", "3", "ok", "", "1 3 2", "1", "1 2", "2", "1 2 3", "1",
      // 0,5·90 + 0,25·10 + 0,25·50 = 60; 0,5·20 + 0,25·70 + 0,25·30 = 35; 0,5·30 + … = 17,75
      "1 2 3", "1", "1 2 3", "1", "1 2 3", "1", "2 1 3", "2"};
  EXPECT_EQ(row, expectedRow);
}

TEST(ClassCsvTest, FailuresKeepTheirRowWithStatusAndMessage) {
  AnswerSettings settings;
  settings.selected = MethodsThatRun(true, false);
  settings.weights = {0.5, 0.5};
  const auto width = ClassCsvHeader(settings.selected).size();

  // Identical alternatives: the lexicographic column holds the line, the rest still run.
  const FileAnswers duplicates =
      AnswersOf({"3", "2", "90", "10", "90", "10", "20", "70"}, settings);
  auto row = ClassCsvRow("d.ocm", duplicates, settings.selected);
  ASSERT_EQ(row.size(), width);
  // The duplicates message is the lexicographic method's answer, not a failure of the file, so the
  // status stays ok.
  EXPECT_EQ(row[3], "ok");
  EXPECT_EQ(row[5], "В списке находятся дублирующиеся альтернативы: Альт.1 и Альт.2");
  EXPECT_EQ(row[6], "");
  // Cell 10 is generalized_first: the means are 50, 50 and 45, and the tie goes to the lower
  // number.
  EXPECT_EQ(row[10], "1");

  // Coefficients of another count: the weighted columns are empty, the others filled.
  const FileAnswers mismatch = AnswersOf({"2", "3", "90", "10", "5", "20", "70", "6"}, settings);
  row = ClassCsvRow("m.ocm", mismatch, settings.selected);
  ASSERT_EQ(row.size(), width);
  EXPECT_EQ(row[3], "method");
  // Just the start of the message is compared; its remaining words are free to change.
  EXPECT_EQ(row[4].rfind("weighted-sum: число коэффициентов важности (2)", 0), 0U) << row[4];
  // Cell 11 is weighted-sum_order and cell 14 weighted-product_first, so both weighted methods are
  // covered.
  EXPECT_EQ(row[11], "");
  EXPECT_EQ(row[14], "");
  EXPECT_EQ(row[5], "1 2");

  // A bad cell: counts known, no method.
  const FileAnswers cell = AnswersOf({"2", "2", "90", "abc", "5", "20"}, settings);
  row = ClassCsvRow("c.ocm", cell, settings.selected);
  ASSERT_EQ(row.size(), width);
  EXPECT_EQ(row[1], "2");
  EXPECT_EQ(row[3], "cell");
  EXPECT_EQ(row[4].rfind("альтернатива 1, критерий 2: ", 0), 0U) << row[4];
  // Method columns begin at cell 5, after the five that describe the file.
  EXPECT_TRUE(std::all_of(row.begin() + 5, row.end(), [](const auto& f) { return f.empty(); }));

  // A file that could not be read: no counts either.
  FileAnswers unread;
  // Stage and error are set by hand in place of a failed read, so the test touches no file.
  unread.stage = AnswerStage::Read;
  unread.error = "Cannot open file x.ocm";
  row = ClassCsvRow("x.ocm", unread, settings.selected);
  ASSERT_EQ(row.size(), width);
  EXPECT_EQ(row[1], "");
  EXPECT_EQ(row[3], "read");
}

}  // namespace
}  // namespace ocenium
