/*
 * Checks that DecimalSumIsOne decides whether decimal texts add up to exactly 1, with no binary
 * rounding. Cases are written once with placeholder separators, and the parameterised test turns
 * them into real ones before the call, so each case runs under both the comma and the point. The
 * expected answer is the same for the two. Texts outside the accepted forms must give false.
 */
#include "core/exact_decimal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace ocenium {
namespace {

struct SumCase {
  const char* name;
  std::vector<std::string> texts;  // '#' is the separator, '~' the other one
  // Holds under either separator, since the placeholders swap together.
  bool isOne;
};

void PrintTo(const SumCase& c, std::ostream* os) { *os << c.name; }

class DecimalSum : public ::testing::TestWithParam<std::tuple<SumCase, char>> {};

TEST_P(DecimalSum, IsExactlyOne) {
  const auto& [c, separator] = GetParam();
  std::vector<std::string> texts;
  // Taken by value: the case is const and its placeholders must survive for the other run.
  for (std::string text : c.texts) {
    // With ',' in use "0~5" becomes "0.5", and with '.' it becomes "0,5", so '~' is the wrong
    // separator in both runs.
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
  // SeventeenthPlace exceeds 1 by 1E-17, which a sum of doubles would lose. In SeparatorForms
  // "5#E-1" is 5 with an empty fraction, so 0.5, and "#5" adds the other half. An empty list sums
  // to 0, hence false.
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

// Combine pairs each case with each separator, so a new entry in MakeSumCases gives two tests.
INSTANTIATE_TEST_SUITE_P(Texts, DecimalSum,
                         ::testing::Combine(::testing::ValuesIn(MakeSumCases()),
                                            ::testing::Values(',', '.')),
                         [](const auto& p) {
                           // The suffix keeps the two runs of a case apart, as in Tenths_Comma and
                           // Tenths_Point; GoogleTest needs unique names made of letters, digits
                           // and '_'.
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) == ',' ? "_Comma" : "_Point");
                         });

}  // namespace
}  // namespace ocenium
