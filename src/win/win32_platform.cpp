#include "win/win32_platform.h"

#include "win/gdi_handles.h"

#include <windows.h>

#include <thread>

namespace pentilay {

Win32Platform::Win32Platform() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency); // never fails on Windows XP and later
    counts_per_second_ = frequency.QuadPart;
}

Instant Win32Platform::now() const {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    // Split the conversion so that a large counter cannot overflow 64 bits.
    const long long whole = counter.QuadPart / counts_per_second_;
    const long long part = counter.QuadPart % counts_per_second_;
    const long long ns = whole * 1'000'000'000LL + part * 1'000'000'000LL / counts_per_second_;
    return Instant(std::chrono::nanoseconds(ns));
}

void Win32Platform::sleep_for(Duration duration) { std::this_thread::sleep_for(duration); }

void Win32Platform::yield() { SwitchToThread(); }

// The whole virtual screen through GDI. CAPTUREBLT takes layered windows in; the
// bitmap is selected out of the memory DC before GetDIBits reads it, as GetDIBits
// requires. The holders release every GDI object on every path.
std::optional<ScreenCapture> Win32Platform::capture_screen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (width <= 0 || height <= 0) return std::nullopt;

    const WindowDc screen(nullptr);
    if (screen.get() == nullptr) return std::nullopt;
    const MemoryDc memory(CreateCompatibleDC(screen.get()));
    if (memory.get() == nullptr) return std::nullopt;
    const GdiBitmap bitmap(CreateCompatibleBitmap(screen.get(), width, height));
    if (bitmap.get() == nullptr) return std::nullopt;
    {
        SelectedObject selected(memory.get(), bitmap.get());
        if (!selected.ok()) return std::nullopt;
        if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), left, top, SRCCOPY | CAPTUREBLT))
            return std::nullopt;
    }

    ScreenCapture capture;
    capture.width = static_cast<std::uint32_t>(width);
    capture.height = static_cast<std::uint32_t>(height);
    capture.left = left;
    capture.top = top;
    capture.pixels.assign(std::size_t{capture.width} * capture.height * 4, 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int rows = GetDIBits(memory.get(), bitmap.get(), 0, static_cast<UINT>(height), capture.pixels.data(),
                               &info, DIB_RGB_COLORS);
    if (rows == 0) return std::nullopt;
    return capture;
}

} // namespace pentilay
