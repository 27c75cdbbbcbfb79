// The player's seam members on the real system: keyboard repeat settings, the
// shell's open and raising a window.

#include "win/win32_platform.h"

#include "audio/capture_stream.h"
#include "player/player.h"
#include "win/under_wine.h"
#include "win/detection_devices.h"

#include <cstdlib>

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

// The wiring start-up uses: a sound wait without a time limit, through the real sound
// devices, ends the run with the no-device text where there is no sound server.
using testing::running_under_wine;

TEST(Win32PlatformPlayer, SoundWaitThroughTheSystemsDevicesReportsAMissingDevice) {
    if (!running_under_wine()) GTEST_SKIP() << "this Windows may well have sound devices";
    if (std::getenv("PENTILAY_TEST_SOUND_SERVER") != nullptr) GTEST_SKIP() << "a sound server is running";
    static Win32Platform platform;
    const std::shared_ptr<Engine> engine = Engine::create(platform, State{}, windows_detection_devices()).engine;
    Action::Sound wait;
    wait.level = 0.5f; // timeout_ms 0: no time limit
    engine->playing = true;
    const RunTicket ticket = engine->announce_run("Playing…");
    run_player(engine, {Action{wait}}, {}, RunOrigin::KeyMacro, ticket);
    EXPECT_EQ(engine->status.get(), "Playback interrupted: " + no_device_error(SoundSource::Computer));
}

} // namespace
} // namespace pentilay
