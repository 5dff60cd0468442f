// The WinHttp fetch's reading of a page: the declared character set found
// by the charset pattern and the body decoded by the text stream, and the
// stream itself under a label from the input.
#include <array>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "http/fetch_winhttp_response.h"
#include "platform/codepage/codepage.h"
#include "platform/stream/text_stream.h"
#include "platform/text/text_ops.h"
#include "text/codepage_conversion.h"
#include "text/regex_matcher.h"

namespace quorrin::fuzz {
namespace {

constexpr std::array kLabels{"utf-8",  "UTF8",      "gbk",        "gb2312",    "big5",
                             "latin1", "shift_jis", "iso-8859-1", "utf-16le",  "euc-kr",
                             "koi8-r", "x-none",    "",           "utf-8,gbk", "../utf-8"};

// The stream must read UTF-8 and code page 936 as the code-page calls do,
// up to the first zero character.
void checkStream(const ByteSet& body, const Text& label) {
    const std::optional<Text> decoded = readStreamText(body, label);
    const Text beforeZero = toText(body);
    const bool beforeAnyZero = body.view().find('\0') == std::string_view::npos;
    if (label == Text("utf-8") && decoded != utf8ToGbk(beforeZero)) {
        std::abort();
    }
    // A zero byte may end a malformed pair in code page 936, so only a body
    // without one is compared.
    if (label == Text("gbk") && beforeAnyZero &&
        decoded != Text(fromUtf16(kCodePageGbk, toUtf16(kCodePageGbk, body.view())))) {
        std::abort();
    }
}

}  // namespace
}  // namespace quorrin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorrin;
    fuzz::FuzzInput in(data, size);
    const unsigned char choice = in.byte();
    const Text ownLabel = in.text();
    const ByteSet body{std::string(in.rest())};

    const Text label = choice < fuzz::kLabels.size() ? Text(fuzz::kLabels[choice]) : ownLabel;
    fuzz::checkStream(body, label);

    RegexMatcher matcher;
    const Text page = winhttp_fetch::pageText(body, matcher);
    // A page either stays its raw text or is what the stream made of it
    // under the set it declares.
    if (page != toText(body) && readStreamText(body, matcher.subMatchText(1, 1)) != page) {
        std::abort();
    }
    return 0;
}
