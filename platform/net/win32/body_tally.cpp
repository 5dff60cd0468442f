/*
 * Each event a request reports moves the tally toward one final BodyEnd. settle() keeps only the
 * first one and stores it in the shared slot the fetcher reads, so later events, the destructor's
 * cutShort among them, change nothing.
 */
#include "platform/net/win32/body_tally.h"

#include "platform/net/fetch_limits.h"

namespace quorrin::win32 {

BodyTally::~BodyTally() {
    if (responded_) {
        settle(BodyEnd::cutShort);  // the reader went away before the end
    }
}

bool BodyTally::responded(std::optional<std::uint64_t> length) {
    responded_ = true;
    announced_ = length;
    if (length && *length > kMaxBodyBytes) {
        settle(BodyEnd::overLimit);
        return false;
    }
    // An optional equals 0 only when it holds 0; an unknown length leaves the body open.
    if (length == 0U) {
        settle(BodyEnd::complete);  // nothing to read
    }
    return true;
}

bool BodyTally::fits(std::uint64_t count) {
    if (received_ + count > kMaxBodyBytes) {
        settle(BodyEnd::overLimit);
        return false;
    }
    return true;
}

bool BodyTally::took(std::uint64_t count) {
    received_ += count;
    return fits(0);
}

void BodyTally::reachedEnd() {
    // Announced 1000 with 600 received gives cutShort; with no length announced the end is
    // complete.
    settle(announced_ && received_ < *announced_ ? BodyEnd::cutShort : BodyEnd::complete);
}

void BodyTally::ended(BodyEnd how) {
    settle(how == BodyEnd::cutShort && !responded_ ? BodyEnd::noResponse : how);
}

void BodyTally::settle(BodyEnd how) {
    if (end_) {
        return;
    }
    end_ = how;
    slot_->store(how);
}

}  // namespace quorrin::win32
