// The cookie and Location harvest of both fetchers over any header block,
// as each fetch gets it: with its Set-Cookie names aligned first. The
// WinInet fetch has no Location harvest of its own.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "http/cookies.h"
#include "http/fetch_winhttp_response.h"
#include "http/fetch_wininet_response.h"
#include "platform/text/text_ops.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorrin;
    fuzz::FuzzInput in(data, size);
    const Text raw = in.text();

    // Aligning only respells a name: same length, same letters.
    const Text headers = withCookieNamesAligned(raw);
    if (headers.length() != raw.length() || toLower(headers) != toLower(raw)) {
        std::abort();
    }
    const winhttp_fetch::Harvest found = winhttp_fetch::harvest(headers);
    // Both fetchers read the same cookie items out of the same lines.
    if (found.cookies != wininet_fetch::harvestCookies(headers)) {
        std::abort();
    }
    // The Location value is the tail of one of the lines.
    if (found.location && headers.view().find(found.location->view()) == std::string_view::npos) {
        std::abort();
    }
    (void)winhttp_fetch::statusOf(headers);
    return 0;
}
