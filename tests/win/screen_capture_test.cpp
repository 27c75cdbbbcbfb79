// The GDI capture read back through the image search: a window of our own paints a
// known pattern at a known screen position, and the search must find it exactly there,
// which holds only when rows, channels and the origin are all right.

#include "vision/image_search.h"
#include "vision/synthetic_screen.h"
#include "vision/worker_threads.h"
#include "win/win32_platform.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace pentilay {
namespace {

constexpr int pattern_width = 96;
constexpr int pattern_height = 64;
constexpr int window_left = 211;
constexpr int window_top = 157;

const ScreenCapture& pattern() { // blue, green, red, x: what a top-down 32-bit DIB holds
    static const ScreenCapture capture = testing::textured_screen(pattern_width, pattern_height, 42);
    return capture;
}

LRESULT CALLBACK pattern_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = pattern_width;
        info.bmiHeader.biHeight = -pattern_height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, pattern_width, pattern_height, 0, 0, 0, pattern_height,
                          pattern().pixels.data(), &info, DIB_RGB_COLORS);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

class PatternWindow {
public:
    PatternWindow() {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = pattern_window_proc;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"PentilayCapturePattern";
        RegisterClassW(&window_class);
        window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, window_class.lpszClassName, L"pattern",
                                  WS_POPUP | WS_VISIBLE, window_left, window_top, pattern_width, pattern_height,
                                  nullptr, nullptr, window_class.hInstance, nullptr);
        UpdateWindow(window_);
    }
    ~PatternWindow() {
        if (window_ != nullptr) DestroyWindow(window_);
        UnregisterClassW(L"PentilayCapturePattern", GetModuleHandleW(nullptr));
    }
    PatternWindow(const PatternWindow&) = delete;
    PatternWindow& operator=(const PatternWindow&) = delete;
    HWND get() const { return window_; }

    static void pump_messages() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }

private:
    HWND window_ = nullptr;
};

TEST(ScreenCapture, FindsAPatternPaintedOnScreenAtItsScreenPosition) {
    PatternWindow window;
    ASSERT_NE(window.get(), nullptr);
    POINT origin{0, 0};
    ClientToScreen(window.get(), &origin);
    ASSERT_EQ(origin.x, window_left);
    ASSERT_EQ(origin.y, window_top);

    const SearchImage needle = testing::picture_image(
        pattern_width, pattern_height, testing::cut_rgba(pattern(), 0, 0, pattern_width, pattern_height));
    Win32Platform platform;
    std::optional<ScreenCapture> capture;
    ImageMatch match;
    // The window reaches the screen asynchronously (the X server maps it under Wine).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        PatternWindow::pump_messages();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        capture = platform.capture_screen();
        ASSERT_TRUE(capture.has_value());
        match = find_image(testing::screen_image(*capture), needle, 0.95f);
    } while (!(match.found && match.score == 1.0f) && std::chrono::steady_clock::now() < deadline);

    EXPECT_EQ(capture->left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(capture->top, GetSystemMetrics(SM_YVIRTUALSCREEN));
    EXPECT_EQ(capture->width, static_cast<std::uint32_t>(GetSystemMetrics(SM_CXVIRTUALSCREEN)));
    EXPECT_EQ(capture->height, static_cast<std::uint32_t>(GetSystemMetrics(SM_CYVIRTUALSCREEN)));
    EXPECT_EQ(capture->pixels.size(), std::size_t{capture->width} * capture->height * 4);
    ASSERT_TRUE(match.found);
    EXPECT_EQ(match.score, 1.0f);
    EXPECT_EQ(capture->left + match.x, window_left + pattern_width / 2);
    EXPECT_EQ(capture->top + match.y, window_top + pattern_height / 2);
}

// A copy the system refuses (as on the secure desktop) is not a failed capture: the
// picture read back is what the bitmap holds, and a wait for text or a picture goes on.
TEST(ScreenCapture, AFailedCopyStillGivesACaptureOfTheWholeScreen) {
    const ScreenCopy refused = [](void*, void*, int, int, int, int) { return false; };
    const std::optional<ScreenCapture> capture = capture_virtual_screen(refused);
    ASSERT_TRUE(capture.has_value());
    EXPECT_EQ(capture->left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(capture->top, GetSystemMetrics(SM_YVIRTUALSCREEN));
    EXPECT_EQ(capture->width, static_cast<std::uint32_t>(GetSystemMetrics(SM_CXVIRTUALSCREEN)));
    EXPECT_EQ(capture->height, static_cast<std::uint32_t>(GetSystemMetrics(SM_CYVIRTUALSCREEN)));
    EXPECT_EQ(capture->pixels.size(), std::size_t{capture->width} * capture->height * 4);
}

TEST(SearchWorkerCount, IsTheSystemsProcessorCountAtMost16) {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    EXPECT_EQ(search_worker_count(), std::min<unsigned>(info.dwNumberOfProcessors, 16));
}

} // namespace
} // namespace pentilay
