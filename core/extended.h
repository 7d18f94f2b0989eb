#pragma once
// The 80-bit extended format of the x87 (a 64-bit mantissa, a 15-bit exponent, subnormals
// below 2^-16382), each result rounded to the nearest value, ties to even, computed with
// integers alone. The scores and the coefficients read are defined by that format; carrying
// it ourselves gives the same doubles on every processor, whatever its long double is.

#include <compare>
#include <cstdint>
#include <cstring>

#include "core/number_text.h"

namespace ocenium {

/// A double's bits and back (memcpy: std::bit_cast is missing from some standard libraries).
inline std::uint64_t BitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
inline double DoubleOfBits(std::uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

class Extended {
 public:
  __extension__ typedef __int128 Int128;
  __extension__ typedef unsigned __int128 UInt128;

  /// +0.
  constexpr Extended() = default;

  /// Exact: every double and every 64-bit integer has a 64-bit mantissa.
  static Extended FromDouble(double value) {
    const std::uint64_t bits = BitsOf(value);
    const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF) return FromUnusualDouble(value);
    // Normal: the mantissa moved up to its top bit, nothing to round.
    Extended x;
    x.kind_ = Kind::Finite;
    x.negative_ = (bits >> 63) != 0;
    x.mantissa_ = (bits | (std::uint64_t{1} << 52)) << 11;
    x.exponent_ = biased - 1075 - 11;
    return x;
  }
  static Extended FromInteger(std::int64_t value);
  /// mantissa x 2^exponent, rounded.
  static Extended FromBinary(std::uint64_t mantissa, int exponent);
  /// Rounded, as the x87 loads a 128-bit integer.
  static Extended FromInt128(Int128 value);
  /// The decimal number correctly rounded, as the C library's strtold reads it on the x87:
  /// beyond the format's range it is an infinity or a zero of the number's sign.
  static Extended FromDecimal(const DecimalText& number);

  /// Rounded to the nearest double, ties to even, as the x87 stores to a double: a
  /// too large value becomes an infinity, a tiny one a subnormal or zero.
  double ToDouble() const {
    const std::int32_t top = exponent_ + 63;
    if (kind_ != Kind::Finite || (mantissa_ >> 63) == 0 || top < -1022 || top > 1023) {
      return UnusualToDouble();
    }
    // A normal double: 53 of the 64 bits, rounded on the other 11.
    std::uint64_t kept = mantissa_ >> 11;
    const std::uint64_t rest = mantissa_ & 0x7FF;
    if (rest > 0x400 || (rest == 0x400 && (kept & 1) != 0)) ++kept;
    // A carry into bit 53 adds one to the exponent field through the addition; past the
    // largest double it makes the infinity's bits.
    const auto biased = static_cast<std::uint64_t>(top + 1022);
    return DoubleOfBits((std::uint64_t{negative_} << 63) + (biased << 52) + kept);
  }

  /// The nearest integers below and above; for finite values whose integer fits.
  Int128 Floor() const;
  Int128 Ceil() const;

  bool IsNaN() const { return kind_ == Kind::NaN; }

  friend Extended operator+(const Extended& a, const Extended& b);
  friend Extended operator-(const Extended& a, const Extended& b) { return a + -b; }
  friend Extended operator*(const Extended& a, const Extended& b);
  friend Extended operator/(const Extended& a, const Extended& b);
  Extended operator-() const {
    Extended negated = *this;
    negated.negative_ = !negative_;
    return negated;
  }
  Extended& operator+=(const Extended& b) { return *this = *this + b; }

  /// IEEE comparison: a NaN is unordered, -0 equals +0.
  friend std::partial_ordering operator<=>(const Extended& a, const Extended& b);
  friend bool operator==(const Extended& a, const Extended& b) {
    return (a <=> b) == std::partial_ordering::equivalent;
  }

  /// The fields as the x87 keeps them in memory: the mantissa with its explicit leading bit,
  /// the biased exponent and the sign on top (for comparison with the hardware).
  std::uint64_t Mantissa() const;
  std::uint16_t SignAndExponent() const;

 private:
  enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };

  // A rounded magnitude: mantissa x 2^exponent; the mantissa has its top bit set unless the
  // number is subnormal, then the exponent is the smallest.
  static Extended Round(bool negative, UInt128 significand, std::int64_t exponent);
  static Extended Special(Kind kind, bool negative);
  static Extended FromUnusualDouble(double value);
  double UnusualToDouble() const;

  Kind kind_ = Kind::Zero;
  bool negative_ = false;
  std::int32_t exponent_ = 0;
  std::uint64_t mantissa_ = 0;
};

}  // namespace ocenium
