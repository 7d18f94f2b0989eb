#pragma once
// Names of parameterised cases made from the values they test, for the cases that carry no name
// of their own. A test name takes only letters, digits and '_', so the other characters are
// spelled out: " 7" is "Space7", "-$1" is "MinusDollar1", "1,5" is "1Comma5", "" is "Empty";
// '#', the tests' stand-in for the separator in use, is "Sep", and Russian letters are written
// in Latin ones ("пять" is "pyat").

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace ocenium::test_support {

inline std::string TextName(std::string_view text) {
  static constexpr const char* kCyrillic[] = {
      "a", "b", "v", "g", "d", "e", "zh", "z",  "i",  "j",   "k", "l", "m", "n", "o",  "p",
      "r", "s", "t", "u", "f", "h", "c",  "ch", "sh", "sch", "",  "y", "",  "e", "yu", "ya"};
  if (text.empty()) return "Empty";
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= 'a' && byte <= 'z')) {
      name += static_cast<char>(byte);
      continue;
    }
    switch (byte) {
      case ' ':
        name += "Space";
        continue;
      case '\t':
        name += "Tab";
        continue;
      case '+':
        name += "Plus";
        continue;
      case '-':
        name += "Minus";
        continue;
      case '$':
        name += "Dollar";
        continue;
      case '#':
        name += "Sep";
        continue;
      case '~':
        name += "OtherSep";
        continue;
      case '.':
        name += "Point";
        continue;
      case ',':
        name += "Comma";
        continue;
      case '/':
        name += "Slash";
        continue;
      default:
        break;
    }
    // A two-byte UTF-8 sequence of the Russian alphabet, else the byte's code.
    if ((byte == 0xD0 || byte == 0xD1) && i + 1 < text.size()) {
      const unsigned code =
          ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      if (code >= 0x410 && code <= 0x44F) {
        std::string letter = kCyrillic[(code - 0x410) % 32];
        if (code < 0x430 && !letter.empty()) letter[0] = static_cast<char>(letter[0] - 'a' + 'A');
        name += letter;
        ++i;
        continue;
      }
    }
    char code[8];
    std::snprintf(code, sizeof code, "X%02X", byte);
    name += code;
  }
  return name;
}

// A double by its shortest exact text: 0.25 is "0Point25", -1e-05 is "Minus1eMinus05".
inline std::string NumberName(double value) {
  char text[32];
#if defined(__cpp_lib_to_chars)
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return TextName(std::string_view(text, static_cast<std::size_t>(end - text)));
#else
  // A standard library without floating-point to_chars (emscripten's): the fewest digits
  // that read back, fixed or scientific, whichever is shorter, as to_chars chooses.
  int digits = 1;
  for (; digits < 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  char scientific[32];
  std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
  const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
  std::snprintf(text, sizeof text, "%.*f", std::max(0, digits - 1 - exponent), value);
  return TextName(std::strlen(text) <= std::strlen(scientific) ? text : scientific);
#endif
}

// The separator a case runs under, as the end of its name.
inline std::string SeparatorName(char separator) { return separator == ',' ? "_Comma" : "_Point"; }

}  // namespace ocenium::test_support
