/*
 * Gathers a body in a list of string pieces: a piece is regrown only while it stays within
 * kPieceBytes, and past that bytes go to a new piece instead of moving what is written. A writer
 * takes a span from room, fills it and calls commit with the bytes used, which trims the unused
 * tail; commit trims only the latest room, so each room needs its commit before the next. append
 * runs this loop, and take joins the pieces and empties the buffer.
 */
#include "http/body_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quorrin {

void BodyBuffer::reserve(std::size_t length) {
    if (pieces_.empty()) {
        pieces_.emplace_back().reserve(length);
    }
}

std::span<char> BodyBuffer::room(std::size_t count) {
    if (pieces_.empty()) {
        pieces_.emplace_back();
    }
    std::string* piece = &pieces_.back();
    const std::size_t used = piece->size();
    const std::size_t left = piece->capacity() - used;
    // Here a request is cut to the spare capacity, so callers may get fewer bytes than they asked
    // for.
    if (left < count && used + count > kPieceBytes) {
        if (left > 0) {
            count = left;  // fill this piece before the next
        } else {
            piece = &pieces_.emplace_back();
            piece->reserve(std::max(count, kPieceBytes));
        }
    }
    const std::size_t start = piece->size();
    piece->resize(start + count);
    size_ += count;
    roomSize_ = count;
    return {piece->data() + start, count};
}

void BodyBuffer::commit(std::size_t count) {
    count = std::min(count, roomSize_);
    std::string& piece = pieces_.back();
    piece.resize(piece.size() - (roomSize_ - count));
    size_ -= roomSize_ - count;
    roomSize_ = 0;
}

void BodyBuffer::append(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::span<char> to = room(bytes.size());
        std::memcpy(to.data(), bytes.data(), to.size());
        commit(to.size());
        bytes.remove_prefix(to.size());
    }
}

std::string BodyBuffer::take() {
    std::vector<std::string> pieces = std::exchange(pieces_, {});
    const std::size_t total = std::exchange(size_, 0);
    roomSize_ = 0;
    if (pieces.empty()) {
        return {};
    }
    std::string whole = std::move(pieces.front());
    if (pieces.size() == 1) {
        if (whole.capacity() / 2 > whole.size()) {
            whole.shrink_to_fit();  // an announced length the body did not reach
        }
        return whole;
    }
    whole.reserve(total);
    for (auto piece = pieces.begin() + 1; piece != pieces.end(); ++piece) {
        whole.append(*piece);
        // Each piece is freed as soon as it is copied.
        std::string().swap(*piece);
    }
    return whole;
}

}  // namespace quorrin
