#include "win/win32_platform.h"

#include "platform/random_seed.h"
#include "win/gdi_handles.h"
#include "win/shell.h"

#include <windows.h>
#include <timeapi.h>

#include <thread>
#include <vector>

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

bool copy_screen(void* memory_dc, void* screen_dc, int left, int top, int width, int height) {
    return BitBlt(static_cast<HDC>(memory_dc), 0, 0, width, height, static_cast<HDC>(screen_dc), left, top,
                  SRCCOPY | CAPTUREBLT) != 0;
}

// The whole virtual screen through GDI. CAPTUREBLT takes layered windows in; the
// bitmap is selected out of the memory DC before GetDIBits reads it, as GetDIBits
// requires. The holders release every GDI object on every path. Without a DC or a
// bitmap nothing can be read back; a failed selection or copy leaves the bitmap as it
// was made, which is still read back: only a screen without size or a failed
// GetDIBits is a failed capture.
std::optional<ScreenCapture> capture_virtual_screen(ScreenCopy copy) {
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
        if (selected.ok()) copy(memory.get(), screen.get(), left, top, width, height);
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

std::optional<ScreenCapture> Win32Platform::capture_screen() { return capture_virtual_screen(copy_screen); }

// --- Injected input, cursor, key state, layout, timer, randomness --------------

// InputRecord carries the documented Win32 values; these checks keep the copy below
// a plain copy.
static_assert(mouse_flags::move == MOUSEEVENTF_MOVE && mouse_flags::wheel == MOUSEEVENTF_WHEEL);
static_assert(mouse_flags::left_down == MOUSEEVENTF_LEFTDOWN && mouse_flags::left_up == MOUSEEVENTF_LEFTUP);
static_assert(mouse_flags::right_down == MOUSEEVENTF_RIGHTDOWN && mouse_flags::right_up == MOUSEEVENTF_RIGHTUP);
static_assert(mouse_flags::middle_down == MOUSEEVENTF_MIDDLEDOWN && mouse_flags::middle_up == MOUSEEVENTF_MIDDLEUP);
static_assert(mouse_flags::x_down == MOUSEEVENTF_XDOWN && mouse_flags::x_up == MOUSEEVENTF_XUP);
static_assert(xbutton1 == XBUTTON1 && xbutton2 == XBUTTON2 && wheel_delta == WHEEL_DELTA);
static_assert(key_flags::extended_key == KEYEVENTF_EXTENDEDKEY && key_flags::key_up == KEYEVENTF_KEYUP);
static_assert(key_flags::unicode == KEYEVENTF_UNICODE);

std::size_t Win32Platform::send_inputs(std::span<const InputRecord> records) {
    if (records.empty()) return 0;
    std::vector<INPUT> inputs(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const InputRecord& record = records[i];
        INPUT& input = inputs[i];
        switch (record.type) {
        case InputRecord::Type::Mouse:
            input.type = INPUT_MOUSE;
            input.mi.dx = record.dx;
            input.mi.dy = record.dy;
            input.mi.mouseData = record.mouse_data;
            input.mi.dwFlags = record.flags;
            input.mi.time = 0;
            input.mi.dwExtraInfo = static_cast<ULONG_PTR>(record.extra_info);
            break;
        case InputRecord::Type::Keyboard:
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = record.vk;
            input.ki.wScan = record.scan;
            input.ki.dwFlags = record.flags;
            input.ki.time = 0;
            input.ki.dwExtraInfo = static_cast<ULONG_PTR>(record.extra_info);
            break;
        }
    }
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Win32Platform::set_cursor_pos(ScreenPoint point) { SetCursorPos(point.x, point.y); }

std::optional<ScreenPoint> Win32Platform::cursor_pos() const {
    POINT point;
    if (!GetCursorPos(&point)) return std::nullopt;
    return ScreenPoint{point.x, point.y};
}

bool Win32Platform::is_key_down(std::uint16_t virtual_key) const {
    // The high bit says "down now"; the low bit (pressed since the last call) is
    // shared by every caller in the process and means nothing here.
    return (static_cast<unsigned short>(GetAsyncKeyState(virtual_key)) & 0x8000) != 0;
}

std::uint32_t Win32Platform::map_virtual_key(std::uint32_t code, KeyMapping mapping) const {
    switch (mapping) {
    case KeyMapping::VkToScan: return MapVirtualKeyW(code, MAPVK_VK_TO_VSC);
    case KeyMapping::VkToChar: return MapVirtualKeyW(code, MAPVK_VK_TO_CHAR);
    case KeyMapping::ScanToVkEx: return MapVirtualKeyW(code, MAPVK_VSC_TO_VK_EX);
    }
    return 0;
}

bool Win32Platform::begin_timer_period(std::chrono::milliseconds period) {
    return timeBeginPeriod(static_cast<UINT>(period.count())) == TIMERR_NOERROR;
}

void Win32Platform::end_timer_period(std::chrono::milliseconds period) {
    timeEndPeriod(static_cast<UINT>(period.count()));
}

std::uint64_t Win32Platform::random_seed() const { return clock_random_seed(); }

// --- Player: keyboard repeat, opening programs, the main window ----------------

namespace {

std::optional<std::uint32_t> system_parameter(UINT action) {
    UINT value = 0;
    if (!SystemParametersInfoW(action, 0, &value, 0)) return std::nullopt;
    return value;
}

} // namespace

std::optional<std::uint32_t> Win32Platform::keyboard_delay() const { return system_parameter(SPI_GETKEYBOARDDELAY); }

std::optional<std::uint32_t> Win32Platform::keyboard_speed() const { return system_parameter(SPI_GETKEYBOARDSPEED); }

Result<void> Win32Platform::open_path_or_address(std::string_view target, std::string_view arguments) {
    return shell_open(target, arguments);
}

void Win32Platform::show_and_focus_window(std::uintptr_t window) {
    pentilay::show_and_focus_window(reinterpret_cast<HWND>(window));
}

// --- Run control and the shortcut poller: the program's own windows ---------------

bool Win32Platform::is_window_shown_and_not_minimized(std::uintptr_t window) const {
    const HWND handle = reinterpret_cast<HWND>(window);
    return handle != nullptr && IsWindowVisible(handle) && !IsIconic(handle);
}

void Win32Platform::minimize_window(std::uintptr_t window) {
    pentilay::minimize_window(reinterpret_cast<HWND>(window));
}

bool Win32Platform::is_own_window_foreground() const { return pentilay::is_own_window_foreground(); }

} // namespace pentilay
