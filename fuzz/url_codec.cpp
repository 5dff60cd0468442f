// urlEncode and urlDecode: every encoding decodes back to its text.
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "text/codepage_conversion.h"
#include "text/url_codec.h"

namespace quorrin::fuzz {
namespace {

bool isUpperHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool isSafe(char c) {
    return c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

// Only safe bytes stand alone, and only with keepSafe; all else is "%HH".
void checkEncoding(std::string_view encoded, bool keepSafe) {
    for (std::size_t i = 0; i < encoded.size();) {
        if (encoded[i] == '%') {
            if (i + 2 >= encoded.size() || !isUpperHex(encoded[i + 1]) ||
                !isUpperHex(encoded[i + 2])) {
                std::abort();
            }
            i += 3;
        } else if (keepSafe && isSafe(encoded[i])) {
            ++i;
        } else {
            std::abort();
        }
    }
}

}  // namespace
}  // namespace quorrin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorrin;
    fuzz::FuzzInput in(data, size);
    const unsigned char flags = in.byte();
    const bool keepSafe = (flags & 1U) != 0;
    const bool utf8 = (flags & 2U) != 0;
    const Text plain = in.text();

    const Text encoded = urlEncode(plain, keepSafe, utf8);
    fuzz::checkEncoding(encoded.view(), keepSafe);
    if (!utf8 && urlDecode(encoded) != plain) {
        std::abort();
    }
    // Through UTF-8 only a text that survives the trip to UTF-8 and back
    // comes back unchanged.
    if (utf8 && utf8ToGbk(gbkToUtf8(plain)) == plain && urlDecode(encoded, true) != plain) {
        std::abort();
    }
    // Decoding never makes a page longer, and a decoded page decodes alike
    // whether its escapes are joined to UTF-8 characters or not.
    const Text decoded = urlDecode(plain);
    if (decoded.length() > plain.length()) {
        std::abort();
    }
    if (urlDecode(plain, true) != utf8ToGbk(decoded)) {
        std::abort();
    }
    return 0;
}
