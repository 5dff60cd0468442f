#pragma once

#include <atomic>
#include <memory>

// How the body of a transfer ended, for the caller of a fetch to tell a whole
// page from a page that arrived only in part. The fetchers' own results do
// not change with it: a body cut short still comes back as far as it came.
namespace quorrin {

enum class BodyEnd {
    complete,    // the whole body arrived, or the response had none to send
    noResponse,  // no final response: nothing listened, the host or its
                 // certificate was refused, the answer was not HTTP, or a
                 // redirect could not be followed
    cutShort,    // the response came but its body broke off: a reset or a
                 // close before the announced length, a bad chunk
    overLimit,   // the body or the header block grew past what a fetch keeps
    timedOut,    // a time-out or the transfer's deadline ended it
    cancelled,   // a stop request ended it
};

// Where a fetcher object and every request opened through it record how
// the body of the last transfer ended. Shared, so that the object can
// answer after its requests are gone, and atomic, so that any thread can.
using BodyEndSlot = std::shared_ptr<std::atomic<BodyEnd>>;

// A slot that holds noResponse until a transfer writes it.
[[nodiscard]] inline BodyEndSlot newBodyEndSlot() {
    return std::make_shared<std::atomic<BodyEnd>>(BodyEnd::noResponse);
}

}  // namespace quorrin
