/*
 * Splits a CRLF header block into lines and a line into name and value at its first colon, then
 * builds the libcurl list. Callers' lines go in first, a blank-valued one rewritten as "Name;".
 * After them comes a "Name:" removal entry for each header libcurl would add itself that no line
 * names.
 */
#include "platform/net/curl/curl_header_lines.h"

#include <algorithm>
#include <array>

#include "platform/text/ascii_case.h"

namespace quorrin {
namespace {

// The headers libcurl would add of its own besides Host and Content-Length.
constexpr std::array<std::string_view, 4> kCurlOwnHeaders{"Accept", "Expect", "Content-Type",
                                                          "Proxy-Connection"};

bool names(std::span<const std::string> lines, std::string_view name) {
    // Names are compared ignoring case, so "accept: x" counts as naming Accept; a line without a
    // colon names nothing.
    return std::any_of(lines.begin(), lines.end(), [name](const std::string& line) {
        const std::optional<HeaderField> field = headerField(line);
        return field && equalsIgnoringCase(field->name, name);
    });
}

std::string curlEntry(std::string_view line) {
    const std::optional<HeaderField> field = headerField(line);
    // "X-Tag:   " holds only spaces, so it goes in as "X-Tag;".
    if (field && field->value.find_first_not_of(' ') == std::string_view::npos) {
        return std::string(field->name) + ";";
    }
    return std::string(line);
}

}  // namespace

std::vector<std::string_view> headerLines(std::string_view block) {
    std::vector<std::string_view> lines;
    while (!block.empty()) {
        // With no CRLF left, find gives npos, which is clamped to the rest, so the last line is
        // taken whole.
        const std::size_t end = std::min(block.find("\r\n"), block.size());
        if (end > 0) {
            lines.push_back(block.substr(0, end));
        }
        // For "A\r\nB" this removes 3, leaving "B"; then min(3, 1) removes the last byte. Empty
        // lines between CRLFs are never kept.
        block.remove_prefix(std::min(end + 2, block.size()));
    }
    return lines;
}

std::optional<HeaderField> headerField(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    return HeaderField{line.substr(0, colon), line.substr(colon + 1)};
}

CurlSlist curlHeaderList(std::span<const std::string> lines) {
    CurlSlist list;
    for (const std::string& line : lines) {
        list.append(curlEntry(line).c_str());
    }
    for (const std::string_view own : kCurlOwnHeaders) {
        if (!names(lines, own)) {
            list.append((std::string(own) + ":").c_str());
        }
    }
    return list;
}

}  // namespace quorrin
