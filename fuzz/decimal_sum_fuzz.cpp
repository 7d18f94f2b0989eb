// The exact decimal sum test of the importance coefficients: the answer does not depend on the
// order of the texts, on zeros appended to a fraction or on terms of zero added, and for short
// plain decimals it agrees with integer arithmetic on the scaled values.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/numbers/exact_decimal.h"
#include "fuzz/fuzz_input.h"

namespace {

using Texts = std::vector<std::string>;
__extension__ typedef __int128 Int128;  // wide enough for 25 values of 36 digits

// "0,25" -> 25 with 2 decimals, for texts of blanks, sign, up to 18 digits and the separator;
// the value scaled by 10^18, or nullopt for any other form.
std::optional<Int128> Scaled(const std::string& text, char separator) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  const std::size_t end = text.find_last_not_of(' ') + 1;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  Int128 value = 0;
  int fraction = -1;
  bool digits = false;
  for (; i < end; ++i) {
    if (text[i] == separator && fraction < 0) {
      fraction = 0;
    } else if (text[i] >= '0' && text[i] <= '9') {
      if (fraction >= 18) return std::nullopt;
      value = value * 10 + (text[i] - '0');
      if (value > static_cast<Int128>(1'000'000'000'000'000'000)) return std::nullopt;
      if (fraction >= 0) ++fraction;
      digits = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits && fraction < 0) return std::nullopt;
  for (int f = std::max(fraction, 0); f < 18; ++f) value *= 10;
  return negative ? -value : value;
}

// The fraction with one more zero, where the text ends in its digits.
std::string WithZero(const std::string& text, char separator) {
  if (text.find(separator) == std::string::npos || text.empty()) return text;
  const char last = text.back();
  if (!(last >= '0' && last <= '9') && last != separator) return text;
  if (text.find_first_of("eE") != std::string::npos) return text;
  return text + "0";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ocenium::fuzz::Input input(data, size);
  const char separator = (input.Byte() & 1) != 0 ? '.' : ',';
  Texts texts;
  while (!input.Empty() && texts.size() < 25) texts.push_back(input.Until(';'));
  const bool one = ocenium::DecimalSumIsOne(texts, separator);

  Texts reversed(texts.rbegin(), texts.rend());
  if (ocenium::DecimalSumIsOne(reversed, separator) != one) std::abort();
  Texts rotated = texts;
  if (!rotated.empty()) std::rotate(rotated.begin(), rotated.begin() + 1, rotated.end());
  if (ocenium::DecimalSumIsOne(rotated, separator) != one) std::abort();
  Texts padded;
  for (const std::string& text : texts) padded.push_back(WithZero(text, separator));
  if (ocenium::DecimalSumIsOne(padded, separator) != one) std::abort();
  Texts withZeros = texts;
  withZeros.push_back("0");
  withZeros.insert(withZeros.begin(), std::string(" -0") + separator + "000");
  if (ocenium::DecimalSumIsOne(withZeros, separator) != one) std::abort();

  Int128 sum = 0;
  bool plain = true;
  for (const std::string& text : texts) {
    const std::optional<Int128> value = Scaled(text, separator);
    if (!value) {
      plain = false;
      break;
    }
    sum += *value;
  }
  if (plain && one != (sum == static_cast<Int128>(1'000'000'000'000'000'000))) std::abort();
  return 0;
}
