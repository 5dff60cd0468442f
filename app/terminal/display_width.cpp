#include "app/terminal/display_width.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>

namespace quorrin::terminal {
namespace {

// The C library's character widths, read under the UTF-8 locale whatever
// the program's own: the text is UTF-8 by now. Only this thread switches.
class Utf8Locale {
  public:
    Utf8Locale()
        : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))),
          previous_(locale_ != nullptr ? uselocale(locale_) : nullptr) {}
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;
    ~Utf8Locale() {
        if (locale_ != nullptr) {
            uselocale(previous_);
            freelocale(locale_);
        }
    }
    [[nodiscard]] bool ready() const { return locale_ != nullptr; }

  private:
    locale_t locale_;
    locale_t previous_;
};

}  // namespace

int displayWidth(std::string_view utf8) {
    const Utf8Locale locale;
    int width = 0;
    mbstate_t state{};
    while (!utf8.empty()) {
        wchar_t c = 0;
        const std::size_t used = locale.ready() ? mbrtowc(&c, utf8.data(), utf8.size(), &state)
                                                : static_cast<std::size_t>(-1);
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

}  // namespace quorrin::terminal
