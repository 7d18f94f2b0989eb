#pragma once
// Takes a fuzz input apart into the small choices and texts a target needs, in the same way
// under libFuzzer and in the replay of the saved inputs (no libFuzzer header needed).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ocenium::fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  bool Empty() const { return rest_.empty(); }

  /// One byte, 0 when the input is used up.
  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }

  /// A number in [low, high].
  int Between(int low, int high) {
    return low + static_cast<int>(Byte() % static_cast<unsigned>(high - low + 1));
  }

  /// Bytes up to the next `end` byte (which is dropped) or the end of the input.
  std::string Until(char end) {
    const std::size_t stop = rest_.find(end);
    std::string text(rest_.substr(0, stop));
    rest_.remove_prefix(stop == std::string_view::npos ? rest_.size() : stop + 1);
    return text;
  }

  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace ocenium::fuzz
