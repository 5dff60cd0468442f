/*
 * Tests LinkWindow, the dialog that shows a resolved address from ProgramState::linkText with a
 * copy button and an open button. They check its fixed layout and that copying takes the box's
 * current text. Opening always takes the resolved address and hands on only http and https
 * addresses. A command that runs the dialog through runModalWindow blocks its worker until the
 * dialog closes. BrowserCapture stands in for the browser in each test, so opened addresses can be
 * counted and compared.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <string>

#include "app/windows/qt/link_window.h"
#include "platform/text/literal.h"
#include "tests/gui/browser_capture.h"
#include "tests/gui/gui_support.h"

namespace quorrin::gui {
namespace {

const char* const kAddress = "https://pan.example.com/s/1AbCdEfG";

// One expected control, given as object name, geometry within the dialog, and UTF-8 text.
struct LinkControlRow {
    const char* name;
    QRect place;
    const char* text;
};

TEST(LinkWindow, ShowsTheAddressInItsControls) {
    QtWindowRuntime runtime;
    ProgramState state;
    state.linkText = Text(kAddress);
    LinkWindow window(runtime, state);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // No caption: a blank one, since Qt fills an empty title bar with the
    // program's name.
    EXPECT_FALSE(window.windowTitle().isEmpty());
    // The title is non-empty yet only whitespace, the blank caption the comment above describes.
    EXPECT_TRUE(window.windowTitle().trimmed().isEmpty());
    // No parent widget, so the dialog is a top-level window of its own.
    EXPECT_EQ(window.parentWidget(), nullptr);
    EXPECT_EQ(window.pos(), QPoint(50, 50));
    EXPECT_EQ(window.size(), QSize(304, 141));
    const LinkControlRow rows[] = {
        {"编辑框1", {8, 8, 280, 32}, kAddress},
        {"按钮1", {24, 64, 80, 32}, "复制链接"},
        {"按钮2", {168, 64, 80, 32}, "打开链接"},
    };
    for (const LinkControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QWidget* control = child<QWidget>(window, row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), row.place);
        const auto* edit = qobject_cast<const QLineEdit*>(control);
        const auto* button = qobject_cast<const QPushButton*>(control);
        // Each listed name is expected to be either a line edit or a push button; the button
        // branch is taken for every non-edit control.
        EXPECT_EQ(edit != nullptr ? edit->text() : button->text(), QString::fromUtf8(row.text));
    }
}

// The copy button copies what the box holds now; the open button opens the
// resolved address whatever the user typed.
TEST(LinkWindow, CopyTakesTheEditedBoxOpenTakesTheResolvedAddress) {
    BrowserCapture browser;
    QtWindowRuntime runtime;
    ProgramState state;
    state.linkText = Text(kAddress);
    LinkWindow window(runtime, state);
    window.show();
    auto* box = child<QLineEdit>(window, "编辑框1");
    // end(false) moves the cursor to the end without selecting, so the typed keys append to the
    // address instead of replacing it.
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("?pwd=1234"));

    QTest::mouseClick(child<QPushButton>(window, "按钮1"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(window, "按钮2"), Qt::LeftButton);

    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(kAddress) + "?pwd=1234");
    ASSERT_EQ(browser.opened.size(), 1);
    // The appended "?pwd=1234" is absent here: opening ignores the edited box.
    EXPECT_EQ(browser.opened[0], QUrl(QString::fromUtf8(kAddress)));
}

TEST(LinkWindow, OpenHandsOnHttpAndHttpsAddresses) {
    struct OpenCase {
        const char* name;
        const char* address;  // UTF-8
        const char* opened;   // as the browser receives it
    };
    // QUrl lowercases the scheme and host, so the capitalised case reaches the browser in lower
    // case, while the path keeps its case and its Chinese characters.
    const OpenCase cases[] = {
        {"https with query", "https://pan.example.com/s/1Ab?pwd=x1y2",
         "https://pan.example.com/s/1Ab?pwd=x1y2"},
        {"http with port", "http://127.0.0.1:8080/s/1", "http://127.0.0.1:8080/s/1"},
        {"scheme in capitals", "HTTPS://PAN.EXAMPLE.COM/s/1", "https://pan.example.com/s/1"},
        {"Chinese path", "https://pan.example.com/s/爵迹", "https://pan.example.com/s/爵迹"},
    };
    for (const OpenCase& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh capture per case keeps each case's count at exactly one opened address.
        BrowserCapture browser;
        QtWindowRuntime runtime;
        ProgramState state;
        state.linkText = literalText(row.address);
        LinkWindow window(runtime, state);
        window.show();

        QTest::mouseClick(child<QPushButton>(window, "按钮2"), Qt::LeftButton);

        ASSERT_EQ(browser.opened.size(), 1);
        EXPECT_EQ(browser.opened[0].toString(), QString::fromUtf8(row.opened));
    }
}

TEST(LinkWindow, OpenHandsOnNothingButHttpAndHttps) {
    // Every entry here must open nothing, whatever the scheme or its absence.
    const char* const refused[] = {
        "javascript:alert(document.cookie)",
        "file:///etc/passwd",
        "/usr/bin/xterm",
        "netdisk://open?id=1",
        "ftp://example.com/x",
        "",
    };
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        BrowserCapture browser;
        QtWindowRuntime runtime;
        ProgramState state;
        state.linkText = Text(address);
        LinkWindow window(runtime, state);
        window.show();

        QTest::mouseClick(child<QPushButton>(window, "按钮2"), Qt::LeftButton);

        EXPECT_TRUE(browser.opened.isEmpty());
    }
}

TEST(LinkWindow, CommandLoadsItModallyAndContinuesWhenItCloses) {
    std::atomic<bool> returned{false};
    Client client({{Control::按钮3, [&](CommandContext& context) {
                        // The command sets linkText before opening the window, so the dialog shows
                        // this address.
                        context.state.linkText = Text(kAddress);
                        context.window.runModalWindow(ModalWindowId::linkWindow);
                        returned = true;
                    }}});
    QString shownAddress;
    bool modal = false;
    bool workerWaited = false;
    client.runtime.setModalShownHook([&](QDialog* dialog) {
        ASSERT_NE(dynamic_cast<LinkWindow*>(dialog), nullptr);
        shownAddress = child<QLineEdit>(*dialog, "编辑框1")->text();
        // The dialog must be modal and have no parent widget.
        modal = dialog->isModal() && dialog->parentWidget() == nullptr;
        // This is true only if the worker has not returned from runModalWindow, which proves it
        // blocks while the dialog is shown.
        workerWaited = !returned.load();
        // Closing the dialog ends the modal run, so the worker continues and sets returned.
        dialog->close();
    });
    client.window().show();

    QTest::mouseClick(child<QPushButton>(client.window(), "按钮3"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return returned.load(); }));

    EXPECT_EQ(shownAddress, QString::fromUtf8(kAddress));
    EXPECT_TRUE(modal);
    EXPECT_TRUE(workerWaited);
}

}  // namespace
}  // namespace quorrin::gui
