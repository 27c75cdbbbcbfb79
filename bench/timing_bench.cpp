// How closely the player's precise wait keeps a schedule on the machine's real clock:
// 200 waits of 5 ms on an absolute schedule (bench/wait_schedule.h). Counters, in
// microseconds: drift_us (the last wait's end against the schedule's end), median_us,
// p99_us and max_us (one wait's end against its deadline).
// bench/timing_wine.cpp measures the same under Wine.

#include "bench/wait_schedule.h"
#include "platform/native_clock_platform.h"

#include <benchmark/benchmark.h>

namespace pentilay {
namespace {

using namespace std::chrono_literals;

void BM_SleepUntilFiveMsSchedule(benchmark::State& state) {
    NativeClockPlatform platform;
    WaitScheduleFigures figures;
    for (auto _ : state) figures = measure_wait_schedule(platform, 200, 5ms);
    state.counters["drift_us"] = figures.drift;
    state.counters["median_us"] = figures.median;
    state.counters["p99_us"] = figures.p99;
    state.counters["max_us"] = figures.max;
}
BENCHMARK(BM_SleepUntilFiveMsSchedule)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pentilay
