/*
 * Arithmetic on natural numbers of any size, held as 32-bit limbs with the least significant
 * first. Zero is an empty vector and the top limb is never zero; BitLength and Compare depend on
 * this, so operations that could leave zero limbs on top end with Trim. Decimal text is converted
 * in blocks of nine digits. TopBits and Quotient reduce large values to one wide integer and a
 * binary exponent, with the lowest bit also recording whether anything non-zero was cut off.
 */
#include "core/numbers/big_natural.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace ocenium {

namespace {

constexpr std::uint32_t kBillion = 1'000'000'000;
constexpr std::uint32_t kTenPowers[] = {1,      10,      100,      1000,      10000,
                                        100000, 1000000, 10000000, 100000000, kBillion};
constexpr std::uint32_t kFiveTo13 = 1'220'703'125;  // the largest power of 5 in 32 bits

}  // namespace

// Expects digits only and does not check them. Each block of up to nine digits fits one limb:
// "12345678901" becomes 123456789, then times 100 plus 1. Leading zeros leave the number empty.
BigNatural BigNatural::FromDigits(std::string_view digits) {
  BigNatural n;
  n.limbs_.reserve(digits.size() / 9 + 1);
  std::size_t pos = 0;
  while (pos < digits.size()) {
    const std::size_t take = std::min<std::size_t>(9, digits.size() - pos);
    std::uint32_t chunk = 0;
    for (std::size_t i = 0; i < take; ++i) {
      chunk = chunk * 10 + static_cast<std::uint32_t>(digits[pos + i] - '0');
    }
    n.MultiplyBy(kTenPowers[take]);
    if (chunk != 0) {
      std::uint64_t carry = chunk;
      for (std::size_t i = 0; i < n.limbs_.size() && carry != 0; ++i) {
        carry += n.limbs_[i];
        n.limbs_[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
      }
      // Also stores the first non-zero block, when there are no limbs yet.
      if (carry != 0) n.limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    pos += take;
  }
  return n;
}

BigNatural BigNatural::FromInteger(std::uint64_t value) {
  BigNatural n;
  while (value != 0) {
    n.limbs_.push_back(static_cast<std::uint32_t>(value));
    value >>= 32;
  }
  return n;
}

BigNatural BigNatural::PowerOfTen(std::int64_t exponent) {
  BigNatural n = FromInteger(1);
  n.MultiplyByPowerOfTen(exponent);
  return n;
}

BigNatural BigNatural::Product(const BigNatural& a, const BigNatural& b) {
  BigNatural p;
  if (a.IsZero() || b.IsZero()) return p;
  p.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
  for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
      // Cannot overflow: the largest product plus the old limb plus the carry is exactly 2^64 - 1.
      carry += std::uint64_t{a.limbs_[i]} * b.limbs_[j] + p.limbs_[i + j];
      p.limbs_[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    // Plain assignment is enough, because earlier rows have not reached this limb.
    p.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
  }
  p.Trim();
  return p;
}

void BigNatural::Add(const BigNatural& other) {
  if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    carry += limbs_[i];
    if (i < other.limbs_.size()) carry += other.limbs_[i];
    limbs_[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
}

void BigNatural::MultiplyBy(std::uint64_t factor) {
  U128 carry = 0;
  for (std::uint32_t& limb : limbs_) {
    carry += U128{limb} * factor;
    limb = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  // The factor may have 64 bits, so up to two more limbs can remain in the carry.
  for (; carry != 0; carry >>= 32) limbs_.push_back(static_cast<std::uint32_t>(carry));
  Trim();
}

// Long division from the top limb down, rounding towards zero and dropping the remainder. The
// divisor must not be zero.
void BigNatural::DivideBy(std::uint64_t divisor) {
  U128 remainder = 0;
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    remainder = (remainder << 32) | limbs_[i];
    // The remainder was below the divisor before the next limb joined it, so this digit fits 32
    // bits.
    limbs_[i] = static_cast<std::uint32_t>(remainder / divisor);
    remainder %= divisor;
  }
  Trim();
}

// For exponent 30 this multiplies twice by 5^13 and once by 5^4 = 625. Exponents of zero or less
// leave the number unchanged.
void BigNatural::MultiplyByPowerOfFive(std::int64_t exponent) {
  for (; exponent >= 13; exponent -= 13) MultiplyBy(kFiveTo13);
  std::uint32_t rest = 1;
  for (; exponent > 0; --exponent) rest *= 5;
  MultiplyBy(rest);
}

void BigNatural::MultiplyByPowerOfTen(std::int64_t exponent) {
  MultiplyByPowerOfFive(exponent);
  // 10^n is 5^n * 2^n, and the power of two costs only a shift.
  ShiftLeft(exponent);
}

void BigNatural::ShiftLeft(std::int64_t bits) {
  // Zero must return early: inserting limbs below would give it zero limbs and break the empty
  // form.
  if (limbs_.empty() || bits <= 0) return;
  const auto whole = static_cast<std::size_t>(bits / 32);
  const int part = static_cast<int>(bits % 32);
  // Without this test a whole-limb shift would shift a 32-bit value by 32, which is undefined.
  if (part != 0) {
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint32_t next = limb >> (32 - part);
      limb = (limb << part) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  limbs_.insert(limbs_.begin(), whole, 0);
}

// Bits shifted out are lost, so the result is rounded down.
void BigNatural::ShiftRight(std::int64_t bits) {
  if (bits <= 0) return;
  const auto whole = static_cast<std::size_t>(bits / 32);
  if (whole >= limbs_.size()) {
    limbs_.clear();
    return;
  }
  limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
  const int part = static_cast<int>(bits % 32);
  if (part != 0) {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << (32 - part) : 0;
      limbs_[i] = (limbs_[i] >> part) | high;
    }
  }
  Trim();
}

std::int64_t BigNatural::BitLength() const {
  if (limbs_.empty()) return 0;
  // For 2^32 there are two limbs with 1 on top: 64 - 31 = 33 bits.
  return static_cast<std::int64_t>(limbs_.size()) * 32 - std::countl_zero(limbs_.back());
}

std::pair<BigNatural::U128, std::int64_t> BigNatural::TopBits() const {
  // The value is the first result times 2^shift; numbers of at most 127 bits come back exact, with
  // shift 0.
  const std::int64_t shift = std::max<std::int64_t>(BitLength() - 127, 0);
  U128 top = 0;
  bool lost = false;
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    const auto low = static_cast<std::int64_t>(i) * 32;  // the weight of this limb's bit 0
    for (int b = 31; b >= 0; --b) {
      if (((limbs_[i] >> b) & 1U) == 0) continue;
      const std::int64_t at = low + b;
      if (at >= shift) {
        top |= U128{1} << (at - shift);
      } else {
        // Bits are visited from the top down, so the first set bit below the cut settles it.
        lost = true;
        break;
      }
    }
    if (lost) break;
  }
  return {top | U128{lost}, shift};
}

// Binary long division; the value is the first result times 2 to the second. The denominator must
// not be zero.
std::pair<BigNatural::U128, std::int64_t> BigNatural::Quotient(BigNatural numerator,
                                                               BigNatural denominator) {
  // Scaled so that the quotient lies in [2^66, 2^68).
  const std::int64_t scale = denominator.BitLength() - numerator.BitLength() + 67;
  if (scale >= 0) {
    numerator.ShiftLeft(scale);
  } else {
    denominator.ShiftLeft(-scale);
  }
  // Lines the denominator up with quotient bit 67; the loop then halves it once per bit. The
  // halvings between comparisons only undo this shift, so they lose nothing.
  denominator.ShiftLeft(67);
  U128 quotient = 0;
  for (int bit = 67; bit >= 0; --bit) {
    if (numerator.Compare(denominator) >= 0) {
      numerator.Subtract(denominator);
      quotient |= U128{1} << bit;
    }
    denominator.ShiftRight(1);
  }
  // Bit 0 is known; a remainder is carried as one bit below it.
  return {(quotient << 1) | U128{!numerator.IsZero()}, -scale - 1};
}

// Divides repeatedly by 10^9 and collects the remainders, which come out lowest block first.
std::string BigNatural::ToDecimal() const {
  if (limbs_.empty()) return "0";
  std::vector<std::uint32_t> rest = limbs_;
  std::vector<std::uint32_t> chunks;  // base 10^9, least significant first
  while (!rest.empty()) {
    std::uint64_t remainder = 0;
    for (std::size_t i = rest.size(); i-- > 0;) {
      const std::uint64_t current = (remainder << 32) | rest[i];
      rest[i] = static_cast<std::uint32_t>(current / kBillion);
      remainder = current % kBillion;
    }
    chunks.push_back(static_cast<std::uint32_t>(remainder));
    while (!rest.empty() && rest.back() == 0) rest.pop_back();
  }
  std::string text = std::to_string(chunks.back());
  for (std::size_t i = chunks.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(chunks[i]);
    // Blocks below the top need their leading zeros: 5 and 42 give "5000000042".
    text.append(9 - part.size(), '0');
    text += part;
  }
  return text;
}

int BigNatural::Compare(const BigNatural& other) const {
  // Valid only because neither number has zero limbs on top.
  if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size() ? -1 : 1;
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i] ? -1 : 1;
  }
  return 0;
}

// Requires this number to be at least `other`, as Quotient ensures by comparing first; a final
// borrow would be dropped.
void BigNatural::Subtract(const BigNatural& other) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::int64_t current = std::int64_t{limbs_[i]} - borrow;
    if (i < other.limbs_.size()) current -= other.limbs_[i];
    borrow = current < 0 ? 1 : 0;
    limbs_[i] = static_cast<std::uint32_t>(current + (borrow << 32));
  }
  Trim();
}

void BigNatural::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

}  // namespace ocenium
