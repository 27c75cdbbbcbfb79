#include "win/win32_platform.h"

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

// Screen capture through GDI arrives with image search.
std::optional<ScreenCapture> Win32Platform::capture_screen() { return std::nullopt; }

} // namespace pentilay
