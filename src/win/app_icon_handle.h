#pragma once
// The drawn program icon (icon/app_icon.h) as a Win32 icon.

#include <windows.h>

#include <cstdint>

namespace pentilay {

// An HICON destroyed with the holder.
class IconHandle {
public:
    IconHandle() = default;
    explicit IconHandle(HICON icon) : icon_(icon) {}
    ~IconHandle() { reset(); }
    IconHandle(IconHandle&& other) noexcept : icon_(other.icon_) { other.icon_ = nullptr; }
    IconHandle& operator=(IconHandle&& other) noexcept {
        if (this != &other) {
            reset();
            icon_ = other.icon_;
            other.icon_ = nullptr;
        }
        return *this;
    }
    IconHandle(const IconHandle&) = delete;
    IconHandle& operator=(const IconHandle&) = delete;

    HICON get() const { return icon_; }
    void reset() {
        if (icon_ != nullptr) DestroyIcon(icon_);
        icon_ = nullptr;
    }

private:
    HICON icon_ = nullptr;
};

// `draw_app_icon(size)` as an icon with per-pixel alpha; empty when the system refuses it.
IconHandle make_app_icon(std::uint32_t size);

// Gives the window the 64-pixel drawn icon (its big icon: title bar, task bar, Alt+Tab).
// The icon is kept for the life of the process, as the window's is.
void set_window_icon(HWND window);

} // namespace pentilay
