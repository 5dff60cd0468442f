/*
 * Checks that isWebAddress accepts an address, and that openInBrowser hands it on, exactly when it
 * is an http or https address with a usable host and port. Each table row runs against a fresh
 * FakeWindowRuntime, so the recorded calls counted for a row come from that row alone.
 */
#include "platform/net/web_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_window_runtime.h"

namespace quorrin {
namespace {

// One table row: a label for the failure trace, the address as given, and whether it must count as
// a web address.
struct AddressCase {
    const char* name;
    std::string address;
    bool web;
};

// Addresses come from a third-party page; only http and https may reach the
// browser.
TEST(WebAddress, OnlyHttpAndHttpsAddressesReachTheBrowser) {
    // Scheme case is ignored, and IPv6 brackets and an empty port pass, while surrounding or inner
    // whitespace, CR/LF, a missing host, and ports 0, 99999 or with letters are all refused.
    const std::vector<AddressCase> cases = {
        {"http", "http://pan.example.com/s/1abc", true},
        {"https with port and query", "https://pan.example.com:8443/s/1?pwd=x#top", true},
        {"scheme in capitals", "HTTPS://PAN.EXAMPLE.COM/", true},
        {"host only", "http://example.com", true},
        {"user info", "http://user@example.com/", true},
        {"non-ASCII path", "http://example.com/\xBE\xF4\xBC\xA3", true},
        {"empty", "", false},
        {"file scheme", "file:///etc/passwd", false},
        {"local path", "/usr/bin/xterm", false},
        {"windows path", "C:\\Windows\\system32\\calc.exe", false},
        {"javascript", "javascript:alert(1)", false},
        {"custom scheme", "netdisk://open?x=1", false},
        {"ftp", "ftp://example.com/file", false},
        {"scheme without slashes", "http:example.com", false},
        {"no host", "http:///path", false},
        {"only port", "http://:80/", false},
        {"user info without host", "http://user@/", false},
        {"leading space", " http://example.com/", false},
        {"line break inside", "http://example.com/\r\nX: y", false},
        {"space inside", "http://example.com/a b", false},
        {"IPv6 host and port", "http://[::1]:8080/x", true},
        {"empty port", "http://example.com:/", true},
        {"percent escape as the host", "http://%00/", false},
        {"port out of range", "http://example.com:99999/", false},
        {"port zero", "http://example.com:0/", false},
        {"port with letters", "http://example.com:80x/", false},
        {"unclosed IPv6 bracket", "http://[::1/", false},
        {"something after the IPv6 bracket", "http://[::1]x/", false},
    };
    for (const AddressCase& row : cases) {
        SCOPED_TRACE(row.name);
        testing::FakeWindowRuntime window;

        // The runtime's own answer must agree with the bare predicate, so the browser path cannot
        // accept more than isWebAddress does.
        const bool handedOn = window.openInBrowser(Text(row.address));

        EXPECT_EQ(isWebAddress(Text(row.address)), row.web);
        EXPECT_EQ(handedOn, row.web);
        const std::vector<testing::RecordedCall> calls = window.calls();
        // ASSERT rather than EXPECT, so calls[0] is never read when the count is wrong.
        ASSERT_EQ(calls.size(), row.web ? 1U : 0U);
        if (row.web) {
            EXPECT_EQ(calls[0].kind, testing::RecordedCall::Kind::openInBrowser);
            EXPECT_EQ(calls[0].text, Text(row.address));
        }
    }
}

}  // namespace
}  // namespace quorrin
