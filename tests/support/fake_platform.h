#pragma once
// The platform of the native tests: a virtual clock that only moves when the code
// under test sleeps or yields (or a test advances it), so timings are exact and
// tests never wait for real time.

#include "platform/platform.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace pentilay::testing {

class FakePlatform final : public Platform {
public:
    // How far one yield() moves the clock, so that a loop that yields towards a
    // deadline reaches it.
    static constexpr Duration yield_step = std::chrono::microseconds(50);

    Instant now() const override { return Instant(Duration(now_ns_.load())); }
    void sleep_for(Duration duration) override;
    void yield() override;

    // Moves the virtual clock forward (negative durations are ignored).
    void advance(Duration duration);
    // Back to the state of a new fake: time zero, counters cleared.
    void reset();

    long long sleeps() const { return sleeps_.load(); }
    long long yields() const { return yields_.load(); }

    // --- Screen: what capture_screen returns (none until a test sets one) -------
    std::optional<ScreenCapture> capture_screen() override;
    void set_screen(std::optional<ScreenCapture> screen);

private:
    std::mutex screen_mutex_;
    std::optional<ScreenCapture> screen_;

    // Starts well after the clock's epoch so that "now minus a few seconds" is valid.
    static constexpr long long start_ns = 1'000'000'000'000LL;

    std::atomic<long long> now_ns_{start_ns};
    std::atomic<long long> sleeps_{0};
    std::atomic<long long> yields_{0};
};

} // namespace pentilay::testing
