#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text/text.h"

// How a fuzz target reads its input: a few setting bytes first, then texts
// separated by zero bytes, which no text can hold anyway. Seeds are written
// the same way, so a page from the tests is a seed as it stands after its
// setting bytes.
namespace quorrin::fuzz {

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    // The next setting byte; 0 once the input is used up.
    [[nodiscard]] unsigned char byte() {
        if (rest_.empty()) {
            return 0;
        }
        const auto b = static_cast<unsigned char>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }

    // A small signed number from the next setting byte.
    [[nodiscard]] int smallInt() { return static_cast<signed char>(byte()); }

    // The bytes up to the next zero byte or the end, and past that zero.
    [[nodiscard]] Text text() {
        const std::size_t zero = rest_.find('\0');
        const std::string_view piece = rest_.substr(0, zero);
        rest_.remove_prefix(zero == std::string_view::npos ? rest_.size() : zero + 1);
        return Text(piece);
    }

    // Whatever is left, zero bytes included.
    [[nodiscard]] std::string_view rest() const { return rest_; }

  private:
    std::string_view rest_;
};

}  // namespace quorrin::fuzz
