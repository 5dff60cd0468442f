// urlHost, urlPort and urlPath over any address.
#include <cstdlib>
#include <optional>

#include "fuzz/fuzz_input.h"
#include "http/url_parts.h"
#include "platform/text/text_ops.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorrin;
    fuzz::FuzzInput in(data, size);
    const unsigned char flags = in.byte();
    const int labelCount = in.smallInt();
    const Text url = in.text();
    const bool baseDomain = (flags & 1U) != 0;
    const bool keepPort = (flags & 2U) != 0;
    const bool counted = (flags & 4U) != 0;

    const Text host =
        urlHost(url, baseDomain, keepPort, counted ? std::optional<int>(labelCount) : std::nullopt);
    // Outside the counted mode, which drops every scheme from the middle of
    // the address too, the host is a piece of the address in lower case.
    if (!counted && toLower(url).view().find(host.view()) == std::string_view::npos) {
        std::abort();
    }
    const int port = urlPort(url);
    if (findText(url, ":") == -1 && port != 80 && port != 443) {
        std::abort();
    }
    // The path is the address's own tail from a "/", or "/" alone.
    const Text path = urlPath(url);
    if (path.view().substr(0, 1) != "/" ||
        (path != Text("/") && !url.view().ends_with(path.view()))) {
        std::abort();
    }
    return 0;
}
