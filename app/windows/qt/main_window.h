#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <map>

#include "app/command_dispatcher.h"
#include "app/windows/qt/status_panel.h"
#include "app/windows/window_layout.h"
#include "platform/text/text.h"
#include "platform/window/qt/qt_window_runtime.h"

namespace quorrin {

// The client's main window: the keyword, the three command buttons, the
// group button, the status label, the result list and, below it, the status
// bar. It binds its controls to the runtime so that commands reach them by
// identity; its click handlers only hand the click to the dispatcher (or
// open the group address).
class MainWindow final : public QWidget {
  public:
    MainWindow(QtWindowRuntime& runtime, CommandDispatcher& dispatcher, const Text& siteBase,
               QWidget* parent = nullptr);

    [[nodiscard]] StatusPanel& statusPanel() { return *status_; }

    // Hands a command button's click to the dispatcher, unless the keyword
    // holds characters code page 936 cannot: those would be searched as
    // "?". Answers whether the command was started.
    bool clickCommand(Control button);
    // The selected rows as tab-separated lines, onto the clipboard.
    void copySelectedRows();
    // Every row, in the order shown, into a CSV file; answers whether it was
    // written.
    bool exportRows(const QString& path);

  protected:
    // Closing stops the commands and releases workers blocked on the window
    // before the window goes away.
    void closeEvent(QCloseEvent* event) override;
    // The list and the status bar grow with the window; the button beside
    // the list keeps to its right edge.
    void resizeEvent(QResizeEvent* event) override;

  private:
    QPushButton* addButton(const layout::ControlSpec& spec);
    void buildList();
    void exportRowsAsked();

    QtWindowRuntime& runtime_;
    CommandDispatcher& dispatcher_;
    QLineEdit* keyword_ = nullptr;
    QTableView* list_ = nullptr;
    QPushButton* loadAll_ = nullptr;
    StatusPanel* status_ = nullptr;
};

}  // namespace quorrin
