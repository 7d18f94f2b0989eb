#pragma once
// The weighted product's powers, correctly rounded, so that every processor and C library
// gives the same doubles: the C libraries' pow differ from one another by an ulp now and then.

#include <cstdint>

namespace ocenium {

/// base^exponent rounded to the nearest double (ties to even), for an integer base and an
/// exponent in (0, 1] (an importance coefficient: positive, the coefficients summing to 1).
/// As the C library: 0^y = +0, 1^y = 1, a negative base gives NaN unless y = 1. An exponent
/// outside (0, 1] gives NaN.
double PowCorrectlyRounded(std::int32_t base, double exponent);

/// The same power by the slow, many-digit path alone (which PowCorrectlyRounded takes when
/// its double-double result is too near a rounding boundary, or the base is beyond 100): for
/// the tests, as that path is rarely reached otherwise. base >= 2, exponent in [2^-60, 1).
double PowBySeries(std::int32_t base, double exponent);

}  // namespace ocenium
