/*
 * Turns a CRLF-separated block of request header lines into name and value pairs and merges them
 * into a list under WinHttp's add flags. parsedBlock checks every line before any is used, and
 * addHeaderLines applies them one at a time to a copy, so a block either goes in whole or leaves
 * the list as it was.
 */
#include "platform/net/curl/winhttp_curl_headers.h"

#include <algorithm>
#include <optional>

#include "platform/net/curl/curl_header_lines.h"
#include "platform/net/http_token.h"
#include "platform/net/winhttp.h"
#include "platform/text/ascii_case.h"

namespace quorrin::winhttp_curl {
namespace {

// Strips spaces and tabs at both ends; a value of only those becomes empty, which under REPLACE
// means the header is dropped.
std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A line goes on the wire only when it cannot break the request apart.
std::optional<std::pair<std::string, std::string>> parsedLine(std::string_view line) {
    const std::optional<HeaderField> field = headerField(line);
    if (!field) {
        return std::nullopt;
    }
    const std::string_view name = trimmed(field->name);
    const std::string_view value = trimmed(field->value);
    // Tab is the one control byte a value may hold; any other byte below 0x20, or DEL, could split
    // the line on the wire.
    const bool controlInValue = std::any_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
    if (!isToken(name) || controlInValue) {
        return std::nullopt;
    }
    return std::make_pair(std::string(name), std::string(value));
}

std::optional<HeaderLines> parsedBlock(std::string_view block) {
    HeaderLines lines;
    for (const std::string_view line : headerLines(block)) {
        auto parsed = parsedLine(line);
        if (!parsed) {
            return std::nullopt;
        }
        lines.push_back(std::move(*parsed));
    }
    return lines;
}

// With REPLACE and ADD_IF_NEW both set, REPLACE decides; with neither of them set, the line is
// appended, duplicates and all.
bool addOne(HeaderLines& headers, std::pair<std::string, std::string> line, std::uint32_t flags) {
    const auto named = [&](const auto& header) {
        return equalsIgnoringCase(header.first, line.first);
    };
    const auto found = std::find_if(headers.begin(), headers.end(), named);
    const bool present = found != headers.end();
    if ((flags & WINHTTP_ADDREQ_FLAG_REPLACE) != 0) {
        if (present) {
            // WinHttp drops the lines it replaces and writes the new one
            // last, not where the old one stood.
            std::erase_if(headers, named);
            if (!line.second.empty()) {
                headers.push_back(std::move(line));
            }
            return true;
        }
        if ((flags & WINHTTP_ADDREQ_FLAG_ADD) == 0) {
            return false;
        }
    } else if ((flags & WINHTTP_ADDREQ_FLAG_ADD_IF_NEW) != 0 && present) {
        return false;
    }
    headers.push_back(std::move(line));
    return true;
}

}  // namespace

bool addHeaderLines(HeaderLines& headers, std::string_view block, std::uint32_t flags) {
    std::optional<HeaderLines> lines = parsedBlock(block);
    if (!lines) {
        return false;
    }
    // Each line of a block sees the ones added before it, so "X: 1\r\nX: 2" under ADD_IF_NEW fails
    // at the second line, and the first is dropped along with the copy.
    HeaderLines result = headers;
    for (auto& line : *lines) {
        if (!addOne(result, std::move(line), flags)) {
            return false;
        }
    }
    headers = std::move(result);
    return true;
}

}  // namespace quorrin::winhttp_curl
