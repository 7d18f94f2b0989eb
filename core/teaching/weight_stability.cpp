#include "core/teaching/weight_stability.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>

#include "core/model/conversions.h"
#include "core/model/names.h"
#include "core/numbers/extended.h"
#include "core/numbers/number_text.h"

namespace ocenium {

namespace {

// Estimates up to 100 times coefficients up to 10^18, summed over 20 criteria, stay far
// below 2^127.
__extension__ typedef __int128 Int128;

constexpr auto kPrimes = std::to_array<int>({2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                             43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97});
constexpr std::size_t kDims = kPrimes.size();
using Vector = std::array<Int128, kDims>;

// ln p for each prime, each the extended number nearest to it (as the C library's logl gives):
// the mantissa and the exponent of its lowest bit.
struct Logarithm {
  std::uint64_t mantissa;
  int exponent;
};
constexpr auto kLogarithms = std::to_array<Logarithm>({
    {0xb17217f7d1cf79acull, -64}, {0x8c9f53d5681854bcull, -63}, {0xce020fbf6c699b58ull, -63},
    {0xf913957192d2baa4ull, -63}, {0x99771dbbf9ba5dbeull, -62}, {0xa42821598c6287f4ull, -62},
    {0xb5535e0fd3fbce78ull, -62}, {0xbc71b03025996390ull, -62}, {0xc8abefee8d9f8049ull, -62},
    {0xd781c65e6ff0f5ebull, -62}, {0xdbc67244895acf89ull, -62}, {0xe7194771d63de9bdull, -62},
    {0xedab2a2c75626d5eull, -62}, {0xf0b780b0a76088b3ull, -62}, {0xf668d17c8785b2cdull, -62},
    {0xfe19434111e555a4ull, -62}, {0x827b2fce394bc5b5ull, -61}, {0x838c47589360670eull, -61},
    {0x868cd78940896b05ull, -61}, {0x8867dfa126b647aeull, -61}, {0x894b7199117f319bull, -61},
    {0x8bd2844d7d8b97f7ull, -61}, {0x8d67246b17240cf1ull, -61}, {0x8fa2e8bd7457b1c6ull, -61},
    {0x926408472a5fc008ull, -61},
});
static_assert(kLogarithms.size() == kDims, "one logarithm for each prime");

Int128 Abs(Int128 x) { return x < 0 ? -x : x; }

Int128 Gcd(Int128 a, Int128 b) {
  a = Abs(a);
  b = Abs(b);
  while (b != 0) {
    const Int128 r = a % b;
    a = b;
    b = r;
  }
  return a;
}

std::string Int128Text(Int128 x) {
  if (x == 0) return "0";
  const bool negative = x < 0;
  std::string digits;
  for (Int128 v = Abs(x); v > 0; v /= 10)
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
  return negative ? "-" + digits : digits;
}

// A coefficient as digits over 10^decimals.
struct ExactDecimal {
  Int128 digits = 0;
  int decimals = 0;
};

// A coefficient in the grammar StrToFloat reads (ScanDecimal), exactly; nullopt for a text
// StrToFloat refuses, a negative one, or one with too many digits for the exact count.
std::optional<ExactDecimal> ParseExact(const std::string& text, char separator) {
  const std::optional<DecimalText> number = ScanDecimal(text, separator);
  if (!number || number->negative) return std::nullopt;
  std::string mantissa = std::string(number->integral) + std::string(number->fraction);
  std::int64_t fraction = static_cast<std::int64_t>(number->fraction.size());

  // Leading and trailing zeros carry nothing.
  const std::size_t first = mantissa.find_first_not_of('0');
  if (first == std::string::npos) return ExactDecimal{};
  mantissa.erase(0, first);
  while (mantissa.back() == '0') {
    mantissa.pop_back();
    --fraction;
  }
  std::int64_t decimals = fraction - number->exponent;
  // Checked before the zeros are written: a large exponent would ask for billions of them.
  const auto digitLimit = static_cast<std::int64_t>(kStabilityMaxDecimals) + 1;
  if (decimals > kStabilityMaxDecimals ||
      static_cast<std::int64_t>(mantissa.size()) + std::max<std::int64_t>(-decimals, 0) >
          digitLimit) {
    return std::nullopt;
  }
  if (decimals < 0) {
    mantissa.append(static_cast<std::size_t>(-decimals), '0');
    decimals = 0;
  }
  ExactDecimal result;
  for (char c : mantissa) result.digits = result.digits * 10 + (c - '0');
  result.decimals = static_cast<int>(decimals);
  return result;
}

Int128 PowerOfTen(int exponent) {
  Int128 value = 1;
  for (int i = 0; i < exponent; ++i) value *= 10;
  return value;
}

// A crossing point or an end of (0, 1): an exact fraction, or an irrational number known to
// extended precision.
struct Point {
  bool rational = true;
  Int128 num = 0;
  Int128 den = 1;
  Extended approx;
};

Point Fraction(Int128 num, Int128 den) {
  const Int128 g = Gcd(num, den);
  Point p;
  p.num = num / g;
  p.den = den / g;
  p.approx = Extended::FromInt128(p.num) / Extended::FromInt128(p.den);
  return p;
}

Point Irrational(const Extended& value) {
  Point p;
  p.rational = false;
  p.approx = value;
  return p;
}

// a/b against c/d for a, c >= 0 and b, d > 0, by their continued fractions: no product can
// overflow.
int CompareFractions(Int128 a, Int128 b, Int128 c, Int128 d) {
  int sign = 1;
  for (;;) {
    const Int128 qa = a / b;
    const Int128 qc = c / d;
    if (qa != qc) return qa < qc ? -sign : sign;
    a -= qa * b;
    c -= qc * d;
    if (a == 0 || c == 0) {
      if (a == c) return 0;
      return a == 0 ? -sign : sign;
    }
    // a/b < c/d exactly when b/a > d/c.
    std::swap(a, b);
    std::swap(c, d);
    sign = -sign;
  }
}

int Compare(const Point& p, const Point& q) {
  if (p.rational && q.rational) return CompareFractions(p.num, p.den, q.num, q.den);
  if (p.approx == q.approx) return 0;
  return p.approx < q.approx ? -1 : 1;
}

// Scores along t, up to a common positive factor: f(t) = (1 - t) a + t b, where a and b are
// integer combinations of the basis (1 for the sum, the logarithms of the primes for the
// product). A product with a zero estimate is 0 for every t in (0, 1).
struct Line {
  Vector a{};
  Vector b{};
  bool zero = false;
};

class Lines {
 public:
  Lines(WeightedKind kind, std::vector<std::vector<int>> estimates, std::vector<Int128> weights,
        Int128 total)
      : kind_(kind), estimates_(std::move(estimates)), weights_(std::move(weights)), total_(total) {
    for (std::size_t d = 0; d < kDims; ++d) {
      logs_[d] = Extended::FromBinary(kLogarithms[d].mantissa, kLogarithms[d].exponent);
    }
  }

  std::size_t Count() const { return estimates_.size(); }

  // The scores at the coefficients as typed, times their common denominator.
  Line Typed(std::size_t i) const {
    Line line;
    for (std::size_t k = 0; k < weights_.size(); ++k) Add(line, line.a, i, k, weights_[k]);
    return line;
  }

  // The line of alternative i when criterion j's coefficient moves, times (total - p_j).
  Line Moving(std::size_t i, std::size_t j) const {
    Line line;
    for (std::size_t k = 0; k < weights_.size(); ++k) {
      if (k == j) {
        Add(line, line.b, i, k, total_ - weights_[j]);
      } else {
        Add(line, line.a, i, k, weights_[k]);
      }
    }
    return line;
  }

  // Sign of a combination: exact zero, otherwise exact for the sum and, for the product, the
  // sign of a non-zero sum of logarithms of primes.
  int Sign(const Vector& v) const {
    if (std::all_of(v.begin(), v.end(), [](Int128 x) { return x == 0; })) return 0;
    const Extended value = Value(v);
    const Extended zero;
    return value > zero ? 1 : (value < zero ? -1 : 0);
  }

  Extended Value(const Vector& v) const {
    if (kind_ == WeightedKind::Sum) return Extended::FromInt128(v[0]);
    Extended value;
    for (std::size_t d = 0; d < kDims; ++d) value += Extended::FromInt128(v[d]) * logs_[d];
    return value;
  }

 private:
  void Add(Line& line, Vector& into, std::size_t i, std::size_t k, Int128 factor) const {
    const int e = estimates_[i][k];
    if (kind_ == WeightedKind::Sum) {
      into[0] += factor * e;
      return;
    }
    if (e <= 0) {
      line.zero = true;
      return;
    }
    int rest = e;
    for (std::size_t d = 0; d < kDims && rest > 1; ++d) {
      while (rest % kPrimes[d] == 0) {
        into[d] += factor;
        rest /= kPrimes[d];
      }
    }
  }

  WeightedKind kind_;
  std::vector<std::vector<int>> estimates_;  // [alternative][criterion]
  std::vector<Int128> weights_;              // p_k, with sum `total_`
  Int128 total_;
  std::array<Extended, kDims> logs_{};
};

Vector Difference(const Vector& x, const Vector& y) {
  Vector d{};
  for (std::size_t k = 0; k < kDims; ++k) d[k] = x[k] - y[k];
  return d;
}

// Alternative a ahead of b when its score is higher, or equal with a lower number.
bool Ahead(const Lines& lines, const Line& la, const Line& lb, int a, int b) {
  if (la.zero || lb.zero) return lb.zero && (!la.zero || a < b);
  const int sign = lines.Sign(Difference(la.a, lb.a));
  return sign > 0 || (sign == 0 && a < b);
}

// Where a stays ahead of b as t moves: an interval around the typed coefficient.
struct End {
  bool bounded = false;  // false: the end of (0, 1)
  Point at;
  bool closed = false;
};
struct PairRange {
  End low;
  End high;
};

PairRange RangeOf(const Lines& lines, const Line& la, const Line& lb, int a, int b,
                  const Point& typed) {
  PairRange range;
  if (la.zero || lb.zero) return range;     // a zero product stays 0: nothing crosses
  const Vector x = Difference(la.a, lb.a);  // f_a - f_b at t = 0
  const Vector y = Difference(la.b, lb.b);  // and at t = 1
  const int sx = lines.Sign(x);
  const int sy = lines.Sign(y);
  if (sx >= 0 && sy >= 0) return range;
  if (sx <= 0 && sy <= 0) {
    // Only a numerically undecidable product gets here: claim no more than the typed point.
    range.low = {true, typed, true};
    range.high = {true, typed, true};
    return range;
  }
  // The crossing t* = x / (x - y). Proportional combinations give a fraction; otherwise the
  // independence of the logarithms makes t* irrational.
  const Int128 gx = std::accumulate(x.begin(), x.end(), Int128{0}, Gcd);
  const Int128 gy = std::accumulate(y.begin(), y.end(), Int128{0}, Gcd);
  bool proportional = true;
  for (std::size_t d = 0; d < kDims && proportional; ++d) {
    proportional = x[d] / gx == -(y[d] / gy);
  }
  Point crossing;
  if (proportional) {
    crossing = Fraction(gx, gx + gy);
  } else {
    const Extended vx = lines.Value(x);
    const Extended vy = lines.Value(y);
    crossing = Irrational(vx / (vx - vy));
  }
  const End end{true, crossing, a < b};
  if (sx > 0) {
    range.high = end;
  } else {
    range.low = end;
  }
  return range;
}

// Narrows `into` to `with`; `tying` collects who sets an end.
struct Bounds {
  End low;
  End high;
  std::vector<int> lowTying;
  std::vector<int> highTying;
};

void NarrowLow(Bounds& bounds, const End& end, int who) {
  if (!end.bounded) return;
  const int order = bounds.low.bounded ? Compare(end.at, bounds.low.at) : 1;
  if (order > 0) {
    bounds.low = end;
    bounds.lowTying = {who};
  } else if (order == 0) {
    bounds.low.closed = bounds.low.closed && end.closed;
    bounds.lowTying.push_back(who);
  }
}

void NarrowHigh(Bounds& bounds, const End& end, int who) {
  if (!end.bounded) return;
  const int order = bounds.high.bounded ? Compare(end.at, bounds.high.at) : -1;
  if (order < 0) {
    bounds.high = end;
    bounds.highTying = {who};
  } else if (order == 0) {
    bounds.high.closed = bounds.high.closed && end.closed;
    bounds.highTying.push_back(who);
  }
}

// `scaled` / 10^kStabilityDigits as decimal text.
std::string ScaledText(Int128 scaled, char separator) {
  const Int128 unit = PowerOfTen(kStabilityDigits);
  std::string text = Int128Text(scaled / unit);
  std::string fraction = Int128Text(scaled % unit);
  fraction.insert(0, static_cast<std::size_t>(kStabilityDigits) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += separator + fraction;
  return text;
}

StabilityEnd MakeEnd(const End& end, bool isLow, char separator) {
  StabilityEnd out;
  const Point at = end.bounded ? end.at : Fraction(isLow ? 0 : 1, 1);
  out.closed = end.bounded && end.closed;
  out.value = at.approx.ToDouble();
  const Int128 unit = PowerOfTen(kStabilityDigits);
  Int128 scaled = 0;
  if (at.rational) {
    out.fraction = Int128Text(at.num) + "/" + Int128Text(at.den);
    const Int128 whole = at.num * unit;
    scaled = whole / at.den;
    out.shownExact = whole % at.den == 0;
    if (!out.shownExact && !isLow) ++scaled;
  } else {
    // Irrational: never on a shown digit. The margin keeps the rounding outward even when the
    // extended value sits a few units off in its last place.
    static const Extended margin = Extended::FromDecimal({false, "1", "", -9});
    const Extended x = at.approx * Extended::FromInt128(unit);
    scaled = isLow ? (x - margin).Floor() : (x + margin).Ceil();
  }
  scaled = std::clamp<Int128>(scaled, 0, unit);
  out.shown = ScaledText(scaled, separator);
  return out;
}

StabilityInterval MakeInterval(const Bounds& bounds, char separator, bool withTying) {
  StabilityInterval interval;
  interval.low = MakeEnd(bounds.low, true, separator);
  interval.high = MakeEnd(bounds.high, false, separator);
  if (withTying) {
    interval.low.tying = bounds.lowTying;
    interval.high.tying = bounds.highTying;
    std::sort(interval.low.tying.begin(), interval.low.tying.end());
    std::sort(interval.high.tying.begin(), interval.high.tying.end());
  }
  const auto square = [](const StabilityEnd& e) { return e.closed && e.shownExact; };
  interval.text = std::string(square(interval.low) ? "[" : "(") + interval.low.shown + "; " +
                  interval.high.shown + (square(interval.high) ? "]" : ")");
  return interval;
}

std::string TyingText(const StabilityEnd& end) {
  if (end.tying.empty()) return {};
  return "при " + std::string(end.shownExact ? "" : "≈") + end.shown + " с ней равна " +
         NameList(end.tying);
}

}  // namespace

bool StabilityWeightsSupported(const std::vector<std::string>& weightTexts, char separator) {
  return std::all_of(weightTexts.begin(), weightTexts.end(), [separator](const std::string& t) {
    return ParseExact(t, separator).has_value();
  });
}

StabilityReport WeightStability(WeightedKind kind, const AnalysisState& state,
                                const EstimatesTable& table,
                                const std::vector<std::string>& weightTexts, char separator) {
  const int n = Alternatives(state);
  const int m = Criteria(state);
  StabilityReport report;
  if (static_cast<int>(weightTexts.size()) != m || n == 0) return report;

  // The coefficients over their common power of ten.
  std::vector<ExactDecimal> decimals;
  int scale = 0;
  for (const std::string& text : weightTexts) {
    const std::optional<ExactDecimal> d = ParseExact(text, separator);
    if (!d) return report;
    decimals.push_back(*d);
    scale = std::max(scale, d->decimals);
  }
  std::vector<Int128> weights;
  Int128 total = 0;
  for (const ExactDecimal& d : decimals) {
    weights.push_back(d.digits * PowerOfTen(scale - d.decimals));
    total += weights.back();
  }

  std::vector<std::vector<int>> estimates(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= m; ++k) estimates[Index(i)].push_back(CellValue(table, k, i));
  }
  const Lines lines(kind, std::move(estimates), weights, total);

  // The order at the typed coefficients, picked best first as the ranking does.
  std::vector<Line> typed;
  for (std::size_t i = 0; i < lines.Count(); ++i) typed.push_back(lines.Typed(i));
  std::vector<bool> taken(lines.Count(), false);
  for (int pass = 0; pass < n; ++pass) {
    int chosen = 0;
    for (int i = 1; i <= n; ++i) {
      if (taken[Index(i)]) continue;
      if (chosen == 0 || Ahead(lines, typed[Index(i)], typed[Index(chosen)], i, chosen)) {
        chosen = i;
      }
    }
    taken[Index(chosen)] = true;
    report.order.push_back(chosen);
  }

  for (int j = 1; j <= m; ++j) {
    const Point at = Fraction(weights[Index(j)], total);
    std::vector<Line> moving;
    for (std::size_t i = 0; i < lines.Count(); ++i) moving.push_back(lines.Moving(i, Index(j)));

    Bounds first;
    Bounds whole;
    for (std::size_t x = 0; x < report.order.size(); ++x) {
      for (std::size_t y = x + 1; y < report.order.size(); ++y) {
        const int a = report.order[x];
        const int b = report.order[y];
        const PairRange range = RangeOf(lines, moving[Index(a)], moving[Index(b)], a, b, at);
        NarrowLow(whole, range.low, b);
        NarrowHigh(whole, range.high, b);
        if (x == 0) {
          NarrowLow(first, range.low, b);
          NarrowHigh(first, range.high, b);
        }
      }
    }

    CriterionStability item;
    item.criterion = j;
    item.weight = state.Weights[Index(j)];
    item.first = MakeInterval(first, separator, true);
    item.order = MakeInterval(whole, separator, false);
    std::string notes;
    for (const StabilityEnd* end : {&item.first.low, &item.first.high}) {
      const std::string note = TyingText(*end);
      if (!note.empty()) notes += (notes.empty() ? " (" : "; ") + note;
    }
    if (!notes.empty()) notes += ")";
    item.text = CriterionHeading(j, item.weight, separator) + ": первое место " +
                NameList({report.order.front()}) + " — " + item.first.text + notes +
                "; весь порядок — " + item.order.text + ".";
    report.criteria.push_back(std::move(item));
  }
  return report;
}

}  // namespace ocenium
