#pragma once
// Native dialogs (message boxes, file dialogs) are answered from a helper thread while
// the thread under test waits in them: this finds the dialog that a thread shows and
// presses its buttons as a click would.

#include <windows.h>

#include <chrono>
#include <string_view>
#include <thread>

namespace pentilay::testing {

// The visible dialog window (class "#32770") of thread `thread`, waited for up to
// `limit`; null when none appeared.
inline HWND wait_for_dialog(DWORD thread, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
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
        if (found != nullptr || std::chrono::steady_clock::now() > deadline) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Presses the dialog's button `button` (IDOK, IDYES...) as a click would.
inline void press_dialog_button(HWND dialog, int button) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

} // namespace pentilay::testing
