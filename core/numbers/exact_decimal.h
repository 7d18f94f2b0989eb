#pragma once
// Exact decimal arithmetic on typed numbers, for the importance coefficients' sum test:
// "0,7", "0,2" and "0,1" sum to exactly 1 as the user typed them, whatever binary doubles
// make of them.

#include <string>
#include <string_view>
#include <vector>

namespace ocenium {

/// True when the numbers written in `texts` (the forms StrToFloat accepts: blanks, sign,
/// digits, `separator`, digits, exponent, blanks) add up to exactly 1 in decimal arithmetic.
/// A text of any other form counts as "not 1". Works in memory proportional to the texts'
/// length, whatever their exponents (1E-99999999 does not spell out its zeros).
bool DecimalSumIsOne(const std::vector<std::string>& texts, char separator);

}  // namespace ocenium
