/*
 * Drives the queued window runtime through Qt Widgets: it binds control identities to widgets and
 * the result list to a table view, and turns the base class's show calls into widget and model
 * updates. Worker calls reach the window thread as queued invocations on context_, which lives on
 * the window thread, or through the single-shot pacer_ timer. Modal windows and message boxes run
 * through execModal, which records them in openModals_ so closing can reject them. Construction
 * installs this runtime's pending-event handler, and destruction restores the previous one after
 * waiting for workers.
 */
#include "platform/window/qt/qt_window_runtime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "platform/window/qt/qt_text.h"

namespace quorrin {
namespace {

// False before a QCoreApplication exists, so the handler does nothing then.
bool onApplicationThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

// On a worker thread there is nothing of its own to process.
void processWindowEvents() {
    if (onApplicationThread()) {
        QCoreApplication::processEvents();
    }
}

// Tries a line edit, then a label, then a button; any other widget, or none at all, reads as
// empty.
QString textOf(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

// Only those same three kinds take a text; on any other widget it is dropped.
void setTextOf(QWidget* widget, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    }
}

// A second check of the address in Qt's own parsing, so that what reaches
// the desktop is exactly an http or https address with a host.
bool isWebUrl(const QUrl& url) {
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// A message box sizes itself to its text, and a short text leaves the
// title bar too narrow for the caption beside the window's buttons, which
// then shows as "…". A spacer as wide as the caption and those buttons keeps
// it whole.
void widenForCaption(QMessageBox& box) {
    // Room set aside for the title bar's own buttons next to the caption; the spacer is never
    // narrower than 240.
    constexpr int kTitleBarButtons = 160;
    const int width =
        std::max(240, box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtons);
    // The spacer fills a new last row spanning every column, so it widens the box without moving
    // its contents; a box without a grid layout is left as it is.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // The layout owns the spacer.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

}  // namespace

// The old handler is saved while this one is installed, so the destructor can put it back.
QtWindowRuntime::QtWindowRuntime()
    : context_(std::make_unique<QObject>()),
      previousHandler_(setPendingEventsHandler(&processWindowEvents)) {
    // Single-shot, so applyAfter keeps at most one paced apply pending; its timeout runs
    // applyQueued with the budget on the window thread, through context_.
    pacer_.setSingleShot(true);
    QObject::connect(&pacer_, &QTimer::timeout, context_.get(),
                     [this] { applyQueued(kApplyBudget); });
}

// The previous handler is restored only after closing has begun and every worker has been waited
// for.
QtWindowRuntime::~QtWindowRuntime() {
    beginClosing();
    waitForWorkers();
    setPendingEventsHandler(previousHandler_);
}

QWidget* QtWindowRuntime::widgetOf(Control control) const {
    // Looked up, never inserted: workers read the map while the window
    // thread uses it.
    const auto found = controls_.find(control);
    // A widget destroyed since binding reads as null through its QPointer.
    return found == controls_.end() ? nullptr : found->second.data();
}

void QtWindowRuntime::bindControl(Control control, QWidget* widget) {
    // Binding a control again replaces its widget; the widget's current text goes to mirrorControl
    // at once.
    controls_[control] = widget;
    mirrorControl(control, fromQString(textOf(widget)));
    // What the user types is what the next command reads.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // With context_ as receiver, the connection ends when the context is destroyed, so the
        // lambda cannot run after the runtime is gone.
        QObject::connect(
            edit, &QLineEdit::textChanged, context_.get(),
            [this, control](const QString& text) { userTyped(control, fromQString(text)); });
    }
}

void QtWindowRuntime::bindList(QTableView* view, const QStringList& headers) {
    // Queued changes are applied first, while the old model is still in place.
    applyQueued();
    view_ = view;
    // The view is the parent, so the model dies with the view and model_ then reads null, making
    // the show calls do nothing.
    model_ = new ResultListModel(headers, view);
    view->setModel(model_);
    // No column is sorted until the user clicks a header: rows show in the
    // order they came.
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, context_.get(),
                     [this] { selectionChanged(); });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, context_.get(),
                     [this] { selectionChanged(); });
    mirrorList();
}

// Reports the current row when it is selected, otherwise the topmost selected row, or -1 when
// nothing is selected.
void QtWindowRuntime::selectionChanged() {
    if (!view_) {
        return;
    }
    const QItemSelectionModel* selection = view_->selectionModel();
    int shown = -1;
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), current.parent())) {
        shown = current.row();
    } else if (const QModelIndexList rows = selection->selectedRows(); !rows.isEmpty()) {
        shown = std::min_element(
                    rows.begin(), rows.end(),
                    [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); })
                    ->row();
    }
    // The shown row is mapped to its arrival row before it is passed on, so sorting the view does
    // not change which row is reported.
    userSelected(model_ ? model_->arrivalRow(shown) : -1);
}

void QtWindowRuntime::setModalWindowFactory(ModalWindowId window, ModalWindowFactory factory) {
    factories_[window] = std::move(factory);
}

void QtWindowRuntime::setModalShownHook(std::function<void(QDialog*)> hook) {
    shownHook_ = std::move(hook);
}

void QtWindowRuntime::setBrowserFailedHook(std::function<void(const QString&)> hook) {
    browserFailedHook_ = std::move(hook);
}

void QtWindowRuntime::closeWaitedWindows() {
    // Copied: rejecting a window lets its exec() return later, which edits
    // the list.
    const std::vector<QPointer<QDialog>> open = openModals_;
    for (const QPointer<QDialog>& dialog : open) {
        if (dialog) {
            // A window already deleted is skipped through its QPointer.
            dialog->reject();
        }
    }
}

void QtWindowRuntime::handleEvents() {
    // Processes events for at most 10 milliseconds per call.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool QtWindowRuntime::onWindowThread() const {
    // The window thread is whichever thread context_ belongs to, the one that created the runtime.
    return QThread::currentThread() == context_->thread();
}

void QtWindowRuntime::wakeToApply() {
    // Queued onto context_'s thread, so the apply runs on the window thread whichever thread calls
    // this.
    QMetaObject::invokeMethod(
        context_.get(), [this] { applyQueued(kApplyBudget); }, Qt::QueuedConnection);
}

void QtWindowRuntime::wakeToApplyPaced() {
    QMetaObject::invokeMethod(
        context_.get(), [this] { applyPaced(); }, Qt::QueuedConnection);
}

void QtWindowRuntime::applyAfter(std::chrono::milliseconds delay) {
    // A timer already running keeps its first deadline; a later call with a shorter delay does not
    // bring it forward.
    if (!pacer_.isActive()) {
        pacer_.start(delay);
    }
}

void QtWindowRuntime::cancelPacedApply() {
    pacer_.stop();
}

Text QtWindowRuntime::shownText(Control control) {
    // An unbound control gives a null widget, which textOf reads as empty.
    return fromQString(textOf(widgetOf(control)));
}

void QtWindowRuntime::showText(Control control, const Text& text) {
    if (QWidget* widget = widgetOf(control)) {
        setTextOf(widget, toQString(text));
    }
}

void QtWindowRuntime::showVisible(Control control, bool visible) {
    if (QWidget* widget = widgetOf(control)) {
        widget->setVisible(visible);
    }
}

void QtWindowRuntime::showCleared() {
    if (model_) {
        model_->clear();
    }
}

void QtWindowRuntime::showAppended(std::vector<SharedRow> rows) {
    if (model_) {
        model_->appendRows(std::move(rows));
    }
}

void QtWindowRuntime::showReplaced(int row, SharedRow cells) {
    if (model_) {
        model_->replaceRow(row, std::move(cells));
    }
}

void QtWindowRuntime::runOnWindowThreadAndWait(const std::function<void()>& action) {
    // Blocks the caller until the window thread has run the action; Qt's blocking queued call must
    // not be made from the window thread itself.
    QMetaObject::invokeMethod(context_.get(), action, Qt::BlockingQueuedConnection);
}

void QtWindowRuntime::execModal(QDialog& dialog) {
    // A window asked for after closing has begun is never shown.
    if (closing()) {
        return;
    }
    dialog.setWindowModality(Qt::ApplicationModal);
    // Recorded before exec() so closeWaitedWindows can reject it while it waits.
    openModals_.emplace_back(&dialog);
    if (shownHook_) {
        // Fires inside exec(), once the window is open.
        QTimer::singleShot(0, &dialog, [this, &dialog] { shownHook_(&dialog); });
    }
    dialog.exec();
    // Drops this dialog's entry and any entry whose window has since been deleted.
    std::erase_if(openModals_, [&](const QPointer<QDialog>& open) {
        return open.isNull() || open.data() == &dialog;
    });
}

void QtWindowRuntime::runModalWindow(ModalWindowId window) {
    runAfterWrites([&] {
        const auto found = factories_.find(window);
        // An unknown window id opens nothing.
        if (found == factories_.end()) {
            return;
        }
        // A factory that gives null opens nothing; otherwise the dialog is owned here and deleted
        // once exec() returns.
        if (std::unique_ptr<QDialog> dialog = found->second()) {
            execModal(*dialog);
        }
    });
}

void QtWindowRuntime::doShowMessageBox(const Text& text, const Text& caption) {
    runAfterWrites([&] {
        QMessageBox box(QMessageBox::NoIcon, toQString(caption), toQString(text), QMessageBox::Ok);
        // Plain text keeps a message that looks like markup from being shown as rich text.
        box.setTextFormat(Qt::PlainText);
        widenForCaption(box);
        execModal(box);
    });
}

void QtWindowRuntime::setClipboardText(const Text& text) {
    runAfterWrites([&] { QGuiApplication::clipboard()->setText(toQString(text)); });
}

void QtWindowRuntime::doOpenInBrowser(const Text& address) {
    // Converted before posting, so the lambda holds its own QString copy instead of referring to
    // the caller's text.
    const QString url = toQString(address);
    post([this, url] {
        // Parsed strictly and checked on the window thread: an address failing isWebUrl is dropped
        // without calling the hook, which fires only when the desktop refuses a valid web address.
        const QUrl parsed(url, QUrl::StrictMode);
        if (isWebUrl(parsed) && !QDesktopServices::openUrl(parsed) && browserFailedHook_) {
            browserFailedHook_(url);
        }
    });
}

void QtWindowRuntime::processPendingEvents() {
    // The same handler as the process-wide one, so it does nothing off the window thread.
    processWindowEvents();
}

}  // namespace quorrin
