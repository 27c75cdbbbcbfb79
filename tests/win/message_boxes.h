#pragma once
// Finding the message box another thread shows, for tests that answer it as a user.

#include <windows.h>

#include <chrono>
#include <string_view>
#include <thread>

namespace pentilay::testing {

// The message box that thread `thread` shows, waited for up to `limit`; null when none
// appeared.
inline HWND wait_for_message_box(DWORD thread, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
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

// Presses the box's button as a click would.
inline void press_message_box_button(HWND box, int button) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

} // namespace pentilay::testing
