// The target window of the playback end-to-end case: a plain window that writes
// every mouse, key and character message it receives to a log file, with the
// message's extra information (GetMessageExtraInfo), which is the own-input marker
// for the program's injected input and 0 for cursor placement.
//
//   playback_target.exe LOG-FILE
// Ends when its window is closed, or after two minutes.

#include <windows.h>

#include <cstdio>

namespace {

std::FILE* log_file = nullptr;

void log_line(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(log_file, format, arguments);
    va_end(arguments);
    std::fputc('\n', log_file);
    std::fflush(log_file);
}

POINT screen_point(HWND window, LPARAM lparam) {
    POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    ClientToScreen(window, &point);
    return point;
}

unsigned long long extra() { return static_cast<unsigned long long>(GetMessageExtraInfo()); }

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_MOUSEMOVE: {
        const POINT p = screen_point(window, lparam);
        log_line("move %ld %ld extra=%llx", p.x, p.y, extra());
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        const POINT p = screen_point(window, lparam);
        const char* name = message == WM_LBUTTONDOWN ? "left-down"
                           : message == WM_LBUTTONUP ? "left-up"
                           : message == WM_RBUTTONDOWN ? "right-down" : "right-up";
        log_line("%s %ld %ld extra=%llx", name, p.x, p.y, extra());
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
        log_line("%s %u extra=%llx", message == WM_KEYDOWN ? "key-down" : "key-up", static_cast<unsigned>(wparam),
                 extra());
        return 0;
    case WM_CHAR: log_line("char %u extra=%llx", static_cast<unsigned>(wparam), extra()); return 0;
    case WM_TIMER: DestroyWindow(window); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    log_file = _wfopen(argv[1], L"wb");
    if (log_file == nullptr) return 2;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = L"PentilayPlaybackTarget";
    RegisterClassW(&window_class);
    // A popup without a frame: its client area is the window, at a known place.
    const HWND window = CreateWindowExW(0, window_class.lpszClassName, L"Pentilay playback target",
                                        WS_POPUP | WS_VISIBLE, 100, 100, 600, 400, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 3;
    SetTimer(window, 1, 120000, nullptr);
    log_line("ready");
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    log_line("closed");
    std::fclose(log_file);
    return 0;
}
