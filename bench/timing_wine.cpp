// The precise wait's schedule test (bench/wait_schedule.h) on Windows, with the 1 ms
// timer period a run holds: Google Benchmark is a Linux library here, so this plain
// program prints the figures. scripts/bench.sh runs it under Wine.

#include "bench/wait_schedule.h"
#include "player/precise_timing.h"
#include "win/win32_platform.h"

#include <cstdio>

int main() {
    using namespace std::chrono_literals;
    pentilay::Win32Platform platform;
    const pentilay::TimerResolution resolution(platform);
    const pentilay::WaitScheduleFigures figures = pentilay::measure_wait_schedule(platform, 200, 5ms);
    std::printf("sleep_until, 200 waits of 5 ms on an absolute schedule (timer period %s):\n",
                resolution.in_force() ? "1 ms" : "unchanged");
    std::printf("drift_us=%.1f median_us=%.1f p99_us=%.1f max_us=%.1f\n", figures.drift, figures.median,
                figures.p99, figures.max);
    return 0;
}
