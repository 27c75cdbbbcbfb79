#pragma once
// Thin owners for the GDI objects of a screen capture: each releases its object in its
// destructor, so every return path gives back what it took.

#include <windows.h>

namespace pentilay {

// A device context from GetDC, given back with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A GDI handle deleted by `Delete` when the holder ends (no-op for a null handle).
template <typename Handle, typename Delete> class GdiOwner {
public:
    explicit GdiOwner(Handle handle) : handle_(handle) {}
    ~GdiOwner() {
        if (handle_ != nullptr) Delete{}(handle_);
    }
    GdiOwner(const GdiOwner&) = delete;
    GdiOwner& operator=(const GdiOwner&) = delete;
    Handle get() const { return handle_; }

private:
    Handle handle_;
};

struct DeleteDcCall {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct DeleteObjectCall {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

// A memory device context from CreateCompatibleDC.
using MemoryDc = GdiOwner<HDC, DeleteDcCall>;
// A bitmap; it must not be selected into a device context when it is deleted, which
// SelectedObject below sees to.
using GdiBitmap = GdiOwner<HBITMAP, DeleteObjectCall>;

// An object selected into a device context; the previous one is selected back when
// this ends (or earlier, with restore()).
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() { restore(); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    bool ok() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }
    void restore() {
        if (ok()) SelectObject(dc_, previous_);
        previous_ = nullptr;
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

} // namespace pentilay
