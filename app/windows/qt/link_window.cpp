#include "app/windows/qt/link_window.h"

#include <QPushButton>

#include "app/windows/window_layout.h"
#include "platform/window/qt/qt_text.h"

namespace quorrin {
namespace {

QRect rectOf(layout::Place place) {
    return QRect(place.x, place.y, place.width, place.height);
}

}  // namespace

LinkWindow::LinkWindow(WindowRuntime& runtime, const ProgramState& state, QWidget* parent)
    : QDialog(parent), runtime_(runtime), state_(state) {
    // No caption. An empty title would make Qt show the program's name in
    // the title bar instead, so the title is one blank.
    setWindowTitle(QStringLiteral(" "));
    move(layout::kLinkWindow.x, layout::kLinkWindow.y);
    resize(layout::kLinkWindow.width, layout::kLinkWindow.height);

    address_ = new QLineEdit(this);
    address_->setObjectName(QString::fromUtf8(layout::kLinkAddressName));
    address_->setGeometry(rectOf(layout::kLinkAddress));

    auto* copy = new QPushButton(QString::fromUtf8(layout::kCopyText), this);
    copy->setObjectName(QString::fromUtf8(layout::kCopyName));
    copy->setGeometry(rectOf(layout::kCopy));
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this,
            [this] { runtime_.setClipboardText(fromQString(address_->text())); });

    auto* open = new QPushButton(QString::fromUtf8(layout::kOpenText), this);
    open->setObjectName(QString::fromUtf8(layout::kOpenName));
    open->setGeometry(rectOf(layout::kOpen));
    open->setAutoDefault(false);
    connect(open, &QPushButton::clicked, this, [this] { runtime_.openInBrowser(state_.linkText); });

    // The "created" event: the controls exist, the user cannot act yet.
    address_->setText(toQString(state_.linkText));
}

}  // namespace quorrin
