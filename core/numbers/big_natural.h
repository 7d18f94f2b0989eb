#pragma once
// Natural numbers of any size, for exact conversions between decimal text and binary
// floating point and for the many-digit powers: only what those need.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ocenium {

class BigNatural {
 public:
  __extension__ typedef unsigned __int128 U128;

  /// The value of a string of decimal digits.
  static BigNatural FromDigits(std::string_view digits);
  static BigNatural FromInteger(std::uint64_t value);
  static BigNatural PowerOfTen(std::int64_t exponent);

  static BigNatural Product(const BigNatural& a, const BigNatural& b);

  void Add(const BigNatural& other);
  void Subtract(const BigNatural& other);  // *this >= other
  void MultiplyBy(std::uint64_t factor);
  void MultiplyByPowerOfTen(std::int64_t exponent);
  void MultiplyByPowerOfFive(std::int64_t exponent);
  void DivideBy(std::uint64_t divisor);  // truncated; divisor != 0
  void ShiftLeft(std::int64_t bits);
  void ShiftRight(std::int64_t bits);  // truncated

  int Compare(const BigNatural& other) const;
  std::int64_t BitLength() const;
  bool IsZero() const { return limbs_.empty(); }

  /// The number as top x 2^shift: its top 127 bits, the lowest of them also set when any bit
  /// below is (for rounding).
  std::pair<U128, std::int64_t> TopBits() const;

  /// numerator / denominator (both non-zero) as quotient x 2^shift: a quotient of 67 or 68
  /// bits whose lowest bit is also set when the division leaves a remainder.
  static std::pair<U128, std::int64_t> Quotient(BigNatural numerator, BigNatural denominator);

  /// The decimal digits, without leading zeros ("0" for zero).
  std::string ToDecimal() const;

 private:
  void Trim();

  std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
};

}  // namespace ocenium
