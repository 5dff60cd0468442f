/*
 * Maps each notice kind and command kind to the line the user sees, built from UTF-8 literals
 * through literalText. Page notices begin with the page prefix, and where there is a detail it
 * follows a full-width colon.
 */
#include "app/notice_texts.h"

#include <string>

#include "platform/text/literal.h"

namespace quorrin {
namespace {

std::string pagePrefix(int page) {
    return "第" + std::to_string(page) + "页";
}

// "：detail" when there is a detail, nothing otherwise.
Text withDetail(std::string_view utf8, const Text& detail) {
    Text text = literalText(utf8);
    if (!detail.empty()) {
        text += literalText("：") + detail;
    }
    return text;
}

}  // namespace

Text noticeText(const CommandNotice& notice) {
    // Example: page 3 gives 第3页, so pageFailed with the detail 404 Not Found reads 第3页无法获取：404 Not
    // Found.
    const std::string page = pagePrefix(notice.page);
    switch (notice.kind) {
        case NoticeKind::pageFailed:
            return withDetail(page + "无法获取", notice.detail);
        case NoticeKind::pageIncomplete:
            return withDetail(page + "没有完整收到", notice.detail);
        case NoticeKind::pageWithoutRows:
            return literalText(page + "没有任何结果行，网站的页面格式可能已改变");
        case NoticeKind::noMatch:
            return literalText("有结果，但没有标题含有关键字");
        case NoticeKind::noPages:
            return literalText("还没有结果页：请先搜索");
        case NoticeKind::noSelection:
            return literalText("请先在结果列表中选中一行");
        case NoticeKind::titleNotFound:
            // titleNotFound takes its count from pages, not page, because it concerns every page
            // walked.
            return literalText("在" + std::to_string(notice.pages) + "页结果中没有找到所选标题");
        case NoticeKind::shareFetchFailed:
            return withDetail(page + "的分享无法打开", notice.detail);
        case NoticeKind::noDownloadAddress:
            return withDetail(page + "的分享没有可用的下载地址", notice.detail);
        case NoticeKind::shareExpired:
            return literalText(page + "的分享已失效");
        case NoticeKind::resolved:
            return withDetail("已获取下载地址", notice.detail);
        case NoticeKind::stopped:
            return literalText("已停止");
        case NoticeKind::finished:
            // Pages come before rows here: 4 pages and 57 rows read 完成：4页，57行.
            return literalText("完成：" + std::to_string(notice.pages) + "页，" +
                               std::to_string(notice.rows) + "行");
    }
    // Reached only for a value outside the enumerators, which gets an empty text.
    return {};
}

Text commandName(CommandKind kind) {
    switch (kind) {
        case CommandKind::search:
            return literalText("搜索");
        case CommandKind::loadAll:
            return literalText("加载全部");
        case CommandKind::resolve:
            return literalText("获取下载地址");
    }
    return {};
}

}  // namespace quorrin
