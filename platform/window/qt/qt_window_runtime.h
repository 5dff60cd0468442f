#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/window/pending_events.h"
#include "platform/window/qt/result_list_model.h"
#include "platform/window/queued_window_runtime.h"

namespace quorrin {

// The window runtime on Qt Widgets. Create it on the window thread once the
// QApplication exists. How workers' calls reach the window thread is
// QueuedWindowRuntime's; this carries them with queued calls on the
// application's event loop, and its beginClosing() also closes the open
// modal windows and message boxes.
class QtWindowRuntime final : public QueuedWindowRuntime {
  public:
    using ModalWindowFactory = std::function<std::unique_ptr<QDialog>()>;

    QtWindowRuntime();
    // Begins closing and waits for every worker.
    ~QtWindowRuntime() override;

    // The widgets behind the control identities: QLineEdit, QLabel or a
    // button for texts, any widget for visibility. Unbound controls read as
    // empty and ignore writes. Window thread only, before workers start.
    void bindControl(Control control, QWidget* widget);
    // Gives the view the list's rows, sortable by clicking a column header;
    // the view keeps the models as its children.
    void bindList(QTableView* view, const QStringList& headers);
    [[nodiscard]] ResultListModel* listModel() const { return model_.data(); }
    // Builds a fresh second window each time a command loads it.
    void setModalWindowFactory(ModalWindowId window, ModalWindowFactory factory);

    // Runs on the window thread each time a modal window or message box has
    // opened, with that window; tests answer it from here.
    void setModalShownHook(std::function<void(QDialog*)> hook);

    // Runs on the window thread when the desktop could not open an address
    // in the browser, with that address.
    void setBrowserFailedHook(std::function<void(const QString&)> hook);

    void runModalWindow(ModalWindowId window) override;
    void setClipboardText(const Text& text) override;
    void processPendingEvents() override;

  protected:
    void doShowMessageBox(const Text& text, const Text& caption) override;
    void doOpenInBrowser(const Text& address) override;

    [[nodiscard]] bool onWindowThread() const override;
    [[nodiscard]] Text shownText(Control control) override;
    void showText(Control control, const Text& text) override;
    void showVisible(Control control, bool visible) override;
    void showCleared() override;
    void showAppended(std::vector<SharedRow> rows) override;
    void showReplaced(int row, SharedRow cells) override;
    void wakeToApply() override;
    void wakeToApplyPaced() override;
    void applyAfter(std::chrono::milliseconds delay) override;
    void cancelPacedApply() override;
    void runOnWindowThreadAndWait(const std::function<void()>& action) override;
    void handleEvents() override;
    void closeWaitedWindows() override;

  private:
    // The widget bound to `control`, or none.
    [[nodiscard]] QWidget* widgetOf(Control control) const;
    void execModal(QDialog& dialog);
    // Window thread: the view's selection changed.
    void selectionChanged();

    std::unique_ptr<QObject> context_;  // lives on the window thread; target of posted calls
    std::map<Control, QPointer<QWidget>> controls_;
    QPointer<QTableView> view_;
    QPointer<ResultListModel> model_;
    QTimer pacer_;  // window thread

    std::map<ModalWindowId, ModalWindowFactory> factories_;
    std::vector<QPointer<QDialog>> openModals_;
    std::function<void(QDialog*)> shownHook_;
    std::function<void(const QString&)> browserFailedHook_;
    PendingEventsHandler previousHandler_ = nullptr;
};

}  // namespace quorrin
