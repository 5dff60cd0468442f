#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/net/body_end.h"

// How far the body of one response has come, and where its fetcher object
// learns how it ended. The platform tells only that reading stopped and
// why; what that means for the body (whole, cut short, over the limit) is
// worked out here, the same way for WinHttp and WinInet.
namespace quorrin::win32 {

class BodyTally {
  public:
    explicit BodyTally(BodyEndSlot slot) : slot_(std::move(slot)) {}
    // A response whose body was not read to its end was cut short there.
    ~BodyTally();
    BodyTally(const BodyTally&) = delete;
    BodyTally& operator=(const BodyTally&) = delete;
    BodyTally(BodyTally&&) = delete;
    BodyTally& operator=(BodyTally&&) = delete;

    // The final response's header block arrived; its body is to be
    // `length` bytes (0 for a response that has none, such as the answer to
    // HEAD; nothing when it announced no length). False, with the body over
    // the limit, when that is more than a fetch keeps.
    bool responded(std::optional<std::uint64_t> length);
    // Whether `count` more body bytes stay within the limit; false, with
    // the body over the limit, when they do not.
    bool fits(std::uint64_t count);
    // `count` more body bytes were handed out. False once the body has
    // grown past the limit: the reader learns it from the count, and nothing
    // more is read.
    bool took(std::uint64_t count);
    // The platform reported the end of the body: it is whole unless it is
    // shorter than announced.
    void reachedEnd();
    // The exchange ended as `how` says; a body broken off before the final
    // response's headers means no response.
    void ended(BodyEnd how);

    // How the body ended; nothing while it may go on.
    [[nodiscard]] std::optional<BodyEnd> end() const { return end_; }
    [[nodiscard]] bool hasResponse() const { return responded_; }

  private:
    void settle(BodyEnd how);

    BodyEndSlot slot_;
    std::optional<std::uint64_t> announced_;
    std::uint64_t received_ = 0;
    bool responded_ = false;
    std::optional<BodyEnd> end_;
};

}  // namespace quorrin::win32
