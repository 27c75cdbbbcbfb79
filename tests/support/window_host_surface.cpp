/*
 * Runs UI tests on the real window host by posting window messages and turning the host's loop
 * until it draws. The pointer has to be set before buttons and the wheel are pushed, because their
 * messages carry the position stored in pointer_. Time is real here: passing time sleeps, and a
 * frame's period is ignored.
 */
#include "support/window_host_surface.h"

#include "app/display_scale.h"

#include <windows.h>

#include <cmath>
#include <thread>

namespace pentilay::testing {

namespace {

LPARAM client_point(POINT point) { return MAKELPARAM(point.x, point.y); }

// The key message's flags as Windows fills them: repeat count 1, the scan code, the
// extended bit for right-hand Ctrl and Alt, previous state and transition on release.
LPARAM key_flags(const WindowInput& input) {
    // A key with scan code 0x1E gives 0x001E0001 when pressed and 0xC01E0001 when released.
    UINT scan = MapVirtualKeyW(input.code, MAPVK_VK_TO_VSC);
    bool extended = false;
    // Both Shift keys share one virtual-key code and neither sets the extended bit, so the scan
    // code alone tells right from left.
    if (input.code == VK_SHIFT) scan = input.right_hand ? 0x36 : 0x2A;
    else if (input.code == VK_CONTROL || input.code == VK_MENU) extended = input.right_hand;
    LPARAM flags = 1 | static_cast<LPARAM>(scan & 0xFF) << 16 | (extended ? 1 << 24 : 0);
    if (input.kind == WindowInput::Kind::KeyUp) flags |= static_cast<LPARAM>(3) << 30;
    return flags;
}

} // namespace

void WindowHostSurface::set_pointer(ImVec2 position) {
    const float scale = host_.dpi_scale();
    // Kept in client pixels for later button messages; only the copy below is turned into screen
    // coordinates for SetCursorPos.
    pointer_ = POINT{pixels_from_points(position.x, scale), pixels_from_points(position.y, scale)};
    POINT screen = pointer_;
    ClientToScreen(host_.window(), &screen);
    SetCursorPos(screen.x, screen.y);
    // The backend follows the pointer of the window that last saw it move.
    PostMessageW(host_.window(), WM_MOUSEMOVE, 0, client_point(pointer_));
}

void WindowHostSurface::push_input(const WindowInput& input) {
    const HWND window = host_.window();
    const LPARAM at = client_point(pointer_);
    switch (input.kind) {
    case WindowInput::Kind::KeyDown: PostMessageW(window, WM_KEYDOWN, input.code, key_flags(input)); break;
    case WindowInput::Kind::KeyUp: PostMessageW(window, WM_KEYUP, input.code, key_flags(input)); break;
    case WindowInput::Kind::ButtonDown:
    case WindowInput::Kind::ButtonUp: {
        const bool down = input.kind == WindowInput::Kind::ButtonDown;
        // The three tables are indexed by the button code in the order of PointerButton: left,
        // right, middle. A code above 2 would read past their ends, hence the check below.
        static constexpr UINT downs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        static constexpr UINT ups[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
        static constexpr WPARAM masks[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
        if (input.code > 2) break;
        PostMessageW(window, down ? downs[input.code] : ups[input.code], down ? masks[input.code] : 0, at);
        break;
    }
    case WindowInput::Kind::Wheel:
    case WindowInput::Kind::WheelHorizontal: {
        // One notch is WHEEL_DELTA, 120, so -1.5 notches become -180. The signed 16-bit value
        // keeps its sign in the message's high word.
        const auto delta = static_cast<short>(std::lround(input.wheel * WHEEL_DELTA));
        PostMessageW(window, input.kind == WindowInput::Kind::Wheel ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL,
                     MAKEWPARAM(0, delta), at);
        break;
    }
    case WindowInput::Kind::Character: PostMessageW(window, WM_CHAR, input.code, 1); break;
    case WindowInput::Kind::FocusGained: PostMessageW(window, WM_SETFOCUS, 0, 0); break;
    case WindowInput::Kind::FocusLost: PostMessageW(window, WM_KILLFOCUS, 0, 0); break;
    }
}

bool WindowHostSurface::input_pending() const {
    MSG message;
    // PM_NOREMOVE leaves the message queued for the host's loop. Any message for the window
    // counts, not just input.
    return host_.input_waiting() || PeekMessageW(&message, host_.window(), 0, 0, PM_NOREMOVE);
}

void WindowHostSurface::draw_frame(const std::function<void()>& frame, Duration) {
    const WindowHost::FrameFunction host_frame = [&frame](FrameContext&) {
        if (frame) frame();
    };
    // Asked for before the loop, so that the host has a reason to draw even when nothing else
    // changed.
    host_.scheduler()->request_repaint();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // A turn may pass without drawing. Up to 1000 turns with a millisecond's sleep between
        // them are tried before the test fails with an error instead of hanging.
        if (host_.run_once(host_frame)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    throw UiDriverError("the window host drew no frame within a second");
}

void WindowHostSurface::pass_time(Duration duration) { std::this_thread::sleep_for(duration); }

} // namespace pentilay::testing
