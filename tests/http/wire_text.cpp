#include "tests/http/wire_text.h"

#include <cstdio>

#include "tests/http/fixtures/wire_requests.h"

namespace quorrin {
namespace {

std::string escaped(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '\\') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            text += hex;
        } else {
            text += c;
        }
    }
    return text;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string wireText(std::string_view raw, int port) {
    const std::size_t headEnd = raw.find("\r\n\r\n");
    std::string_view head = raw.substr(0, headEnd);
    std::string text;
    for (;;) {
        const std::size_t lineEnd = head.find("\r\n");
        text += escaped(head.substr(0, lineEnd)) + "\n";
        if (lineEnd == std::string_view::npos) {
            break;
        }
        head.remove_prefix(lineEnd + 2);
    }
    text += "\n";
    if (headEnd != std::string_view::npos && headEnd + 4 < raw.size()) {
        text += escaped(raw.substr(headEnd + 4)) + "\n";
    }
    replaceAll(text, "127.0.0.1:" + std::to_string(port), "127.0.0.1:PORT");
    return text;
}

std::string fixtureEntry(std::string_view name, std::string_view requests) {
    return "    {\"" + std::string(name) + "\", R\"wire(" + std::string(requests) + ")wire\"},\n";
}

std::optional<std::string> wireRequests(std::string_view name) {
    for (const fixtures::WireRequests& entry : fixtures::kWireRequests) {
        if (name == entry.name) {
            return std::string(entry.requests);
        }
    }
    return std::nullopt;
}

}  // namespace quorrin
