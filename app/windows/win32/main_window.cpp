/*
 * Builds and runs the Win32 main window. It registers a window class whose procedure finds the
 * MainWindow through the pointer passed at creation. It creates the controls in Tab order, binds
 * each one to the runtime, then adds the status bar and hooks for listed rows and browser
 * failures. Messages pass from windowProc to onMessage and on to onCommand and onNotify, which
 * turn Enter, Esc, clicks, double clicks, the list menu and Ctrl+C or Ctrl+S into dispatcher
 * clicks, clipboard copies or a CSV export. The message loop must call filterMessage before
 * dispatching, or the dialog keys and the shortcut do nothing.
 */
#include "app/windows/win32/main_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/csv_rows.h"
#include "app/group_link.h"
#include "app/site_grammar.h"
#include "app/windows/status_model.h"
#include "platform/text/literal.h"
#include "platform/window/win32/controls.h"
#include "platform/window/win32/wide_text.h"

namespace quorrin {
namespace {

// registerClass and CreateWindowExW must use this same string, or the window would find no class.
constexpr const wchar_t* kWindowClass = L"QuorrinMainWindow";
// WS_CLIPCHILDREN makes the window's own painting skip the areas its controls cover.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// Control ids; 1 and 2 are the dialog keys' IDOK and IDCANCEL.
enum ControlId : int {
    // These ids sit above idOf's range of 100 plus a Control value, so Control values must stay
    // below 10 for no two ids to meet.
    kListId = 110,
    kStatusBarId = 120,
    // Used only by the hidden menu. Nothing in onCommand handles it.
    kMenuItemId = 130,
    kCopyId = 131,
    kExportId = 132,
};

// For example, a Control whose value is 3 gets id 103. control() and onCommand find controls by
// the same formula.
int idOf(Control control) {
    return 100 + static_cast<int>(control);
}

// The controls of the window that carry a text, in the order they are made
// (which is also the order Tab goes through them).
constexpr std::array<const layout::ControlSpec*, 4> kFirstRow{&layout::kKeyword, &layout::kSearch,
                                                              &layout::kResolve, &layout::kGroup};

ControlPlace placeOf(const layout::Place& place) {
    return ControlPlace{place.x, place.y, place.width, place.height};
}

// Lets exportRows close the file on every path out of the write.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

void MainWindow::registerClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // Every message of the class goes through the static windowProc, which forwards it to the
    // object.
    windowClass.lpfnWndProc = &MainWindow::windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    // Registered once; a second window finds it there.
    RegisterClassExW(&windowClass);
}

MainWindow::MainWindow(Win32WindowRuntime& runtime, CommandDispatcher& dispatcher,
                       const Text& siteBase, HFONT font)
    : runtime_(runtime), dispatcher_(dispatcher), font_(font) {
    // The class must exist before CreateWindowExW below.
    registerClass();
    // The layout gives a client size. outerSize adds the frame and caption for this style, so the
    // client area matches the layout.
    const SIZE outer =
        outerSize(layout::kMainWindow.width, layout::kMainWindow.height, kWindowStyle, 0);
    // The window is ours from its first message on (see windowProc).
    CreateWindowExW(0, kWindowClass, wideLiteral(layout::kMainCaption).c_str(), kWindowStyle,
                    layout::kMainWindow.x, layout::kMainWindow.y, outer.cx, outer.cy, nullptr,
                    nullptr, GetModuleHandleW(nullptr), this);
    // window_ was set while CreateWindowExW ran (at WM_NCCREATE), so the controls have their
    // parent here.
    createControls(siteBase);

    // The status bar's stop button has the same effect as Esc.
    status_ = std::make_unique<StatusBar>(window_.get(), placeOf(layout::kStatusBar), kStatusBarId,
                                          font_, [this] { dispatcher_.stopRunning(); });
    // Both hooks capture this pointer. The destructor clears them so the runtime never calls into
    // a destroyed window.
    runtime_.setListCountHook([this](int rows) { status_->rowsListed(rows); });
    runtime_.setBrowserFailedHook([this](const Text& address) {
        status_->showMessage(wideLiteral(status_messages::kBrowserFailed) + toWide(address));
    });

    // Defined by the window but hidden: never shown in a menu bar, never
    // popped up, and its item is bound to nothing.
    hiddenMenu_.reset(CreatePopupMenu());
    AppendMenuW(hiddenMenu_.get(), MF_STRING, kMenuItemId, wideLiteral(layout::kMenuItem).c_str());

    // Ctrl+S becomes a WM_COMMAND with kExportId once filterMessage translates it.
    ACCEL exportKey{FCONTROL | FVIRTKEY, 'S', kExportId};
    // The table holds exactly one entry, the export key.
    shortcuts_.reset(CreateAcceleratorTableW(&exportKey, 1));

    // The window's "created" event needs no work: the controls above are
    // complete before the window is shown.
}

MainWindow::~MainWindow() {
    // The hooks go first, before anything they reach is torn down.
    runtime_.setListCountHook({});
    runtime_.setBrowserFailedHook({});
    // The window and its controls go before the status bar's object.
    window_.reset();
}

void MainWindow::createControls(const Text& siteBase) {
    // The site's address, the keyword, the buttons of the first row; then
    // the status label, under 按钮3 where the two overlap.
    addControl(layout::kSiteLabel, WC_STATICW, SS_NOPREFIX | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE,
               toWide(site::addressLabel(siteBase)));
    // kFirstRow holds only one edit, 编辑框1. Its handle is kept as keyword_ for focus, Enter and the
    // keyword check, and the other entries become push buttons.
    for (const layout::ControlSpec* spec : kFirstRow) {
        const bool edit = spec->control == Control::编辑框1;
        HWND control = addControl(*spec, edit ? WC_EDITW : WC_BUTTONW,
                                  WS_TABSTOP | (edit ? ES_AUTOHSCROLL : BS_PUSHBUTTON),
                                  wideLiteral(spec->text));
        if (edit) {
            keyword_ = control;
        }
    }
    HWND status = addControl(layout::kStatusLabel, WC_STATICW,
                             SS_NOPREFIX | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE, L"");
    // Only the z-order changes: the flags keep the label's place and size and leave activation
    // alone.
    SetWindowPos(status, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The list and then 按钮4 come last, so Tab reaches them after the first row.
    createList();
    loadAll_ = addControl(layout::kLoadAll, WC_BUTTONW, WS_TABSTOP | BS_PUSHBUTTON,
                          wideLiteral(layout::kLoadAll.text));
}

HWND MainWindow::addControl(const layout::ControlSpec& spec, const wchar_t* className, DWORD style,
                            std::wstring_view text) {
    // Only the edit box gets a sunken client edge.
    const bool edit = spec.control == Control::编辑框1;
    // The status label starts hidden: a search shows it.
    const bool hidden = spec.control == Control::透明标签1;
    HWND control = createControl(window_.get(),
                                 {className, text, style, edit ? DWORD{WS_EX_CLIENTEDGE} : 0,
                                  placeOf(spec.place), idOf(spec.control), hidden},
                                 font_);
    // Binding lets commands reach the control through its Control identity rather than a handle.
    runtime_.bindControl(spec.control, control);
    return control;
}

void MainWindow::createList() {
    list_ = createControl(
        window_.get(),
        {WC_LISTVIEWW, L"", WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
         WS_EX_CLIENTEDGE, placeOf(layout::kList), kListId},
        font_);
    // Exactly kResultColumns columns are made, read in order from layout::kColumns.
    for (int column = 0; column < kResultColumns; ++column) {
        const layout::ColumnSpec& spec = layout::kColumns[static_cast<std::size_t>(column)];
        std::wstring title = wideLiteral(spec.title);
        LVCOLUMNW item{};
        item.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        item.fmt = LVCFMT_LEFT;
        item.cx = spec.width;
        item.pszText = title.data();
        // The list view copies pszText, so the local title may go at the end of each pass.
        ListView_InsertColumn(list_, column, &item);
    }
    runtime_.bindList(list_);
}

HWND MainWindow::control(std::string_view name) const {
    // Seven named controls are found through idOf. The list and the status bar have names of their
    // own, and any other name is passed to the status bar's parts, which answer null when nothing
    // matches.
    for (const Control control :
         {Control::标签1, Control::编辑框1, Control::按钮1, Control::透明标签1, Control::按钮3,
          Control::按钮2, Control::按钮4}) {
        if (controlName(control) == name) {
            return GetDlgItem(window_.get(), idOf(control));
        }
    }
    if (name == layout::kListName) {
        return list_;
    }
    if (name == layout::kStatusBarName) {
        return status_->handle();
    }
    return status_->part(name);
}

void MainWindow::show() {
    ShowWindow(window_.get(), SW_SHOWNORMAL);
    UpdateWindow(window_.get());
    // Typing starts in the keyword box.
    SetFocus(keyword_);
}

bool MainWindow::filterMessage(MSG& message) {
    HWND window = window_.get();
    // Messages for other windows of the thread, such as an open link dialog, are left alone.
    if (window == nullptr || (message.hwnd != window && !IsChild(window, message.hwnd))) {
        return false;
    }
    // The shortcut is tried before dialog handling, so IsDialogMessageW never consumes Ctrl+S. A
    // true answer tells the loop not to dispatch the message again.
    if (TranslateAcceleratorW(window, shortcuts_.get(), &message) != 0) {
        return true;
    }
    // This turns Tab into focus moves, Enter into IDOK and Esc into IDCANCEL, each delivered as a
    // WM_COMMAND.
    return IsDialogMessageW(window, &message) != 0;
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Until WM_NCCREATE stores the object, the user data is 0 and messages go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* created =
            static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        created->window_.reset(window);
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // WM_NCDESTROY is the window's last message. Clearing the pointer keeps any later call from
    // reaching the object.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->onMessage(window, message, wParam, lParam);
}

LRESULT MainWindow::onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Controls, the accelerator and menu choices all arrive here as WM_COMMAND.
        case WM_COMMAND:
            onCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY:
            if (const std::optional<LRESULT> result =
                    onNotify(*reinterpret_cast<const NMHDR*>(lParam))) {
                return *result;
            }
            break;
        case WM_CTLCOLORSTATIC:
            // Labels paint no background of their own: the status label is
            // a transparent one.
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_SIZE:
            // WM_SIZE can arrive before the constructor has made the status bar, and layOut would
            // then use a null status_. A minimized window reports a size of zero, so it is
            // skipped.
            if (wParam != SIZE_MINIMIZED && status_) {
                layOut(LOWORD(lParam), HIWORD(lParam));
            }
            return 0;
        case WM_GETMINMAXINFO: {
            // The smallest outer size is the first one, so the client area never shrinks below the
            // layout.
            const SIZE first =
                outerSize(layout::kMainWindow.width, layout::kMainWindow.height, kWindowStyle, 0);
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{first.cx, first.cy};
            return 0;
        }
        case WM_CLOSE:
            // Closing is handled here instead of by DefWindowProcW, so the window is hidden, not
            // destroyed, at this point.
            close();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void MainWindow::onCommand(int id, int code) {
    switch (id) {
        case IDOK: {
            // Enter: in the keyword box it searches, on a button it clicks it.
            HWND focus = GetFocus();
            // The WM_GETDLGCODE test means Enter clicks only push buttons. On any other focused
            // control it does nothing.
            if (focus == keyword_) {
                clickCommand(Control::按钮1);
            } else if (IsChild(window_.get(), focus) &&
                       (SendMessageW(focus, WM_GETDLGCODE, 0, 0) &
                        (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
                SendMessageW(focus, BM_CLICK, 0, 0);
            }
            return;
        }
        case IDCANCEL:  // Esc
            dispatcher_.stopRunning();
            return;
        case kCopyId:
            copySelectedRows();
            return;
        case kExportId:
            exportRowsAsked();
            return;
        default:
            break;
    }
    // Past the keyboard and menu ids, only a button click starts anything.
    if (code != BN_CLICKED) {
        return;
    }
    // The three command buttons go through clickCommand's keyword check. 按钮2 opens the group
    // address without it.
    for (const Control button : {Control::按钮1, Control::按钮3, Control::按钮4}) {
        if (id == idOf(button)) {
            clickCommand(button);
            return;
        }
    }
    if (id == idOf(Control::按钮2)) {
        openGroupLink(runtime_);
    }
}

std::optional<LRESULT> MainWindow::onNotify(const NMHDR& header) {
    // Notifications from other controls return nullopt and fall through to DefWindowProcW.
    if (header.hwndFrom != list_) {
        return std::nullopt;
    }
    switch (header.code) {
        case NM_DBLCLK:
            // A double click on a row resolves it, as the button does for the
            // selected row.
            if (reinterpret_cast<const NMITEMACTIVATE&>(header).iItem >= 0) {
                clickCommand(Control::按钮3);
            }
            return 0;
        case NM_RCLICK:
            showListMenu();
            return 0;
        case LVN_KEYDOWN:
            // GetKeyState is negative while Ctrl is held down.
            if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == 'C' &&
                GetKeyState(VK_CONTROL) < 0) {
                copySelectedRows();
            }
            return 0;
        default:
            return std::nullopt;
    }
}

void MainWindow::showListMenu() {
    const UniqueMenu menu(CreatePopupMenu());
    AppendMenuW(menu.get(), MF_STRING, kCopyId, wideLiteral("复制所选行\tCtrl+C").c_str());
    AppendMenuW(menu.get(), MF_STRING, kExportId, wideLiteral("导出全部为CSV…\tCtrl+S").c_str());
    POINT at{};
    GetCursorPos(&at);
    // TPM_RETURNCMD returns the chosen id, or 0 when the menu is dismissed, instead of posting a
    // WM_COMMAND.
    const int chosen = static_cast<int>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                       at.x, at.y, 0, window_.get(), nullptr));
    if (chosen != 0) {
        // Code 0 still works because kCopyId and kExportId are matched before the BN_CLICKED test.
        onCommand(chosen, 0);
    }
}

void MainWindow::layOut(int width, int height) {
    // The growth is clamped at 0. For example, a client area 50 wider than the layout gives dx 50:
    // the list and bar widen by 50 and 按钮4 moves 50 right. dy makes the list taller and moves the
    // bar down.
    const int dx = std::max(0, width - layout::kMainWindow.width);
    const int dy = std::max(0, height - layout::kMainWindow.height);
    const layout::Place list = layout::kList;
    placeControl(list_, {list.x, list.y, list.width + dx, list.height + dy});
    const layout::Place loadAll = layout::kLoadAll.place;
    placeControl(loadAll_, {loadAll.x + dx, loadAll.y, loadAll.width, loadAll.height});
    const layout::Place bar = layout::kStatusBar;
    placeControl(status_->handle(), {bar.x, bar.y + dy, bar.width + dx, bar.height});
}

bool MainWindow::clickCommand(Control button) {
    // The whole keyword is checked before the dispatcher sees the click, and the message shows the
    // text that failed.
    const std::wstring keyword = wideWindowText(keyword_);
    if (!fitsCodePage936(keyword)) {
        status_->showMessage(wideLiteral(status_messages::kKeywordNotGbk) + keyword);
        return false;
    }
    return dispatcher_.click(button);
}

void MainWindow::copySelectedRows() {
    const ReportList* list = runtime_.list();
    // With no list bound there is nothing to copy, and no message is shown.
    if (list == nullptr) {
        return;
    }
    const std::vector<int> selected = list->selectedShownRows();
    if (selected.empty()) {
        return;
    }
    Text lines;
    for (const int shown : selected) {
        const std::vector<Text> cells = list->rows().shownCells(shown, kResultColumns);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            // Cells are joined by tabs and each row ends in a newline. For example, the cells a
            // and b give "a\tb\n".
            lines += (column > 0 ? Text("\t") : Text()) + cells[column];
        }
        lines += Text("\n");
    }
    runtime_.setClipboardText(lines);
    status_->showMessage(wideLiteral(status_messages::kCopied));
}

bool MainWindow::exportRows(const std::wstring& path) {
    const ReportList* list = runtime_.list();
    std::vector<std::vector<Text>> rows;
    // Without a list the file still gets the header row, and the message reports 0 rows.
    if (list != nullptr) {
        rows.reserve(static_cast<std::size_t>(list->rows().size()));
        for (int shown = 0; shown < list->rows().size(); ++shown) {
            rows.push_back(list->rows().shownCells(shown, kResultColumns));
        }
    }
    std::vector<Text> header;
    for (const layout::ColumnSpec& column : layout::kColumns) {
        header.push_back(literalText(column.title));
    }
    // csvFile returns the file's bytes. The file is opened in binary mode so they are written
    // unchanged.
    const std::string bytes = csvFile(header, rows);
    bool written = false;
    if (UniqueFile file(_wfopen(path.c_str(), L"wb")); file) {
        // Success needs every byte written and the flush to succeed. UniqueFile closes the file
        // either way.
        written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                  std::fflush(file.get()) == 0;
    }
    status_->showMessage(written ? wideLiteral(status_messages::kExported) +
                                       std::to_wstring(rows.size()) +
                                       wideLiteral(status_messages::kExportedRows) + path
                                 : wideLiteral(status_messages::kNotWritten) + path);
    return written;
}

void MainWindow::exportRowsAsked() {
    std::wstring path = wideLiteral("结果.csv");
    // The dialog writes the chosen path into this buffer, so the default name is padded with nulls
    // to MAX_PATH, and nMaxFile gives that size.
    path.resize(MAX_PATH, L'\0');
    // The filter is pairs of null-ended strings ended by an empty one. The string's own terminator
    // supplies that last null.
    const std::wstring filter = wideLiteral("CSV 文件 (*.csv)") + L'\0' + L"*.csv" + L'\0';
    const std::wstring title = wideLiteral("导出为CSV");
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = window_.get();
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = L"csv";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (GetSaveFileNameW(&dialog)) {
        // The path is cut at the first null so that only the chosen path reaches exportRows.
        path.resize(path.find(L'\0'));
        exportRows(path);
    }
}

void MainWindow::close() {
    // The window answers harmlessly before any command sees the stop, so a
    // command ending on it reads nothing of a window that is going away.
    runtime_.beginClosing();
    dispatcher_.requestStop();
    ShowWindow(window_.get(), SW_HIDE);
    // The closed handler is optional. Without it the window only hides.
    if (closed_) {
        closed_();
    }
}

}  // namespace quorrin
