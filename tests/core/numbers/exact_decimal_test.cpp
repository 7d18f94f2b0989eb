/*
 * Checks that numbers written as text are summed exactly and compared with 1, free of the rounding
 * a double would bring, and that this sum accepts the same forms as the conversion to double. The
 * case tables write separators as placeholders, and each case runs with both comma and point. The
 * first suite tests the sum alone; the second passes one text through ScanDecimal, StrToFloat and
 * DecimalSumIsOne and compares their verdicts. A last test covers how the default separator is
 * chosen.
 */
#include "core/numbers/exact_decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/model/conversions.h"
#include "core/numbers/number_text.h"
#include "tests/core/separator_text.h"

namespace ocenium {
namespace {

struct SumCase {
  const char* name;
  std::vector<std::string> texts;  // '#' is the separator, '~' the other one
  bool isOne;
};

void PrintTo(const SumCase& c, std::ostream* os) { *os << c.name; }

class DecimalSum : public ::testing::TestWithParam<std::tuple<SumCase, char>> {};

TEST_P(DecimalSum, IsExactlyOne) {
  const auto& [c, separator] = GetParam();
  std::vector<std::string> texts;
  // Each text is taken by value because the placeholders are replaced in place and the parameter
  // is const. With a comma as separator, "0#5" becomes "0,5" and "0~5" becomes "0.5", which must
  // be refused.
  for (std::string text : c.texts) {
    for (char& ch : text) {
      if (ch == '#')
        ch = separator;
      else if (ch == '~')
        ch = separator == ',' ? '.' : ',';
    }
    texts.push_back(text);
  }
  EXPECT_EQ(DecimalSumIsOne(texts, separator), c.isOne);
}

std::vector<SumCase> MakeSumCases() {
  return {
      {"Tenths", {"0#1", "0#2", "0#7"}, true},
      {"TenthsReversed", {"0#7", "0#2", "0#1"}, true},
      {"TenTimesOneTenth", std::vector<std::string>(10, "0#1"), true},
      {"ThreeDigitThirds", {"0#333", "0#333", "0#334"}, true},
      {"ThreeDigitThirdsShort", {"0#333", "0#333", "0#333"}, false},
      {"SeventeenthPlace", {"0#1", "0#2", "0#70000000000000001"}, false},
      {"Blanks", {" 0#5 ", "   0#5"}, true},
      {"Exponents", {"5E-1", "5e-1"}, true},
      {"ExponentPlusFraction", {"25E-2", "0#75"}, true},
      {"PositiveExponent", {"0#01E2", "-0#0"}, true},
      {"SignedExponent", {"1E+0", "0"}, true},
      {"LeadingAndTrailingZeros", {"000#5000", "0#50"}, true},
      {"LoneSeparatorIsZero", {"#", "1"}, true},
      {"SeparatorForms", {"#5", "5#E-1"}, true},
      {"Signs", {"+1#5", "-0#5"}, true},
      {"NegativeZero", {"-0", "1"}, true},
      {"OneAlone", {"1"}, true},
      {"Two", {"1", "1"}, false},
      {"Zero", {"0", "0"}, false},
      {"NothingAtAll", {}, false},
      {"MinusOne", {"-1", "1", "1"}, true},
      {"JustAboveOne", {"0#5", "0#5000000000000000000000000000001"}, false},
      {"JustBelowOne", {"0#5", "0#4999999999999999999999999999999"}, false},
      {"CarriesThroughManyDigits", {"0#9999999999999999999999999", "1E-25"}, true},
      {"BorrowsThroughManyDigits", {"1#0000000000000000000000001", "-1E-25"}, true},
      // Exponents far beyond any double: decided without spelling out the zeros.
      {"HugeExponentsCancel", {"1E999999999", "-1E999999999", "1"}, true},
      {"HugeExponentLeft", {"1E999999999", "1"}, false},
      {"TinyExponentsCancel", {"1E-999999999", "-1E-999999999", "1"}, true},
      {"TinyExponentLeft", {"0#5", "0#5", "1E-999999999"}, false},
      {"FarApartExponents", {"1E-999999999", "1E999999999"}, false},
      {"SaturatedExponent", {"1E99999999999999999999999", "1"}, false},
      // Not the accepted forms: never 1.
      {"OtherSeparator", {"0~5", "0#5"}, false},
      {"Letters", {"abc", "1"}, false},
      {"Empty", {"", "1"}, false},
      {"BareExponent", {"E1", "1"}, false},
      {"ExponentWithoutDigits", {"1E", "0"}, false},
      {"TrailingGarbage", {"1x"}, false},
      {"InnerBlank", {"0 #5", "0#5"}, false},
  };
}

INSTANTIATE_TEST_SUITE_P(Texts, DecimalSum,
                         ::testing::Combine(::testing::ValuesIn(MakeSumCases()),
                                            ::testing::Values(',', '.')),
                         [](const auto& p) {
                           // Each case name occurs once per separator; the suffix keeps the test
                           // names unique, as GoogleTest requires.
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) == ',' ? "_Comma" : "_Point");
                         });

// The conversion to double and the exact sum read one grammar: a text either both take, with the
// same value, or both refuse. (A text of an exponent past any double is taken by the sum but
// not by the conversion, which has no value for it.)
struct GrammarCase {
  const char* name;
  const char* text;  // '#' is the separator, '~' the other one
  // Also the expected answer of the exact sum: together with toOne the text makes 1 exactly when
  // it can be scanned.
  bool scanned;
  std::optional<double> value;     // what StrToFloat gives; nullopt: it refuses
  std::vector<std::string> toOne;  // with the text, these sum to exactly 1
};

void PrintTo(const GrammarCase& c, std::ostream* os) { *os << c.name; }

class OneNumberGrammar : public ::testing::TestWithParam<std::tuple<GrammarCase, char>> {};

TEST_P(OneNumberGrammar, ConversionAndExactSumAgree) {
  const auto& [c, separator] = GetParam();
  const std::string text = test_support::WithSeparator(c.text, separator);
  EXPECT_EQ(ScanDecimal(text, separator).has_value(), c.scanned);
  // A missing value covers two situations: a text outside the grammar, and HugeExponent, which
  // scans but has no finite double. The comparison is exact, with no tolerance, and treats -0.0
  // and 0.0 as equal.
  if (c.value) {
    EXPECT_EQ(StrToFloat(text, separator), *c.value);
  } else {
    EXPECT_THROW(StrToFloat(text, separator), ConversionError);
  }
  // The text under test goes first and the others complete it to 1: 2.5E+1 is 25, so -24 is added.
  // PlusSign is already 1 and needs nothing.
  std::vector<std::string> texts = {text};
  for (const std::string& other : c.toOne) {
    texts.push_back(test_support::WithSeparator(other, separator));
  }
  // A refused text is never 1; the refused texts below would read as 0 if the sum took them.
  EXPECT_EQ(DecimalSumIsOne(texts, separator), c.scanned);
}

// Two cases show where the double and the exact sum part. 0.70000000000000001 converts to 0.7, but
// the sum needs 0.29999999999999999 to reach 1. TinyExponent converts to 0.0, yet the sum still
// sees it, so its negative must be present beside the 1. A lone separator counts as 0, with or
// without an exponent, whereas an exponent with no mantissa at all is refused.
std::vector<GrammarCase> MakeGrammarCases() {
  return {
      {"Plain", "0#5", true, 0.5, {"0#5"}},
      {"Blanks", "   0#5  ", true, 0.5, {"0#5"}},
      {"NoIntegralDigits", "#5", true, 0.5, {"0#5"}},
      {"NoFractionDigits", "5#", true, 5.0, {"-4"}},
      {"LoneSeparator", "#", true, 0.0, {"1"}},
      {"LoneSeparatorWithExponent", "#E7", true, 0.0, {"1"}},
      {"PlusSign", "+1", true, 1.0, {}},
      {"MinusZero", "-0", true, -0.0, {"1"}},
      {"MinusFraction", "-#5", true, -0.5, {"1#5"}},
      {"Exponent", "1E3", true, 1000.0, {"-999"}},
      {"LowerCaseNegativeExponent", "1e-3", true, 0.001, {"0#999"}},
      {"SignedExponentWithFraction", "2#5E+1", true, 25.0, {"-24"}},
      {"LeadingZeros", "0000#2500", true, 0.25, {"0#75"}},
      {"MoreDigitsThanADouble", "0#70000000000000001", true, 0.7, {"0#29999999999999999"}},
      {"HugeExponent",
       "1E99999999999999999999",
       true,
       std::nullopt,
       {"-1E99999999999999999999", "1"}},
      {"TinyExponent", "1E-99999999999999999999", true, 0.0, {"1", "-1E-99999999999999999999"}},
      {"ZeroWithHugeExponent", "0E99999999999999999999", true, 0.0, {"1"}},
      {"BlankAfterExponent", "0E1 ", true, 0.0, {"1"}},
      {"Empty", "", false, std::nullopt, {"1"}},
      {"OnlyBlanks", "  ", false, std::nullopt, {"1"}},
      {"OnlySign", "-", false, std::nullopt, {"1"}},
      {"TwoSigns", "+-0", false, std::nullopt, {"1"}},
      {"BlankAfterSign", "- 0", false, std::nullopt, {"1"}},
      {"OtherSeparator", "0~0", false, std::nullopt, {"1"}},
      {"TwoSeparators", "0#0#", false, std::nullopt, {"1"}},
      {"InnerBlank", "0 0", false, std::nullopt, {"1"}},
      {"Tab", "\t0", false, std::nullopt, {"1"}},
      {"TrailingTab", "0\t", false, std::nullopt, {"1"}},
      {"ExponentWithoutDigits", "0E", false, std::nullopt, {"1"}},
      {"ExponentSignWithoutDigits", "0E-", false, std::nullopt, {"1"}},
      {"ExponentWithoutMantissa", "E0", false, std::nullopt, {"1"}},
      {"BlankBeforeExponent", "0 E1", false, std::nullopt, {"1"}},
      {"BlankInExponent", "0E 1", false, std::nullopt, {"1"}},
      {"HexPrefix", "0x0", false, std::nullopt, {"1"}},
      {"DollarHex", "$0", false, std::nullopt, {"1"}},
      {"Infinity", "INF", false, std::nullopt, {"1"}},
      {"FullWidthDigit", "\xEF\xBC\x90", false, std::nullopt, {"1"}},
  };
}

INSTANTIATE_TEST_SUITE_P(Texts, OneNumberGrammar,
                         ::testing::Combine(::testing::ValuesIn(MakeGrammarCases()),
                                            ::testing::Values(',', '.')),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) == ',' ? "_Comma" : "_Point");
                         });

// The default separator of the window and of the command line, from the locale's decimal
// point: one ASCII character as it is, anything the one-byte conversions cannot take as ','.
TEST(DefaultDecimalSeparator, OneAsciiCharacterOrComma) {
  // Both length and value decide. The empty string and ".." fail on length, although the latter
  // begins with a usable point; "\xab" has the right length but lies outside ASCII.
  EXPECT_EQ(DefaultDecimalSeparator(","), ',');
  EXPECT_EQ(DefaultDecimalSeparator("."), '.');
  EXPECT_EQ(DefaultDecimalSeparator(""), ',');
  EXPECT_EQ(DefaultDecimalSeparator("\xd9\xab"), ',');  // the Arabic decimal separator
  EXPECT_EQ(DefaultDecimalSeparator("\xab"), ',');      // a single byte of another encoding
  EXPECT_EQ(DefaultDecimalSeparator(".."), ',');
}

}  // namespace
}  // namespace ocenium
