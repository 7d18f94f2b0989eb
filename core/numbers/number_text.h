#pragma once
// The characters and the grammar of the numbers the program reads. The conversion to double
// and the exact decimal sum both scan with ScanDecimal, so a text one of them accepts the
// other accepts too: the coefficients dialog converts with one and sums with the other.

#include <cstdint>
#include <optional>
#include <string_view>

namespace ocenium {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// 0..15 for a hexadecimal digit of either case, else -1.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// Exponent digits stop counting once the exponent reaches this: any larger exponent puts the
/// number far outside a double, and the exact sum needs no more to tell such numbers apart
/// from 1.
inline constexpr std::int64_t kExponentLimit = 1'000'000'000'000'000;

/// A decimal number as written: value = (integral digits, fraction digits) x 10^(exponent -
/// fraction.size()).
struct DecimalText {
  bool negative = false;
  std::string_view integral;  ///< the digits before the separator, possibly none
  std::string_view fraction;  ///< the digits after it, possibly none
  std::int64_t exponent = 0;  ///< the written exponent, its magnitude below 10 x kExponentLimit
};

/// The decimal separator the program uses by default, from the locale's decimal point as UTF-8
/// text: that character when it is one ASCII character, else ',' (the conversions take one
/// byte, and a separator they cannot take must not make every number unreadable).
char DefaultDecimalSeparator(std::string_view decimalPoint);

/// Optional blanks, optional sign, digits, optional `separator` and digits (at least one digit
/// or the separator: a lone separator is 0), optional exponent ('E' or 'e', optional sign, at
/// least one digit), optional blanks. Blanks are spaces only. nullopt for any other text.
std::optional<DecimalText> ScanDecimal(std::string_view text, char separator);

}  // namespace ocenium
