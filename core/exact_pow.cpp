#include "core/exact_pow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

// This file is compiled with -ffp-contract=off: the double-double steps below need every
// product and sum rounded on its own, as on a processor without fused multiply-add.

namespace ocenium {
namespace {

// ---- Exact results ----------------------------------------------------------------------

std::uint64_t SquareRootIfSquare(std::uint64_t v, bool& square) {
  auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(v)));
  while (root * root > v) --root;
  while ((root + 1) * (root + 1) <= v) ++root;
  square = root * root == v;
  return root;
}

// x^y is rational only when it is an integer: y = a / 2^e in lowest terms (a double's
// denominator is a power of two) and x a perfect 2^e-th power. As x < 2^31, e <= 4. Every
// other power is irrational, so neither a double nor halfway between two: enough precision
// always decides its rounding.
std::optional<double> ExactPower(std::uint32_t x, double y) {
  // y < 1, so y 16 is exact and below 16: most coefficients are not sixteenths.
  const double sixteenths = y * 16.0;
  if (sixteenths != static_cast<double>(static_cast<int>(sixteenths))) return std::nullopt;
  for (int e = 1; e <= 4; ++e) {
    const double scaled = std::ldexp(y, e);
    if (scaled != std::floor(scaled)) continue;
    std::uint64_t root = x;
    for (int i = 0; i < e; ++i) {
      bool square = false;
      root = SquareRootIfSquare(root, square);
      if (!square) return std::nullopt;
    }
    std::uint64_t power = 1;
    for (auto a = static_cast<int>(scaled); a > 0; --a) power *= root;
    return static_cast<double>(power);
  }
  return std::nullopt;
}

// ---- Fast path: double-double -----------------------------------------------------------

struct DoubleDouble {
  double hi;
  double lo;
};

DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

DoubleDouble FastTwoSum(double a, double b) {  // |a| >= |b|
  const double s = a + b;
  return {s, b - (s - a)};
}

// Dekker's exact product, without fused multiply-add.
DoubleDouble TwoProduct(double a, double b) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double ca = kSplitter * a;
  const double ah = ca - (ca - a);
  const double al = a - ah;
  const double cb = kSplitter * b;
  const double bh = cb - (cb - b);
  const double bl = b - bh;
  const double p = a * b;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// The tables come from 80-digit decimals: python3 tests/core/make_pow_table.py --constants.
constexpr DoubleDouble kLn[101] = {
    {0.0, 0.0},
    {0.0, 0.0},
    {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56},
    {0x1.193ea7aad030bp+0, -0x1.a256f99caabebp-54},
    {0x1.62e42fefa39efp+0, 0x1.abc9e3b39803fp-55},
    {0x1.9c041f7ed8d33p+0, 0x1.abf7dde94581dp-54},
    {0x1.cab0bfa2a2002p+0, 0x1.9136fea076849p-55},
    {0x1.f2272ae325a57p+0, 0x1.51bda525b3c98p-54},
    {0x1.0a2b23f3bab73p+1, 0x1.a06bb56359018p-53},
    {0x1.193ea7aad030bp+1, -0x1.a256f99caabebp-53},
    {0x1.26bb1bbb55516p+1, -0x1.f48ad494ea3e9p-53},
    {0x1.32ee3b77f374cp+1, -0x1.210e8d00cd605p-53},
    {0x1.3e116bcd39e7dp+1, -0x1.98e40f85bd797p-55},
    {0x1.485042b318c51p+1, -0x1.798231075c028p-59},
    {0x1.51cca16d7bba7p+1, 0x1.de580f094ce54p-53},
    {0x1.5aa16394d481fp+1, 0x1.341c89935864ap-59},
    {0x1.62e42fefa39efp+1, 0x1.abc9e3b39803fp-54},
    {0x1.6aa6bc1fa7f7ap+1, -0x1.8806831e3a1eap-54},
    {0x1.71f7b3a6b9186p+1, 0x1.932242d9c841dp-53},
    {0x1.78e360604b32cp+1, 0x1.c801ea5c4dca4p-53},
    {0x1.7f7427b73e391p+1, 0x1.40ee67e188c1ep-53},
    {0x1.85b2e946faeb1p+1, -0x1.426551dbdbd4bp-56},
    {0x1.8ba74773dc5c8p+1, -0x1.eb95508a5a5fdp-53},
    {0x1.9157dfdd1b3f0p+1, 0x1.22b0c01e4b5f9p-56},
    {0x1.96ca77c922cf9p+1, -0x1.30bfc76afc5dep-53},
    {0x1.9c041f7ed8d33p+1, 0x1.abf7dde94581dp-53},
    {0x1.a1094eaf01acdp+1, -0x1.a0d9989b54df1p-54},
    {0x1.a5ddfb8038490p+1, -0x1.ce09d9ac00782p-55},
    {0x1.aa85ad6964a23p+1, 0x1.13d14b7fbfe5cp-53},
    {0x1.af038cbcdfe1fp+1, -0x1.0a657d843e973p-53},
    {0x1.b35a6f90bd69bp+1, -0x1.8b6ca2c67f3bep-54},
    {0x1.b78ce48912b5ap+1, -0x1.dd1a2bb8f2588p-56},
    {0x1.bb9d3beb8c86bp+1, 0x1.6bc5ca07e04f0p-58},
    {0x1.bf8d8f4d5b8d1p+1, 0x1.b8bec61ba80b8p-58},
    {0x1.c35fc81b90df6p+1, -0x1.8e8a0518aa0edp-53},
    {0x1.c715a530ff3c5p+1, 0x1.7edac1877ca5bp-53},
    {0x1.cab0bfa2a2002p+1, 0x1.9136fea076849p-54},
    {0x1.ce328ee3ac7bdp+1, 0x1.bcbf4ad8ff007p-54},
    {0x1.d19c6c5c341a8p+1, 0x1.faf64da581958p-54},
    {0x1.d4ef968880dd6p+1, 0x1.28ee7a6d8d30ap-53},
    {0x1.d82d33b32720dp+1, 0x1.d99e915fef09ap-55},
    {0x1.db565458eac4ep+1, -0x1.514c8014b3185p-53},
    {0x1.de6bf542e3d2dp+1, -0x1.e5a6db8a10f43p-54},
    {0x1.e16f01614ec11p+1, 0x1.65d24b76061a1p-55},
    {0x1.e460536fc5443p+1, 0x1.49e3ebec18a0bp-53},
    {0x1.e740b76a3c9a4p+1, 0x1.33a4f557f8024p-53},
    {0x1.ea10ebd90426cp+1, -0x1.4c61570b87272p-54},
    {0x1.ecd1a2f90f0b6p+1, 0x1.6631ba90c7208p-53},
    {0x1.ef8383c50bb75p+1, -0x1.fb468af4895d6p-53},
    {0x1.f2272ae325a57p+1, 0x1.51bda525b3c98p-53},
    {0x1.f4bd2b7ac1bafp+1, 0x1.c2e234bf7104bp-54},
    {0x1.f7460ff5100ffp+1, 0x1.ab45068a36455p-55},
    {0x1.f9c25aaaea949p+1, -0x1.9af38fd7376f1p-53},
    {0x1.fc32868223cabp+1, -0x1.2e05685242159p-53},
    {0x1.fe97077c2130cp+1, -0x1.3e0939f48d1d9p-53},
    {0x1.0078259bafef3p+2, -0x1.25894f06154fbp-52},
    {0x1.019f5cb2a6c50p+2, -0x1.db5abc04e68cep-52},
    {0x1.02c15a1ad9a59p+2, -0x1.0929927207951p-53},
    {0x1.03de4c5c6464dp+2, 0x1.1589df791a34bp-52},
    {0x1.04f65f9c72979p+2, -0x1.256ec7a7c50f3p-52},
    {0x1.0609bdc65328bp+2, 0x1.37e1758999b14p-52},
    {0x1.07188eb126c0dp+2, -0x1.e4f424d03422ap-54},
    {0x1.0822f8427dcebp+2, -0x1.062a0900ab4a9p-53},
    {0x1.09291e8e3181bp+2, 0x1.0687d8f62f261p-53},
    {0x1.0a2b23f3bab73p+2, 0x1.a06bb56359018p-52},
    {0x1.0b29293942975p+2, 0x1.680af31842a87p-52},
    {0x1.0c234da4a23a6p+2, 0x1.a19f9953a8207p-52},
    {0x1.0d19af128112dp+2, 0x1.829d5cf86873dp-52},
    {0x1.0e0c6a0bbce39p+2, -0x1.2c8864511b873p-52},
    {0x1.0efb99d941abbp+2, -0x1.566ab26545f9bp-52},
    {0x1.0fe7589674121p+2, -0x1.a5d60101082cfp-52},
    {0x1.10cfbf424d6c9p+2, -0x1.4a1c6bcfe9d6dp-55},
    {0x1.11b4e5cf4573fp+2, -0x1.eb443951bd360p-61},
    {0x1.1296e33222fe6p+2, 0x1.9a7d47254233ap-53},
    {0x1.1375cd6fcab1dp+2, -0x1.f6138f0e86bfap-52},
    {0x1.1451b9aa2075cp+2, 0x1.6d66308d78114p-52},
    {0x1.152abc2c0e812p+2, 0x1.97a31a499e5a0p-56},
    {0x1.1600e874c323cp+2, -0x1.3c17dd36f9bdcp-52},
    {0x1.16d4514234e29p+2, 0x1.799edb9000c47p-55},
    {0x1.17a5089afb173p+2, -0x1.1e9fa66001399p-58},
    {0x1.18731fd788044p+2, 0x1.d5f0706737617p-52},
    {0x1.193ea7aad030bp+2, -0x1.a256f99caabebp-52},
    {0x1.1a07b02a69d65p+2, -0x1.0de9a1cf200bfp-52},
    {0x1.1ace48d62e482p+2, -0x1.87b74cb4a0e28p-52},
    {0x1.1b92809f665d4p+2, 0x1.2152e758b5433p-52},
    {0x1.1c5465ef8a30ap+2, -0x1.ee07529a7a4e7p-53},
    {0x1.1d1406ae9bd46p+2, 0x1.c776e7a9fa438p-52},
    {0x1.1dd1704923fd2p+2, 0x1.23782d6b604bdp-56},
    {0x1.1e8cafb5d7160p+2, -0x1.c0516bceba2f7p-52},
    {0x1.1f45d17ae8af6p+2, 0x1.c5bc097719d87p-53},
    {0x1.1ffce1b312c10p+2, 0x1.a478c739ac0aep-55},
    {0x1.20b1ec1255cbep+2, 0x1.517c64e75e3a6p-52},
    {0x1.2164fbea76874p+2, -0x1.70b76f0f50931p-53},
    {0x1.22161c2f3d670p+2, -0x1.86676122b9d53p-52},
    {0x1.22c5577a7bf99p+2, 0x1.3755ee0e74420p-54},
    {0x1.2372b80fdbce3p+2, 0x1.3bfbb2a1e1166p-54},
    {0x1.241e47e07a4f8p+2, 0x1.3a32b181e9a32p-53},
    {0x1.24c8108e54bf8p+2, 0x1.dee4b05265660p-59},
    {0x1.25701b6f8746ap+2, -0x1.bc648f31ec9b0p-52},
    {0x1.2616719161d2bp+2, 0x1.3c9a796287e10p-53},
    {0x1.26bb1bbb55516p+2, -0x1.f48ad494ea3e9p-52},
};
constexpr DoubleDouble kExpSixtyFourths[47] = {
    {0x1.656f00bf5796ap-1, 0x1.93e6dd6872d13p-55},  {0x1.6b0ff72deb89dp-1, -0x1.dabf5975c0c02p-57},
    {0x1.70c79eba33c07p-1, -0x1.58b71227465a1p-55}, {0x1.769652df22f7ep-1, 0x1.3445f7544e0efp-57},
    {0x1.7c7c70887763cp-1, -0x1.09aa682553231p-60}, {0x1.827a561889716p-1, -0x1.6b2eab63020c1p-57},
    {0x1.8890636e31f54p-1, 0x1.d9c29d8d982edp-56},  {0x1.8ebef9eac820bp-1, -0x1.797d4686c5393p-57},
    {0x1.95067c78379f2p-1, 0x1.f483a3e8cd60fp-55},  {0x1.9b674f8f2f3d8p-1, -0x1.51bfdbb129094p-55},
    {0x1.a1e1d93d687d0p-1, 0x1.e3a6bdaece8f9p-58},  {0x1.a876812c0877cp-1, -0x1.fd36226fadd44p-56},
    {0x1.af25b0a61a7b5p-1, -0x1.676a52a1a618bp-55}, {0x1.b5efd29f24c26p-1, 0x1.3d5fd7d70a5edp-56},
    {0x1.bcd553b9d7b62p-1, 0x1.6ad4c353465b0p-61},  {0x1.c3d6a24ed8222p-1, -0x1.e1e0a76cb0685p-55},
    {0x1.caf42e73a4c7ep-1, -0x1.b5beee8bcee31p-55}, {0x1.d22e6a0197c03p-1, -0x1.32ae7bdaf1116p-55},
    {0x1.d985c89d041a3p-1, 0x1.8798de3138a56p-57},  {0x1.e0fabfbc702a4p-1, -0x1.8d0e700fcfb65p-56},
    {0x1.e88dc6afecfc0p-1, -0x1.38e62149c16e2p-55}, {0x1.f03f56a88b5d8p-1, -0x1.bad3fd501a227p-55},
    {0x1.f80feabfeefa5p-1, -0x1.b60bbd08aac55p-55}, {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.04080ab55de39p+0, 0x1.7ab864b3e9045p-56},  {0x1.08205601127edp+0, -0x1.9c7d0bdf15160p-54},
    {0x1.0c49236829e8cp+0, -0x1.eb6980ce14da7p-55}, {0x1.1082b577d34edp+0, 0x1.f56c680678897p-54},
    {0x1.14cd4fc989cd6p+0, 0x1.1557a8671b89ep-54},  {0x1.192937074e0cdp+0, 0x1.a24f46336ea04p-54},
    {0x1.1d96b0eff0e79p+0, 0x1.e8ac7a4d3206cp-55},  {0x1.2216045b6f5cdp+0, -0x1.8c4a5df1ec7e5p-58},
    {0x1.26a7793f60164p+0, 0x1.5aeb9860044d0p-55},  {0x1.2b4b58b372c79p+0, 0x1.404dd9f031676p-54},
    {0x1.3001ecf601af7p+0, 0x1.7ab912c69ffebp-61},  {0x1.34cb8170b5835p+0, 0x1.6a7062465be33p-55},
    {0x1.39a862bd3c106p+0, 0x1.7dd1a79cbd0fcp-54},  {0x1.3e98deaa11dccp+0, -0x1.5722108fefcffp-54},
    {0x1.439d443f5f159p+0, -0x1.1c5b2e8735a43p-56}, {0x1.48b5e3c3e8186p+0, 0x1.9d9ef0eda6eabp-54},
    {0x1.4de30ec211e60p+0, 0x1.3b5223eca1712p-56},  {0x1.5325180cfacf7p+0, 0x1.b28b660a648dap-54},
    {0x1.587c53c5a7af0p+0, 0x1.3b0e93c017937p-55},  {0x1.5de9176045ff5p+0, 0x1.da89923298baap-55},
    {0x1.636bb9a983258p+0, 0x1.349cc31f7248dp-54},  {0x1.690492cbf9433p+0, -0x1.812833f7d6e43p-55},
    {0x1.6eb3fc55b1e76p+0, -0x1.2d8a6cc888d03p-54},
};
// ln 2 = kLn2High + kLn2Low to 2^-97, kLn2High with 43 bits: k kLn2High is exact for k < 2^10.
constexpr double kLn2High = 0x1.62e42fefa3800p-1;
constexpr double kLn2Low = 0x1.ef35793c76730p-45;

// Relative error of the fast path, proven below 2^-71: t = y ln x is within 2^-101 and
// r = t - k ln 2 within 2^-92; the double-only part of exp(s) - 1 (from s^3 on, under
// 2^-23.5, within 12 roundings of 2^-53) within 2^-73; the sums of e and of the result add
// under 2^-74; the terms from s^9 on, under 2^-81, are left out; the table is within 2^-106;
// all over exp(j / 64) >= 0.7. Taken 2^3 times larger.
constexpr double kFastError = 0x1p-68;

// x^y for x in 2..100 and y in [2^-60, 1), or nothing when the rounding is too close to call.
std::optional<double> FastPower(std::uint32_t x, double y) {
  const DoubleDouble ln = kLn[x];
  DoubleDouble t = TwoProduct(y, ln.hi);
  t.lo += y * ln.lo;  // 0 < t < 4.61

  // t = k ln 2 + j / 64 + s with |s| <= 1/128 (a little more for the rounding of t.hi). The
  // casts truncate values made positive: k and j are the nearest integers, or one off in a
  // tie's rounding, which only widens |s| a hair.
  const int k = static_cast<int>(t.hi * 0x1.71547652b82fep+0 + 64.5) - 64;
  const double kd = k;
  DoubleDouble r = TwoSum(t.hi, -kd * kLn2High);
  r = TwoSum(r.hi, r.lo + (t.lo - kd * kLn2Low));
  const int j = static_cast<int>(r.hi * 64.0 + 64.5) - 64;
  const DoubleDouble sSplit = TwoSum(r.hi, -j / 64.0);
  const double sh = sSplit.hi;
  const double sl = sSplit.lo + r.lo;

  // exp(s) - 1 = s + s^2/2 + s^3 (1/6 + s/24 + ... + s^5/40320): the square to 2^-106 from
  // an exact product, the rest (under 2^-23.5) in doubles.
  DoubleDouble square = TwoProduct(sh, sh);
  const double cube =
      sh * sh * sh *
      (0x1.5555555555555p-3 +
       sh * (0x1.5555555555555p-5 +
             sh * (0x1.1111111111111p-7 +
                   sh * (0x1.6c16c16c16c17p-10 +
                         sh * (0x1.a01a01a01a01ap-13 + sh * 0x1.a01a01a01a01ap-16)))));
  DoubleDouble e = TwoSum(sh, 0.5 * square.hi);
  e.lo += (0.5 * square.lo + sh * sl) + sl + cube;

  // x^y = 2^k exp(j / 64) (1 + e).
  const DoubleDouble table = kExpSixtyFourths[j + 23];
  DoubleDouble te = TwoProduct(table.hi, e.hi);
  te.lo += table.hi * e.lo + table.lo * e.hi;
  DoubleDouble result = TwoSum(table.hi, te.hi);
  result.lo += table.lo + te.lo;
  result = FastTwoSum(result.hi, result.lo);
  const auto scale = static_cast<double>(1 << k);
  result = {result.hi * scale, result.lo * scale};

  // Both ends of the interval round to the same double, so the exact power does too.
  const double error = 2.0 * kFastError * result.hi;
  const double low = result.hi + (result.lo - error);
  const double high = result.hi + (result.lo + error);
  if (low != high) return std::nullopt;
  return low;
}

// ---- Slow path: fixed point on natural numbers of any size ------------------------------

__extension__ typedef unsigned __int128 U128;
using Natural = std::vector<std::uint32_t>;  // least significant limb first, no leading zeros

void Trim(Natural& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

Natural FromInteger(std::uint64_t v) {
  Natural a;
  for (; v != 0; v >>= 32) a.push_back(static_cast<std::uint32_t>(v));
  return a;
}

int Compare(const Natural& a, const Natural& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

Natural Sum(const Natural& a, const Natural& b) {
  Natural s(std::max(a.size(), b.size()) + 1, 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    carry += (i < a.size() ? a[i] : 0ULL) + (i < b.size() ? b[i] : 0ULL);
    s[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  s.back() = static_cast<std::uint32_t>(carry);
  Trim(s);
  return s;
}

Natural Difference(const Natural& a, const Natural& b) {  // a >= b
  Natural d(a.size(), 0);
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t v = static_cast<std::int64_t>(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
    borrow = v < 0 ? 1 : 0;
    if (v < 0) v += std::int64_t{1} << 32;
    d[i] = static_cast<std::uint32_t>(v);
  }
  Trim(d);
  return d;
}

Natural Product(const Natural& a, const Natural& b) {
  if (a.empty() || b.empty()) return {};
  Natural p(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      carry += static_cast<std::uint64_t>(a[i]) * b[j] + p[i + j];
      p[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    p[i + b.size()] = static_cast<std::uint32_t>(carry);
  }
  Trim(p);
  return p;
}

Natural ProductBy(const Natural& a, std::uint64_t m) {
  Natural p(a.size() + 2, 0);
  U128 carry = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (i < a.size()) carry += static_cast<U128>(a[i]) * m;
    p[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  Trim(p);
  return p;
}

Natural QuotientBy(const Natural& a, std::uint64_t d) {  // truncated
  Natural q(a.size(), 0);
  U128 remainder = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    remainder = (remainder << 32) | a[i];
    q[i] = static_cast<std::uint32_t>(remainder / d);
    remainder %= d;
  }
  Trim(q);
  return q;
}

Natural ShiftedLeft(const Natural& a, std::int64_t bits) {
  if (a.empty()) return {};
  const auto limbs = static_cast<std::size_t>(bits / 32);
  const int rest = static_cast<int>(bits % 32);
  Natural s(a.size() + limbs + 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::uint64_t v = static_cast<std::uint64_t>(a[i]) << rest;
    s[i + limbs] |= static_cast<std::uint32_t>(v);
    s[i + limbs + 1] |= static_cast<std::uint32_t>(v >> 32);
  }
  Trim(s);
  return s;
}

Natural ShiftedRight(const Natural& a, std::int64_t bits) {  // truncated
  const auto limbs = static_cast<std::size_t>(bits / 32);
  if (limbs >= a.size()) return {};
  const int rest = static_cast<int>(bits % 32);
  Natural s(a.size() - limbs, 0);
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::uint64_t v = a[i + limbs];
    if (i + limbs + 1 < a.size()) v |= static_cast<std::uint64_t>(a[i + limbs + 1]) << 32;
    s[i] = static_cast<std::uint32_t>(v >> rest);
  }
  Trim(s);
  return s;
}

std::int64_t BitLength(const Natural& a) {
  if (a.empty()) return 0;
  std::int64_t bits = static_cast<std::int64_t>(a.size() - 1) * 32;
  for (std::uint32_t top = a.back(); top != 0; top >>= 1) ++bits;
  return bits;
}

bool BitSet(const Natural& a, std::int64_t bit) {
  const auto limb = static_cast<std::size_t>(bit / 32);
  return limb < a.size() && ((a[limb] >> (bit % 32)) & 1U) != 0;
}

bool AnyBitBelow(const Natural& a, std::int64_t bit) {
  for (std::int64_t i = 0; i < bit; ++i) {
    if (BitSet(a, i)) return true;
  }
  return false;
}

// a x 2^exponent rounded to the nearest double, ties to even (a > 0, far from overflow).
double RoundToDouble(const Natural& a, std::int64_t exponent) {
  const std::int64_t length = BitLength(a);
  if (length <= 53) {
    std::uint64_t m = 0;
    for (std::size_t i = a.size(); i-- > 0;) m = (m << 32) | a[i];
    return std::ldexp(static_cast<double>(m), static_cast<int>(exponent));
  }
  const std::int64_t drop = length - 53;
  const Natural top = ShiftedRight(a, drop);
  std::uint64_t m = 0;
  for (std::size_t i = top.size(); i-- > 0;) m = (m << 32) | top[i];
  if (BitSet(a, drop - 1) && ((m & 1U) != 0 || AnyBitBelow(a, drop - 1))) ++m;
  return std::ldexp(static_cast<double>(m), static_cast<int>(exponent + drop));
}

// Values below are naturals over 2^bits; every error bound counts units of 2^-bits.
struct Approximation {
  Natural value;
  std::uint64_t error;
};

Natural FixedProduct(const Natural& a, const Natural& b, std::int64_t bits) {
  return ShiftedRight(Product(a, b), bits);
}

// 2 atanh(p / q) = ln((q + p) / (q - p)) for p / q <= 1/3. The quotient and its square are
// within 1 and 2 units, each term within 1.6 (the errors shrink by z^2 <= 1/9 a term), each
// divided term within 2.6; the terms left out after the first zero sum to under 2.3.
Approximation TwiceAtanh(std::uint64_t p, std::uint64_t q, std::int64_t bits) {
  const Natural z = QuotientBy(ShiftedLeft(FromInteger(p), bits), q);
  const Natural z2 = FixedProduct(z, z, bits);
  Natural sum;
  Natural term = z;
  std::uint64_t terms = 0;
  for (std::uint64_t i = 0; !term.empty(); ++i, ++terms) {
    sum = Sum(sum, QuotientBy(term, 2 * i + 1));
    term = FixedProduct(term, z2, bits);
  }
  return {ShiftedLeft(sum, 1), 2 * (3 * terms + 3)};
}

// x^y for y = mantissa / 2^shift with `bits` fraction bits, or nothing when that is too few.
std::optional<double> PowerWithBits(std::uint32_t x, std::uint64_t mantissa, std::int64_t shift,
                                    std::int64_t bits) {
  const Approximation ln2 = TwiceAtanh(1, 3, bits);
  // ln x = k ln 2 + 2 atanh((x - 2^k) / (x + 2^k)) with 2^k <= x < 2^(k+1).
  std::uint64_t k = 0;
  while ((std::uint64_t{2} << k) <= x) ++k;
  Approximation ln{ProductBy(ln2.value, k), k * ln2.error};
  if (x != (std::uint64_t{1} << k)) {
    const Approximation rest =
        TwiceAtanh(x - (std::uint64_t{1} << k), x + (std::uint64_t{1} << k), bits);
    ln = {Sum(ln.value, rest.value), ln.error + rest.error};
  }
  // t = y ln x: y <= 1 scales the error down, the truncation adds a unit.
  Natural r = ShiftedRight(ProductBy(ln.value, mantissa), shift);
  std::uint64_t rError = ln.error + 1;
  // t = n ln 2 + r with 0 <= r < ln 2 (as computed).
  std::int64_t n = 0;
  while (Compare(r, ln2.value) >= 0) {
    r = Difference(r, ln2.value);
    rError += ln2.error;
    ++n;
  }
  // exp(r) by its series: each term within 0.7 of the last's error plus 2 (two truncations),
  // so within 6.7; the terms left out sum to under 16; r's own error moves exp(r) < 2 by at
  // most 2.01 times as much.
  const Natural one = ShiftedLeft(FromInteger(1), bits);
  Natural sum = one;
  Natural term = one;
  std::uint64_t terms = 0;
  for (std::uint64_t i = 1;; ++i) {
    term = QuotientBy(FixedProduct(term, r, bits), i);
    if (term.empty()) break;
    sum = Sum(sum, term);
    ++terms;
  }
  // Twice the bound, for safety.
  const std::uint64_t error = 2 * (7 * terms + 16 + 3 * rError);
  const Natural errorValue = FromInteger(error);
  const double low = RoundToDouble(Difference(sum, errorValue), n - bits);
  const double high = RoundToDouble(Sum(sum, errorValue), n - bits);
  if (low != high) return std::nullopt;
  return low;
}

double SlowPower(std::uint32_t x, double y) {
  int exponent = 0;
  const double fraction = std::frexp(y, &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const std::int64_t shift = 53 - static_cast<std::int64_t>(exponent);
  // x^y is irrational here (ExactPower), so some precision decides.
  for (std::int64_t bits = 192;; bits *= 2) {
    if (const std::optional<double> power = PowerWithBits(x, mantissa, shift, bits)) {
      return *power;
    }
  }
}

}  // namespace

double PowCorrectlyRounded(std::int32_t base, double exponent) {
  if (!(exponent > 0.0 && exponent <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
  if (exponent == 1.0) return base;
  if (base < 0) return std::numeric_limits<double>::quiet_NaN();
  if (base <= 1) return base;  // 0^y = +0 and 1^y = 1
  // 1 < x^y < 1 + 2^-54.9 for y < 2^-60 (ln x < 21.5): nearer to 1 than to the next double.
  if (exponent < 0x1p-60) return 1.0;
  const auto x = static_cast<std::uint32_t>(base);
  if (const std::optional<double> exact = ExactPower(x, exponent)) return *exact;
  if (x <= 100) {
    if (const std::optional<double> power = FastPower(x, exponent)) return *power;
  }
  return SlowPower(x, exponent);
}

double PowBySeries(std::int32_t base, double exponent) {
  const auto x = static_cast<std::uint32_t>(base);
  if (const std::optional<double> exact = ExactPower(x, exponent)) return *exact;
  return SlowPower(x, exponent);
}

}  // namespace ocenium
