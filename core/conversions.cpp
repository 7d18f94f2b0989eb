#include "core/conversions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "core/estimates_table.h"
#include "core/number_text.h"
#include "core/visible_text.h"

namespace ocenium {

namespace {

// StrToFloat reads in the 80-bit extended format and then rounds to double; a text halfway
// between two doubles at extended precision rounds differently from a direct read. A port to a
// platform with another long double must fail here rather than read other coefficients.
static_assert(std::numeric_limits<long double>::digits == 64,
              "StrToFloat needs the 80-bit extended long double (64-bit mantissa)");

[[noreturn]] void ThrowNotInteger(std::string_view text) {
  throw ConversionError("'" + QuotedStart(text) + "' is not a valid integer value");
}

[[noreturn]] void ThrowNotFloat(std::string_view text) {
  throw ConversionError("'" + QuotedStart(text) + "' is not a valid floating point value");
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const std::string_view rest = text.substr(pos);

  // Hexadecimal: a prefix, then 1..8 significant hex digits, read as two's complement.
  std::size_t prefix = 0;
  if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
    prefix = 1;
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    prefix = 2;
  }
  if (prefix > 0) {
    const std::string_view digits = rest.substr(prefix);
    if (digits.empty()) ThrowNotInteger(text);
    std::uint64_t value = 0;
    for (char c : digits) {
      const int d = HexDigitValue(c);
      if (d < 0) ThrowNotInteger(text);
      value = value * 16 + static_cast<std::uint64_t>(d);
      if (value > 0xFFFFFFFFull) ThrowNotInteger(text);
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }

  std::size_t i = 0;
  bool negative = false;
  if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) {
    negative = rest[i] == '-';
    ++i;
  }
  if (i >= rest.size()) ThrowNotInteger(text);
  // The magnitude may reach 2^31 for a negative number.
  const std::uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
  std::uint64_t magnitude = 0;
  for (; i < rest.size(); ++i) {
    if (!IsDigit(rest[i])) ThrowNotInteger(text);
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(rest[i] - '0');
    if (magnitude > limit) ThrowNotInteger(text);
  }
  const std::int64_t value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(value);
}

std::int32_t CellValue(const EstimatesTable& table, int criterion, int alternative) {
  return StrToInt(table.Cell(criterion, alternative));
}

double StrToFloat(std::string_view text, char separator) {
  const std::optional<DecimalText> number = ScanDecimal(text, separator);
  if (!number) ThrowNotFloat(text);
  // The digits are passed on without the separator and the exponent adjusted instead, so the
  // number is read without depending on any locale.
  std::string normal = number->negative ? "-" : "";
  normal += number->integral;
  normal += number->fraction;
  if (number->integral.empty() && number->fraction.empty()) normal += '0';  // a lone separator
  normal += 'e';
  normal += std::to_string(number->exponent - static_cast<std::int64_t>(number->fraction.size()));
  // Read in extended precision, then round to the nearest double.
  const long double extended = std::strtold(normal.c_str(), nullptr);
  const double value = static_cast<double>(extended);
  if (!std::isfinite(value)) ThrowNotFloat(text);
  return value;
}

std::string FloatToStr(double value, char separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";

  // 15 correctly rounded significant digits: "d.dddddddddddddde[+-]x".
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));

  std::string result;
  std::size_t pos = 0;
  if (sci[pos] == '-') {
    result.push_back('-');
    ++pos;
  }
  std::string digits;
  std::size_t ePos = sci.find('e');
  for (std::size_t j = pos; j < ePos; ++j) {
    if (sci[j] != '.') digits.push_back(sci[j]);
  }
  int exponent = 0;
  std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                  exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  if (exponent >= -4 && exponent < 15) {
    if (exponent >= 0) {
      const auto integral = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= integral) {
        result += digits;
        result.append(integral - digits.size(), '0');
      } else {
        result += digits.substr(0, integral);
        result.push_back(separator);
        result += digits.substr(integral);
      }
    } else {
      result += "0";
      result.push_back(separator);
      result.append(static_cast<std::size_t>(-exponent - 1), '0');
      result += digits;
    }
    return result;
  }

  result.push_back(digits[0]);
  if (digits.size() > 1) {
    result.push_back(separator);
    result += digits.substr(1);
  }
  result += "E";
  result += std::to_string(exponent);  // "-5" carries its sign, a positive one has none
  return result;
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

}  // namespace ocenium
