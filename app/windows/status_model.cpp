#include "app/windows/status_model.h"

#include <string>

#include "app/notice_texts.h"
#include "platform/text/literal.h"

namespace quorrin {
namespace {

// Problems a command met; the others tell where it is or how it ended.
bool isProblem(NoticeKind kind) {
    switch (kind) {
        case NoticeKind::stopped:
        case NoticeKind::finished:
        case NoticeKind::resolved:
            return false;
        default:
            return true;
    }
}

Text number(int value) {
    return Text(std::to_string(value));
}

}  // namespace

bool StatusModel::commandStarted(CommandKind kind) {
    running_ = kind;
    page_ = 0;
    pages_ = 0;
    problems_.clear();
    message_ = Text();
    return true;
}

void StatusModel::pageStarted(int page, int pages) {
    page_ = page;
    pages_ = pages;
}

bool StatusModel::notice(const CommandNotice& notice) {
    const Text text = noticeText(notice);
    if (isProblem(notice.kind)) {
        problems_.push_back(text);
    }
    const bool finished = notice.kind == NoticeKind::finished;
    if (!finished && notice.kind != NoticeKind::stopped) {
        message_ = text;
        return true;
    }
    // The end sums up: every problem met on the way, then how it ended, so
    // that a line cut short at its end still shows the trouble.
    Text summary;
    for (const Text& problem : problems_) {
        summary += problem + literalText("；");
    }
    message_ = summary + text;
    if (finished) {
        page_ = pages_ + 1;
    }
    running_.reset();
    return true;
}

bool StatusModel::lineChanged(CommandDispatcher::Line line) {
    line_ = line;
    if (!line.running && line.waiting == 0 && running_) {
        // A command that ended without a last word (an address shown, a
        // resolve with nothing to do) is over all the same.
        ended();
        return true;
    }
    return false;
}

void StatusModel::ended() {
    running_.reset();
    page_ = pages_ + 1;
}

void StatusModel::rowsListed(int rows) {
    rows_ = rows;
}

Text StatusModel::commandText() const {
    if (!running_) {
        return literalText("就绪");
    }
    if (pages_ > 0) {
        return commandName(*running_) + literalText("：第") + number(page_) + Text("/") +
               number(pages_) + literalText("页");
    }
    return commandName(*running_) + literalText("中");
}

StatusModel::Progress StatusModel::progress() const {
    if (!running_) {
        return {1, page_ > pages_ ? 1 : 0};
    }
    if (pages_ > 0) {
        return {pages_, page_ - 1};
    }
    return {0, 0};
}

Text StatusModel::rowsText() const {
    return number(rows_) + literalText("行");
}

Text StatusModel::waitingText() const {
    return line_.waiting > 0 ? literalText("等待：") + number(line_.waiting) : Text();
}

}  // namespace quorrin
