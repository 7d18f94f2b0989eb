/*
 * Pins down the conversions between text and numbers in both directions: which texts give an
 * integer or a double, which are refused with a ConversionError and its exact message, and what
 * text a number turns into. Most checks are tables of cases: a fixture class, a TEST_P body and a
 * list of values whose closing lambda builds the test name. A new case is therefore just a new
 * row, but its generated name must be unique within the list, as GoogleTest demands. Floating
 * point rows are written once with '#' as the decimal separator, and Combine runs them with both
 * comma and point.
 */
#include "core/model/conversions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>

#include "core/document/visible_text.h"
#include "core/model/estimates_table.h"
#include "tests/core/case_name.h"
#include "tests/core/separator_text.h"
#include "tests/core/thrown_error.h"

namespace ocenium {
namespace {

using test_support::NumberName;
using test_support::SeparatorName;
using test_support::TextName;
using test_support::Throws;

struct IntCase {
  const char* text;
  std::int32_t value;
};

class StrToIntAccepts : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntAccepts, Value) { EXPECT_EQ(StrToInt(GetParam().text), GetParam().value); }

// Hexadecimal is marked by $, x or 0x in either case: $64 is 6*16+4 = 100. It fills the 32-bit
// pattern, so $FFFFFFFF is -1 and $80000000 is INT_MIN. Leading zeros do not count towards the
// width, hence the nine digits of $000000064 still fit.
INSTANTIATE_TEST_SUITE_P(
    Forms, StrToIntAccepts,
    ::testing::Values(IntCase{" 7", 7}, IntCase{"   42", 42}, IntCase{"+100", 100},
                      IntCase{"-0", 0}, IntCase{"007", 7}, IntCase{"-1", -1}, IntCase{"$64", 100},
                      IntCase{"$65", 101}, IntCase{"x10", 16}, IntCase{"X10", 16},
                      IntCase{"0x1F", 31}, IntCase{"0XfF", 255}, IntCase{" $a", 10},
                      IntCase{"$FFFFFFFF", -1}, IntCase{"$80000000", INT_MIN},
                      IntCase{"$000000064", 100}, IntCase{"2147483647", INT_MAX},
                      IntCase{"-2147483648", INT_MIN}),
    [](const auto& p) { return TextName(p.param.text); });

class StrToIntRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToIntRefuses, WithTheTextInTheMessage) {
  const std::string text = GetParam();
  EXPECT_TRUE(Throws<ConversionError>([&] { StrToInt(text); },
                                      "'" + VisibleText(text) + "' is not a valid integer value"));
}

// Leading spaces are accepted, but a trailing space or a leading tab is not, and a sign cannot be
// combined with a hexadecimal prefix. 2147483648 and -2147483649 are each one step outside the
// 32-bit range, and $100000000 needs a 33rd bit.
INSTANTIATE_TEST_SUITE_P(Forms, StrToIntRefuses,
                         ::testing::Values("", "   ", "7 ", "-$1", "+$1", "+", "-", "$", "0x", "x",
                                           "2147483648", "-2147483649", "$100000000", "1.5", "1,5",
                                           "\t7", "abc", "12a", "0x-1", "$G", "1 2", "--1",
                                           "Критерий"),
                         [](const auto& p) { return TextName(p.param); });

// A message quotes a readable start of the text: a megabyte does not become a megabyte of
// message box, a NUL does not cut the message short, nothing in it drives a terminal.
struct QuoteCase {
  const char* name;
  std::string text;
  std::string quoted;
};
// GoogleTest calls this to show a parameter; printing the name alone keeps the megabyte case and
// raw control bytes out of the test log.
void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.name; }

class ConversionMessage : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(ConversionMessage, QuotesAReadableStart) {
  const QuoteCase& c = GetParam();
  EXPECT_EQ(QuotedStart(c.text), c.quoted);
  // Both converters must refuse every text in this suite, and both must quote it exactly as
  // QuotedStart does.
  EXPECT_TRUE(Throws<ConversionError>([&] { StrToInt(c.text); },
                                      "'" + c.quoted + "' is not a valid integer value"));
  EXPECT_TRUE(Throws<ConversionError>([&] { StrToFloat(c.text, ','); },
                                      "'" + c.quoted + "' is not a valid floating point value"));
}

// The limit is 40 characters, not bytes: one Ж and 40 a's make 41 characters, so Ж, 39 a's and the
// ellipsis remain, while exactly 40 pass unchanged. An unprintable character becomes one '?'
// however many bytes it has (U+202E has three), but in invalid UTF-8 each bad byte gets its own.
// Texts with a NUL need the explicit length, or the string would end there. The x after the sevens
// keeps them from being a number.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConversionMessage,
    ::testing::Values(
        QuoteCase{"Nul", std::string("3\0\n2", 4), "3??2"},
        QuoteCase{"ZipHeader", std::string("PK\3\4\x14\0\6\0", 8), "PK??????"},
        QuoteCase{"Escape", "\x1b[31mred", "?[31mred"},
        QuoteCase{"DelAndC1",
                  "a\x7f\xc2\x85"
                  "b",
                  "a??b"},
        QuoteCase{"BidiOverride", "1\u202e2\u2028", "1?2?"},
        QuoteCase{"NotUtf8", "\xff\xc0\x80x", "???x"},
        QuoteCase{"Forty", std::string(40, '7') + "x", std::string(40, '7') + "…"},
        QuoteCase{"ExactlyForty", std::string(39, '7') + "x", std::string(39, '7') + "x"},
        QuoteCase{"Megabyte", std::string(1 << 20, 'x'), std::string(40, 'x') + "…"},
        QuoteCase{"Cyrillic", "Ж" + std::string(40, 'a'), "Ж" + std::string(39, 'a') + "…"}),
    [](const auto& param) { return std::string(param.param.name); });

// Column comes before row, as in SetCell. The value follows the cell's current text, hexadecimal
// included ($10 is 16), and an empty cell throws instead of counting as 0.
TEST(CellValue, ReadsTheTextAfreshEveryTime) {
  EstimatesTable table;
  table.SetCell(2, 1, "5");
  EXPECT_EQ(CellValue(table, 2, 1), 5);
  table.SetCell(2, 1, "$10");
  EXPECT_EQ(CellValue(table, 2, 1), 16);
  table.SetCell(2, 1, "");
  EXPECT_THROW(CellValue(table, 2, 1), ConversionError);
}

using test_support::WithSeparator;

struct FloatCase {
  const char* text;
  double value;
};
void PrintTo(const FloatCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class StrToFloatAccepts : public ::testing::TestWithParam<std::tuple<FloatCase, char>> {};

TEST_P(StrToFloatAccepts, Value) {
  const auto [c, separator] = GetParam();
  // The comparison is exact, without a tolerance, so parsing has to land on the same double as the
  // compiler's literal.
  EXPECT_EQ(StrToFloat(WithSeparator(c.text, separator), separator), c.value) << c.text;
}

// Unlike StrToInt, trailing spaces are accepted here. Digits may be absent on either side of the
// separator, and a lone separator reads as 0. A value too small for a double, 1E-400, quietly
// becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Forms, StrToFloatAccepts,
    ::testing::Combine(::testing::Values(FloatCase{"0#5", 0.5}, FloatCase{" 0#5 ", 0.5},
                                         FloatCase{"5E-1", 0.5}, FloatCase{"5e-1", 0.5},
                                         FloatCase{"#5", 0.5}, FloatCase{"#", 0.0},
                                         FloatCase{"5#", 5.0}, FloatCase{"+1#5", 1.5},
                                         FloatCase{"-0#25", -0.25}, FloatCase{"1E3", 1000.0},
                                         FloatCase{"1#5E+2", 150.0}, FloatCase{"0#1", 0.1},
                                         FloatCase{"0#7", 0.7},
                                         FloatCase{"0#70000000000000001", 0.7}, FloatCase{"1", 1.0},
                                         FloatCase{"0", 0.0}, FloatCase{"1E-400", 0.0},
                                         FloatCase{"00000000000000000000000000000000001#25", 1.25}),
                       ::testing::Values(',', '.')),
    [](const auto& p) {
      // The separator is part of the name because Combine uses each row twice.
      return TextName(std::get<0>(p.param).text) + SeparatorName(std::get<1>(p.param));
    });

class StrToFloatRefuses : public ::testing::TestWithParam<std::tuple<const char*, char>> {};

TEST_P(StrToFloatRefuses, WithTheTextInTheMessage) {
  // Plain variables, not a structured binding: clang 14 (clang-tidy) cannot capture one.
  const char* pattern = std::get<0>(GetParam());
  const char separator = std::get<1>(GetParam());
  const std::string text = WithSeparator(pattern, separator);
  EXPECT_TRUE(
      Throws<ConversionError>([&] { StrToFloat(text, separator); },
                              "'" + VisibleText(text) + "' is not a valid floating point value"));
}

// Overflow is refused where underflow is not: 1E99999 throws, and so does an exponent too long for
// a 64-bit integer. An E needs digits on both sides, and a sign alone is no number.
INSTANTIATE_TEST_SUITE_P(
    Forms, StrToFloatRefuses,
    ::testing::Combine(::testing::Values("", " ", "0~5", "1/3", "abc", "E5", "1E", "1E+", "--1",
                                         "1#5#", "0#5x", "\t1", "1E99999", "1E99999999999999999999",
                                         "+", "- 1", "1 5"),
                       ::testing::Values(',', '.')),
    [](const auto& p) {
      return TextName(std::get<0>(p.param)) + SeparatorName(std::get<1>(p.param));
    });

// The text of a double in the general format with 15 significant digits.
struct FormatCase {
  double value;
  std::string text;  // '#' stands for the separator
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class FloatToStrFormats : public ::testing::TestWithParam<std::tuple<FormatCase, char>> {};

TEST_P(FloatToStrFormats, Text) {
  const auto [c, separator] = GetParam();
  EXPECT_EQ(FloatToStr(c.value, separator), WithSeparator(c.text, separator));
}

// Rounding to 15 digits comes before the choice of form: 0.00009999999999999999 rounds up to
// 0.0001 and stays plain, while 0.00001 becomes 1E-5. At the other end 999999999999999 still fits
// in 15 digits and 1e15 does not. Trailing zeros are dropped, so 0.1 + 0.2 gives 0#3; the exponent
// has no plus sign or padding, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Examples, FloatToStrFormats,
    ::testing::Combine(
        ::testing::Values(FormatCase{70, "70"}, FormatCase{100, "100"}, FormatCase{52.5, "52#5"},
                          FormatCase{0.25, "0#25"},
                          FormatCase{170.0 / 3, "56#" + std::string(12, '6') + "7"},
                          FormatCase{1.0 / 3, "0#333333333333333"}, FormatCase{0.0001, "0#0001"},
                          FormatCase{0.00001, "1E-5"}, FormatCase{0.000015, "1#5E-5"},
                          FormatCase{0, "0"}, FormatCase{-0.0, "0"}, FormatCase{-52.5, "-52#5"},
                          FormatCase{-1, "-1"}, FormatCase{0.1 + 0.2, "0#3"},
                          FormatCase{1e15, "1E15"}, FormatCase{999999999999999, "999999999999999"},
                          FormatCase{123456789012345678.0, "1#23456789012346E17"},
                          FormatCase{0.00009999999999999999, "0#0001"}, FormatCase{1e100, "1E100"},
                          FormatCase{2.5e-300, "2#5E-300"}, FormatCase{77.5, "77#5"},
                          FormatCase{1234.5678, "1234#5678"}),
        ::testing::Values(',', '.')),
    [](const auto& p) {
      // Named by value, so 0 and -0.0, which compare equal, still have to get different names.
      return NumberName(std::get<0>(p.param).value) + SeparatorName(std::get<1>(p.param));
    });

TEST(IntToStr, PlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(85), "85");
  EXPECT_EQ(IntToStr(-5), "-5");
  // INT_MIN has no positive counterpart in 32 bits, so a conversion that negates first would
  // overflow here.
  EXPECT_EQ(IntToStr(INT_MIN), "-2147483648");
}

}  // namespace
}  // namespace ocenium
