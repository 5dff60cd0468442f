#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "platform/net/win32/body_tally.h"
#include "platform/net/win32/internet_handle.h"
#include "platform/net/win32/request_thread.h"
#include "platform/net/winhttp.h"
#include "platform/net/winhttp_deadline.h"

// One WinHttp request handle and the exchange made on it. Once the final
// response's head is in, it is kept here, so that it can still be asked
// for after the handle was closed to end a call; the body is read ahead on
// the request's thread.
namespace quorrin::win32 {

// Closes a WinHttp handle; a plain function, so that this header needs no
// WinHttp header.
void closeWinHttpHandle(void* handle);

using WinHttpHandle = InternetHandle<closeWinHttpHandle>;

class WinHttpRequestWin32 final : public WinHttpRequest {
  public:
    // `head`: the verb is HEAD, whose response has no body.
    WinHttpRequestWin32(WinHttpHandle handle, bool head, std::stop_token stop, BodyEndSlot bodyEnd);
    ~WinHttpRequestWin32() override;
    WinHttpRequestWin32(const WinHttpRequestWin32&) = delete;
    WinHttpRequestWin32& operator=(const WinHttpRequestWin32&) = delete;
    WinHttpRequestWin32(WinHttpRequestWin32&&) = delete;
    WinHttpRequestWin32& operator=(WinHttpRequestWin32&&) = delete;

    bool setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) override;
    bool setCredentials(std::uint32_t target, std::uint32_t scheme, const std::u16string& userName,
                        const std::u16string& password) override;
    bool setOption(std::uint32_t option, std::uint32_t value) override;
    bool addHeaders(const std::u16string& lines, std::uint32_t flags) override;
    bool send(std::span<const char> body) override;
    bool receiveResponse() override;
    bool queryContentLength(std::uint64_t& length) override;
    bool queryDataAvailable(std::uint32_t& count) override;
    bool readData(std::span<char> buffer, std::uint32_t& read) override;
    bool queryRawHeaders(std::span<char> buffer, std::uint32_t& lengthBytes) override;

  private:
    // What a blocking call leaves behind; shared with the call, which may
    // outlive the wait for it.
    struct Outcome {
        std::string body;  // the body to send
        bool ok = false;
        unsigned long error = 0;
    };

    // Runs `call` on the request's thread; false when it was given up on.
    bool wait(std::function<void()> call);
    // Stops waiting for good: no call starts any more, the handle closes
    // (which ends a call under way) and the body's end is recorded.
    void giveUp(Wait why);
    // The call came back failed with `error`.
    bool failed(unsigned long error);
    // Keeps what the final response's head says; false, with the body's
    // end recorded, when the head is more than a fetch keeps or cannot be
    // read.
    bool keepHead();
    // Waits for body bytes: their number, 0 at the end of the body, nothing
    // when the body did not end whole or the wait was given up on.
    std::optional<std::size_t> bodyBytesReady();

    WinHttpHandle handle_;
    const bool head_;
    WinHttpTimeouts timeouts_;
    bool sent_ = false;
    Clock::time_point deadline_;
    BodyTally tally_;
    std::u16string rawHeaders_;  // the final response's head, once it is in
    std::optional<std::uint64_t> announced_;
    const std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
    RequestThread thread_;  // last: gone first, while what its calls use is still there
};

}  // namespace quorrin::win32
