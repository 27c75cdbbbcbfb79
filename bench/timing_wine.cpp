// The precise wait's schedule test (bench/wait_schedule.h) on Windows, with the 1 ms
// timer period a run holds: Google Benchmark is a Linux library here, so this plain
// program prints the figures. scripts/bench.sh runs it under Wine.

#include "bench/player_schedule.h"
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

    // The player holds the timer period itself for its runs.
    const auto print_player = [](const char* what, const pentilay::PlayerScheduleFigures& player) {
        std::printf("%s\ndrift_us=%.1f median_us=%.1f p99_us=%.1f max_us=%.1f total_us=%.1f\n", what, player.drift,
                    player.median, player.p99, player.max, player.total);
    };
    print_player("player, 200 Wait actions of 5 ms at speed 1, each start against the schedule:",
                 pentilay::measure_player_schedule(platform, pentilay::five_ms_wait(), 200, 5ms));
    print_player("player, 200 clicks holding 3 ms (X2 button), against 4 ms per click:",
                 pentilay::measure_player_schedule(platform, pentilay::three_ms_click(), 200, 4ms));
    return 0;
}
