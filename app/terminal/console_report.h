#pragma once

#include <ostream>

#include "platform/text/text.h"

namespace quorrin::terminal {

// Standard error of the terminal program: one UTF-8 line for each status
// text and notice and, when a person watches a terminal, a progress line
// that stays at the bottom: each new line first wipes it.
class ConsoleReport {
  public:
    ConsoleReport(std::ostream& out, bool showProgress) : out_(out), showProgress_(showProgress) {}
    ConsoleReport(const ConsoleReport&) = delete;
    ConsoleReport& operator=(const ConsoleReport&) = delete;
    // Leaves no progress line behind the program's last words.
    ~ConsoleReport() { wipeProgress(); }

    // A text in code page 936.
    void line(const Text& text);
    // Result page `page` of `pages` is being fetched; `rows` listed so far.
    void progress(int page, int pages, int rows);

  private:
    void wipeProgress();

    std::ostream& out_;
    const bool showProgress_;
    bool progressShown_ = false;
};

}  // namespace quorrin::terminal
