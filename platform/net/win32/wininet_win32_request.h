#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "platform/net/win32/body_tally.h"
#include "platform/net/win32/internet_handle.h"
#include "platform/net/win32/request_thread.h"
#include "platform/net/wininet.h"

// One WinInet request handle and the exchange made on it. Once the final
// response's head is in, it is kept here, so that it can still be asked
// for after the handle was closed to end a call; the body is read ahead on
// the request's thread.
namespace quorrin::win32 {

// Closes a WinInet handle; a plain function, so that this header needs no
// WinInet header.
void closeWinInetHandle(void* handle);

using WinInetHandle = InternetHandle<closeWinInetHandle>;

class WinInetRequestWin32 final : public InternetRequest {
  public:
    struct Terms {
        bool head;                           // the verb is HEAD, whose response has no body
        bool agentFits;                      // the session's agent may go out
        std::chrono::milliseconds deadline;  // the longest from sending to the last byte
    };

    WinInetRequestWin32(WinInetHandle handle, Terms terms, std::stop_token stop,
                        BodyEndSlot bodyEnd);
    ~WinInetRequestWin32() override;
    WinInetRequestWin32(const WinInetRequestWin32&) = delete;
    WinInetRequestWin32& operator=(const WinInetRequestWin32&) = delete;
    WinInetRequestWin32(WinInetRequestWin32&&) = delete;
    WinInetRequestWin32& operator=(WinInetRequestWin32&&) = delete;

    bool send(const Text& headers, const ByteSet& body) override;
    bool queryContentLength(std::uint64_t& length) override;
    std::uint32_t read(std::span<char> buffer) override;
    bool queryRawHeaders(std::span<char> buffer, std::uint32_t& length) override;

  private:
    // What the send call leaves behind; shared with the call, which may
    // outlive the wait for it.
    struct Outcome {
        std::string headers;
        std::string body;
        bool ok = false;
        unsigned long error = 0;
    };

    // Stops waiting for good: no call starts any more, the handle closes
    // (which ends a call under way) and the body's end is recorded.
    void giveUp(Wait why);
    // Keeps what the final response's head says; false, with the body's
    // end recorded, when the head is more than a fetch keeps or cannot be
    // read.
    bool keepHead();

    WinInetHandle handle_;
    const Terms terms_;
    bool sent_ = false;
    Clock::time_point deadline_;
    BodyTally tally_;
    std::string rawHeaders_;  // the final response's head, once it is in
    std::size_t headSize_ = 0;
    std::optional<std::uint64_t> announced_;
    const std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
    RequestThread thread_;  // last: gone first, while what its calls use is still there
};

}  // namespace quorrin::win32
