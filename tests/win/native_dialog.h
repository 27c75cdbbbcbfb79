#pragma once
// Native dialogs (message boxes, file dialogs) are answered from a helper thread while
// the thread under test waits in them: this finds the dialog that a thread shows.

#include <windows.h>

#include <chrono>
#include <string_view>
#include <thread>

namespace pentilay::testing {

// The visible dialog window (class "#32770") of thread `thread`, waited for up to five
// seconds; null when none appeared.
inline HWND wait_for_dialog(DWORD thread) {
    for (int attempt = 0; attempt < 500; ++attempt) {
        HWND found = nullptr;
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM result) -> BOOL {
                wchar_t class_name[16] = {};
                GetClassNameW(window, class_name, 16);
                if (std::wstring_view(class_name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        if (found != nullptr) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}

} // namespace pentilay::testing
