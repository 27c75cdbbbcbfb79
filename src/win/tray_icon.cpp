/*
 * Puts the program's icon in the notification area, turns the shell's mouse messages into tray
 * events and runs the popup menu. The shell posts to a hidden window, whose procedure finds its
 * TrayIcon through the window's user data; handle then adds the icon again or passes the event on,
 * and show_menu passes on the chosen item. The UI thread owns the icon through a thread-local
 * slot, while an atomic copy of the window handle lets another thread take it out of the shell
 * without touching the object.
 */
#include "win/tray_icon.h"

#include "win/shell.h"

#include <shellapi.h>

#include <atomic>
#include <cwchar>
#include <optional>
#include <string>

namespace pentilay {

namespace {

constexpr const wchar_t* kWindowClass = L"PentilayTrayIcon";
constexpr const wchar_t* kTooltip = L"Pentilay"; // the product's name: not translated
constexpr std::uint32_t kIconSize = 32;

// The icon of the UI thread's slot, for remove_tray_icon_anywhere.
std::atomic<HWND> slot_icon_window{nullptr};
thread_local std::unique_ptr<TrayIcon> tray_icon_slot;

// A class that is already registered counts as success: nothing here unregisters it, so a rebuilt
// icon meets the class the first one left.
bool register_window_class(WNDPROC procedure) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kWindowClass;
    return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The shell knows an icon by its window and number alone, so this needs no TrayIcon object and can
// run on another thread.
void delete_from_shell(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = TrayIcon::kIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
}

// The icon's callback messages (the original notification protocol: the mouse message
// itself in lParam).
std::optional<TrayIconEvent> icon_event(UINT mouse_message) {
    switch (mouse_message) {
    case WM_LBUTTONDOWN: return TrayIconEvent{TrayEventKind::Pressed, TrayButton::Left};
    case WM_LBUTTONUP: return TrayIconEvent{TrayEventKind::Released, TrayButton::Left};
    case WM_LBUTTONDBLCLK: return TrayIconEvent{TrayEventKind::DoubleClick, TrayButton::Left};
    case WM_RBUTTONDOWN: return TrayIconEvent{TrayEventKind::Pressed, TrayButton::Right};
    case WM_RBUTTONUP: return TrayIconEvent{TrayEventKind::Released, TrayButton::Right};
    case WM_RBUTTONDBLCLK: return TrayIconEvent{TrayEventKind::DoubleClick, TrayButton::Right};
    case WM_MBUTTONDOWN: return TrayIconEvent{TrayEventKind::Pressed, TrayButton::Middle};
    case WM_MBUTTONUP: return TrayIconEvent{TrayEventKind::Released, TrayButton::Middle};
    case WM_MBUTTONDBLCLK: return TrayIconEvent{TrayEventKind::DoubleClick, TrayButton::Middle};
    case WM_MOUSEMOVE: return TrayIconEvent{TrayEventKind::Moved, TrayButton::Left};
    default: return std::nullopt;
    }
}

// Menu texts are shown as written: "&" would otherwise underline the next letter.
std::wstring menu_text(const std::string& text) {
    // "R&D" becomes "R&&D", which the menu draws as "R&D".
    std::wstring shown;
    for (const wchar_t c : to_wide(text)) {
        if (c == L'&') shown += L'&';
        shown += c;
    }
    return shown;
}

} // namespace

// The menu is built once, here, so a change of language needs a new TrayIcon. An empty run_menu is
// replaced, so run_menu_ can be called without a test.
TrayIcon::TrayIcon(std::shared_ptr<TrayCommands> commands, MenuRunner run_menu)
    : commands_(std::move(commands)), run_menu_(run_menu ? std::move(run_menu) : MenuRunner(run_popup_menu)),
      menu_(TrayMenu::build()) {}

std::unique_ptr<TrayIcon> TrayIcon::create(std::shared_ptr<TrayCommands> commands, MenuRunner run_menu) {
    if (!commands || !register_window_class(&TrayIcon::procedure)) return nullptr;
    std::unique_ptr<TrayIcon> icon(new TrayIcon(std::move(commands), std::move(run_menu)));
    icon->icon_ = make_app_icon(kIconSize);
    // From here a failed return destroys the icon with window_ still null, and the destructor then
    // leaves the shell alone.
    if (icon->icon_.get() == nullptr) return nullptr;
    icon->taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
    // A hidden top-level window, never shown: the shell's broadcast reaches it.
    icon->window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    if (icon->window_ == nullptr) return nullptr;
    // Messages sent during CreateWindowExW find no pointer yet and get default handling. From now
    // on the window points at this object, which must keep its address.
    SetWindowLongPtrW(icon->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(icon.get()));
    // Kept even when the shell refuses it now (a shell that is not up yet, at log-on):
    // its "TaskbarCreated" adds the icon then.
    icon->add_to_shell();
    return icon;
}

TrayIcon::~TrayIcon() {
    if (window_ == nullptr) return;
    delete_from_shell(window_);
    // Cleared before DestroyWindow, whose own messages would otherwise reach handle on an object
    // that is being destroyed.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

bool TrayIcon::add_to_shell() {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = kIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = icon_.get();
    // The structure starts zeroed and the copy stops one character short of the array, so the text
    // keeps its closing 0.
    std::wcsncpy(data.szTip, kTooltip, sizeof(data.szTip) / sizeof(data.szTip[0]) - 1);
    return Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

LRESULT CALLBACK TrayIcon::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* icon = reinterpret_cast<TrayIcon*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (icon == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    return icon->handle(message, wparam, lparam);
}

LRESULT TrayIcon::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    // RegisterWindowMessageW answers 0 on failure, and 0 is also WM_NULL, which run_popup_menu
    // posts to this window; without the first test that message would add the icon again.
    if (taskbar_created_ != 0 && message == taskbar_created_) {
        // The shell restarted and forgot every icon.
        add_to_shell();
        return 0;
    }
    if (message != kCallbackMessage) return DefWindowProcW(window_, message, wparam, lparam);
    const std::optional<TrayIconEvent> event = icon_event(LOWORD(lparam));
    if (!event) return 0;
    // A choice may drop this icon (quit, a rebuilt menu): what the handlers need is
    // held here, and nothing of the icon is used after them.
    const std::shared_ptr<TrayCommands> commands = commands_;
    on_tray_icon_event(*event, *commands);
    if (event->kind == TrayEventKind::Released && event->button == TrayButton::Right) show_menu();
    return 0;
}

void TrayIcon::show_menu() {
    const HMENU popup = CreatePopupMenu();
    if (popup == nullptr) return;
    for (const TrayMenuEntry& entry : menu_.entries()) {
        if (entry.separator) {
            AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(popup, MF_STRING, entry.id, menu_text(entry.text).c_str());
        }
    }
    POINT at{};
    GetCursorPos(&at);
    const std::uint32_t chosen = run_menu_(window_, popup, at);
    DestroyMenu(popup);
    // Copies, because the chosen command may end in remove_tray_icon, which destroys this object
    // with menu_ and commands_ while the handler still reads them.
    const TrayMenu menu = menu_;
    const std::shared_ptr<TrayCommands> commands = commands_;
    on_tray_menu_event(menu, chosen, *commands);
}

std::uint32_t run_popup_menu(HWND owner, HMENU menu, POINT at) {
    SetForegroundWindow(owner);
    // With TPM_RETURNCMD the result is the item's identifier, not a yes or no, and 0 when nothing
    // is chosen; TPM_NONOTIFY keeps the choice from also arriving as a message.
    const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, owner,
                                       nullptr);
    PostMessageW(owner, WM_NULL, 0, 0); // lets the menu close properly next time
    return static_cast<std::uint32_t>(chosen);
}

void create_tray_icon(std::shared_ptr<Engine> engine) {
    remove_tray_icon();
    auto commands = std::make_shared<EngineTrayCommands>(std::move(engine), [] { remove_tray_icon(); });
    tray_icon_slot = TrayIcon::create(std::move(commands));
    slot_icon_window.store(tray_icon_slot ? tray_icon_slot->window() : nullptr);
}

void remove_tray_icon() {
    // Withdrawn before the window is destroyed, so a thread that asks afterwards gets null, not a
    // dead window.
    slot_icon_window.store(nullptr);
    tray_icon_slot.reset();
}

HWND tray_icon_window() { return slot_icon_window.load(); }

void remove_tray_icon_anywhere() {
    // The exchange gives the window to one caller only; a second call finds null and does nothing.
    const HWND window = slot_icon_window.exchange(nullptr);
    if (window != nullptr) delete_from_shell(window);
}

} // namespace pentilay
