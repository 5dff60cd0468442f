#include "app/windows/status_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "app/notice_texts.h"
#include "platform/text/literal.h"
#include "platform/window/qt/qt_text.h"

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

QString fromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

StatusPanel::StatusPanel(QWidget* parent)
    : QWidget(parent),
      message_(new QLabel(this)),
      command_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      rowsLabel_(new QLabel(this)),
      waiting_(new QLabel(this)),
      stop_(new QPushButton(fromUtf8("停止"), this)) {
    setObjectName(QStringLiteral("状态栏"));
    message_->setObjectName(QStringLiteral("状态消息"));
    message_->setTextFormat(Qt::PlainText);
    // A long message must not widen the window; the whole of it is in the
    // tooltip.
    message_->setMinimumWidth(0);
    message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    command_->setObjectName(QStringLiteral("状态命令"));
    progress_->setObjectName(QStringLiteral("状态进度"));
    progress_->setFixedWidth(160);
    progress_->setTextVisible(false);
    progress_->setRange(0, 1);
    progress_->setValue(0);
    rowsLabel_->setObjectName(QStringLiteral("状态行数"));
    // Room for a six-figure count, so the bar does not shift as rows come.
    rowsLabel_->setMinimumWidth(rowsLabel_->fontMetrics().horizontalAdvance(fromUtf8("000000行")));
    rowsLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    waiting_->setObjectName(QStringLiteral("状态等待"));
    stop_->setObjectName(QStringLiteral("停止"));
    stop_->setToolTip(fromUtf8("停止正在运行的命令，并取消等待中的点击（Esc）"));
    stop_->setEnabled(false);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(command_, 1);
    bar->addWidget(progress_);
    bar->addWidget(rowsLabel_);
    bar->addWidget(waiting_);
    bar->addWidget(stop_);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 2, 10, 4);
    layout->setVerticalSpacing(2);
    layout->addWidget(message_, 0, 0);
    layout->addLayout(bar, 1, 0);
    refresh_.setSingleShot(true);
    connect(&refresh_, &QTimer::timeout, this, [this] { refresh(); });
    lineChanged({});
    refresh();
}

void StatusPanel::commandStarted(CommandKind kind) {
    running_ = kind;
    page_ = 0;
    pages_ = 0;
    problems_.clear();
    setMessage({});
    refresh();
}

void StatusPanel::pageStarted(int page, int pages) {
    page_ = page;
    pages_ = pages;
    refreshSoon();
}

void StatusPanel::notice(const CommandNotice& notice) {
    const Text text = noticeText(notice);
    if (isProblem(notice.kind)) {
        problems_.push_back(text);
    }
    const bool ended = notice.kind == NoticeKind::finished || notice.kind == NoticeKind::stopped;
    if (!ended) {
        setMessage(toQString(text));
        return;
    }
    // The end sums up: every problem met on the way, then how it ended, so
    // that a line cut short at its end still shows the trouble.
    Text summary;
    for (const Text& problem : problems_) {
        summary += problem + literalText("；");
    }
    summary += text;
    setMessage(toQString(summary));
    if (notice.kind == NoticeKind::finished) {
        page_ = pages_ + 1;
    }
    running_.reset();
    refresh();
}

void StatusPanel::lineChanged(CommandDispatcher::Line line) {
    waiting_->setText(line.waiting > 0 ? fromUtf8("等待：%1").arg(line.waiting) : QString());
    waiting_->setVisible(line.waiting > 0);
    stop_->setEnabled(line.running || line.waiting > 0);
    if (!line.running && line.waiting == 0 && running_) {
        // A command that ended without a last word (an address shown, a
        // resolve with nothing to do) is over all the same.
        running_.reset();
        page_ = pages_ + 1;
        refresh();
    }
}

void StatusPanel::rowsListed(int rows) {
    rows_ = rows;
    refreshSoon();
}

void StatusPanel::showMessage(const Text& message) {
    setMessage(toQString(message));
}

void StatusPanel::showMessage(const QString& message) {
    setMessage(message);
}

void StatusPanel::setMessage(const QString& text) {
    message_->setText(text);
    message_->setToolTip(text);
}

void StatusPanel::refreshSoon() {
    const qint64 since = lastRefresh_.isValid() ? lastRefresh_.elapsed() : kRefreshInterval;
    if (since >= kRefreshInterval) {
        refresh();
    } else if (!refresh_.isActive()) {
        refresh_.start(static_cast<int>(kRefreshInterval - since));
    }
}

void StatusPanel::refresh() {
    refresh_.stop();
    lastRefresh_.start();
    rowsLabel_->setText(fromUtf8("%1行").arg(rows_));
    if (!running_) {
        command_->setText(fromUtf8("就绪"));
        progress_->setRange(0, 1);
        progress_->setValue(page_ > pages_ ? 1 : 0);
        return;
    }
    QString text = toQString(commandName(*running_));
    if (pages_ > 0) {
        text += fromUtf8("：第%1/%2页").arg(page_).arg(pages_);
        progress_->setRange(0, pages_);
        progress_->setValue(page_ - 1);
    } else {
        text += fromUtf8("中");
        progress_->setRange(0, 0);  // busy until the pages are known
    }
    command_->setText(text);
}

}  // namespace quorrin
