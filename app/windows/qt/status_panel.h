#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "app/command_dispatcher.h"
#include "app/command_feedback.h"
#include "app/windows/status_model.h"
#include "app/windows/window_feedback.h"
#include "platform/text/text.h"

namespace quorrin {

// The status bar along the bottom of the main window: the running command
// and its page, a progress bar, the rows listed, the clicks waiting their
// turn, a stop button, and a line saying what went wrong. What it says is
// the StatusModel's. Window thread only; the commands reach it through
// WindowFeedback.
class StatusPanel final : public QWidget, public StatusSink {
  public:
    explicit StatusPanel(QWidget* parent = nullptr);

    [[nodiscard]] QPushButton& stopButton() { return *stop_; }

    void commandStarted(CommandKind kind) override;
    void pageStarted(int page, int pages) override;
    void notice(const CommandNotice& notice) override;
    void lineChanged(CommandDispatcher::Line line) override;
    void rowsListed(int rows);
    // A message of the window's own ("已复制", a keyword it cannot search).
    void showMessage(const Text& message);
    // The same for a text code page 936 may not hold.
    void showMessage(const QString& message);

    // What the message line says now, in full.
    [[nodiscard]] QString message() const { return message_->text(); }

  private:
    // Where a command is changes with every page and every row; the bar
    // shows it at most every kRefreshInterval, since each change repaints
    // text the window thread would rather spend on the list.
    static constexpr qint64 kRefreshInterval = 100;  // ms

    void setMessage(const QString& text);
    void showModelMessage();
    void showLine();
    void refreshSoon();
    void refresh();

    StatusModel model_;
    QLabel* message_;
    QLabel* command_;
    QProgressBar* progress_;
    QLabel* rowsLabel_;
    QLabel* waiting_;
    QPushButton* stop_;

    QTimer refresh_;
    QElapsedTimer lastRefresh_;
};

}  // namespace quorrin
