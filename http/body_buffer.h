#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A response body as a fetch reads it, piece after piece straight into
// memory of its own. A body of announced length goes into one allocation of
// that length. A body of unknown length grows like a string up to
// kPieceBytes and then in further pieces of that size, which never move; they
// are joined once at the end, each freed as soon as it is copied. That join is
// the only copy, so such a body is held at most twice over, and one piece,
// where a string that doubles its buffer holds up to three times the body
// while it copies.
namespace quorrin {

class BodyBuffer {
  public:
    static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

    // Makes the first piece `length` bytes large, for a body that announced
    // its length.
    void reserve(std::size_t length);

    // Room for up to `count` more bytes at the end of the body, for a read
    // to fill: `count` bytes, or fewer when the last piece has less room
    // left. commit() then says how many the read put there; until it does,
    // the room counts as part of the body. Count must not be 0.
    [[nodiscard]] std::span<char> room(std::size_t count);
    // The room the last room() gave holds `count` bytes of the body (at most
    // its size); called once after each room().
    void commit(std::size_t count);
    // Copies `bytes` onto the end of the body.
    void append(std::string_view bytes);

    // Body bytes held.
    [[nodiscard]] std::size_t size() const { return size_; }

    // The whole body, joined. A body that ended well short of the length it
    // announced gives back its unused room. The buffer is empty afterwards,
    // also when joining fails for want of memory (std::bad_alloc).
    [[nodiscard]] std::string take();

  private:
    std::vector<std::string> pieces_;
    std::size_t size_ = 0;
    std::size_t roomSize_ = 0;
};

}  // namespace quorrin
