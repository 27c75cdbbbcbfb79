#pragma once
// The platform seam: everything the portable logic needs from the operating system,
// behind one small interface.
//
//   Win32Platform (src/win)        the real thing, in Pentilay.exe and the Windows tests
//   NativeClockPlatform (here)     a real monotonic clock for native benchmarks
//   FakePlatform (tests/support)   virtual time and recorded effects for native tests
//
// The interface grows only by what some logic needs in order to be tested natively;
// Win32 code that is only glue (registry, shell links, message boxes) stays out of it
// and is tested under Wine instead.

#include "vision/screen_capture.h"

#include <chrono>
#include <optional>

namespace pentilay {

// Monotonic time. Instants are only compared with instants of the same platform.
using Instant = std::chrono::steady_clock::time_point;
using Duration = std::chrono::nanoseconds;

class Platform {
public:
    virtual ~Platform() = default;

    // --- Monotonic clock, sleep and yield ---------------------------------------
    // Every member is safe to call from any thread.

    // Now, on a clock that never goes back.
    virtual Instant now() const = 0;
    // Blocks the calling thread for about `duration` (the system may oversleep).
    virtual void sleep_for(Duration duration) = 0;
    // Gives the rest of the calling thread's time slice away.
    virtual void yield() = 0;

    // --- Screen -----------------------------------------------------------------

    // The whole virtual screen; none when it has no size or cannot be read.
    virtual std::optional<ScreenCapture> capture_screen() = 0;
};

} // namespace pentilay
