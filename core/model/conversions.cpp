#include "core/model/conversions.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "core/document/visible_text.h"
#include "core/model/estimates_table.h"
#include "core/numbers/big_natural.h"
#include "core/numbers/extended.h"
#include "core/numbers/number_text.h"

namespace ocenium {

namespace {

[[noreturn]] void ThrowNotInteger(std::string_view text) {
  throw ConversionError("'" + QuotedStart(text) + "' is not a valid integer value");
}

[[noreturn]] void ThrowNotFloat(std::string_view text) {
  throw ConversionError("'" + QuotedStart(text) + "' is not a valid floating point value");
}

std::string U128Text(Extended::UInt128 value) {
  char buffer[40];
  char* end = buffer + sizeof buffer;
  char* at = end;
  while ((value >> 64) != 0) {
    *--at = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  }
  // The rest in 64 bits, where dividing is cheap.
  auto narrow = static_cast<std::uint64_t>(value);
  do {
    *--at = static_cast<char>('0' + static_cast<int>(narrow % 10));
    narrow /= 10;
  } while (narrow != 0);
  return {at, end};
}

// A finite non-zero |value| to 15 significant digits, correctly rounded (ties to even) from
// its exact decimal expansion: the digits, trailing zeros kept, and the power of ten of the
// first one.
std::pair<std::string, int> FifteenDigits(double value) {
  const auto bits = BitsOf(value);
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int binaryExponent = -1074;
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    binaryExponent = biased - 1075;
  }
  std::string digits;
  int decimalExponent = 0;
  // Most numbers shown take 128-bit integers alone: value x 10^s for s <= 32, with about 17
  // digits, and whether anything is left below them.
  const int bitLength = 64 - std::countl_zero(mantissa);
  const int roughDecimal = ((bitLength - 1 + binaryExponent) * 30103) / 100000;  // ~log10
  const int scale = 16 - roughDecimal;
  if (binaryExponent >= 0 && binaryExponent <= 64) {
    digits = U128Text(Extended::UInt128{mantissa} << binaryExponent);
  } else if (binaryExponent < 0 && scale >= 0 && scale <= 32) {
    Extended::UInt128 scaled = mantissa;
    for (int i = 0; i < scale; ++i) scaled *= 5;
    const int shift = -binaryExponent - scale;  // value x 10^s = m 5^s / 2^shift
    bool rest = false;
    if (shift > 0) {
      rest = (scaled & ((Extended::UInt128{1} << shift) - 1)) != 0;
      scaled >>= shift;
    } else {
      scaled <<= -shift;
    }
    digits = U128Text(scaled);
    if (rest) digits.push_back('1');  // stands for the non-zero rest, far below the 15th digit
    decimalExponent = -scale - (rest ? 1 : 0);
  } else {
    // mantissa x 2^e is exactly (mantissa x 5^-e) x 10^e for a negative e.
    BigNatural exact = BigNatural::FromInteger(mantissa);
    if (binaryExponent >= 0) {
      exact.ShiftLeft(binaryExponent);
    } else {
      exact.MultiplyByPowerOfFive(-binaryExponent);
      decimalExponent = binaryExponent;
    }
    digits = exact.ToDecimal();
  }
  int exponent = static_cast<int>(digits.size()) - 1 + decimalExponent;
  constexpr std::size_t kShown = 15;
  if (digits.size() > kShown) {
    const char next = digits[kShown];
    const bool beyondHalf =
        next > '5' ||
        (next == '5' && (digits.find_first_not_of('0', kShown + 1) != std::string::npos ||
                         (digits[kShown - 1] - '0') % 2 != 0));
    digits.resize(kShown);
    if (beyondHalf) {
      std::size_t i = kShown;
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
      } else {
        ++digits[i - 1];
      }
    }
  }
  return {digits, exponent};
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
  // Read in extended precision, then round to the nearest double: a text halfway between two
  // doubles at extended precision rounds differently from a direct read.
  const double value = Extended::FromDecimal(*number).ToDouble();
  if (!std::isfinite(value)) ThrowNotFloat(text);
  return value;
}

std::string FloatToStr(double value, char separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";

  // 15 correctly rounded significant digits: d.dddddddddddddd x 10^exponent.
  std::string result = value < 0 ? "-" : "";
  auto [digits, exponent] = FifteenDigits(value);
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
