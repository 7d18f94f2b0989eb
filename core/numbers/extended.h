#pragma once
// The 80-bit extended format of the x87 (a 64-bit mantissa, a 15-bit exponent, subnormals
// below 2^-16382), each result rounded to the nearest value, ties to even. The scores and the
// coefficients read are defined by that format. SoftExtended computes it with integers alone,
// which gives the same doubles on every processor, whatever its long double is; Extended is
// what the core uses: where long double is that very format, the processor's own arithmetic,
// several times faster, with the rare conversions through SoftExtended; elsewhere, or with
// OCENIUM_SOFT_EXTENDED defined (the CMake option of that name), SoftExtended itself.

#include <array>
#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "core/numbers/number_text.h"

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

class SoftExtended {
 public:
  __extension__ typedef __int128 Int128;
  __extension__ typedef unsigned __int128 UInt128;

  /// +0.
  constexpr SoftExtended() = default;

  /// Exact: every double and every 64-bit integer has a 64-bit mantissa.
  static SoftExtended FromDouble(double value) {
    const std::uint64_t bits = BitsOf(value);
    const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF) return FromUnusualDouble(value);
    // Normal: the mantissa moved up to its top bit, nothing to round.
    SoftExtended x;
    x.kind_ = Kind::Finite;
    x.negative_ = (bits >> 63) != 0;
    x.mantissa_ = (bits | (std::uint64_t{1} << 52)) << 11;
    x.exponent_ = biased - 1075 - 11;
    return x;
  }
  static SoftExtended FromInteger(std::int64_t value) {
    if (value == 0) return {};
    SoftExtended x;
    x.kind_ = Kind::Finite;
    x.negative_ = value < 0;
    const std::uint64_t magnitude = x.negative_
                                        ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    x.mantissa_ = magnitude << shift;
    x.exponent_ = -shift;
    return x;
  }
  /// mantissa x 2^exponent, rounded.
  static SoftExtended FromBinary(std::uint64_t mantissa, int exponent);
  /// Rounded, as the x87 loads a 128-bit integer.
  static SoftExtended FromInt128(Int128 value);
  /// The decimal number correctly rounded, as the C library's strtold reads it on the x87:
  /// beyond the format's range it is an infinity or a zero of the number's sign.
  static SoftExtended FromDecimal(const DecimalText& number);
  /// The number the x87 keeps as these fields (see Mantissa and SignAndExponent).
  static SoftExtended FromBits(std::uint64_t mantissa, std::uint16_t signAndExponent);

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

  // The sums and products of finite numbers, which are nearly all, inline; the rest, with
  // the zeros, infinities and NaNs, in Add and Multiply.
  friend SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) {
    if (a.kind_ != Kind::Finite || b.kind_ != Kind::Finite) return Add(a, b);
    return AddFinite(a, b);
  }
  friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) { return a + -b; }
  friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) {
    if (a.kind_ != Kind::Finite || b.kind_ != Kind::Finite) return Multiply(a, b);
    return Round(a.negative_ != b.negative_, UInt128{a.mantissa_} * b.mantissa_,
                 std::int64_t{a.exponent_} + b.exponent_);
  }
  friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b);
  SoftExtended operator-() const {
    SoftExtended negated = *this;
    negated.negative_ = !negative_;
    return negated;
  }
  SoftExtended& operator+=(const SoftExtended& b) { return *this = *this + b; }

  /// IEEE comparison: a NaN is unordered, -0 equals +0.
  friend std::partial_ordering operator<=>(const SoftExtended& a, const SoftExtended& b);
  friend bool operator==(const SoftExtended& a, const SoftExtended& b) {
    return (a <=> b) == std::partial_ordering::equivalent;
  }

  /// The fields as the x87 keeps them in memory: the mantissa with its explicit leading bit,
  /// the biased exponent and the sign on top (for comparison with the hardware).
  std::uint64_t Mantissa() const;
  std::uint16_t SignAndExponent() const;

 private:
  enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };

  // The weight of the lowest bit of the smallest subnormal; the exponent of the top bit of
  // the largest finite number.
  static constexpr std::int64_t kLowestBit = -16445;
  static constexpr std::int64_t kHighestTop = 16383;

  // A rounded magnitude: mantissa x 2^exponent; the mantissa has its top bit set unless the
  // number is subnormal, then the exponent is the smallest. Bit 0 of the significand may stand
  // for "something non-zero below" when it is longer than 65 bits.
  static SoftExtended Round(bool negative, UInt128 significand, std::int64_t exponent) {
    const auto high = static_cast<std::uint64_t>(significand >> 64);
    if (high == 0) return RoundSlow(negative, significand, exponent);
    // The usual case, a product or a sum well inside the range: 1..64 low bits to round off,
    // all of them in the low half.
    const int shift = 64 - std::countl_zero(high);
    const std::int64_t lowest = exponent + shift;
    if (lowest < kLowestBit || lowest + 63 >= kHighestTop) {
      return RoundSlow(negative, significand, exponent);
    }
    const auto low = static_cast<std::uint64_t>(significand);
    std::uint64_t kept = static_cast<std::uint64_t>(significand >> shift);
    const std::uint64_t rest = shift == 64 ? low : low & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    SoftExtended x;
    x.kind_ = Kind::Finite;
    x.negative_ = negative;
    x.exponent_ = static_cast<std::int32_t>(lowest);
    if (rest > half || (rest == half && (kept & 1) != 0)) {
      if (++kept == 0) {
        kept = std::uint64_t{1} << 63;
        ++x.exponent_;
      }
    }
    x.mantissa_ = kept;
    return x;
  }
  static SoftExtended RoundSlow(bool negative, UInt128 significand, std::int64_t exponent);

  // a + b for finite a and b.
  static SoftExtended AddFinite(const SoftExtended& a, const SoftExtended& b) {
    // Each mantissa moved up to its top bit (a subnormal's is not there yet).
    const int shiftA = std::countl_zero(a.mantissa_);
    const int shiftB = std::countl_zero(b.mantissa_);
    std::uint64_t mx = a.mantissa_ << shiftA;
    std::uint64_t my = b.mantissa_ << shiftB;
    std::int64_t ex = std::int64_t{a.exponent_} - shiftA;
    std::int64_t ey = std::int64_t{b.exponent_} - shiftB;
    bool negative = a.negative_;
    if (ey > ex || (ey == ex && my > mx)) {
      std::swap(mx, my);
      std::swap(ex, ey);
      negative = b.negative_;
    }
    // 63 bits of room below each mantissa and one above for the carry.
    const UInt128 larger = UInt128{mx} << 63;
    UInt128 smaller = UInt128{my} << 63;
    const std::int64_t distance = ex - ey;
    if (distance >= 127) {
      smaller = 1;
    } else if (distance > 0) {
      const bool lost = (smaller & ((UInt128{1} << distance) - 1)) != 0;
      smaller = (smaller >> distance) | UInt128{lost};
    }
    if (a.negative_ == b.negative_) return Round(negative, larger + smaller, ex - 63);
    const UInt128 difference = larger - smaller;
    if (difference == 0) return {};
    return Round(negative, difference, ex - 63);
  }
  static SoftExtended Add(const SoftExtended& a, const SoftExtended& b);
  static SoftExtended Multiply(const SoftExtended& a, const SoftExtended& b);
  static SoftExtended Special(Kind kind, bool negative);
  static SoftExtended FromUnusualDouble(double value);
  double UnusualToDouble() const;

  Kind kind_ = Kind::Zero;
  bool negative_ = false;
  std::int32_t exponent_ = 0;
  std::uint64_t mantissa_ = 0;
};

// The x87 alone: the m68k's extended format has the same widths but other bits and subnormals.
#if !defined(OCENIUM_SOFT_EXTENDED) && (defined(__x86_64__) || defined(__i386__)) && \
    defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384
#define OCENIUM_NATIVE_EXTENDED 1
#else
#define OCENIUM_NATIVE_EXTENDED 0
#endif

#if OCENIUM_NATIVE_EXTENDED

static_assert(std::numeric_limits<long double>::digits == 64 &&
              std::numeric_limits<long double>::max_exponent == 16384);

/// SoftExtended's interface on the processor's long double: the same numbers, bit for bit
/// (tests/core/numbers/extended_test.cpp holds SoftExtended to the x87's results).
class Extended {
 public:
  using Int128 = SoftExtended::Int128;
  using UInt128 = SoftExtended::UInt128;

  constexpr Extended() = default;

  static Extended FromDouble(double value) { return Extended(value); }
  static Extended FromInteger(std::int64_t value) {
    return Extended(static_cast<long double>(value));
  }
  static Extended FromBinary(std::uint64_t mantissa, int exponent) {
    return FromSoft(SoftExtended::FromBinary(mantissa, exponent));
  }
  static Extended FromInt128(Int128 value) {
    // A 64-bit integer converts exactly; a wider one SoftExtended rounds.
    const auto narrow = static_cast<std::int64_t>(value);
    if (narrow == value) return FromInteger(narrow);
    return FromSoft(SoftExtended::FromInt128(value));
  }
  static Extended FromDecimal(const DecimalText& number) {
    return FromSoft(SoftExtended::FromDecimal(number));
  }

  double ToDouble() const { return static_cast<double>(value_); }
  Int128 Floor() const { return ToSoft().Floor(); }
  Int128 Ceil() const { return ToSoft().Ceil(); }
  bool IsNaN() const { return std::isnan(value_); }

  friend Extended operator+(Extended a, Extended b) { return Extended(a.value_ + b.value_); }
  friend Extended operator-(Extended a, Extended b) { return Extended(a.value_ - b.value_); }
  friend Extended operator*(Extended a, Extended b) { return Extended(a.value_ * b.value_); }
  friend Extended operator/(Extended a, Extended b) { return Extended(a.value_ / b.value_); }
  Extended operator-() const { return Extended(-value_); }
  Extended& operator+=(Extended b) {
    value_ += b.value_;
    return *this;
  }
  friend std::partial_ordering operator<=>(Extended a, Extended b) { return a.value_ <=> b.value_; }
  friend bool operator==(Extended a, Extended b) { return a.value_ == b.value_; }

  std::uint64_t Mantissa() const { return ToSoft().Mantissa(); }
  std::uint16_t SignAndExponent() const { return ToSoft().SignAndExponent(); }

  /// The same number in the other representation, through the bits the x87 keeps.
  static Extended FromSoft(const SoftExtended& x) {
    const std::uint64_t mantissa = x.Mantissa();
    const std::uint16_t top = x.SignAndExponent();
    std::array<unsigned char, sizeof(long double)> raw{};
    std::memcpy(raw.data(), &mantissa, sizeof mantissa);
    std::memcpy(raw.data() + sizeof mantissa, &top, sizeof top);
    Extended e;
    std::memcpy(&e.value_, raw.data(), sizeof e.value_);
    return e;
  }
  SoftExtended ToSoft() const {
    std::array<unsigned char, sizeof(long double)> raw{};
    std::memcpy(raw.data(), &value_, sizeof value_);
    std::uint64_t mantissa = 0;
    std::uint16_t top = 0;
    std::memcpy(&mantissa, raw.data(), sizeof mantissa);
    std::memcpy(&top, raw.data() + sizeof mantissa, sizeof top);
    return SoftExtended::FromBits(mantissa, top);
  }

 private:
  explicit Extended(long double value) : value_(value) {}

  long double value_ = 0;
};

#else

using Extended = SoftExtended;

#endif

}  // namespace ocenium
