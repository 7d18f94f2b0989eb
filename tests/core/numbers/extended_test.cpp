// SoftExtended, our integer arithmetic, against the x87 itself: the same bits for every
// operation, on random operands of every kind and on the cases where rounding is decided
// (halfway, carries, cancellation, the ends of the range). Extended is the x87's own here, so
// this is what makes the two builds agree. Off the x87 there is nothing to compare with and
// these are skipped; the tables of the other tests then check the scores.

#include "core/numbers/extended.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/model/conversions.h"
#include "core/numbers/big_natural.h"
#include "core/numbers/number_text.h"

namespace ocenium {
namespace {

#if defined(__x86_64__) || defined(__i386__)

// The byte copies below read a 64-bit mantissa followed by 16 bits of sign and exponent. A long
// double of any other precision would put its fields elsewhere, so the build stops here instead.
static_assert(std::numeric_limits<long double>::digits == 64);

// Rebuilds the number from its parts: the low 8 bytes are the mantissa with its leading bit
// stored, the next 2 are the sign and the biased exponent. For 1.0 the mantissa is 2^63 and biased
// is 16383, so the value is 2^63 x 2^-63.
SoftExtended FromNative(long double x) {
  std::array<unsigned char, 16> raw{};
  std::memcpy(raw.data(), &x, 10);
  std::uint64_t mantissa = 0;
  std::uint16_t top = 0;
  std::memcpy(&mantissa, raw.data(), 8);
  std::memcpy(&top, raw.data() + 8, 2);
  const bool negative = (top & 0x8000) != 0;
  const int biased = top & 0x7FFF;
  SoftExtended e;
  if (biased == 0x7FFF) {
    // Infinities and NaNs survive the trip through double: an infinity keeps its sign, and Same
    // accepts any NaN for a NaN.
    e = SoftExtended::FromDouble(static_cast<double>(x));
  } else {
    // Subnormals share the scale of the smallest normal exponent: biased 1 gives 1 - 16383 - 63 =
    // -16445, the value used for biased 0 too.
    e = SoftExtended::FromBinary(mantissa, biased == 0 ? -16445 : biased - 16383 - 63);
    if (negative) e = -e;
  }
  return e;
}

// The inverse of the split in FromNative. A long double occupies more than the 10 bytes written
// here; the rest stay zero from the initialisation.
long double Native(std::uint64_t mantissa, std::uint16_t signAndExponent) {
  std::array<unsigned char, sizeof(long double)> raw{};
  std::memcpy(raw.data(), &mantissa, 8);
  std::memcpy(raw.data() + 8, &signAndExponent, 2);
  long double x = 0;
  std::memcpy(&x, raw.data(), sizeof x);
  return x;
}

// Hexadecimal floating point shows every mantissa bit, so two numbers that differ in the last
// place also differ in a failure message.
std::string Hex(long double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%La", x);
  return buffer;
}

// The same number, bit for bit (any NaN for a NaN).
::testing::AssertionResult Same(const SoftExtended& ours, long double native) {
  // Only a NaN on both sides passes here. A NaN on one side alone falls through to the failure
  // below.
  if (std::isnan(native) && ours.IsNaN()) return ::testing::AssertionSuccess();
  std::uint64_t mantissa = 0;
  std::uint16_t top = 0;
  std::array<unsigned char, 16> raw{};
  std::memcpy(raw.data(), &native, 10);
  std::memcpy(&mantissa, raw.data(), 8);
  std::memcpy(&top, raw.data() + 8, 2);
  // Comparing bits rather than values tells -0 from +0, which == would call equal.
  if (!ours.IsNaN() && ours.Mantissa() == mantissa && ours.SignAndExponent() == top) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "x87 " << Hex(native) << ", ours "
                                       << Hex(Native(ours.Mantissa(), ours.SignAndExponent()));
}

// Operands of every kind, weighted towards those close to one another, where sums cancel and
// carry, and towards the ends of the range.
class Operands {
 public:
  // Draws one operand: about 59 in 100 keep the default exponent, and the other kinds overwrite
  // the mantissa, the exponent or both. NaN is not among them, though operations on the infinities
  // and zeros drawn here can produce it.
  long double Next() {
    const std::uint64_t bits = random_();
    const int kind = static_cast<int>(random_() % 100);
    std::uint64_t mantissa = bits | (std::uint64_t{1} << 63);
    // Exponents from -70 to 70, a spread a little wider than the 64-bit mantissa. Bit 63 is set
    // above because the x87 stores the leading 1 of a normal number explicitly.
    int biased = 16383 + static_cast<int>(random_() % 141) - 70;
    if (kind < 10) {
      mantissa &= ~std::uint64_t{0} << (random_() % 64);  // few bits: exact sums and ties
    } else if (kind < 20) {
      biased = 1 + static_cast<int>(random_() % 32766);
    } else if (kind < 27) {
      biased = 32766 - static_cast<int>(random_() % 140);
    } else if (kind < 34) {
      biased = 1 + static_cast<int>(random_() % 140);
    } else if (kind < 38) {
      biased = 0;
      // A shift of at least 1 clears bit 63, which a subnormal must not have set.
      mantissa = bits >> (1 + random_() % 63);  // subnormal
    } else if (kind < 40) {
      mantissa = 0;
      biased = 0;
    } else if (kind < 41) {
      mantissa = std::uint64_t{1} << 63;
      biased = 0x7FFF;
    }
    const auto sign = static_cast<std::uint16_t>((random_() & 1) << 15);
    return Native(mantissa, static_cast<std::uint16_t>(sign | biased));
  }

  // A second operand: often within a few binary places of the first.
  long double Near(long double first) {
    if (random_() % 2 == 0) return Next();
    long double x = Next();
    // ilogb gives a special value instead of an exponent for zero, infinity and NaN, so these are
    // returned unscaled.
    if (!std::isfinite(first) || first == 0 || !std::isfinite(x) || x == 0) return x;
    const int shift = static_cast<int>(random_() % 130) - 65;
    // The inner ldexp brings x to a magnitude in [1, 2), the outer one to between 65 places below
    // and 64 above the first operand's exponent. That spans full overlap of the two mantissas to
    // just beyond it. Near the ends of the range the result may overflow or become subnormal,
    // which is still a usable operand.
    return std::ldexp(std::ldexp(x, -std::ilogb(x)), std::ilogb(first) + shift);
  }

  std::uint64_t Bits() { return random_(); }

 private:
  // The fixed seed repeats the same operands in every run, so a failure can be reproduced. Every
  // Operands object starts the sequence afresh.
  std::mt19937_64 random_{20261216};
};

TEST(Extended, ArithmeticMatchesTheX87OnRandomOperands) {
  Operands operands;
  constexpr int kPairs = 500'000;
  int failures = 0;
  // Ten failures end the loop, so that one broken operation doesn't flood the log.
  for (int i = 0; i < kPairs && failures < 10; ++i) {
    const long double a = operands.Next();
    const long double b = operands.Near(a);
    const SoftExtended x = FromNative(a);
    const SoftExtended y = FromNative(b);
    const std::array<std::pair<SoftExtended, long double>, 4> results = {
        {{x + y, a + b}, {x - y, a - b}, {x * y, a * b}, {x / y, a / b}}};
    for (std::size_t op = 0; op < results.size(); ++op) {
      const auto check = Same(results[op].first, results[op].second);
      if (!check) {
        ++failures;
        ADD_FAILURE() << "op "
                      << "+-*/"[op] << " on " << Hex(a) << ", " << Hex(b) << ": "
                      << check.message();
      }
    }
    if ((x < y) != (a < b) || (x == y) != (a == b) || (x > y) != (a > b)) {
      ++failures;
      ADD_FAILURE() << "comparison of " << Hex(a) << " and " << Hex(b);
    }
    // Narrowing from 64 to 53 bits rounds once more, and exponents outside the double's range
    // become infinities, subnormals or zeros.
    const double d = static_cast<double>(a);
    if (BitsOf(x.ToDouble()) != BitsOf(d) && !(std::isnan(d) && std::isnan(x.ToDouble()))) {
      ++failures;
      ADD_FAILURE() << "to double of " << Hex(a);
    }
  }
}

// Returns only the half place, not the sum; the caller adds it. For 1 the last place is 2^-63 and
// the result 2^-64. The tie 1 + 2^-64 goes back to the even 1, while from 1 + 2^-63 the same step
// goes up to 1 + 2^-62.
long double Halfway(long double x) {
  // x plus half its last place: exactly between x and the next number.
  return std::ldexp(1.0L, std::ilogb(x) - 64);
}

TEST(Extended, ArithmeticMatchesTheX87OnTheEdges) {
  const long double max = std::numeric_limits<long double>::max();
  const long double minNormal = std::numeric_limits<long double>::min();
  const long double minSub = std::numeric_limits<long double>::denorm_min();
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double one = 1.0L;
  const long double odd = std::nextafter(one, 2.0L);  // last bit set
  const long double big = std::ldexp(1.0L, 64);       // 2^64: 1 is half its last place
  // Some of the ties: 2^64 + 1 stays 2^64, but 2^64 + 2 + 1 becomes 2^64 + 4. Below 2^64 the
  // places are half as wide, so 2^64 - 1 is exact and 2^64 - 0.5 is a tie that returns to 2^64.
  // The largest number has an odd mantissa, so adding its half place gives infinity. 1.5 and 2.5
  // times the smallest subnormal both give twice it.
  const std::vector<std::pair<long double, long double>> pairs = {
      {0.0L, 0.0L},
      {-0.0L, -0.0L},
      {-0.0L, 0.0L},
      {0.0L, -0.0L},
      {1.0L, -1.0L},
      {-1.0L, 1.0L},
      {-3.0L, 0.0L},
      {0.0L, -3.0L},
      {one, Halfway(one)},
      {odd, Halfway(odd)},
      {-odd, -Halfway(odd)},
      {big, 1.0L},
      {big + 2.0L, 1.0L},
      {big, -1.0L},
      {big, -0.5L},
      {max, max},
      {max, -max},
      {max, Halfway(max)},
      {max, 2.0L},
      {max, 0.5L},
      {-max, 2.0L},
      {minNormal, minNormal},
      {minNormal, -minSub},
      {minNormal, 0.5L},
      {minNormal, 3.0L},
      {minSub, 0.5L},
      {minSub, 1.5L},
      {minSub, 2.5L},
      {minSub * 3, 0.5L},
      {minSub, minSub},
      {minSub, -minSub},
      {minNormal, max},
      {max, minNormal},
      {inf, inf},
      {inf, -inf},
      {inf, 0.0L},
      {-inf, 2.0L},
      {2.0L, inf},
      {1.0L, 3.0L},
      {2.0L, 3.0L},
      {0x1.fffffffffffffffep0L, 0x1.fffffffffffffffep0L},
      {0x1.0000000000000002p0L, 0x1.fffffffffffffffcp-1L},
      {0x1.8p0L, 0x1.0000000000000001p-64L},
      {1.0L, std::numeric_limits<long double>::quiet_NaN()},
  };
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(Hex(a) + " with " + Hex(b));
    const SoftExtended x = FromNative(a);
    const SoftExtended y = FromNative(b);
    EXPECT_TRUE(Same(x + y, a + b));
    EXPECT_TRUE(Same(x - y, a - b));
    EXPECT_TRUE(Same(x * y, a * b));
    EXPECT_TRUE(Same(x / y, a / b));
    EXPECT_EQ(x < y, a < b);
    EXPECT_EQ(x == y, a == b);
    // Strict bits can be asked for because the only NaN in the pairs is a second operand, and just
    // the first is converted.
    EXPECT_EQ(BitsOf(x.ToDouble()), BitsOf(static_cast<double>(a)));
  }
}

TEST(Extended, ConversionsMatchTheX87) {
  Operands operands;
  // Doubles halfway between two doubles, at the ends of the double range, subnormal.
  const std::vector<long double> values = {
      1.0L + 0x1p-53L,
      1.0L + 0x1p-53L + 0x1p-63L,
      1.0L + 3 * 0x1p-53L,
      0x1.fffffffffffff8p1023L,
      0x1.fffffffffffff7fep1023L,
      0x1p-1075L,
      0x1.0000000000001p-1075L,
      0x1p-1076L,
      0x1.8p-1074L,
      0x1.8p-1073L,
      0x1p-1022L - 0x1p-1076L,
      -0.0L,
  };
  // 1 + 2^-53 is a tie and becomes 1, but with 2^-63 added it must go up to 1 + 2^-52: bits far
  // below the cut still count. At the top, 0x1.fffffffffffff8p1023 is a tie that becomes infinity.
  for (long double v : values) {
    EXPECT_EQ(BitsOf(FromNative(v).ToDouble()), BitsOf(static_cast<double>(v))) << Hex(v);
  }
  for (int i = 0; i < 200'000; ++i) {
    // Random bit patterns bring NaNs, infinities and subnormals as well. Every double fits a long
    // double exactly, so nothing rounds here.
    const double d = DoubleOfBits(operands.Bits());
    const auto check = Same(SoftExtended::FromDouble(d), static_cast<long double>(d));
    ASSERT_TRUE(check) << d;
    // 128 random bits, shifted right by 0 to 127 with the sign kept, give integers of every
    // length. Those longer than 64 bits have to be rounded.
    const SoftExtended::Int128 wide =
        static_cast<SoftExtended::Int128>(
            (static_cast<SoftExtended::UInt128>(operands.Bits()) << 64) | operands.Bits()) >>
        (operands.Bits() % 128);
    ASSERT_TRUE(Same(SoftExtended::FromInt128(wide), static_cast<long double>(wide)));
    // A 64-bit integer fits the mantissa whole, the most negative one included, so this conversion
    // must be exact.
    const auto narrow = static_cast<std::int64_t>(operands.Bits());
    ASSERT_TRUE(Same(SoftExtended::FromInteger(narrow), static_cast<long double>(narrow)));
    const long double x = operands.Next();
    // Int128 ends just below 2^127, and casting a larger long double to it is undefined. The limit
    // leaves ample room. Negative fractions are the telling case: -0.5 has floor -1 and ceiling 0.
    if (std::isfinite(x) && std::fabs(x) < 0x1p100L) {
      EXPECT_EQ(FromNative(x).Floor(), static_cast<SoftExtended::Int128>(std::floor(x))) << Hex(x);
      EXPECT_EQ(FromNative(x).Ceil(), static_cast<SoftExtended::Int128>(std::ceil(x))) << Hex(x);
    }
  }
}

// The digits are a whole number scaled by a power of ten, the same value that Strtold spells out
// as text.
SoftExtended Read(const std::string& digits, std::int64_t exponent, bool negative = false) {
  return SoftExtended::FromDecimal({negative, digits, "", exponent});
}

// The text has no decimal point, so the locale can't change how it is read. Out of range, strtold
// returns an infinity or a value at or near zero, and that result is what gets compared.
long double Strtold(const std::string& digits, std::int64_t exponent, bool negative = false) {
  const std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
  return std::strtold(text.c_str(), nullptr);
}

TEST(Extended, DecimalReadingMatchesStrtold) {
  Operands operands;
  std::mt19937_64 random(7);
  int failures = 0;
  // Random texts of every length and exponent, the range's ends included.
  for (int i = 0; i < 100'000 && failures < 10; ++i) {
    std::string digits(1 + random() % 40, '0');
    for (char& c : digits) c = static_cast<char>('0' + random() % 10);
    // Mostly where coefficients are, a fifth anywhere up to the range's ends.
    const auto exponent = random() % 5 == 0 ? static_cast<std::int64_t>(random() % 10'100) - 5'050
                                            : static_cast<std::int64_t>(random() % 121) - 60;
    const bool negative = random() % 2 == 0;
    const auto check = Same(Read(digits, exponent, negative), Strtold(digits, exponent, negative));
    if (!check) {
      ++failures;
      ADD_FAILURE() << digits << "e" << exponent << ": " << check.message();
    }
  }
  // Exactly halfway between two extended numbers, and a unit of the last digit either side:
  // (2m + 1) x 2^(e - 1) written out in full.
  for (int i = 0; i < 3'000 && failures < 10; ++i) {
    // With bit 63 set, 2m + 1 needs 65 bits, one more than a mantissa holds. It therefore lies
    // exactly between m and m + 1 at this exponent.
    const std::uint64_t mantissa = operands.Bits() | (std::uint64_t{1} << 63);
    const int exponent = -static_cast<int>(random() % 200);
    SoftExtended::UInt128 odd = (static_cast<SoftExtended::UInt128>(mantissa) << 1) | 1;
    std::string oddDigits;
    for (; odd != 0; odd /= 10)
      oddDigits.insert(oddDigits.begin(), static_cast<char>('0' + odd % 10));
    BigNatural exact = BigNatural::FromDigits(oddDigits);
    // 2^(e - 1) equals 5^(1 - e) x 10^(e - 1), so multiplying by the power of five leaves only a
    // decimal exponent. For e = 0, m + 0.5 is written as (2m + 1) x 5 with exponent -1.
    exact.MultiplyByPowerOfFive(1 - exponent);  // an odd number times 5: its last digit is 5
    const std::string digits = exact.ToDecimal();
    const std::int64_t decimal = exponent - 1;
    for (int delta = -1; delta <= 1; ++delta) {
      std::string text = digits;
      // The last digit becomes 4, 5 or 6 with no borrow or carry: below the tie, on it, and above
      // it.
      text.back() = static_cast<char>(text.back() + delta);
      const auto check = Same(Read(text, decimal), Strtold(text, decimal));
      if (!check) {
        ++failures;
        ADD_FAILURE() << text << "e" << decimal << ": " << check.message();
      }
    }
  }
  // Long texts, zeros, beyond the range.
  const std::vector<std::pair<std::string, std::int64_t>> texts = {
      {"0", 0},
      {"0", 99999},
      {"1", 4933},
      {"1", 4932},
      {"118973149535723176502", 4912},
      {"118973149535723176508", 4912},
      {"1", -4951},
      {"18", -4952},
      {"182", -4952},
      {"1", -4952},
      {"1", -5000},
      {std::string(20'000, '9'), -20'000},
      {"1" + std::string(15'000, '0') + "1", -15'001},
      {"5" + std::string(13'000, '0') + "1", -13'019},
  };
  // Near the top, 118973149535723176502 with exponent 4912 rounds to the largest finite number,
  // while the same digits ending in 508 overflow. At the bottom, 1e-4951 is under half the
  // smallest subnormal and gives zero. The 20'000 nines are so close to 1 that they round to it.
  for (const auto& [digits, exponent] : texts) {
    SCOPED_TRACE(digits.substr(0, 30) + "e" + std::to_string(exponent));
    EXPECT_TRUE(Same(Read(digits, exponent), Strtold(digits, exponent)));
    EXPECT_TRUE(Same(Read(digits, exponent, true), Strtold(digits, exponent, true)));
  }
}

// FloatToStr shows the digits the standard library rounds to.
TEST(Extended, FloatToStrDigitsMatchToChars) {
  Operands operands;
  std::vector<double> values = {
      1234567890123445.0, 1234567890123455.0, 0.1, 5e-324, 1e23, 9007199254740993.0,
      999999999999999.5,  99999999999999.95};
  for (int i = 0; i < 100'000; ++i) values.push_back(DoubleOfBits(operands.Bits()));
  for (int i = 0; i < 100'000; ++i) {
    values.push_back(static_cast<double>(operands.Bits() % 100'000) / 1000.0);
  }
  for (double v : values) {
    if (!std::isfinite(v) || v == 0) continue;
    char buffer[64];
    // Precision 14 counts the digits after the point, so 15 significant digits are produced.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 14).ptr;
    std::string expected(buffer, end);
    const std::size_t e = expected.find('e');
    std::string mantissa = expected.substr(0, e);
    // The exponent is taken after rounding: 999999999999999.5 carries into a new digit and becomes
    // 1 with exponent 15.
    const int exponent = std::stoi(expected.substr(e + 1));
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    const std::string text = FloatToStr(v, '.');
    std::string digits;
    for (char c : text.substr(0, text.find('E'))) {
      if (c != '.' && c != '-') digits.push_back(c);
    }
    // Dropping the zeros at both ends leaves the significant digits alone, so 0.001 and 1000 both
    // reduce to 1, in step with the trimmed mantissa.
    digits.erase(0, digits.find_first_not_of('0'));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string expectedDigits;
    for (char c : mantissa) {
      if (c != '.' && c != '-') expectedDigits.push_back(c);
    }
    ASSERT_EQ(digits, expectedDigits) << expected << " shown as " << text;
    if (exponent < -4 || exponent >= 15) {
      // The exponent must appear without a plus sign or padding, as in 23 or -324. If the text has
      // no E, find gives npos, npos + 1 wraps to 0, and the whole text is compared.
      ASSERT_EQ(text.substr(text.find('E') + 1), std::to_string(exponent)) << expected;
    }
  }
}

// Extended on the x87 hands its rare conversions to SoftExtended and takes their results
// back through the bits the x87 keeps.
SoftExtended ThroughExtended(const SoftExtended& x) {
#if OCENIUM_NATIVE_EXTENDED
  return Extended::FromSoft(x).ToSoft();
#else
  // Without a native Extended there is no trip to make, and the second check in the test below
  // repeats the first.
  return x;
#endif
}

TEST(Extended, BitsPassBetweenOursAndTheX87) {
  Operands operands;
  std::vector<long double> values = {
      std::numeric_limits<long double>::max(),
      std::numeric_limits<long double>::min(),
      std::numeric_limits<long double>::min() - std::numeric_limits<long double>::denorm_min(),
      -std::numeric_limits<long double>::denorm_min(),
      -std::numeric_limits<long double>::infinity(),
      std::numeric_limits<long double>::quiet_NaN(),
      -0.0L,
  };
  for (int i = 0; i < 200'000; ++i) values.push_back(operands.Next());
  for (long double v : values) {
    std::array<unsigned char, sizeof v> raw{};
    std::memcpy(raw.data(), &v, sizeof v);
    std::uint64_t mantissa = 0;
    std::uint16_t top = 0;
    // The x87 is little-endian: mantissa first, then sign and exponent. Any bytes after those ten
    // are padding and are not read.
    std::memcpy(&mantissa, raw.data(), sizeof mantissa);
    std::memcpy(&top, raw.data() + sizeof mantissa, sizeof top);
    const SoftExtended soft = SoftExtended::FromBits(mantissa, top);
    // Checking FromBits by itself first means that a failure of the next line alone points to the
    // passage through Extended.
    ASSERT_TRUE(Same(soft, v)) << Hex(v);
    ASSERT_TRUE(Same(ThroughExtended(soft), v)) << Hex(v);
  }
}

#else

// The tests keep their names on other processors, so they are reported as skipped rather than
// vanishing from the list.
TEST(Extended, BitsPassBetweenOursAndTheX87) { GTEST_SKIP() << "no x87 here"; }
TEST(Extended, ArithmeticMatchesTheX87OnRandomOperands) { GTEST_SKIP() << "no x87 here"; }
TEST(Extended, ArithmeticMatchesTheX87OnTheEdges) { GTEST_SKIP() << "no x87 here"; }
TEST(Extended, ConversionsMatchTheX87) { GTEST_SKIP() << "no x87 here"; }
TEST(Extended, DecimalReadingMatchesStrtold) { GTEST_SKIP() << "no x87 here"; }
TEST(Extended, FloatToStrDigitsMatchToChars) { GTEST_SKIP() << "no x87 here"; }

#endif

}  // namespace
}  // namespace ocenium
