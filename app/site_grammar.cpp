/*
 * Holds the share-index site's mark-up markers, builds its addresses and cuts data out of its
 * pages. The markers are built once, on first use, through markers(). extractColumns fills the
 * title, sharer and share-time lists, which rowAt and matchingRows pair up by position.
 * fileviewFragment and fileIdOf together find one title's file id; fileDetailAddress turns that id
 * into the detail page address, and downloadAddress cuts the download address out of that page.
 */
#include "app/site_grammar.h"

#include "app/build_settings.h"
#include "platform/text/literal.h"
#include "platform/text/text_ops.h"
#include "text/text_between.h"

namespace quorrin::site {
namespace {

struct Markers {
    Text titleLeft = Text("target=\"_blank\" title=\"");
    Text titleRight = Text("\">");
    Text sharerLeft = Text("target=\"_blank\">");
    Text sharerRight = Text("</a></div>");
    Text shareTimeLeft = Text("div class=\"c_ft\">");
    Text shareTimeRight = Text("</div>");
    Text pageCountLeft = literalText("第1/");
    Text pageCountRight = literalText("页");
    Text fileviewLeft = Text("a href=\"/fileview");
    Text fileviewRightBeforeTitle = Text("\" target=\"_blank\" title=\"");
    // The marker holds a CR LF, so it matches only where Windows line ends follow the comment in
    // the page.
    Text downloadLeft = literalText("<!--文件信息区广告-->\r\n<a href=\"");
    Text downloadRight = literalText(
        "\" target=\"_blank\" class=\"toyunDown\" rel=\"noreferrer\"><img "
        "src=\"/img/f_wangpan.gif\" alt=\"百度网盘下载\"");
    Text labelPrefix = literalText("网盘地址：");
};

const Markers& markers() {
    // Built on the first call and kept for the rest of the program; the language runs this
    // initialisation once even if threads reach it together.
    static const Markers m;
    return m;
}

constexpr int kFileIdLength = 8;

}  // namespace

Text siteBase() {
    return Text(build::kSiteBase);
}

Text addressLabel(const Text& base) {
    return markers().labelPrefix + base + Text("/file-new/");
}

Text resultPageAddress(const Text& base, const Text& encodedKeyword, int page) {
    return base + Text("/search-all-") + encodedKeyword + Text("-") + toText(page) + Text("/");
}

Text fileDetailAddress(const Text& base, const Text& fileId) {
    return base + Text("/fileview") + fileId;
}

void extractColumns(const Text& page, TextArray& titles, TextArray& sharers,
                    TextArray& shareTimes) {
    const Markers& m = markers();
    textBetweenAll(page, m.titleLeft, m.titleRight, titles);
    textBetweenAll(page, m.sharerLeft, m.sharerRight, sharers);
    textBetweenAll(page, m.shareTimeLeft, m.shareTimeRight, shareTimes);
}

ColumnLists extractColumns(const Text& page) {
    ColumnLists lists;
    extractColumns(page, lists.titles, lists.sharers, lists.shareTimes);
    return lists;
}

bool titleMatches(const Text& title, const Text& keyword) {
    // A positive result from findText counts as a match; the code does no case folding or
    // trimming.
    return findText(title, keyword) > 0;
}

ResultRow rowAt(const TextArray& titles, const TextArray& sharers, const TextArray& shareTimes,
                int i) {
    return {titles.at(i), sharers.at(i), shareTimes.at(i)};
}

std::vector<ResultRow> matchingRows(const Text& page, const Text& keyword) {
    const ColumnLists lists = extractColumns(page);
    std::vector<ResultRow> rows;
    const std::vector<Text>& titles = lists.titles.items();
    // i counts from 1, as rowAt expects, while the vector from items() is read at i - 1; all three
    // cells of a kept row come from the same position.
    for (int i = 1; i <= lists.titles.count(); ++i) {
        if (titleMatches(titles[static_cast<std::size_t>(i - 1)], keyword)) {
            rows.push_back(rowAt(lists.titles, lists.sharers, lists.shareTimes, i));
        }
    }
    return rows;
}

Text pageCountText(const Text& firstPage) {
    return textBetween(firstPage, markers().pageCountLeft, markers().pageCountRight);
}

int pageCount(const Text& countText) {
    return toInt(countText);
}

Text fileviewFragment(const Text& resultPage, const Text& title) {
    const Markers& m = markers();
    // The right marker is the title's own link tail, so the cut stops just before that link's
    // title text. When that link is not the first on the page, the fragment also spans the earlier
    // links; fileIdOf uses only its tail.
    return textBetween(resultPage, m.fileviewLeft, m.fileviewRightBeforeTitle + title);
}

Text fileIdOf(const Text& fragment) {
    return rightText(fragment, kFileIdLength);
}

Text downloadAddress(const Text& detailPage) {
    return textBetween(detailPage, markers().downloadLeft, markers().downloadRight);
}

bool shareStillValid(const Text& linkPage, const Text& title) {
    return findText(linkPage, title) > 0;
}

}  // namespace quorrin::site
