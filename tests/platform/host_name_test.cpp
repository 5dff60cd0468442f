/*
 * Tests isHostName and portNumber against tables of inputs. The table accepts names with capitals,
 * digits, dashes, underscores and bytes above 0x7F, IPv4 addresses, and IPv6 addresses with or
 * without brackets. It refuses anything that would add user information, a path, query, fragment,
 * port, percent escape, space, control byte or backslash, as well as brackets around a name or an
 * unclosed bracket.
 */
#include "platform/net/host_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorrin {
namespace {

struct HostCase {
    const char* name;
    std::string host;
    bool accepted;
};

TEST(HostName, NamesAServerAndNothingElse) {
    const std::vector<HostCase> cases = {
        {"name", "pan.example.com", true},
        {"capitals, digits, dash, underscore", "A-1_b.Example", true},
        {"IPv4", "127.0.0.1", true},
        {"IPv6 in brackets", "[::1]", true},
        {"IPv6 without brackets", "fe80::1", true},
        {"international name", "\xD6\xD0\xCE\xC4.example", true},
        {"empty", "", false},
        {"user information", "user@host", false},
        {"query", "host?q=1", false},
        {"fragment", "host#f", false},
        {"path", "host/x", false},
        {"port", "host:80", false},
        {"percent escape", "%00", false},
        {"space", "a host", false},
        {"control byte", "a\x01host", false},
        {"line feed", "host\nX: 1", false},
        {"backslash", "host\\x", false},
        {"brackets around a name", "[host]", false},
        {"open bracket", "[::1", false},
    };
    for (const HostCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isHostName(c.host), c.accepted);
    }
}

struct PortCase {
    const char* digits;
    std::optional<int> port;
};

TEST(HostName, PortsRunFromOneTo65535) {
    // portNumber answers only for plain decimal digits from 1 to 65535; a leading zero, a sign or
    // a space is refused even around an in-range value.
    const std::vector<PortCase> cases = {
        {"1", 1},
        {"80", 80},
        {"065535", std::nullopt},
        {"65535", 65535},
        {"0", std::nullopt},
        {"65536", std::nullopt},
        {"99999", std::nullopt},
        {"", std::nullopt},
        {"8o", std::nullopt},
        {"-1", std::nullopt},
        {"+80", std::nullopt},
        {" 80", std::nullopt},
    };
    for (const PortCase& c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(portNumber(c.digits), c.port);
    }
}

}  // namespace
}  // namespace quorrin
