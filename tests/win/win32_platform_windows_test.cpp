// Run control's seam members on the real system: whether a window is shown and not
// minimised, and minimising it.

#include "win/win32_platform.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace pentilay {
namespace {

TEST(Win32PlatformWindows, AShownWindowIsMinimisedAndThenNoLongerCountsAsShown) {
    Win32Platform platform;
    EXPECT_FALSE(platform.is_window_shown_and_not_minimized(0));
    platform.minimize_window(0); // nothing happens
    const HWND window = CreateWindowExW(0, L"STATIC", L"Pentilay minimise test", WS_OVERLAPPEDWINDOW, 60, 60, 200,
                                        100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    const auto handle = reinterpret_cast<std::uintptr_t>(window);
    EXPECT_FALSE(platform.is_window_shown_and_not_minimized(handle)) << "created hidden";
    ShowWindow(window, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(platform.is_window_shown_and_not_minimized(handle));
    platform.minimize_window(handle);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_FALSE(platform.is_window_shown_and_not_minimized(handle));
    DestroyWindow(window);
}

} // namespace
} // namespace pentilay
