// mergeCookies over any two cookie strings.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "http/cookies.h"
#include "platform/text/text_ops.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorrin;
    fuzz::FuzzInput in(data, size);
    const Text cookiesBefore = in.text();
    const Text returnedBefore = in.text();

    Text cookies = cookiesBefore;
    Text returned = returnedBefore;
    const Text merged = mergeCookies(cookies, returned);
    // Both variables lose their spaces, and the result is the new cookies.
    if (merged != cookies || returned != removeAllSpaces(returnedBefore)) {
        std::abort();
    }
    if (returned.empty()) {
        if (cookies != removeAllSpaces(cookiesBefore)) {
            std::abort();
        }
        return 0;
    }
    // The written form closes every item with ";".
    if (!merged.empty() && !merged.view().ends_with(";")) {
        std::abort();
    }
    // The first cookie of each name the server set holds the last value it
    // set for that name, unless that value deletes or empties the cookie.
    const TextArray items = splitText(returned, ";");
    const std::string written = ";" + merged.str();
    for (int i = 1; i <= items.count(); ++i) {
        const Text name = cookieName(items.at(i));
        Text value;
        for (int j = 1; j <= items.count(); ++j) {
            if (cookieName(items.at(j)) == name) {
                value = cookieValue(items.at(j));
            }
        }
        if (name.empty() || value.empty() || value == Text("deleted")) {
            continue;
        }
        if (written.find(";" + name.str() + "=" + value.str() + ";") == std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
