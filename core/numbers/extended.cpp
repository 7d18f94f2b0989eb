#include "core/numbers/extended.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <string_view>

#include "core/numbers/big_natural.h"

namespace ocenium {

namespace {

using U128 = SoftExtended::UInt128;

// The formats: bits of mantissa, the weight of the lowest subnormal bit, the exponent of the
// top bit of the largest finite number.
struct Format {
  int precision;
  std::int64_t lowestBit;
  std::int64_t highestTop;
};
constexpr Format kExtended{64, -16445, 16383};
constexpr Format kDouble{53, -1074, 1023};

// Decimal exponents beyond which a number is surely infinite or rounds to zero in the
// extended format (its largest finite value is about 1.19E4932, half its smallest subnormal
// about 1.82E-4951).
constexpr std::int64_t kDecimalOverflow = 4933;
constexpr std::int64_t kDecimalUnderflow = -4952;
// No halfway point between two extended numbers has more significant digits than this;
// digits past it only tell whether the number lies above the kept ones.
constexpr std::size_t kDecimalDigitsKept = 12000;
// Up to 19 digits make an integer below 2^64, and 10^27 = 5^27 x 2^27 with 5^27 < 2^64: both
// are exact in the extended format.
constexpr std::size_t kExactDigits = 19;
constexpr int kExactPowerOfTen = 27;

int BitLength(U128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

struct Rounded {
  enum class Kind { Zero, Finite, Infinite } kind = Kind::Zero;
  std::uint64_t mantissa = 0;
  std::int64_t exponent = 0;  // of the mantissa's lowest bit
};

// significand x 2^exponent rounded to `format`, to nearest, ties to even. Bit 0 of the
// significand may stand for "something non-zero below" when the significand is longer than
// the precision by two bits or more.
Rounded RoundTo(U128 significand, std::int64_t exponent, const Format& format) {
  Rounded out;
  if (significand == 0) return out;
  const int bits = BitLength(significand);
  std::int64_t lowest = std::max(exponent + bits - format.precision, format.lowestBit);
  const std::int64_t shift = lowest - exponent;
  U128 kept = 0;
  if (shift <= 0) {
    kept = significand << static_cast<int>(-shift);
  } else if (shift <= 128) {
    const U128 one = 1;
    kept = shift == 128 ? 0 : significand >> shift;
    const U128 rest = shift == 128 ? significand : significand & ((one << shift) - 1);
    const U128 half = one << (shift - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    if ((kept >> format.precision) != 0) {
      kept >>= 1;
      ++lowest;
    }
  }
  if (kept == 0) return out;
  if (lowest + format.precision - 1 > format.highestTop) {
    out.kind = Rounded::Kind::Infinite;
    return out;
  }
  out.kind = Rounded::Kind::Finite;
  out.mantissa = static_cast<std::uint64_t>(kept);
  out.exponent = lowest;
  return out;
}

// A finite number's mantissa shifted up to its top bit, with the exponent to match (below the
// format's range for a subnormal).
struct Normal {
  std::uint64_t mantissa;
  std::int64_t exponent;
};

}  // namespace

SoftExtended SoftExtended::Special(Kind kind, bool negative) {
  SoftExtended x;
  x.kind_ = kind;
  x.negative_ = negative;
  return x;
}

SoftExtended SoftExtended::RoundSlow(bool negative, U128 significand, std::int64_t exponent) {
  const Rounded r = RoundTo(significand, exponent, kExtended);
  switch (r.kind) {
    case Rounded::Kind::Zero:
      return Special(Kind::Zero, negative);
    case Rounded::Kind::Infinite:
      return Special(Kind::Infinite, negative);
    case Rounded::Kind::Finite:
      break;
  }
  SoftExtended x = Special(Kind::Finite, negative);
  x.mantissa_ = r.mantissa;
  x.exponent_ = static_cast<std::int32_t>(r.exponent);
  return x;
}

SoftExtended SoftExtended::FromUnusualDouble(double value) {
  const auto bits = BitsOf(value);
  const bool negative = (bits >> 63) != 0;
  const auto biased = static_cast<std::int64_t>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) {
    SoftExtended x = Special(fraction == 0 ? Kind::Infinite : Kind::NaN, negative);
    if (fraction != 0) x.mantissa_ = (std::uint64_t{3} << 62) | (fraction << 11);
    return x;
  }
  if (biased == 0) return Round(negative, fraction, kDouble.lowestBit);
  return Round(negative, fraction | (std::uint64_t{1} << 52), biased - 1075);
}

SoftExtended SoftExtended::FromBinary(std::uint64_t mantissa, int exponent) {
  return Round(false, mantissa, exponent);
}

SoftExtended SoftExtended::FromInt128(Int128 value) {
  const bool negative = value < 0;
  const U128 magnitude = negative ? U128{0} - static_cast<U128>(value) : static_cast<U128>(value);
  if (magnitude != 0 && (magnitude >> 64) == 0) {
    // 64 bits at most: exact.
    const auto narrow = static_cast<std::uint64_t>(magnitude);
    const int shift = std::countl_zero(narrow);
    SoftExtended x = Special(Kind::Finite, negative);
    x.mantissa_ = narrow << shift;
    x.exponent_ = -shift;
    return x;
  }
  return Round(negative, magnitude, 0);
}

SoftExtended SoftExtended::FromDecimal(const DecimalText& number) {
  // The significant digits, without the leading and the trailing zeros.
  std::string digits;
  digits.reserve(number.integral.size() + number.fraction.size());
  for (std::string_view part : {number.integral, number.fraction}) {
    for (char c : part) {
      if (!digits.empty() || c != '0') digits.push_back(c);
    }
  }
  Int128 exponent = Int128{number.exponent} - static_cast<Int128>(number.fraction.size());
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  if (digits.empty()) return Special(Kind::Zero, number.negative);
  const auto count = static_cast<Int128>(digits.size());
  if (exponent + count - 1 > kDecimalOverflow) return Special(Kind::Infinite, number.negative);
  if (exponent + count < kDecimalUnderflow) return Special(Kind::Zero, number.negative);
  if (digits.size() <= kExactDigits && exponent >= -kExactPowerOfTen &&
      exponent <= kExactPowerOfTen) {
    // The usual coefficient: the digits and the power of ten are both exact here, so one
    // correctly rounded product or quotient is the correctly rounded number.
    std::uint64_t whole = 0;
    for (char c : digits) whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    const int power = static_cast<int>(exponent < 0 ? -exponent : exponent);
    std::uint64_t five = 1;
    for (int i = 0; i < power; ++i) five *= 5;
    const SoftExtended ten = FromBinary(five, power);
    const SoftExtended value = Round(number.negative, whole, 0);
    return exponent < 0 ? value / ten : value * ten;
  }
  if (digits.size() > kDecimalDigitsKept) {
    // A 1 in place of the rest keeps their "non-zero" without their length.
    exponent += static_cast<Int128>(digits.size() - kDecimalDigitsKept) - 1;
    digits.resize(kDecimalDigitsKept);
    digits.push_back('1');
  }
  BigNatural value = BigNatural::FromDigits(digits);
  const auto scale = static_cast<std::int64_t>(exponent);
  if (scale >= 0) {
    value.MultiplyByPowerOfTen(scale);
    const auto [top, shift] = value.TopBits();
    return Round(number.negative, top, shift);
  }
  const auto [quotient, shift] = BigNatural::Quotient(value, BigNatural::PowerOfTen(-scale));
  return Round(number.negative, quotient, shift);
}

SoftExtended SoftExtended::FromBits(std::uint64_t mantissa, std::uint16_t signAndExponent) {
  const bool negative = (signAndExponent & 0x8000) != 0;
  const int biased = signAndExponent & 0x7FFF;
  if (biased == 0x7FFF) {
    SoftExtended x = Special((mantissa << 1) == 0 ? Kind::Infinite : Kind::NaN, negative);
    if (x.kind_ == Kind::NaN) x.mantissa_ = mantissa;
    return x;
  }
  // A subnormal's bits weigh as those of the smallest normal exponent; Round also brings the
  // forms the x87 reads but never makes (a normal exponent without the top bit) to ours.
  const std::int64_t exponent = std::int64_t{biased == 0 ? 1 : biased} - 16383 - 63;
  if ((mantissa >> 63) != 0) {
    SoftExtended x = Special(Kind::Finite, negative);
    x.mantissa_ = mantissa;
    x.exponent_ = static_cast<std::int32_t>(exponent);
    return x;
  }
  return Round(negative, mantissa, exponent);
}

double SoftExtended::UnusualToDouble() const {
  switch (kind_) {
    case Kind::Zero:
      return negative_ ? -0.0 : 0.0;
    case Kind::Infinite:
      return negative_ ? -std::numeric_limits<double>::infinity()
                       : std::numeric_limits<double>::infinity();
    case Kind::NaN: {
      const std::uint64_t bits = (std::uint64_t{negative_} << 63) | (std::uint64_t{0xFFF} << 51) |
                                 ((mantissa_ >> 11) & ((std::uint64_t{1} << 51) - 1));
      return DoubleOfBits(bits);
    }
    case Kind::Finite:
      break;
  }
  std::uint64_t bits = std::uint64_t{negative_} << 63;
  const Rounded r = RoundTo(mantissa_, exponent_, kDouble);
  switch (r.kind) {
    case Rounded::Kind::Zero:
      break;
    case Rounded::Kind::Infinite:
      bits |= std::uint64_t{0x7FF} << 52;
      break;
    case Rounded::Kind::Finite:
      if ((r.mantissa >> 52) != 0) {
        bits |= static_cast<std::uint64_t>(r.exponent + 1075) << 52;
        bits |= r.mantissa & ((std::uint64_t{1} << 52) - 1);
      } else {
        bits |= r.mantissa;  // subnormal
      }
      break;
  }
  return DoubleOfBits(bits);
}

SoftExtended::Int128 SoftExtended::Floor() const {
  if (kind_ != Kind::Finite) return 0;
  if (exponent_ >= 0) {
    const Int128 whole = static_cast<Int128>(U128{mantissa_} << exponent_);
    return negative_ ? -whole : whole;
  }
  const int shift = -exponent_;
  const U128 whole = shift >= 64 ? 0 : mantissa_ >> shift;
  const bool exact = shift < 64 && (mantissa_ & ((std::uint64_t{1} << shift) - 1)) == 0;
  const auto magnitude = static_cast<Int128>(whole);
  return negative_ ? -magnitude - (exact ? 0 : 1) : magnitude;
}

SoftExtended::Int128 SoftExtended::Ceil() const { return -(-*this).Floor(); }

namespace {

Normal Normalize(std::uint64_t mantissa, std::int64_t exponent) {
  const int shift = std::countl_zero(mantissa);
  return {mantissa << shift, exponent - shift};
}

}  // namespace

SoftExtended SoftExtended::Add(const SoftExtended& a, const SoftExtended& b) {
  if (a.kind_ == Kind::NaN) return a;
  if (b.kind_ == Kind::NaN) return b;
  if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
    if (a.kind_ == Kind::Infinite && b.kind_ == Kind::Infinite && a.negative_ != b.negative_) {
      SoftExtended nan = Special(Kind::NaN, true);
      nan.mantissa_ = std::uint64_t{3} << 62;
      return nan;
    }
    return a.kind_ == Kind::Infinite ? a : b;
  }
  if (a.kind_ == Kind::Zero && b.kind_ == Kind::Zero) {
    return Special(Kind::Zero, a.negative_ && b.negative_);
  }
  if (a.kind_ == Kind::Zero) return b;
  if (b.kind_ == Kind::Zero) return a;
  return AddFinite(a, b);
}

SoftExtended SoftExtended::Multiply(const SoftExtended& a, const SoftExtended& b) {
  const bool negative = a.negative_ != b.negative_;
  if (a.kind_ == Kind::NaN) return a;
  if (b.kind_ == Kind::NaN) return b;
  if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
    if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) {
      SoftExtended nan = SoftExtended::Special(Kind::NaN, true);
      nan.mantissa_ = std::uint64_t{3} << 62;
      return nan;
    }
    return SoftExtended::Special(Kind::Infinite, negative);
  }
  if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero)
    return SoftExtended::Special(Kind::Zero, negative);
  return SoftExtended::Round(negative, U128{a.mantissa_} * b.mantissa_,
                             std::int64_t{a.exponent_} + b.exponent_);
}

SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) {
  using Kind = SoftExtended::Kind;
  const bool negative = a.negative_ != b.negative_;
  if (a.kind_ == Kind::NaN) return a;
  if (b.kind_ == Kind::NaN) return b;
  if (a.kind_ == b.kind_ && (a.kind_ == Kind::Infinite || a.kind_ == Kind::Zero)) {
    SoftExtended nan = SoftExtended::Special(Kind::NaN, true);
    nan.mantissa_ = std::uint64_t{3} << 62;
    return nan;
  }
  if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Zero) {
    return SoftExtended::Special(Kind::Infinite, negative);
  }
  if (a.kind_ == Kind::Zero || b.kind_ == Kind::Infinite) {
    return SoftExtended::Special(Kind::Zero, negative);
  }
  const Normal x = Normalize(a.mantissa_, a.exponent_);
  const Normal y = Normalize(b.mantissa_, b.exponent_);
  // x / y lies in (1/2, 2): 64 quotient bits, then two more, then whether any remain.
  const U128 numerator = U128{x.mantissa} << 64;
  U128 quotient = numerator / y.mantissa;
  U128 remainder = numerator % y.mantissa;
  for (int i = 0; i < 2; ++i) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= y.mantissa) {
      remainder -= y.mantissa;
      quotient |= 1;
    }
  }
  const U128 significand = (quotient << 1) | U128{remainder != 0};
  return SoftExtended::Round(negative, significand, x.exponent - y.exponent - 67);
}

std::partial_ordering operator<=>(const SoftExtended& a, const SoftExtended& b) {
  using Kind = SoftExtended::Kind;
  if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return std::partial_ordering::unordered;
  const auto sign = [](const SoftExtended& x) {
    return x.kind_ == Kind::Zero ? 0 : (x.negative_ ? -1 : 1);
  };
  if (sign(a) != sign(b)) return sign(a) <=> sign(b);
  if (sign(a) == 0) return std::partial_ordering::equivalent;
  // Same sign: the magnitudes, infinity above every finite number, in reverse for negatives.
  const SoftExtended& x = sign(a) > 0 ? a : b;
  const SoftExtended& y = sign(a) > 0 ? b : a;
  if (x.kind_ != y.kind_) {
    return x.kind_ == Kind::Infinite ? std::partial_ordering::greater : std::partial_ordering::less;
  }
  if (x.kind_ != Kind::Finite) return std::partial_ordering::equivalent;
  // Rounded numbers keep their mantissa's top bit set unless subnormal, at the lowest
  // exponent: the exponent, then the mantissa, order them.
  if (x.exponent_ != y.exponent_) return x.exponent_ <=> y.exponent_;
  return x.mantissa_ <=> y.mantissa_;
}

std::uint64_t SoftExtended::Mantissa() const {
  switch (kind_) {
    case Kind::Zero:
      return 0;
    case Kind::Infinite:
      return std::uint64_t{1} << 63;
    case Kind::NaN:
    case Kind::Finite:
      break;
  }
  return mantissa_;
}

std::uint16_t SoftExtended::SignAndExponent() const {
  std::uint16_t biased = 0;
  switch (kind_) {
    case Kind::Zero:
      break;
    case Kind::Infinite:
    case Kind::NaN:
      biased = 0x7FFF;
      break;
    case Kind::Finite:
      // A subnormal keeps the biased exponent 0.
      biased = (mantissa_ >> 63) != 0 ? static_cast<std::uint16_t>(exponent_ + 63 + 16383) : 0;
      break;
  }
  return static_cast<std::uint16_t>((negative_ ? 0x8000 : 0) | biased);
}

}  // namespace ocenium
