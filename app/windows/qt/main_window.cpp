/*
 * Builds the main window in Qt and keeps it working. Each control is created at its layout place
 * and registered with the runtime under its Control id. Button clicks, Enter in the keyword box
 * and double clicks on the list go through clickCommand, which refuses a keyword outside code page
 * 936 before handing the click to the dispatcher. The group button opens its link directly. The
 * list offers copying selected rows and exporting all rows as CSV. Resizing stretches the list and
 * status panel and moves the load-all button, and closing tells the runtime and then the
 * dispatcher to stop.
 */
#include "app/windows/qt/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QResizeEvent>
#include <QShortcut>
#include <QString>
#include <algorithm>
#include <vector>

#include "app/csv_rows.h"
#include "app/group_link.h"
#include "app/site_grammar.h"
#include "app/windows/status_model.h"
#include "app/windows/window_layout.h"
#include "platform/text/literal.h"
#include "platform/window/qt/qt_text.h"

namespace quorrin {
namespace {

// constexpr, so the fixed places below are built at compile time.
constexpr QRect rectOf(layout::Place place) {
    return QRect(place.x, place.y, place.width, place.height);
}

// The window's first size, below which it does not shrink: the controls
// keep the places they have at this size.
constexpr QSize kFirstSize(layout::kMainWindow.width, layout::kMainWindow.height);
// The places at the first size; resizeEvent offsets from these, never from the current geometry.
constexpr QRect kListPlace = rectOf(layout::kList);
constexpr QPoint kLoadAllPlace(layout::kLoadAll.place.x, layout::kLoadAll.place.y);
constexpr QRect kStatusPlace = rectOf(layout::kStatusBar);

QString nameOf(Control control) {
    const std::string_view name = controlName(control);
    // The size is passed with the pointer, so the name view needs no terminating zero.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

const QStringList& columnTitles() {
    // Built once on first use, and shared by the list header and the CSV export, so both show the
    // same titles.
    static const QStringList titles = [] {
        QStringList all;
        for (const layout::ColumnSpec& column : layout::kColumns) {
            all.append(QString::fromUtf8(column.title));
        }
        return all;
    }();
    return titles;
}

}  // namespace

MainWindow::MainWindow(QtWindowRuntime& runtime, CommandDispatcher& dispatcher,
                       const Text& siteBase, QWidget* parent)
    : QWidget(parent), runtime_(runtime), dispatcher_(dispatcher) {
    setWindowTitle(QString::fromUtf8(layout::kMainCaption));
    move(layout::kMainWindow.x, layout::kMainWindow.y);
    resize(kFirstSize);
    setMinimumSize(kFirstSize);

    // Plain text, so the site address is never read as rich text.
    auto* siteLabel = new QLabel(toQString(site::addressLabel(siteBase)), this);
    siteLabel->setObjectName(nameOf(Control::标签1));
    siteLabel->setTextFormat(Qt::PlainText);
    siteLabel->setGeometry(rectOf(layout::kSiteLabel.place));
    // Registers the widget with the runtime under its Control id.
    runtime_.bindControl(Control::标签1, siteLabel);

    keyword_ = new QLineEdit(QString::fromUtf8(layout::kKeyword.text), this);
    keyword_->setObjectName(nameOf(Control::编辑框1));
    keyword_->setGeometry(rectOf(layout::kKeyword.place));
    runtime_.bindControl(Control::编辑框1, keyword_);
    // Enter searches, as the button beside the box does.
    connect(keyword_, &QLineEdit::returnPressed, this, [this] { clickCommand(Control::按钮1); });

    // Qt's default tab order follows construction order, so the order of these calls sets it.
    addButton(layout::kSearch);

    // Status label: a QLabel paints no background of its own, so it is
    // transparent; hidden until a search shows it.
    auto* status = new QLabel(this);
    status->setObjectName(nameOf(Control::透明标签1));
    status->setTextFormat(Qt::PlainText);
    status->setGeometry(rectOf(layout::kStatusLabel.place));
    status->hide();
    runtime_.bindControl(Control::透明标签1, status);

    addButton(layout::kResolve);
    addButton(layout::kGroup);

    buildList();

    loadAll_ = addButton(layout::kLoadAll);

    status_ = new StatusPanel(this);
    status_->setGeometry(kStatusPlace);
    connect(&status_->stopButton(), &QPushButton::clicked, this,
            [this] { dispatcher_.stopRunning(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { dispatcher_.stopRunning(); });
    runtime_.setBrowserFailedHook([this](const QString& address) {
        // A failed browser launch shows the message followed by the address that could not be
        // opened.
        status_->showMessage(QString::fromUtf8(status_messages::kBrowserFailed) + address);
    });

    // Defined by the window but hidden: never shown in a menu bar, never
    // popped up, and its item is bound to nothing.
    auto* menu = new QMenu(QString::fromUtf8(layout::kMenu), this);
    menu->setObjectName(QString::fromUtf8(layout::kMenu));
    menu->menuAction()->setVisible(false);
    QAction* openAddress = menu->addAction(QString::fromUtf8(layout::kMenuItem));
    openAddress->setObjectName(QString::fromUtf8(layout::kMenuItem));
    openAddress->setVisible(false);

    // The window's "created" event needs no work: the controls above are
    // complete before the window is shown.
}

// Creates the result list as a read-only table with whole-row, multi-row selection. Binds it to
// the runtime's model, sets fixed column widths, and adds the copy and export actions to its
// context menu.
void MainWindow::buildList() {
    list_ = new QTableView(this);
    list_->setObjectName(QString::fromUtf8(layout::kListName));
    list_->setGeometry(kListPlace);
    // A report list: whole rows, no grid, no row numbers, every row as high
    // as the others, so the view never measures rows one by one.
    list_->setShowGrid(false);
    list_->setWordWrap(false);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed row height is the font height plus 6 pixels, so a 14-pixel font gives 20-pixel
    // rows.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    list_->horizontalHeader()->setHighlightSections(false);
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    runtime_.bindList(list_, columnTitles());
    list_->horizontalHeader()->setStretchLastSection(false);
    // The widths are set after bindList, because the header has sections only once a model
    // supplies columns.
    for (int column = 0; column < kResultColumns; ++column) {
        list_->setColumnWidth(column, layout::kColumns[static_cast<std::size_t>(column)].width);
    }
    // A double click on a row resolves it, as the button does for the
    // selected row.
    connect(list_, &QTableView::doubleClicked, this, [this] { clickCommand(Control::按钮3); });
    // Inserted rows and model resets both report the model's full row count, not the number added.
    connect(runtime_.listModel(), &QAbstractItemModel::rowsInserted, this,
            [this] { status_->rowsListed(runtime_.listModel()->rowCount()); });
    connect(runtime_.listModel(), &QAbstractItemModel::modelReset, this,
            [this] { status_->rowsListed(runtime_.listModel()->rowCount()); });

    // Actions added to the list make up its right-click menu.
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("复制所选行"), list_);
    copy->setObjectName(QStringLiteral("复制所选行"));
    copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C copies rows only while the list has focus, so copying in the keyword box is
    // unaffected.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this] { copySelectedRows(); });
    list_->addAction(copy);
    auto* exportAll = new QAction(QStringLiteral("导出全部为CSV…"), list_);
    exportAll->setObjectName(QStringLiteral("导出全部为CSV"));
    exportAll->setShortcut(QKeySequence::Save);
    // Save works anywhere in the window, not only in the list.
    exportAll->setShortcutContext(Qt::WindowShortcut);
    connect(exportAll, &QAction::triggered, this, [this] { exportRowsAsked(); });
    list_->addAction(exportAll);
}

// Creates a button at its place and registers it. Button 2 opens the group link without the
// dispatcher or the keyword check; every other button goes through clickCommand.
QPushButton* MainWindow::addButton(const layout::ControlSpec& spec) {
    const Control control = spec.control;
    auto* button = new QPushButton(QString::fromUtf8(spec.text), this);
    button->setObjectName(nameOf(control));
    button->setGeometry(rectOf(spec.place));
    runtime_.bindControl(control, button);
    if (control == Control::按钮2) {
        connect(button, &QPushButton::clicked, this, [this] { openGroupLink(runtime_); });
    } else {
        connect(button, &QPushButton::clicked, this, [this, control] { clickCommand(control); });
    }
    return button;
}

bool MainWindow::clickCommand(Control button) {
    // Every dispatched click, including double clicks and Enter, stops here when the keyword has a
    // character code page 936 lacks. The status shows the message and the keyword, and the click
    // returns false.
    if (!fitsCodePage936(keyword_->text())) {
        status_->showMessage(QString::fromUtf8(status_messages::kKeywordNotGbk) + keyword_->text());
        return false;
    }
    return dispatcher_.click(button);
}

void MainWindow::copySelectedRows() {
    const ResultListModel* model = runtime_.listModel();
    QModelIndexList selected = list_->selectionModel()->selectedRows();
    if (model == nullptr || selected.isEmpty()) {
        return;
    }
    // selectedRows follows selection order, so the rows are sorted to copy them top to bottom.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    Text lines;
    for (const QModelIndex& index : selected) {
        const std::vector<Text> cells = model->shownCells(index.row());
        for (std::size_t column = 0; column < cells.size(); ++column) {
            // Cells are joined by tabs and each row ends with a newline. With rows 5 and 2
            // selected, row 2's line comes first.
            lines += (column > 0 ? Text("\t") : Text()) + cells[column];
        }
        lines += Text("\n");
    }
    runtime_.setClipboardText(lines);
    status_->showMessage(literalText(status_messages::kCopied));
}

// Exports every row of the model whatever is selected, with the column titles as header. The write
// counts as done only if open, a complete write and flush all succeed; && skips the later steps
// after the first failure.
bool MainWindow::exportRows(const QString& path) {
    const ResultListModel* model = runtime_.listModel();
    std::vector<std::vector<Text>> rows;
    rows.reserve(static_cast<std::size_t>(model->rowCount()));
    for (int shown = 0; shown < model->rowCount(); ++shown) {
        rows.push_back(model->shownCells(shown));
    }
    std::vector<Text> header;
    for (const QString& title : columnTitles()) {
        header.push_back(fromQString(title));
    }
    const std::string bytes = csvFile(header, rows);
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                             static_cast<qint64>(bytes.size()) &&
                         file.flush();
    status_->showMessage(
        written ? literalText(status_messages::kExported) + Text(std::to_string(rows.size())) +
                      literalText(status_messages::kExportedRows) + fromQString(path)
                : literalText(status_messages::kNotWritten) + fromQString(path));
    return written;
}

void MainWindow::exportRowsAsked() {
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("导出为CSV"), QStringLiteral("结果.csv"),
                                     QStringLiteral("CSV 文件 (*.csv)"));
    // A cancelled dialog gives an empty path, and nothing is written.
    if (!path.isEmpty()) {
        exportRows(path);
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Growth past the first size. A window 100 wider and 40 taller makes the list 100 wider and 40
    // taller, moves load-all 100 right, and moves the status panel 40 down while widening it by
    // 100.
    const int dx = std::max(0, width() - kFirstSize.width());
    const int dy = std::max(0, height() - kFirstSize.height());
    list_->setGeometry(kListPlace.adjusted(0, 0, dx, dy));
    loadAll_->move(kLoadAllPlace + QPoint(dx, 0));
    status_->setGeometry(kStatusPlace.translated(0, dy).adjusted(0, 0, dx, 0));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window answers harmlessly before any command sees the stop, so a
    // command ending on it reads nothing of a window that is going away.
    runtime_.beginClosing();
    dispatcher_.requestStop();
    QWidget::closeEvent(event);
}

}  // namespace quorrin
