/*
 * Writes status lines and a progress line that overwrites itself to one stream; progressShown_
 * records whether the bottom line holds progress text that the next line must erase first.
 */
#include "app/terminal/console_report.h"

#include <string>

#include "app/terminal/terminal_text.h"

namespace quorrin::terminal {
namespace {

// Back to the start of the line and erase it.
constexpr std::string_view kWipeLine = "\r\x1b[K";

}  // namespace

void ConsoleReport::line(const Text& text) {
    wipeProgress();
    out_ << visibleText(utf8Of(text)) << '\n' << std::flush;
}

void ConsoleReport::progress(int page, int pages, int rows) {
    if (!showProgress_) {
        return;
    }
    // No newline: the next progress call or line wipes and redraws this same line.
    out_ << kWipeLine << "第" << page << '/' << pages << "页，已列出" << rows << "行" << std::flush;
    progressShown_ = true;
}

void ConsoleReport::wipeProgress() {
    if (progressShown_) {
        out_ << kWipeLine << std::flush;
        progressShown_ = false;
    }
}

}  // namespace quorrin::terminal
