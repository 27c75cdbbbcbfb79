// The player's seam members on the real system: keyboard repeat settings, the
// shell's open and raising a window.

#include "win/win32_platform.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace pentilay {
namespace {

TEST(Win32PlatformPlayer, KeyboardRepeatSettingsLieInTheirDocumentedRanges) {
    const Win32Platform platform;
    const std::optional<std::uint32_t> delay = platform.keyboard_delay();
    const std::optional<std::uint32_t> speed = platform.keyboard_speed();
    ASSERT_TRUE(delay.has_value());
    ASSERT_TRUE(speed.has_value());
    EXPECT_LE(*delay, 3u);
    EXPECT_LE(*speed, 31u);
}

TEST(Win32PlatformPlayer, OpenStartsAProgramAndReportsAMissingOneWithTheSystemsText) {
    Win32Platform platform;
    EXPECT_TRUE(platform.open_path_or_address("cmd.exe", "/c exit 0").ok());
    const Result<void> missing = platform.open_path_or_address("C:\\no such folder\\nothing here.exe", "");
    ASSERT_FALSE(missing.ok());
    EXPECT_FALSE(missing.error().empty());
}

TEST(Win32PlatformPlayer, ShowAndFocusRestoresAMinimisedWindowAndIgnoresNone) {
    Win32Platform platform;
    platform.show_and_focus_window(0); // nothing happens
    const HWND window = CreateWindowExW(0, L"STATIC", L"Pentilay show test", WS_OVERLAPPEDWINDOW, 50, 50, 200, 100,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    platform.show_and_focus_window(reinterpret_cast<std::uintptr_t>(window));
    EXPECT_TRUE(IsWindowVisible(window));
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    platform.show_and_focus_window(reinterpret_cast<std::uintptr_t>(window));
    EXPECT_FALSE(IsIconic(window));
    DestroyWindow(window);
}

} // namespace
} // namespace pentilay
