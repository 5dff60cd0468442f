#pragma once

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

}  // namespace quorrin
