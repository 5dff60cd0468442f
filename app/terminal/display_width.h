#pragma once

#include <locale.h>

#include <string_view>

namespace quorrin::terminal {

// The columns UTF-8 text takes on a terminal: two for a Chinese character,
// none for a combining mark, one for anything unreadable. It holds the C
// library's UTF-8 locale, made once for all the texts it measures: making
// one costs far more than measuring a cell.
class DisplayWidth {
  public:
    DisplayWidth();
    DisplayWidth(const DisplayWidth&) = delete;
    DisplayWidth& operator=(const DisplayWidth&) = delete;
    ~DisplayWidth();

    [[nodiscard]] int operator()(std::string_view utf8) const;

  private:
    locale_t locale_;  // null when the C library has no UTF-8 locale
};

}  // namespace quorrin::terminal
