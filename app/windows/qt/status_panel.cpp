/*
 * Shows the StatusModel in Qt widgets: each StatusSink call updates the model first, then copies
 * the message, waiting count, stop button or command, progress and row texts out of it. Changes
 * that come with every page or row go through refreshSoon, which allows one refresh per
 * kRefreshInterval. A command starting or ending refreshes at once. The constructor ends by
 * showing the empty model.
 */
#include "app/windows/qt/status_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "app/windows/window_layout.h"
#include "platform/window/qt/qt_text.h"

namespace quorrin {
namespace {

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
      stop_(new QPushButton(fromUtf8(layout::kStopText), this)) {
    setObjectName(fromUtf8(layout::kStatusBarName));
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
    stop_->setObjectName(fromUtf8(layout::kStopText));
    stop_->setToolTip(fromUtf8(layout::kStopTip));
    stop_->setEnabled(false);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(command_, 1);
    bar->addWidget(progress_);
    bar->addWidget(rowsLabel_);
    bar->addWidget(waiting_);
    bar->addWidget(stop_);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 2, 10, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(message_, 0, 0);
    grid->addLayout(bar, 1, 0);
    // Single-shot, so one pending refresh covers every change that arrives before it fires.
    refresh_.setSingleShot(true);
    connect(&refresh_, &QTimer::timeout, this, [this] { refresh(); });
    showLine();
    refresh();
}

void StatusPanel::commandStarted(CommandKind kind) {
    model_.commandStarted(kind);
    showModelMessage();
    refresh();
}

void StatusPanel::pageStarted(int page, int pages) {
    model_.pageStarted(page, pages);
    refreshSoon();
}

void StatusPanel::notice(const CommandNotice& notice) {
    model_.notice(notice);
    showModelMessage();
    // Only an ending changes the command and progress texts, so only an ending refreshes them;
    // other notices change just the message line.
    if (notice.kind == NoticeKind::finished || notice.kind == NoticeKind::stopped) {
        refresh();
    }
}

void StatusPanel::lineChanged(CommandDispatcher::Line line) {
    const bool ended = model_.lineChanged(line);
    showLine();
    // The model reports an end only when a command ends without a last word on an idle line;
    // showLine has already set the waiting count and the stop button.
    if (ended) {
        refresh();
    }
}

void StatusPanel::showLine() {
    const QString waiting = toQString(model_.waitingText());
    waiting_->setText(waiting);
    waiting_->setVisible(!waiting.isEmpty());
    stop_->setEnabled(model_.stopEnabled());
}

void StatusPanel::rowsListed(int rows) {
    model_.rowsListed(rows);
    refreshSoon();
}

void StatusPanel::showMessage(const Text& message) {
    setMessage(toQString(message));
}

void StatusPanel::showMessage(const QString& message) {
    setMessage(message);
}

void StatusPanel::showModelMessage() {
    setMessage(toQString(model_.message()));
}

void StatusPanel::setMessage(const QString& text) {
    message_->setText(text);
    message_->setToolTip(text);
}

void StatusPanel::refreshSoon() {
    // A clock never started counts as a full interval. For example, 30 ms after the last refresh
    // the timer is armed for 70 ms; calls in that time find it active and wait, and its refresh
    // shows the model as it is then.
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
    rowsLabel_->setText(toQString(model_.rowsText()));
    command_->setText(toQString(model_.commandText()));
    const StatusModel::Progress progress = model_.progress();
    progress_->setRange(0, progress.maximum);
    // A maximum of 0 makes the bar a busy indicator with no value to set. Page 3 of 50 gives range
    // 0..50 with value 2; an ended command gives 1 of 1.
    if (progress.maximum > 0) {
        progress_->setValue(progress.value);
    }
}

}  // namespace quorrin
