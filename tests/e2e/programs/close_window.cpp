// Asks a top-level window to close (WM_CLOSE), as its close button would, without
// taking the keyboard focus from the window in front.
//
//   close_window.exe TITLE
// Exit code 0 when a window with that title was found, 1 otherwise.

#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr) return 1;
    return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
}
