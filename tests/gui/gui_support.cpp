/*
 * Helpers shared by the window tests. They wait while pumping events, save widget screenshots,
 * read and select rows through a table view's model, add rows through the runtime, and build a
 * Client whose windows are bound to its own runtime and state.
 */
#include "tests/gui/gui_support.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "platform/window/qt/qt_text.h"

namespace quorrin::gui {

bool waitUntil(const std::function<bool()>& condition) {
    // qWaitFor processes events between polls for up to 10000 ms and answers the condition's last
    // result.
    return QTest::qWaitFor(condition, 10000);
}

QString saveScreenshot(QWidget& widget, const QString& fileName) {
    // QUORRIN_SCREENSHOT_DIR in the environment sends the pictures elsewhere
    // (scripts/screenshots.sh writes the README's into docs/).
    const QString chosen = qEnvironmentVariable("QUORRIN_SCREENSHOT_DIR");
    // An empty variable falls back to the folder fixed at build time.
    const QDir folder(chosen.isEmpty() ? QStringLiteral(QUORRIN_SCREENSHOT_DIR) : chosen);
    // mkpath(".") creates the folder and any missing parents; if that fails, callers get the empty
    // path they treat as failure.
    if (!folder.mkpath(QStringLiteral("."))) {
        return {};
    }
    const QString path = folder.filePath(fileName);
    const QPixmap picture = widget.grab();
    // Either a null grab or a failed PNG write gives an empty string, which is why callers check
    // isEmpty.
    return !picture.isNull() && picture.save(path, "PNG") ? path : QString();
}

std::vector<QStringList> listedRows(const QTableView& list) {
    const QAbstractItemModel& model = *list.model();
    std::vector<QStringList> rows;
    for (int i = 0; i < model.rowCount(); ++i) {
        QStringList& cells = rows.emplace_back();
        // Exactly three columns are read whatever the model holds; an index past the model's
        // columns gives an invalid index, whose data reads as an empty string.
        for (int column = 0; column < 3; ++column) {
            cells.append(model.index(i, column).data().toString());
        }
    }
    return rows;
}

int listedCount(const QTableView& list) {
    return list.model()->rowCount();
}

void addRow(QtWindowRuntime& runtime, const QStringList& cells) {
    const int row = runtime.insertRow();
    // Only as many cells as given are set, so a one-item list leaves columns 1 and 2 empty.
    for (int column = 0; column < cells.size(); ++column) {
        runtime.setCellText(row, column, fromQString(cells.at(column)));
    }
}

void selectListRow(QTableView& list, int row) {
    // Setting the current index on column 0 lets the view's row-selection behaviour select the
    // whole row; a row outside the model gives an invalid index.
    list.setCurrentIndex(list.model()->index(row, 0));
}

QString listedTitle(const QTableView& list, int row) {
    return list.model()->index(row, 0).data().toString();
}

Client::Client(const std::map<Control, Command>& commands, const Text& siteBase)
    : windows(std::make_unique<ClientWindows>(runtime, state, siteBase, commands)) {}

}  // namespace quorrin::gui
