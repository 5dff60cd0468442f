#pragma once

#include <memory>
#include <optional>
#include <string>

#include "http/cookies.h"
#include "platform/net/winhttp.h"
#include "platform/text/text.h"
#include "text/regex_matcher.h"

// The response side of the WinHttp fetch: reading the body and the raw
// headers, and what it derives from them.
namespace quorrin::winhttp_fetch {

struct Body {
    std::string bytes;
    // A read failed or the body outgrew the limit; the bytes are those read
    // before (none when no memory was left to join them).
    bool readFailed = false;
};

// Reads chunk after chunk for as long as data is reported available, into
// one buffer of the announced length when the response announced one. A
// failed availability query ends the body as if it were complete; a body
// that would grow past kMaxBodyBytes ends as a failed read.
[[nodiscard]] Body readBody(WinHttpRequest& request);

// The raw header block as code-page-936 text, after a size query; nothing
// when the headers cannot be read.
[[nodiscard]] std::optional<Text> rawHeaderText(WinHttpRequest& request);

// The status line from byte 10 (past "HTTP/1.1 ") up to its line break.
[[nodiscard]] Text statusOf(const Text& headers);

struct Harvest {
    Text cookies;                  // "a=1; b=2"
    std::optional<Text> location;  // the value of the last Location line
};

// The cookie items and the Location value of the header lines, letting the
// window runtime process its pending events after each line.
[[nodiscard]] Harvest harvest(const Text& headers);

// The matcher set up for the meta tag's charset (case ignored, multiline,
// global), compiled once and shared read-only by every fetch on any thread.
[[nodiscard]] const std::shared_ptr<const RegexEngine>& charsetEngine();

// The page text: the body's bytes up to the first zero byte, or the body
// decoded by the character set that the first 1024 bytes of that text
// declare in a meta tag, when that set is neither "gbk" nor "gb2312" and can
// be decoded.
[[nodiscard]] Text pageText(const ByteSet& body, RegexMatcher& matcher);

// The same page text from a body the fetch is done with, which it takes over
// instead of copying; `bodyBytes`, when given, receives the raw body (then
// a raw page text is a copy of it).
[[nodiscard]] Text takePageText(std::string body, RegexMatcher& matcher, ByteSet* bodyBytes);

}  // namespace quorrin::winhttp_fetch
