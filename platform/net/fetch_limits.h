#pragma once

#include <chrono>
#include <cstddef>

// The most any fetch keeps of one response, whatever the server sends. The
// site's pages are tens of kilobytes; a download page that points elsewhere
// may name any server, and an endless or huge answer must end as a failure
// instead of filling the memory.
namespace quorrin {

// Body bytes. A body longer than this is not a page.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{64} << 20;

// Bytes of one response's header block. Real servers send a few kilobytes.
inline constexpr std::size_t kMaxHeaderBytes = std::size_t{256} << 10;

// The longest a WinInet exchange may take from sending to its last byte.
// WinInet's own limits (a minute to connect, a minute without a byte) stay
// within it; a server that keeps sending a trickle is ended by it.
inline constexpr std::chrono::milliseconds kWinInetDeadline = std::chrono::minutes(2);

}  // namespace quorrin
