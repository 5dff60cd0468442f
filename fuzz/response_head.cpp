// CurlResponseHead over any run of header lines. Each line comes in a
// buffer of its own, exactly as long as the line, so a read past a line is
// caught; every line ends with its line feed, as libcurl's header callback
// hands over only whole lines.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/net/curl/curl_response_head.h"

namespace quorrin::fuzz {
namespace {

using Line = CurlResponseHead::Line;

std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

// What taking `line` must have made of the block that was `before`.
void checkStep(Line kind, std::string_view line, const std::string& before,
               const std::string& after) {
    const std::string closed = std::string(withoutLineEnd(line)) + "\r\n";
    switch (kind) {
        case Line::Outside:
            if (after != before) {
                std::abort();
            }
            break;
        case Line::Status:
            if (after != closed || !line.starts_with("HTTP/")) {
                std::abort();
            }
            break;
        case Line::Field:
            if (after != before + closed || closed == "\r\n") {
                std::abort();
            }
            break;
        case Line::PassedOverEnd:
        case Line::FinalEnd:
            if (after != before + "\r\n" || closed != "\r\n") {
                std::abort();
            }
            break;
    }
    if (!after.empty() && !after.starts_with("HTTP/")) {
        std::abort();
    }
}

}  // namespace
}  // namespace quorrin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorrin;
    fuzz::FuzzInput in(data, size);
    CurlResponseHead head((in.byte() & 1U) != 0);
    std::string_view rest = in.rest();
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        const std::string_view line = rest.substr(0, end + 1);
        rest.remove_prefix(end + 1);
        const auto own = std::make_unique<char[]>(line.size());
        line.copy(own.get(), line.size());
        const std::string before = head.block();
        const CurlResponseHead::Line kind = head.take(std::string_view(own.get(), line.size()));
        fuzz::checkStep(kind, line, before, head.block());
    }
    return 0;
}
