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
#include <iterator>
#include <utility>

#include "platform/window/qt/qt_text.h"

namespace quorrin {
namespace {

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
    constexpr int kTitleBarButtons = 160;
    const int width =
        std::max(240, box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtons);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // The layout owns the spacer.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

}  // namespace

QtWindowRuntime::QtWindowRuntime()
    : context_(std::make_unique<QObject>()),
      previousHandler_(setPendingEventsHandler(&processWindowEvents)) {
    pacer_.setSingleShot(true);
    QObject::connect(&pacer_, &QTimer::timeout, context_.get(),
                     [this] { applyQueued(kApplyBudget); });
}

QtWindowRuntime::~QtWindowRuntime() {
    beginClosing();
    waitForWorkers();
    setPendingEventsHandler(previousHandler_);
}

QWidget* QtWindowRuntime::widgetOf(Control control) const {
    // Looked up, never inserted: workers read the map while the window
    // thread uses it.
    const auto found = controls_.find(control);
    return found == controls_.end() ? nullptr : found->second.data();
}

void QtWindowRuntime::bindControl(Control control, QWidget* widget) {
    controls_[control] = widget;
    {
        const std::scoped_lock lock(mutex_);
        mirror_.texts[control] = fromQString(textOf(widget));
    }
    // What the user types is what the next command reads.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QObject::connect(edit, &QLineEdit::textChanged, context_.get(),
                         [this, control](const QString& text) {
                             const Text typed = fromQString(text);
                             const std::scoped_lock lock(mutex_);
                             mirror_.texts[control] = typed;
                         });
    }
}

void QtWindowRuntime::bindList(QTableView* view, const QStringList& headers) {
    applyQueued();
    view_ = view;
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
    const std::scoped_lock lock(mutex_);
    mirror_.rows.clear();
    mirror_.selected = -1;
}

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
    const int row = model_ ? model_->arrivalRow(shown) : -1;
    const std::scoped_lock lock(mutex_);
    // A selection made in a list a worker has since cleared names a row of
    // the old list; the clear, once applied, resets it.
    if (clearsApplied_ == mirror_.clears) {
        mirror_.selected = row;
    }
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

void QtWindowRuntime::beginClosing() {
    closing_.store(true);
    {
        const std::scoped_lock lock(mutex_);
        queued_.clear();
    }
    // Copied: rejecting a window lets its exec() return later, which edits
    // the list.
    const std::vector<QPointer<QDialog>> open = openModals_;
    for (const QPointer<QDialog>& dialog : open) {
        if (dialog) {
            dialog->reject();
        }
    }
}

bool QtWindowRuntime::waitForWorkers(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    while (workers_.running() > 0) {
        if (Clock::now() >= deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        (void)workers_.waitFor(std::chrono::milliseconds(5));
    }
    workers_.joinAll();
    return true;
}

bool QtWindowRuntime::onWindowThreadNow() const {
    return QThread::currentThread() == context_->thread();
}

void QtWindowRuntime::queue(std::unique_lock<std::mutex>& lock, Write write) {
    if (closing_.load()) {
        return;
    }
    queued_.push_back(std::move(write));
    if (onWindowThreadNow()) {
        lock.unlock();
        applyQueued();
        return;
    }
    const Write& last = queued_.back();
    const bool statusChange = std::holds_alternative<SetText>(last) ||
                              std::holds_alternative<SetVisible>(last) ||
                              std::holds_alternative<ClearRows>(last);
    if (statusChange) {
        postApply();
    } else if (!applyPosted_ && !pacedPosted_) {
        pacedPosted_ = true;
        QMetaObject::invokeMethod(
            context_.get(), [this] { applyPaced(); }, Qt::QueuedConnection);
    }
}

void QtWindowRuntime::postApply() {
    if (!applyPosted_) {
        applyPosted_ = true;
        QMetaObject::invokeMethod(
            context_.get(), [this] { applyQueued(kApplyBudget); }, Qt::QueuedConnection);
    }
}

void QtWindowRuntime::applyPaced() {
    const auto since = std::chrono::steady_clock::now() - lastApply_;
    if (since >= kFrame) {
        applyQueued(kApplyBudget);
    } else if (!pacer_.isActive()) {
        pacer_.start(std::chrono::ceil<std::chrono::milliseconds>(kFrame - since));
    }
}

void QtWindowRuntime::post(std::function<void()> action) {
    std::unique_lock lock(mutex_);
    queue(lock, Run{std::move(action)});
}

void QtWindowRuntime::applyQueued() {
    applyQueued(std::chrono::steady_clock::duration::max());
}

void QtWindowRuntime::applyQueued(std::chrono::steady_clock::duration budget) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::vector<Write> batch;
    {
        const std::scoped_lock lock(mutex_);
        batch.swap(queued_);
        applyPosted_ = false;
        pacedPosted_ = false;
    }
    pacer_.stop();
    lastApply_ = Clock::now();
    if (closing_.load()) {
        return;
    }
    std::vector<SharedRow> appended;
    std::size_t done = 0;
    while (done < batch.size()) {
        apply(batch[done], appended);
        ++done;
        // Rows go to the list a chunk at a time, and the clock is read after
        // each chunk or every few other writes, so neither a long run of
        // rows nor its cost to the view goes much past the budget.
        if (appended.size() >= kRowChunk) {
            appendToList(appended);
        } else if (done % 64 != 0) {
            continue;
        }
        if (Clock::now() - start > budget) {
            break;
        }
    }
    appendToList(appended);
    if (done == batch.size()) {
        return;
    }
    // The rest goes back ahead of anything queued meanwhile and is applied
    // after the events waiting now.
    const std::scoped_lock lock(mutex_);
    queued_.insert(queued_.begin(),
                   std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(done)),
                   std::make_move_iterator(batch.end()));
    postApply();
}

void QtWindowRuntime::appendToList(std::vector<SharedRow>& rows) {
    if (model_ && !rows.empty()) {
        model_->appendRows(std::move(rows));
    }
    rows.clear();
}

void QtWindowRuntime::apply(const Write& write, std::vector<SharedRow>& appended) {
    if (const auto* row = std::get_if<AppendRow>(&write)) {
        appended.push_back(row->row);
        return;
    }
    // Rows gathered so far go first, so the order of the writes holds.
    appendToList(appended);
    if (const auto* set = std::get_if<SetText>(&write)) {
        if (QWidget* widget = widgetOf(set->control)) {
            setTextOf(widget, toQString(set->text));
        }
    } else if (const auto* show = std::get_if<SetVisible>(&write)) {
        if (QWidget* widget = widgetOf(show->control)) {
            widget->setVisible(show->visible);
        }
    } else if (std::holds_alternative<ClearRows>(write)) {
        ++clearsApplied_;
        if (model_) {
            model_->clear();
        }
    } else if (const auto* replace = std::get_if<ReplaceRow>(&write)) {
        if (model_) {
            model_->replaceRow(replace->row, replace->cells);
        }
    } else if (const auto* run = std::get_if<Run>(&write)) {
        run->action();
    }
}

Text QtWindowRuntime::controlText(Control control) {
    if (closing_.load()) {
        return {};
    }
    if (onWindowThreadNow()) {
        applyQueued();
        return fromQString(textOf(widgetOf(control)));
    }
    const std::scoped_lock lock(mutex_);
    const auto found = mirror_.texts.find(control);
    return found == mirror_.texts.end() ? Text() : found->second;
}

void QtWindowRuntime::setControlText(Control control, const Text& text) {
    std::unique_lock lock(mutex_);
    if (controls_.contains(control)) {
        mirror_.texts[control] = text;
    }
    queue(lock, SetText{control, text});
}

void QtWindowRuntime::setControlVisible(Control control, bool visible) {
    std::unique_lock lock(mutex_);
    queue(lock, SetVisible{control, visible});
}

void QtWindowRuntime::deleteAllRows() {
    std::unique_lock lock(mutex_);
    std::vector<SharedRow>().swap(mirror_.rows);
    mirror_.selected = -1;
    ++mirror_.clears;
    queue(lock, ClearRows{});
}

int QtWindowRuntime::insertRow() {
    std::unique_lock lock(mutex_);
    if (!model_ || closing_.load()) {
        return -1;
    }
    auto row = std::make_shared<const ListRow>(kResultColumns);
    mirror_.rows.push_back(row);
    const int index = static_cast<int>(mirror_.rows.size()) - 1;
    queue(lock, AppendRow{std::move(row)});
    return index;
}

void QtWindowRuntime::setCellText(int row, int column, const Text& text) {
    std::unique_lock lock(mutex_);
    if (row < 0 || row >= static_cast<int>(mirror_.rows.size()) || column < 0 ||
        column >= kResultColumns) {
        return;
    }
    auto cells = std::make_shared<const ListRow>(
        mirror_.rows[static_cast<std::size_t>(row)]->withCell(column, text));
    mirror_.rows[static_cast<std::size_t>(row)] = cells;
    // The cells of a row still on its way to the list travel with it.
    const bool newest = row == static_cast<int>(mirror_.rows.size()) - 1;
    if (newest && !queued_.empty()) {
        if (auto* pending = std::get_if<AppendRow>(&queued_.back())) {
            pending->row = std::move(cells);
            return;
        }
    }
    queue(lock, ReplaceRow{row, std::move(cells)});
}

Text QtWindowRuntime::cellText(int row, int column) {
    const std::scoped_lock lock(mutex_);
    if (row < 0 || row >= static_cast<int>(mirror_.rows.size())) {
        return {};
    }
    return Text(mirror_.rows[static_cast<std::size_t>(row)]->cell(column));
}

int QtWindowRuntime::selectedRow() {
    const std::scoped_lock lock(mutex_);
    return closing_.load() ? -1 : mirror_.selected;
}

void QtWindowRuntime::onWindowThreadAfterWrites(const std::function<void()>& action) {
    if (closing_.load()) {
        return;
    }
    if (onWindowThreadNow()) {
        applyQueued();
        action();
        return;
    }
    // Closing may begin between the check above and the call being handled;
    // the window thread keeps handling events until the workers end, so the
    // call is answered either way.
    QMetaObject::invokeMethod(
        context_.get(),
        [this, &action] {
            if (!closing_.load()) {
                applyQueued();
                action();
            }
        },
        Qt::BlockingQueuedConnection);
}

void QtWindowRuntime::execModal(QDialog& dialog) {
    if (closing_.load()) {
        return;
    }
    dialog.setWindowModality(Qt::ApplicationModal);
    openModals_.emplace_back(&dialog);
    if (shownHook_) {
        // Fires inside exec(), once the window is open.
        QTimer::singleShot(0, &dialog, [this, &dialog] { shownHook_(&dialog); });
    }
    dialog.exec();
    std::erase_if(openModals_, [&](const QPointer<QDialog>& open) {
        return open.isNull() || open.data() == &dialog;
    });
}

void QtWindowRuntime::runModalWindow(ModalWindowId window) {
    onWindowThreadAfterWrites([&] {
        const auto found = factories_.find(window);
        if (found == factories_.end()) {
            return;
        }
        if (std::unique_ptr<QDialog> dialog = found->second()) {
            execModal(*dialog);
        }
    });
}

void QtWindowRuntime::doShowMessageBox(const Text& text, const Text& caption) {
    onWindowThreadAfterWrites([&] {
        QMessageBox box(QMessageBox::NoIcon, toQString(caption), toQString(text), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        widenForCaption(box);
        execModal(box);
    });
}

void QtWindowRuntime::setClipboardText(const Text& text) {
    onWindowThreadAfterWrites([&] { QGuiApplication::clipboard()->setText(toQString(text)); });
}

void QtWindowRuntime::doOpenInBrowser(const Text& address) {
    const QString url = toQString(address);
    post([this, url] {
        const QUrl parsed(url, QUrl::StrictMode);
        if (isWebUrl(parsed) && !QDesktopServices::openUrl(parsed) && browserFailedHook_) {
            browserFailedHook_(url);
        }
    });
}

void QtWindowRuntime::startWorker(std::function<void()> routine) {
    // Once the program is ending nothing new starts.
    if (!closing_.load()) {
        workers_.start(std::move(routine));
    }
}

void QtWindowRuntime::processPendingEvents() {
    processWindowEvents();
}

}  // namespace quorrin
