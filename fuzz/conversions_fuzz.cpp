// The number conversions against a reference of their grammar written independently of them
// (regular expressions and plain string arithmetic), and FloatToStr -> StrToFloat.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <regex>
#include <string>

#include "core/model/conversions.h"
#include "fuzz/fuzz_input.h"

namespace {

// Digits without leading zeros ("" for zero).
std::string Significant(const std::string& digits) {
  return digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
}

// Whether decimal `a` (no leading zeros) is at most decimal `b`.
bool AtMost(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() < b.size() : a <= b;
}

// The value the integer grammar gives `text`, or nullopt when it is not in the grammar.
std::optional<std::int32_t> ReferenceInt(const std::string& text) {
  static const std::regex decimal("^ *([+-]?)([0-9]+)$");
  static const std::regex hex("^ *(\\$|x|X|0x|0X)([0-9a-fA-F]+)$");
  std::smatch m;
  if (std::regex_match(text, m, decimal)) {
    const std::string digits = Significant(m[2].str());
    const bool negative = m[1].str() == "-";
    if (!AtMost(digits, negative ? "2147483648" : "2147483647")) return std::nullopt;
    const long long magnitude = digits.empty() ? 0 : std::stoll(digits);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  }
  if (std::regex_match(text, m, hex)) {
    const std::string digits = Significant(m[2].str());
    if (digits.size() > 8) return std::nullopt;
    const unsigned long value = digits.empty() ? 0 : std::stoul(digits, nullptr, 16);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }
  return std::nullopt;
}

// The float grammar: blanks, sign, digits with the separator (at least one of the two), an
// optional exponent, blanks. Returns the text in C form for strtod, or nullopt.
std::optional<std::string> ReferenceFloatText(const std::string& text, char separator) {
  static const std::regex comma("^ *([+-]?)([0-9]*)(,([0-9]*))?([eE][+-]?[0-9]+)? *$");
  static const std::regex point("^ *([+-]?)([0-9]*)(\\.([0-9]*))?([eE][+-]?[0-9]+)? *$");
  std::smatch m;
  if (!std::regex_match(text, m, separator == '.' ? point : comma)) return std::nullopt;
  if (m[2].length() == 0 && !m[3].matched) return std::nullopt;
  std::string c = m[1].str() + "0" + m[2].str() + "." + m[4].str() + "0";
  std::string exponent = m[5].str();
  if (!exponent.empty()) {
    // strtod reads any exponent; very long ones only saturate.
    const bool negative = exponent[1] == '-';
    std::string digits = Significant(exponent.substr(exponent[1] == '+' || negative ? 2 : 1));
    if (digits.size() > 12) digits = "999999999999";
    c += std::string("e") + (negative ? "-" : "") + (digits.empty() ? "0" : digits);
  }
  return c;
}

void CheckInt(const std::string& text) {
  const std::optional<std::int32_t> expected = ReferenceInt(text);
  try {
    const std::int32_t value = ocenium::StrToInt(text);
    if (!expected || *expected != value) std::abort();
  } catch (const ocenium::ConversionError& e) {
    if (expected) std::abort();
    if (std::strlen(e.what()) > 200) std::abort();  // a short quote, whatever the text
  }
}

void CheckFloat(const std::string& text, char separator) {
  const std::optional<std::string> c = ReferenceFloatText(text, separator);
  try {
    const double value = ocenium::StrToFloat(text, separator);
    if (!c || !std::isfinite(value)) std::abort();
    // Rounded through extended precision, the value may differ from strtod's in the last bit.
    const double reference = std::strtod(c->c_str(), nullptr);
    if (value != reference && std::nextafter(value, reference) != reference) std::abort();
  } catch (const ocenium::ConversionError& e) {
    if (std::strlen(e.what()) > 200) std::abort();
    // Refused: not in the grammar, or too large for a double.
    if (c && std::fabs(std::strtod(c->c_str(), nullptr)) < std::numeric_limits<double>::max()) {
      std::abort();
    }
  }
}

// FloatToStr gives 15 significant digits that StrToFloat reads back to the nearest double of
// those digits, and printing that again gives the same text.
void CheckRoundTrip(double value, char separator) {
  if (!std::isfinite(value)) return;
  const std::string text = ocenium::FloatToStr(value, separator);
  double back = 0;
  try {
    back = ocenium::StrToFloat(text, separator);
  } catch (const ocenium::ConversionError&) {
    // Only the largest doubles print as 15 digits beyond the largest double
    // ("1,79769313486232E308"), which StrToFloat refuses as an overflow.
    if (std::fabs(value) < 1.797693134862315e308) std::abort();
    return;
  }
  if (ocenium::FloatToStr(back, separator) != text) std::abort();
  if (std::fabs(back - value) > std::fabs(value) * 1e-14) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ocenium::fuzz::Input input(data, size);
  const char separator = (input.Byte() & 1) != 0 ? '.' : ',';
  if (input.Rest().size() >= sizeof(double)) {
    double value = 0;
    std::memcpy(&value, input.Rest().data(), sizeof value);
    CheckRoundTrip(value, separator);
  }
  const std::string text(input.Rest());
  // std::regex recurses per character: the reference takes texts of a cell's length only.
  if (text.size() > 300) {
    try {
      ocenium::StrToInt(text);
    } catch (const ocenium::ConversionError&) {
    }
    return 0;
  }
  CheckInt(text);
  CheckFloat(text, separator);
  return 0;
}
