#pragma once
// Messages built at compile time from the limits they state, so that a limit is written once and
// its message still is a plain constant text.

#include <array>
#include <cstddef>

namespace ocenium {

namespace message_text {

constexpr std::size_t DigitCount(unsigned long long value) {
  std::size_t count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

/// A text as an array with its terminating zero.
template <std::size_t N>
constexpr std::array<char, N> Text(const char (&text)[N]) {
  std::array<char, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = text[i];
  return out;
}

/// The decimal digits of `Value`, with a terminating zero.
template <unsigned long long Value>
constexpr std::array<char, DigitCount(Value) + 1> Number() {
  std::array<char, DigitCount(Value) + 1> out{};
  unsigned long long value = Value;
  for (std::size_t i = DigitCount(Value); i-- > 0;) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return out;
}

/// The parts one after another, each without its terminating zero, and one zero at the end.
template <std::size_t... N>
constexpr std::array<char, (N + ...) - sizeof...(N) + 1> Join(const std::array<char, N>&... parts) {
  std::array<char, (N + ...) - sizeof...(N) + 1> out{};
  std::size_t at = 0;
  const auto append = [&out, &at](const auto& part) {
    for (std::size_t i = 0; i + 1 < part.size(); ++i) out[at++] = part[i];
  };
  (append(parts), ...);
  return out;
}

}  // namespace message_text

}  // namespace ocenium
