#include "platform/stream/win32/charset_code_page.h"

#include <mlang.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/com/win32/bstr.h"
#include "platform/com/win32/com_ref.h"

namespace quorrin {
namespace {

// IMultiLanguage2's interface identifier, which the toolchain declares but
// does not define.
constexpr IID kMultiLanguage2 = {
    0xDCCFC164, 0x2B38, 0x11D2, {0xB7, 0xEC, 0x00, 0xC0, 0x4F, 0x8F, 0x5D, 0x9A}};

constexpr unsigned kIso88591 = 28591;
constexpr unsigned kWindows1252 = 1252;

std::optional<unsigned> databaseCodePage(const Text& label) {
    ComRef<IMultiLanguage2> languages;
    if (FAILED(CoCreateInstance(CLSID_CMultiLanguage, nullptr, CLSCTX_INPROC_SERVER,
                                kMultiLanguage2, languages.put()))) {
        return std::nullopt;
    }
    // A plain label is ASCII, one unit a byte.
    const Bstr name(std::u16string(label.view().begin(), label.view().end()));
    MIMECSETINFO info{};
    if (!name || FAILED(languages->GetCharsetInfo(name.get(), &info))) {
        return std::nullopt;
    }
    // Pages labelled ISO-8859-1 are written in windows-1252, whose extra
    // characters (the euro sign, curly quotes) they carry; browsers read
    // them so.
    return info.uiInternetEncoding == kIso88591 ? kWindows1252 : info.uiInternetEncoding;
}

struct Spelling {
    const char* name;  // lower case, letters and digits only
    unsigned codePage;
};

// Spellings pages use for sets the database knows only under other names
// (wine's database has none of these); compared without regard to case or
// punctuation.
constexpr std::array kSpellings{
    Spelling{"utf8", 65001},    Spelling{"utf16", 1200},  Spelling{"utf16le", 1200},
    Spelling{"utf16be", 1201},  Spelling{"latin1", 1252}, Spelling{"l1", 1252},
    Spelling{"iso88591", 1252}, Spelling{"cp936", 936},   Spelling{"euckr", 949},
};

std::string folded(const Text& label) {
    std::string out;
    for (const char c : label.view()) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

}  // namespace

std::optional<unsigned> codePageOf(const Text& label) {
    if (const std::optional<unsigned> codePage = databaseCodePage(label)) {
        return codePage;
    }
    const std::string name = folded(label);
    const auto* found = std::find_if(kSpellings.begin(), kSpellings.end(),
                                     [&](const Spelling& s) { return name == s.name; });
    if (found == kSpellings.end()) {
        return std::nullopt;
    }
    return found->codePage;
}

}  // namespace quorrin
