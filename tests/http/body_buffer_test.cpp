#include "http/body_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace quorrin {
namespace {

// Bytes that differ from one position to the next, so a piece joined out of
// place or twice shows.
std::string bodyOf(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        body[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    }
    return body;
}

struct ReadCase {
    const char* name;
    std::size_t size;
    std::size_t asked;      // what each read asks room for
    std::size_t gives;      // what each read puts there at most
    std::size_t announced;  // 0: none
};

// Reads `body` as a fetch does: asks room, lets a read fill part of it,
// commits what the read gave.
std::string readThrough(BodyBuffer& buffer, const std::string& body, const ReadCase& c) {
    std::size_t at = 0;
    while (at < body.size()) {
        const std::span<char> room = buffer.room(c.asked);
        EXPECT_GE(room.size(), 1U);
        EXPECT_LE(room.size(), c.asked);
        const std::size_t got = std::min({room.size(), c.gives, body.size() - at});
        std::memcpy(room.data(), body.data() + at, got);
        buffer.commit(got);
        at += got;
        EXPECT_EQ(buffer.size(), at);
    }
    return buffer.take();
}

TEST(BodyBuffer, JoinsWhatTheReadsGaveInOrderAndHoldsItOnce) {
    constexpr std::size_t kPiece = BodyBuffer::kPieceBytes;
    const std::vector<ReadCase> cases{
        {"small page", 40'000, 65'536, 65'536, 0},
        {"reads shorter than their room", 100'000, 4096, 1000, 0},
        {"one piece exactly", kPiece, 1024, 1024, 0},
        {"reads that straddle pieces", 3 * kPiece + 12'345, 70'001, 70'001, 0},
        {"short reads across pieces", 2 * kPiece + 5, 65'536, 9'999, 0},
        {"announced length", 3 * kPiece + 7, 65'536, 65'536, 3 * kPiece + 7},
        {"announced longer than sent", 1000, 4096, 4096, 10'000},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = bodyOf(c.size);
        BodyBuffer buffer;
        if (c.announced != 0) {
            buffer.reserve(c.announced);
        }
        const std::string whole = readThrough(buffer, body, c);
        EXPECT_TRUE(whole == body);
        // No room beyond the body is kept: a join into a buffer too small
        // for it would have doubled it.
        if (c.size > kPiece) {
            EXPECT_EQ(whole.capacity(), whole.size());
        }
        if (c.announced > c.size) {
            EXPECT_LT(whole.capacity(), c.announced);
        }
        EXPECT_EQ(buffer.size(), 0U);
        EXPECT_TRUE(buffer.take().empty());
    }
}

TEST(BodyBuffer, AppendsAcrossPieces) {
    const std::string body = bodyOf(2 * BodyBuffer::kPieceBytes + 333);
    BodyBuffer buffer;
    for (std::size_t at = 0; at < body.size(); at += 1024) {
        buffer.append(std::string_view(body).substr(at, 1024));
    }
    EXPECT_EQ(buffer.size(), body.size());
    EXPECT_TRUE(buffer.take() == body);
}

}  // namespace
}  // namespace quorrin
