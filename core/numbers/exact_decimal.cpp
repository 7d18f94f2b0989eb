#include "core/numbers/exact_decimal.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/numbers/number_text.h"

namespace ocenium {

namespace {

// A decimal number: sign, digits least significant first (no zero at either end), and the
// power of ten of the lowest digit. Zero has no digits.
struct Decimal {
  bool negative = false;
  std::vector<std::uint8_t> digits;
  std::int64_t low = 0;

  bool IsZero() const { return digits.empty(); }
};

void Trim(Decimal& d) {
  const auto firstNonZero =
      std::find_if(d.digits.begin(), d.digits.end(), [](std::uint8_t x) { return x != 0; });
  d.low += firstNonZero - d.digits.begin();
  d.digits.erase(d.digits.begin(), firstNonZero);
  while (!d.digits.empty() && d.digits.back() == 0) d.digits.pop_back();
  if (d.digits.empty()) {
    d.negative = false;
    d.low = 0;
  }
}

// Exponents are clamped at kExponentLimit. Clamping can merge two absurd exponents into one,
// but both such numbers lie far outside a double; summing to 1 with them takes a negative
// coefficient, which the sign test refuses anyway.
std::optional<Decimal> Parse(std::string_view text, char separator) {
  const std::optional<DecimalText> number = ScanDecimal(text, separator);
  if (!number) return std::nullopt;
  Decimal d;
  d.negative = number->negative;
  for (auto digits : {number->fraction, number->integral}) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
      d.digits.push_back(static_cast<std::uint8_t>(*it - '0'));
    }
  }
  d.low = number->exponent - static_cast<std::int64_t>(number->fraction.size());
  Trim(d);
  return d;
}

// Magnitudes aligned at `low`: -1, 0 or 1 as |a| <, ==, > |b|.
int CompareMagnitudes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t k = a.size(); k-- > 0;) {
    if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
  }
  return 0;
}

// Digits of `d` shifted so that index 0 is the power `low` (low <= d.low).
std::vector<std::uint8_t> Aligned(const Decimal& d, std::int64_t low) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(d.low - low), 0);
  out.insert(out.end(), d.digits.begin(), d.digits.end());
  return out;
}

Decimal Add(const Decimal& a, const Decimal& b) {
  if (a.IsZero()) return b;
  if (b.IsZero()) return a;
  const std::int64_t low = std::min(a.low, b.low);
  std::vector<std::uint8_t> x = Aligned(a, low);
  std::vector<std::uint8_t> y = Aligned(b, low);
  Decimal sum;
  sum.low = low;
  if (a.negative == b.negative) {
    sum.negative = a.negative;
    if (x.size() < y.size()) x.swap(y);
    int carry = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
      const int digit = x[k] + (k < y.size() ? y[k] : 0) + carry;
      sum.digits.push_back(static_cast<std::uint8_t>(digit % 10));
      carry = digit / 10;
    }
    if (carry != 0) sum.digits.push_back(static_cast<std::uint8_t>(carry));
  } else {
    const int order = CompareMagnitudes(x, y);
    if (order == 0) return {};
    if (order < 0) x.swap(y);
    sum.negative = order > 0 ? a.negative : b.negative;
    int borrow = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
      int digit = x[k] - (k < y.size() ? y[k] : 0) - borrow;
      borrow = digit < 0 ? 1 : 0;
      if (digit < 0) digit += 10;
      sum.digits.push_back(static_cast<std::uint8_t>(digit));
    }
  }
  Trim(sum);
  return sum;
}

}  // namespace

bool DecimalSumIsOne(const std::vector<std::string>& texts, char separator) {
  // Sum the texts and -1, and ask whether the total is zero.
  std::vector<Decimal> terms;
  terms.push_back(Decimal{true, {1}, 0});
  for (const std::string& text : texts) {
    std::optional<Decimal> term = Parse(text, separator);
    if (!term) return false;
    if (!term->IsZero()) terms.push_back(std::move(*term));
  }
  // Add from the lowest digit upwards. When the running sum has a non-zero digit below the
  // lowest digit of every term still to come, nothing can cancel it: the total is not zero.
  // Otherwise the running sum and the next term overlap, so no addition ever spans more
  // digits than the texts hold, however far apart their exponents are.
  std::stable_sort(terms.begin(), terms.end(),
                   [](const Decimal& a, const Decimal& b) { return a.low < b.low; });
  Decimal total;
  for (const Decimal& term : terms) {
    if (!total.IsZero() && total.low < term.low) return false;
    total = Add(total, term);
  }
  return total.IsZero();
}

}  // namespace ocenium
