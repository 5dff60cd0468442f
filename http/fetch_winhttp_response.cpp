#include "http/fetch_winhttp_response.h"

#include <new>
#include <string>

#include "http/body_buffer.h"
#include "http/cookies.h"
#include "platform/com/com_apartment.h"
#include "platform/net/fetch_limits.h"
#include "platform/stream/text_stream.h"
#include "platform/text/text_ops.h"
#include "platform/window/pending_events.h"
#include "text/codepage_conversion.h"

namespace quorrin::winhttp_fetch {
namespace {

constexpr int kStatusStart = 10;  // after "HTTP/1.1 "
constexpr int kCharsetWindow = 1024;
// The header block in UTF-16 units, with its zero unit.
constexpr std::uint32_t kMaxRawHeaderBytes = 2 * (kMaxHeaderBytes + 1);

const Text kCharsetPattern = "<meta.+?charset=[^\\w]?([-\\w]+)";

}  // namespace

// Every page goes through the same pattern, so it is compiled once.
const std::shared_ptr<const RegexEngine>& charsetEngine() {
    static const std::shared_ptr<const RegexEngine> engine =
        RegexMatcher::prepared(kCharsetPattern);
    return engine;
}

Body readBody(WinHttpRequest& request) {
    // Each chunk is read straight onto the end of the body, not through a
    // buffer of its own; a body of announced length is allocated once.
    Body body;
    BodyBuffer buffer;
    try {
        std::uint64_t announced = 0;
        if (request.queryContentLength(announced) && announced <= kMaxBodyBytes) {
            buffer.reserve(static_cast<std::size_t>(announced));
        }
        for (;;) {
            std::uint32_t available = 0;
            if (!request.queryDataAvailable(available) || available < 1) {
                break;
            }
            if (available > kMaxBodyBytes - buffer.size()) {
                body.readFailed = true;  // more than a fetch keeps
                break;
            }
            const std::span<char> room = buffer.room(available);
            std::uint32_t read = 0;
            const bool ok = request.readData(room, read);
            buffer.commit(ok ? read : 0);
            if (!ok) {
                body.readFailed = true;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        body.readFailed = true;  // the bytes read so far stay
    }
    try {
        body.bytes = buffer.take();
    } catch (const std::bad_alloc&) {
        body.readFailed = true;  // no memory left to join them: none stays
    }
    return body;
}

std::optional<Text> rawHeaderText(WinHttpRequest& request) {
    std::uint32_t size = 0;
    (void)request.queryRawHeaders({}, size);  // learns the size; its answer is not needed
    if (size > kMaxRawHeaderBytes) {
        return std::nullopt;  // more than a fetch keeps
    }
    ByteSet buffer = blankBytes(static_cast<int>(size));
    std::uint32_t length = size;
    if (!request.queryRawHeaders(std::span<char>(buffer.data(), size), length)) {
        return std::nullopt;
    }
    return wideToGbk(buffer);
}

Text statusOf(const Text& headers) {
    const int lineEnd = findText(headers, "\r\n", kStatusStart);
    return midText(headers, kStatusStart, lineEnd - kStatusStart);
}

Harvest harvest(const Text& headers) {
    Harvest found;
    const TextArray lines = splitText(headers, "\r\n");
    for (const Text& line : lines.items()) {
        if (const std::optional<Text> item = cookieItem(line)) {
            found.cookies += *item + "; ";
        }
        if (compareText(leftText(line, 10), "Location: ", false) == 0) {
            found.location = midText(line, 11, textLength(line));
        }
        processPendingEvents();
    }
    found.cookies = leftText(found.cookies, textLength(found.cookies) - 2);
    return found;
}

namespace {

// The character set to decode the page by, when its first 1024 bytes declare
// one other than "gbk" and "gb2312"; the thread's COM apartment must be held.
std::optional<Text> charsetToDecode(std::string_view body, RegexMatcher& matcher) {
    // The window is the first 1024 bytes of the text, which ends at the
    // first zero byte; the whole text is made only when it is the answer.
    const Text window(body.substr(0, kCharsetWindow));
    if (!matcher.execute(charsetEngine(), window)) {
        return std::nullopt;
    }
    Text declared = matcher.subMatchText(1, 1);
    if (declared.empty() || declared == Text("gbk") || declared == Text("gb2312")) {
        return std::nullopt;
    }
    return declared;
}

// The body read in `charset`, or its raw text when the stream cannot read it.
Text decodedText(const ByteSet& body, const Text& charset) {
    std::optional<Text> decoded = readStreamText(body, charset);
    Text page = decoded ? std::move(*decoded) : toText(body);
    processPendingEvents();
    return page;
}

}  // namespace

Text pageText(const ByteSet& body, RegexMatcher& matcher) {
    const ComApartment apartment;
    const std::optional<Text> charset = charsetToDecode(body.view(), matcher);
    return charset ? decodedText(body, *charset) : toText(body);
}

Text takePageText(std::string body, RegexMatcher& matcher, ByteSet* bodyBytes) {
    const ComApartment apartment;
    const std::optional<Text> charset = charsetToDecode(body, matcher);
    if (charset) {
        ByteSet bytes(std::move(body));
        Text page = decodedText(bytes, *charset);
        if (bodyBytes != nullptr) {
            *bodyBytes = std::move(bytes);
        }
        return page;
    }
    if (bodyBytes == nullptr) {
        return Text(std::move(body));
    }
    Text page{std::string_view(body)};
    *bodyBytes = ByteSet(std::move(body));
    return page;
}

}  // namespace quorrin::winhttp_fetch
