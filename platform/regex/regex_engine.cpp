#include "platform/regex/regex_engine.h"

#include <algorithm>
#include <cctype>

// What both engines share: the match list and the writes by name.
namespace quorrin {
namespace {

// Automation looks member names up without regard to letter case.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

const RegexMatch* RegexMatchList::item(int index0) const {
    if (index0 < 0 || index0 >= count()) {
        return nullptr;
    }
    return &matches_[static_cast<std::size_t>(index0)];
}

bool RegexEngine::setProperty(std::string_view name, bool value) {
    if (sameName(name, "IgnoreCase")) {
        setIgnoreCase(value);
    } else if (sameName(name, "Multiline")) {
        setMultiline(value);
    } else if (sameName(name, "Global")) {
        setGlobal(value);
    } else {
        return false;
    }
    return true;
}

}  // namespace quorrin
