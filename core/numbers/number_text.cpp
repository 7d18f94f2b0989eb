/*
 * Splits a number's text in one left-to-right pass, a single index moving over blanks, sign,
 * digits and exponent; the digit runs returned are views into the caller's text, which must
 * outlive them.
 */
#include "core/numbers/number_text.h"

namespace ocenium {

std::optional<DecimalText> ScanDecimal(std::string_view text, char separator) {
  std::size_t i = 0;
  const std::size_t size = text.size();
  const auto digitsFrom = [&](std::size_t start) {
    while (i < size && IsDigit(text[i])) ++i;
    return text.substr(start, i - start);
  };
  while (i < size && text[i] == ' ') ++i;

  DecimalText number;
  if (i < size && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
  number.integral = digitsFrom(i);
  bool sawSeparator = false;
  if (i < size && text[i] == separator) {
    ++i;
    sawSeparator = true;
    number.fraction = digitsFrom(i);
  }
  // "-" and "e5" stop here, while "5", ".5" and "5." pass.
  if (number.integral.empty() && !sawSeparator) return std::nullopt;

  if (i < size && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i >= size || !IsDigit(text[i])) return std::nullopt;
    for (; i < size && IsDigit(text[i]); ++i) {
      // A value just below the limit still takes one digit, so it stays under 10^16 and cannot
      // overflow; further digits are skipped but still consumed, or the end check would reject the
      // text.
      if (number.exponent < kExponentLimit)
        number.exponent = number.exponent * 10 + (text[i] - '0');
    }
    if (negativeExponent) number.exponent = -number.exponent;
  }
  while (i < size && text[i] == ' ') ++i;
  if (i != size) return std::nullopt;
  return number;
}

char DefaultDecimalSeparator(std::string_view decimalPoint) {
  if (decimalPoint.size() == 1 && static_cast<unsigned char>(decimalPoint[0]) < 0x80)
    return decimalPoint[0];
  return ',';
}

}  // namespace ocenium
