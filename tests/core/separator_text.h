#pragma once
// Number tests run under both decimal separators: expected texts are written with '#' for the
// separator in use and '~' for the other one.

#include <string>

namespace ocenium::test_support {

inline std::string WithSeparator(std::string text, char separator) {
  const char other = separator == ',' ? '.' : ',';
  for (char& c : text) {
    if (c == '#')
      c = separator;
    else if (c == '~')
      c = other;
  }
  return text;
}

}  // namespace ocenium::test_support
