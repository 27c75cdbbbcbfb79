// How closely the player's precise wait keeps a schedule on the machine's real clock:
// 200 waits of 5 ms, each to an absolute deadline (start + n * 5 ms), as the player
// anchors its actions. Counters, in microseconds:
//   drift_us   how late the last wait ended against the schedule's end
//   median_us  median lateness of one wait's end against its deadline
//   p99_us     99th percentile of that lateness
//   max_us     the worst wait

#include "platform/native_clock_platform.h"
#include "player/precise_timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace pentilay {
namespace {

using namespace std::chrono_literals;

constexpr int waits = 200;
constexpr auto step = 5ms;

double microseconds(Duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

void BM_SleepUntilFiveMsSchedule(benchmark::State& state) {
    NativeClockPlatform platform;
    const std::atomic<bool> stop{false};
    std::vector<double> lateness;
    double drift = 0;
    for (auto _ : state) {
        lateness.clear();
        const Instant start = platform.now();
        for (int n = 1; n <= waits; ++n) {
            const Instant deadline = start + n * step;
            benchmark::DoNotOptimize(sleep_until(platform, stop, deadline));
            lateness.push_back(microseconds(platform.now() - deadline));
        }
        drift = microseconds(platform.now() - (start + waits * step));
    }
    std::sort(lateness.begin(), lateness.end());
    state.counters["drift_us"] = drift;
    state.counters["median_us"] = lateness[lateness.size() / 2];
    state.counters["p99_us"] = lateness[lateness.size() * 99 / 100];
    state.counters["max_us"] = lateness.back();
}
BENCHMARK(BM_SleepUntilFiveMsSchedule)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pentilay
