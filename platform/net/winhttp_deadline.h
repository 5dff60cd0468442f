#pragma once

#include <chrono>
#include <cstdint>

// How long a WinHttp exchange may take in all, on the system and on the
// stand-in alike: its four waits together, a
// wait without a limit of its own (0 or -1) counting as WinHttp's default
// for it, none for resolving, which the connect time-out covers. WinHttp
// limits each wait on its own, so a server that sends a byte now and then
// would otherwise hold the request for ever.
namespace quorrin {

// WinHttp's own time-outs, for a request that sets none.
inline constexpr int kWinHttpDefaultConnectMs = 60000;
inline constexpr int kWinHttpDefaultSendMs = 30000;
inline constexpr int kWinHttpDefaultReceiveMs = 30000;

struct WinHttpTimeouts {
    int resolveMs = 0;
    int connectMs = kWinHttpDefaultConnectMs;
    int sendMs = kWinHttpDefaultSendMs;
    int receiveMs = kWinHttpDefaultReceiveMs;
};

[[nodiscard]] inline std::chrono::milliseconds winHttpDeadline(const WinHttpTimeouts& t) {
    const auto orDefault = [](int ms, int fallback) {
        return std::int64_t{ms > 0 ? ms : fallback};
    };
    return std::chrono::milliseconds(orDefault(t.resolveMs, 0) +
                                     orDefault(t.connectMs, kWinHttpDefaultConnectMs) +
                                     orDefault(t.sendMs, kWinHttpDefaultSendMs) +
                                     orDefault(t.receiveMs, kWinHttpDefaultReceiveMs));
}

}  // namespace quorrin
