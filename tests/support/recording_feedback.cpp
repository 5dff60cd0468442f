/*
 * Keeps every feedback call a command makes, under one mutex, so a test can read back the started
 * commands, page labels and notices in arrival order even when the command reports from another
 * thread. Each getter returns a copy taken under the lock.
 */
#include "tests/support/recording_feedback.h"

namespace quorrin::testing {

void RecordingFeedback::commandStarted(CommandKind kind) {
    const std::scoped_lock lock(mutex_);
    started_.push_back(kind);
}

void RecordingFeedback::pageStarted(int page, int pages) {
    const std::scoped_lock lock(mutex_);
    // Numbers go in exactly as given, so page 2 of 5 becomes "page 2/5" and zero or negative
    // values are kept as they are.
    pages_.push_back("page " + std::to_string(page) + "/" + std::to_string(pages));
}

void RecordingFeedback::notice(const CommandNotice& notice) {
    const std::scoped_lock lock(mutex_);
    notices_.push_back(notice);
}

std::vector<CommandNotice> RecordingFeedback::notices() const {
    const std::scoped_lock lock(mutex_);
    return notices_;
}

std::vector<NoticeKind> RecordingFeedback::kinds() const {
    const std::scoped_lock lock(mutex_);
    std::vector<NoticeKind> kinds;
    for (const CommandNotice& notice : notices_) {
        kinds.push_back(notice.kind);
    }
    return kinds;
}

std::vector<std::string> RecordingFeedback::pages() const {
    const std::scoped_lock lock(mutex_);
    return pages_;
}

std::vector<CommandKind> RecordingFeedback::started() const {
    const std::scoped_lock lock(mutex_);
    return started_;
}

}  // namespace quorrin::testing
