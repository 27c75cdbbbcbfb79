#include "win/shell.h"

#include "lang/tr.h"

#include <shellapi.h>

#include <climits>

namespace pentilay {

namespace {

// The message box's hook, only while `message_box` runs on this thread; the hook
// procedure removes itself through it.
thread_local HHOOK message_box_hook = nullptr;

void remove_message_box_hook() {
    if (message_box_hook != nullptr) {
        UnhookWindowsHookEx(message_box_hook);
        message_box_hook = nullptr;
    }
}

// WH_CBT hook on the thread that shows the box: on the box's first activation, puts the
// current language's texts on its buttons (a button the box lacks is skipped by the
// system), then unhooks itself.
LRESULT CALLBACK relabel_message_box_buttons(int code, WPARAM wparam, LPARAM lparam) {
    if (code != HCBT_ACTIVATE) return CallNextHookEx(nullptr, code, wparam, lparam);
    const HWND box = reinterpret_cast<HWND>(wparam);
    SetDlgItemTextW(box, IDYES, to_wide(tr("Yes")).c_str());
    SetDlgItemTextW(box, IDNO, to_wide(tr("No")).c_str());
    SetDlgItemTextW(box, IDOK, to_wide(tr("OK")).c_str());
    remove_message_box_hook();
    return 0;
}

} // namespace

bool message_box(std::string_view text, MessageBoxKind kind) {
    const std::wstring wide_text = to_wide(text);
    const std::wstring title = to_wide("Pentilay");
    message_box_hook = SetWindowsHookExW(WH_CBT, relabel_message_box_buttons, nullptr, GetCurrentThreadId());
    UINT style = 0;
    switch (kind) {
    case MessageBoxKind::question: style = MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND; break;
    case MessageBoxKind::notice: style = MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND; break;
    }
    const int answer = MessageBoxW(nullptr, wide_text.c_str(), title.c_str(), style);
    remove_message_box_hook(); // the box never activated: the hook must not outlive it
    return answer == IDYES;
}

Result<void> shell_open(std::string_view target, std::string_view arguments) {
    const std::wstring wide_target = to_wide(target);
    const std::wstring wide_arguments = to_wide(arguments);
    SetLastError(ERROR_SUCCESS);
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", wide_target.c_str(),
                                           arguments.empty() ? nullptr : wide_arguments.c_str(), nullptr, SW_SHOWNORMAL);
    const auto code = reinterpret_cast<INT_PTR>(result);
    if (code > 32) return {};
    DWORD error = GetLastError();
    // The shell's own codes below 32 that can come without a last error are Win32 codes
    // as well (file or path not found, access denied, out of memory).
    if (error == ERROR_SUCCESS) error = static_cast<DWORD>(code);
    return Failure{system_error_text(error)};
}

void open_url(std::string_view address) {
    const Result<void> opened = shell_open(address, "");
    (void)opened; // the user sees that nothing opened; there is nothing else to do
}

CursorPosition cursor_pos() {
    POINT point{};
    if (!GetCursorPos(&point)) return {};
    return {static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)};
}

void show_and_focus_window(HWND window) {
    if (window == nullptr) return;
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
}

void minimize_window(HWND window) {
    if (window != nullptr) ShowWindow(window, SW_MINIMIZE);
}

bool is_key_down(int virtual_key) { return (GetAsyncKeyState(virtual_key) & 0x8000) != 0; }

bool is_own_window_foreground() {
    const HWND window = GetForegroundWindow();
    if (window == nullptr) return false;
    DWORD process = 0;
    if (GetWindowThreadProcessId(window, &process) == 0) return false;
    return process == GetCurrentProcessId();
}

std::wstring to_wide(std::string_view text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return {};
    const int length = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), units);
    return wide;
}

std::string from_wide(std::wstring_view text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return {};
    const int length = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

std::string system_error_text(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer != nullptr ? buffer : L"", length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    if (text.empty()) return trf("Windows error {}", {static_cast<unsigned long>(error)});
    return from_wide(text);
}

} // namespace pentilay
