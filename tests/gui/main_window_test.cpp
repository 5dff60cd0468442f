/*
 * Checks the main window's fixed appearance before any command runs. This covers its title, place
 * and size, and each named control's exact class, geometry, text and hidden state. It also covers
 * the result list's three headed columns and row selection, and a menu that exists but never
 * shows. Each test builds a Client with an empty command map, because nothing is clicked.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "tests/gui/gui_support.h"

namespace quorrin::gui {
namespace {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Other widget types answer a placeholder, so a control of an unexpected kind fails the text
// comparison instead of being dereferenced as the wrong type.
QString textOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        return button->text();
    }
    return QStringLiteral("<no text>");
}

// One expected control: object name, exact class name, geometry, UTF-8 text and whether it starts
// hidden.
struct ControlRow {
    const char* name;
    const char* kind;
    QRect place;
    const char* text;
    bool hidden;
};

TEST(MainWindow, ShowsEveryControlAtItsPlaceWithItsText) {
    Client client({});
    MainWindow& window = client.window();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorrin"));
    EXPECT_EQ(window.pos(), QPoint(50, 50));
    EXPECT_EQ(window.size(), QSize(810, 441));

    // The first label ends with the site base the Client was built with, here kTestSiteBase by
    // default; the status label starts empty and hidden until a command shows it.
    const ControlRow rows[] = {
        {"标签1", "QLabel", {24, 8, 528, 24}, "网盘地址：http://share.test:8080/file-new/", false},
        {"编辑框1", "QLineEdit", {16, 40, 424, 32}, "爵迹", false},
        {"按钮1", "QPushButton", {456, 40, 80, 32}, "搜索", false},
        {"透明标签1", "QLabel", {536, 40, 176, 32}, "", true},
        {"按钮3", "QPushButton", {632, 40, 120, 32}, "选中想下载的点击我", false},
        {"按钮2", "QPushButton", {648, 0, 104, 32}, "一键加入交流群", false},
        {"按钮4", "QPushButton", {720, 88, 80, 32}, "加载全部", false},
    };
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QWidget* control = child<QWidget>(window, row.name);
        ASSERT_NE(control, nullptr);
        // className is compared exactly, so a subclass of the expected widget would fail.
        EXPECT_STREQ(control->metaObject()->className(), row.kind);
        EXPECT_EQ(control->geometry(), row.place);
        EXPECT_EQ(textOf(control), utf8(row.text));
        EXPECT_EQ(control->isHidden(), row.hidden);
    }
}

TEST(MainWindow, ResultListIsAThreeColumnReportOfWholeRows) {
    Client client({});
    const auto* list = child<QTableView>(client.window(), "超级列表框1");
    ASSERT_NE(list, nullptr);

    EXPECT_EQ(list->geometry(), QRect(16, 80, 704, 296));
    const QAbstractItemModel* model = list->model();
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), utf8("结果"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), utf8("分享人"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), utf8("分享时间"));
    // Column widths are fixed in pixels.
    EXPECT_EQ(list->columnWidth(0), 400);
    EXPECT_EQ(list->columnWidth(1), 100);
    EXPECT_EQ(list->columnWidth(2), 150);
    // Several rows may be selected for copying; a command reads the current one.
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    // Row numbers are hidden, and the fixed resize mode keeps the rows at one height.
    EXPECT_FALSE(list->verticalHeader()->isVisible());
    EXPECT_EQ(list->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    // A new window starts with no rows.
    EXPECT_EQ(model->rowCount(), 0);
}

TEST(MainWindow, MenuIsDefinedButHidden) {
    Client client({});
    MainWindow& window = client.window();
    window.show();

    const auto* menu = child<QMenu>(window, "菜单");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), utf8("菜单"));
    // Hiding the menu's action keeps the menu from showing even though it and its one action
    // exist.
    EXPECT_FALSE(menu->menuAction()->isVisible());
    EXPECT_FALSE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), utf8("打开下载地址"));
    EXPECT_FALSE(menu->actions()[0]->isVisible());
    // No menu bar exists at all, so the menu cannot be reached from one.
    EXPECT_EQ(window.findChild<QMenuBar*>(), nullptr);
}

}  // namespace
}  // namespace quorrin::gui
