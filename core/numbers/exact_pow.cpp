#include "core/numbers/exact_pow.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/numbers/big_natural.h"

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
// always decides its rounding. Returns 0 when x^y is not an integer (here x^y > 1), a plain
// double rather than an optional, which costs a stall on the store in this hot path.
double ExactPower(std::uint32_t x, double y) {
  // y < 1, so y 16 is exact and below 16: most coefficients are not sixteenths.
  const double sixteenths = y * 16.0;
  if (sixteenths != static_cast<double>(static_cast<int>(sixteenths))) return 0.0;
  for (int e = 1; e <= 4; ++e) {
    const double scaled = std::ldexp(y, e);
    if (scaled != std::floor(scaled)) continue;
    std::uint64_t root = x;
    for (int i = 0; i < e; ++i) {
      bool square = false;
      root = SquareRootIfSquare(root, square);
      if (!square) return 0.0;
    }
    std::uint64_t power = 1;
    for (auto a = static_cast<int>(scaled); a > 0; --a) power *= root;
    return static_cast<double>(power);
  }
  return 0.0;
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

// The tables come from 80-digit decimals: python3 tests/core/numbers/make_pow_table.py --constants.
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
constexpr DoubleDouble kTwoToSixtyFourths[64] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.02c9a3e778061p+0, -0x1.19083535b085dp-56},
    {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55},
    {0x1.0874518759bc8p+0, 0x1.186be4bb284ffp-57},
    {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},
    {0x1.0e3ec32d3d1a2p+0, 0x1.03a1727c57b53p-59},
    {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54},
    {0x1.1429aaea92de0p+0, -0x1.32fbf9af1369ep-54},
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
    {0x1.1a35beb6fcb75p+0, 0x1.e5b4c7b4968e4p-55},
    {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54},
    {0x1.2063b88628cd6p+0, 0x1.dc775814a8495p-55},
    {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},
    {0x1.26b4565e27cddp+0, 0x1.2bd339940e9d9p-55},
    {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55},
    {0x1.2d285a6e4030bp+0, 0x1.0024754db41d5p-54},
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
    {0x1.33c08b26416ffp+0, 0x1.32721843659a6p-54},
    {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54},
    {0x1.3a7db34e59ff7p+0, -0x1.5e436d661f5e3p-56},
    {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},
    {0x1.4160a21f72e2ap+0, -0x1.ef3691c309278p-58},
    {0x1.44e086061892dp+0, 0x1.89b7a04ef80d0p-59},
    {0x1.486a2b5c13cd0p+0, 0x1.3c1a3b69062f0p-56},
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
    {0x1.4f9b2769d2ca7p+0, -0x1.4b309d25957e3p-54},
    {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55},
    {0x1.56f4736b527dap+0, 0x1.9bb2c011d93adp-54},
    {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},
    {0x1.5e76f15ad2148p+0, 0x1.ba6f93080e65ep-54},
    {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54},
    {0x1.6623882552225p+0, -0x1.bb60987591c34p-54},
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
    {0x1.6dfb23c651a2fp+0, -0x1.bbe3a683c88abp-57},
    {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55},
    {0x1.75feb564267c9p+0, -0x1.0245957316dd3p-54},
    {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},
    {0x1.7e2f336cf4e62p+0, 0x1.05d02ba15797ep-56},
    {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54},
    {0x1.868d99b4492edp+0, -0x1.fc6f89bd4f6bap-54},
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
    {0x1.8f1ae99157736p+0, 0x1.5cc13a2e3976cp-55},
    {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57},
    {0x1.97d829fde4e50p+0, -0x1.d185b7c1b85d1p-54},
    {0x1.9c49182a3f090p+0, 0x1.c7c46b071f2bep-56},
    {0x1.a0c667b5de565p+0, -0x1.359495d1cd533p-54},
    {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54},
    {0x1.a9e6b5579fdbfp+0, 0x1.0fac90ef7fd31p-54},
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
    {0x1.b33a2b84f15fbp+0, -0x1.2805e3084d708p-57},
    {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56},
    {0x1.bcc1e904bc1d2p+0, 0x1.23dd07a2d9e84p-55},
    {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},
    {0x1.c67f12e57d14bp+0, 0x1.2884dff483cadp-54},
    {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56},
    {0x1.d072d4a07897cp+0, -0x1.cbc3743797a9cp-54},
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
    {0x1.da9e603db3285p+0, 0x1.c2300696db532p-54},
    {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54},
    {0x1.e502ee78b3ff6p+0, 0x1.39e8980a9cc8fp-55},
    {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},
    {0x1.efa1bee615a27p+0, 0x1.dc7f486a4b6b0p-54},
    {0x1.f50765b6e4540p+0, 0x1.9d3e12dd8a18bp-54},
    {0x1.fa7c1819e90d8p+0, 0x1.74853f3a5931ep-55},
};
// ln 2 / 64 = kLn2By64High + kLn2By64Low to 2^-103, the high part with 43 bits: n kLn2By64High
// is exact for n < 2^10.
constexpr double kLn2By64High = 0x1.62e42fefa3800p-7;
constexpr double kLn2By64Low = 0x1.ef35793c76730p-51;
constexpr double kSixtyFourByLn2 = 0x1.71547652b82fep+6;
// Added and taken away, it rounds a double below 2^51 to an integer (round to nearest).
constexpr double kRoundingShift = 0x1.8p52;

// Relative error of the fast path, proven below 2^-71: t = y ln x is within 2^-101 and
// r = t - n ln 2 / 64 within 2^-92; the double-only part of exp(s) - 1 (from s^3 on, under
// 2^-24.5, within 12 roundings of 2^-53) within 2^-73; the sums of e and of the result add
// under 2^-74; the terms from s^9 on, under 2^-85, are left out; the table is within 2^-106;
// all over 2^(j / 64) >= 1. Taken 2^3 times larger.
constexpr double kFastError = 0x1p-68;

// x^y for x in 2..100 and y in [2^-60, 1), or 0 when the rounding is too close to call.
double FastPower(std::uint32_t x, double y) {
  const DoubleDouble ln = kLn[x];
  DoubleDouble t = TwoProduct(y, ln.hi);
  t.lo += y * ln.lo;  // 0 < t < 4.61

  // t = (64 k + j) ln 2 / 64 + s with n = 64 k + j the nearest integer to t 64 / ln 2, so
  // |s| <= ln 2 / 128 (a hair more for the roundings). n is found in the floating-point
  // unit, which keeps the integer conversion off the chain of dependent steps.
  const double nd = (t.hi * kSixtyFourByLn2 + kRoundingShift) - kRoundingShift;
  const int n = static_cast<int>(nd);  // 0 <= n < 426
  DoubleDouble r = TwoSum(t.hi, -nd * kLn2By64High);
  r = TwoSum(r.hi, r.lo + (t.lo - nd * kLn2By64Low));
  const double sh = r.hi;
  const double sl = r.lo;

  // exp(s) - 1 = s + s^2/2 + s^3 (1/6 + s/24 + ... + s^5/40320): the square to 2^-106 from
  // an exact product, the rest (under 2^-23.5) in doubles.
  // The polynomial in Estrin's order: pairs side by side, not one long chain of dependent
  // steps, so the processor overlaps them.
  DoubleDouble square = TwoProduct(sh, sh);
  const double s2 = square.hi;
  const double cube = s2 * sh *
                      (((0x1.5555555555555p-3 + sh * 0x1.5555555555555p-5) +
                        s2 * (0x1.1111111111111p-7 + sh * 0x1.6c16c16c16c17p-10)) +
                       (s2 * s2) * (0x1.a01a01a01a01ap-13 + sh * 0x1.a01a01a01a01ap-16));
  DoubleDouble e = TwoSum(sh, 0.5 * square.hi);
  e.lo += (0.5 * square.lo + sh * sl) + sl + cube;

  // x^y = 2^k 2^(j / 64) (1 + e).
  const DoubleDouble table = kTwoToSixtyFourths[n % 64];
  DoubleDouble te = TwoProduct(table.hi, e.hi);
  te.lo += table.hi * e.lo + table.lo * e.hi;
  DoubleDouble result = TwoSum(table.hi, te.hi);
  result.lo += table.lo + te.lo;
  result = FastTwoSum(result.hi, result.lo);
  const auto scale = static_cast<double>(1 << (n / 64));
  result = {result.hi * scale, result.lo * scale};

  // Both ends of the interval round to the same double, so the exact power does too.
  const double error = 2.0 * kFastError * result.hi;
  const double low = result.hi + (result.lo - error);
  const double high = result.hi + (result.lo + error);
  return low == high ? low : 0.0;
}

// ---- Slow path: fixed point on natural numbers of any size ------------------------------

// The operations below as values, which keeps the series readable.
BigNatural Sum(BigNatural a, const BigNatural& b) {
  a.Add(b);
  return a;
}

BigNatural Difference(BigNatural a, const BigNatural& b) {  // a >= b
  a.Subtract(b);
  return a;
}

BigNatural ProductBy(BigNatural a, std::uint64_t m) {
  a.MultiplyBy(m);
  return a;
}

BigNatural QuotientBy(BigNatural a, std::uint64_t d) {  // truncated
  a.DivideBy(d);
  return a;
}

BigNatural ShiftedLeft(BigNatural a, std::int64_t bits) {
  a.ShiftLeft(bits);
  return a;
}

BigNatural ShiftedRight(BigNatural a, std::int64_t bits) {  // truncated
  a.ShiftRight(bits);
  return a;
}

// a x 2^exponent rounded to the nearest double, ties to even (a > 0, far from overflow). Its
// top 127 bits carry any lower one in their last bit, far below the rounding's half.
double RoundToDouble(const BigNatural& a, std::int64_t exponent) {
  const auto [top, shift] = a.TopBits();
  int length = 0;
  for (BigNatural::U128 rest = top; rest != 0; rest >>= 1) ++length;
  if (length <= 53) {
    return std::ldexp(static_cast<double>(static_cast<std::uint64_t>(top)),
                      static_cast<int>(exponent + shift));
  }
  const int drop = length - 53;
  auto m = static_cast<std::uint64_t>(top >> drop);
  const bool half = ((top >> (drop - 1)) & 1U) != 0;
  const bool below = (top & ((BigNatural::U128{1} << (drop - 1)) - 1)) != 0;
  if (half && ((m & 1U) != 0 || below)) ++m;
  return std::ldexp(static_cast<double>(m), static_cast<int>(exponent + shift + drop));
}

// Values below are naturals over 2^bits; every error bound counts units of 2^-bits.
struct Approximation {
  BigNatural value;
  std::uint64_t error;
};

BigNatural FixedProduct(const BigNatural& a, const BigNatural& b, std::int64_t bits) {
  return ShiftedRight(BigNatural::Product(a, b), bits);
}

// 2 atanh(p / q) = ln((q + p) / (q - p)) for p / q <= 1/3. The quotient and its square are
// within 1 and 2 units, each term within 1.6 (the errors shrink by z^2 <= 1/9 a term), each
// divided term within 2.6; the terms left out after the first zero sum to under 2.3.
Approximation TwiceAtanh(std::uint64_t p, std::uint64_t q, std::int64_t bits) {
  const BigNatural z = QuotientBy(ShiftedLeft(BigNatural::FromInteger(p), bits), q);
  const BigNatural z2 = FixedProduct(z, z, bits);
  BigNatural sum;
  BigNatural term = z;
  std::uint64_t terms = 0;
  for (std::uint64_t i = 0; !term.IsZero(); ++i, ++terms) {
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
  BigNatural r = ShiftedRight(ProductBy(ln.value, mantissa), shift);
  std::uint64_t rError = ln.error + 1;
  // t = n ln 2 + r with 0 <= r < ln 2 (as computed).
  std::int64_t n = 0;
  while (r.Compare(ln2.value) >= 0) {
    r.Subtract(ln2.value);
    rError += ln2.error;
    ++n;
  }
  // exp(r) by its series: each term within 0.7 of the last's error plus 2 (two truncations),
  // so within 6.7; the terms left out sum to under 16; r's own error moves exp(r) < 2 by at
  // most 2.01 times as much.
  const BigNatural one = ShiftedLeft(BigNatural::FromInteger(1), bits);
  BigNatural sum = one;
  BigNatural term = one;
  std::uint64_t terms = 0;
  for (std::uint64_t i = 1;; ++i) {
    term = QuotientBy(FixedProduct(term, r, bits), i);
    if (term.IsZero()) break;
    sum = Sum(sum, term);
    ++terms;
  }
  // Twice the bound, for safety.
  const std::uint64_t error = 2 * (7 * terms + 16 + 3 * rError);
  const BigNatural errorValue = BigNatural::FromInteger(error);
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
  if (const double exact = ExactPower(x, exponent); exact != 0.0) return exact;
  if (x <= 100) {
    if (const double power = FastPower(x, exponent); power != 0.0) return power;
  }
  return SlowPower(x, exponent);
}

double PowBySeries(std::int32_t base, double exponent) {
  const auto x = static_cast<std::uint32_t>(base);
  if (const double exact = ExactPower(x, exponent); exact != 0.0) return exact;
  return SlowPower(x, exponent);
}

}  // namespace ocenium
