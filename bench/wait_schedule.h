#pragma once
// The measurement shared by the native benchmark and the program run under Wine:
// `waits` precise waits, each to an absolute deadline start + n * step, as the player
// anchors its actions so that lateness never adds up.

#include "platform/platform.h"
#include "player/precise_timing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace pentilay {

// In microseconds.
struct WaitScheduleFigures {
    double drift = 0;  // how late the last wait ended against the schedule's end
    double median = 0; // lateness of one wait's end against its own deadline
    double p99 = 0;
    double max = 0;
};

inline WaitScheduleFigures measure_wait_schedule(Platform& platform, int waits, Duration step) {
    const auto microseconds = [](Duration duration) {
        return std::chrono::duration<double, std::micro>(duration).count();
    };
    const std::atomic<bool> stop{false};
    std::vector<double> lateness;
    lateness.reserve(static_cast<std::size_t>(waits));
    const Instant start = platform.now();
    for (int n = 1; n <= waits; ++n) {
        const Instant deadline = start + n * step;
        sleep_until(platform, stop, deadline);
        lateness.push_back(microseconds(platform.now() - deadline));
    }
    WaitScheduleFigures figures;
    figures.drift = microseconds(platform.now() - (start + waits * step));
    std::sort(lateness.begin(), lateness.end());
    figures.median = lateness[lateness.size() / 2];
    figures.p99 = lateness[lateness.size() * 99 / 100];
    figures.max = lateness.back();
    return figures;
}

} // namespace pentilay
