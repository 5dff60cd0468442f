#pragma once

#include <optional>
#include <vector>

#include "app/command_dispatcher.h"
#include "app/command_feedback.h"
#include "platform/text/text.h"

namespace quorrin {

// What the status bar along the bottom of the main window says, worked out
// from what the commands and the line of clicks tell it: the running
// command and its page, the progress, the rows listed, the clicks waiting
// their turn, whether there is anything to stop, and the message line.
// Each toolkit's bar shows these texts. Window thread only.
class StatusModel {
  public:
    struct Progress {
        int maximum = 1;  // 0: busy, no end known yet
        int value = 0;
    };

    // Each answers whether the message line changed.
    bool commandStarted(CommandKind kind);
    void pageStarted(int page, int pages);
    bool notice(const CommandNotice& notice);
    // Answers whether the command and progress texts changed at once (a
    // command ended without a last word); the waiting count and the stop
    // button always follow the line.
    bool lineChanged(CommandDispatcher::Line line);
    void rowsListed(int rows);

    // The message line, in full.
    [[nodiscard]] const Text& message() const { return message_; }
    // "就绪", or the running command with its page ("加载全部：第3/50页")
    // or, before the pages are known, "加载全部中".
    [[nodiscard]] Text commandText() const;
    [[nodiscard]] Progress progress() const;
    [[nodiscard]] Text rowsText() const;  // "12行"
    // "等待：2"; empty when no click waits.
    [[nodiscard]] Text waitingText() const;
    [[nodiscard]] bool stopEnabled() const { return line_.running || line_.waiting > 0; }

  private:
    void ended();

    Text message_;
    std::optional<CommandKind> running_;
    int page_ = 0;
    int pages_ = 0;
    int rows_ = 0;
    CommandDispatcher::Line line_;
    std::vector<Text> problems_;  // of the running or last command
};

// Messages of the window's own on the message line, in UTF-8; the ones
// ending in "：" are followed by what they concern.
namespace status_messages {
inline constexpr const char* kCopied = "已复制";
inline constexpr const char* kKeywordNotGbk = "关键字含有GBK无法表示的字符，无法搜索：";
inline constexpr const char* kBrowserFailed = "无法启动浏览器打开：";
inline constexpr const char* kNotWritten = "无法写入：";
// "已导出" + count + "行：" + path
inline constexpr const char* kExported = "已导出";
inline constexpr const char* kExportedRows = "行：";
}  // namespace status_messages

}  // namespace quorrin
