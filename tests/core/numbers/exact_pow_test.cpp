#include "core/numbers/exact_pow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/conversions.h"

namespace ocenium {
namespace {

// A double's bits and back (emscripten's libc++ has no std::bit_cast).
std::uint64_t BitsOf(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

double FromBits(std::uint64_t bits) {
  double x = 0.0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

struct TableCase {
  std::int32_t base;
  std::string coefficient;
  double expected;
};

// tests/fixtures/pow_table.txt, written by tests/core/numbers/make_pow_table.py from 60-digit
// decimals.
std::vector<TableCase> ReadTable() {
  std::ifstream in(std::filesystem::path(OCENIUM_FIXTURES) / "pow_table.txt");
  std::vector<TableCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    TableCase c;
    std::string bits;
    fields >> c.base >> c.coefficient >> bits;
    c.expected = FromBits(std::stoull(bits, nullptr, 16));
    cases.push_back(c);
  }
  return cases;
}

std::string Bits(double x) {
  std::ostringstream out;
  out << std::hex << BitsOf(x);
  return out.str();
}

// Every power of the table, the coefficient read as the program reads it; the glibc's
// own disagreements (with and without fused multiply-add) among them.
TEST(PowCorrectlyRounded, MatchesTheDecimalTable) {
  const std::vector<TableCase> cases = ReadTable();
  ASSERT_GT(cases.size(), 10000U);
  int wrong = 0;
  for (const TableCase& c : cases) {
    const double power = PowCorrectlyRounded(c.base, StrToFloat(c.coefficient, '.'));
    if (BitsOf(power) != BitsOf(c.expected)) {
      if (++wrong <= 20) {
        ADD_FAILURE() << c.base << " ^ " << c.coefficient << ": " << Bits(power) << ", expected "
                      << Bits(c.expected);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The many-digit path alone, on the same table (bases 0 and 1 and coefficient 1 never reach
// it): the double-double path hands it only its rare undecided powers.
TEST(PowBySeries, MatchesTheDecimalTable) {
  const std::vector<TableCase> cases = ReadTable();
  int wrong = 0;
  for (const TableCase& c : cases) {
    const double y = StrToFloat(c.coefficient, '.');
    if (c.base < 2 || y == 1.0 || y < 0x1p-60) continue;
    const double power = PowBySeries(c.base, y);
    if (BitsOf(power) != BitsOf(c.expected)) {
      if (++wrong <= 20) {
        ADD_FAILURE() << c.base << " ^ " << c.coefficient << ": " << Bits(power) << ", expected "
                      << Bits(c.expected);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

struct EdgeCase {
  const char* name;
  std::int32_t base;
  double exponent;
  double expected;  // NaN: any NaN
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class PowEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(PowEdges, AsTheCLibrary) {
  const EdgeCase& c = GetParam();
  const double power = PowCorrectlyRounded(c.base, c.exponent);
  if (std::isnan(c.expected)) {
    EXPECT_TRUE(std::isnan(power)) << power;
  } else {
    EXPECT_EQ(Bits(power), Bits(c.expected));
  }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTiniest = std::numeric_limits<double>::denorm_min();

INSTANTIATE_TEST_SUITE_P(
    Cases, PowEdges,
    ::testing::Values(
        EdgeCase{"ZeroIsPositiveZero", 0, 0.3, 0.0}, EdgeCase{"ZeroToTheTiniest", 0, kTiniest, 0.0},
        EdgeCase{"OneIsOne", 1, 0.7, 1.0}, EdgeCase{"CoefficientOneKeepsTheBase", 100, 1.0, 100.0},
        // A file's negative estimates: NaN, but the power 1 is the estimate itself.
        EdgeCase{"NegativeIsNaN", -5, 0.5, kNaN}, EdgeCase{"NegativeToOne", -5, 1.0, -5.0},
        EdgeCase{"LargestNegative", std::numeric_limits<std::int32_t>::min(), 1.0, -2147483648.0},
        // Too near 1 for any double above it.
        EdgeCase{"TiniestCoefficient", 100, kTiniest, 1.0},
        EdgeCase{"BelowTwoToMinus60", 100, 0x1p-61, 1.0},
        EdgeCase{"TwoToMinus55", 100, 0x1p-55, 1.0 + 0x1p-52},
        // Exact powers: no amount of digits decides their rounding, so they are found first.
        EdgeCase{"SquareRoot", 4, 0.5, 2.0}, EdgeCase{"HundredSquareRoot", 100, 0.5, 10.0},
        EdgeCase{"FourthRoot", 81, 0.25, 3.0}, EdgeCase{"ThreeFourths", 16, 0.75, 8.0},
        EdgeCase{"SixteenthRoot", 65536, 0.0625, 2.0},
        EdgeCase{"NotASquare", 2, 0.5, 0x1.6a09e667f3bcdp+0},
        // Outside the coefficients' range.
        EdgeCase{"ZeroCoefficient", 5, 0.0, kNaN}, EdgeCase{"AboveOne", 5, 1.5, kNaN},
        EdgeCase{"NegativeCoefficient", 5, -0.5, kNaN}, EdgeCase{"NaNCoefficient", 5, kNaN, kNaN}),
    [](const ::testing::TestParamInfo<EdgeCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace ocenium
