#include "app/terminal/display_width.h"

#include <wchar.h>

#include <algorithm>

namespace quorrin::terminal {
namespace {

// The C library's character widths are read under the UTF-8 locale whatever
// the program's own: the text is UTF-8 by now. Only this thread switches,
// and only while it measures.
class ThreadLocale {
  public:
    explicit ThreadLocale(locale_t locale) : previous_(uselocale(locale)) {}
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;
    ~ThreadLocale() { uselocale(previous_); }

  private:
    locale_t previous_;
};

int measured(std::string_view utf8) {
    int width = 0;
    mbstate_t state{};
    while (!utf8.empty()) {
        wchar_t c = 0;
        const std::size_t used = mbrtowc(&c, utf8.data(), utf8.size(), &state);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2) ||
            used == 0) {
            state = mbstate_t{};
            width += 1;
            utf8.remove_prefix(1);
            continue;
        }
        width += std::max(0, wcwidth(c));
        utf8.remove_prefix(used);
    }
    return width;
}

}  // namespace

DisplayWidth::DisplayWidth()
    : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {}

DisplayWidth::~DisplayWidth() {
    if (locale_ != nullptr) {
        freelocale(locale_);
    }
}

int DisplayWidth::operator()(std::string_view utf8) const {
    if (locale_ == nullptr) {
        // Nothing to read characters with: one column a byte.
        return static_cast<int>(utf8.size());
    }
    const ThreadLocale utf8Locale(locale_);
    return measured(utf8);
}

}  // namespace quorrin::terminal
