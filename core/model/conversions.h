#pragma once
// Number <-> text conversions with the exact forms the program accepts and shows.
// Texts are UTF-8. The decimal separator is always an argument, never global state.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ocenium {

class EstimatesTable;

/// A text that does not convert. what() is the message shown to the user, e.g.
/// "'abc' is not a valid integer value"; it quotes QuotedStart of the text, so it is short and
/// holds no control character.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Leading blanks, then an optionally signed decimal number in the 32-bit range, or a
/// hexadecimal number with prefix "$", "x", "X", "0x" or "0X" read as 32-bit two's complement.
/// Nothing may follow. Throws ConversionError("'<quoted text>' is not a valid integer value").
std::int32_t StrToInt(std::string_view text);

/// The estimate of alternative `alternative` on criterion `criterion` (both from 1): the text
/// of cell (criterion, alternative) through StrToInt, read afresh every time.
std::int32_t CellValue(const EstimatesTable& table, int criterion, int alternative);

/// Optional blanks, sign, digits, `separator` and digits, exponent, optional blanks; read in
/// extended precision, then rounded to the nearest double.
/// Throws ConversionError("'<quoted text>' is not a valid floating point value").
double StrToFloat(std::string_view text, char separator);

/// General format, 15 significant digits; fixed notation for 1e-4 <= |x| < 1e15, otherwise
/// scientific ("1,5E-5"). No thousands separator.
std::string FloatToStr(double value, char separator);

std::string IntToStr(std::int64_t value);

}  // namespace ocenium
