// How closely the player's precise wait keeps a schedule on the machine's real clock:
// 200 waits of 5 ms on an absolute schedule (bench/wait_schedule.h). Counters, in
// microseconds: drift_us (the last wait's end against the schedule's end), median_us,
// p99_us and max_us (one wait's end against its deadline).
// Then the player's own schedule (bench/player_schedule.h). bench/timing_wine.cpp
// measures the same under Wine.

#include "bench/player_schedule.h"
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

// The player's schedule (bench/player_schedule.h): drift_us (the run's end against
// the schedule's end), median_us, p99_us and max_us (one action's start against its
// scheduled start), total_us (first start to end).
void report(benchmark::State& state, const PlayerScheduleFigures& figures) {
    state.counters["drift_us"] = figures.drift;
    state.counters["median_us"] = figures.median;
    state.counters["p99_us"] = figures.p99;
    state.counters["max_us"] = figures.max;
    state.counters["total_us"] = figures.total;
}

void BM_PlayerTwoHundredFiveMsWaits(benchmark::State& state) {
    NativeClockPlatform platform;
    PlayerScheduleFigures figures;
    for (auto _ : state) figures = measure_player_schedule(platform, five_ms_wait(), 200, 5ms);
    report(state, figures);
}
BENCHMARK(BM_PlayerTwoHundredFiveMsWaits)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Against a 4 ms period: the 3 ms hold and the plain 1 ms pause after each click.
void BM_PlayerTwoHundredClicksHolding3Ms(benchmark::State& state) {
    NativeClockPlatform platform;
    PlayerScheduleFigures figures;
    for (auto _ : state) figures = measure_player_schedule(platform, three_ms_click(), 200, 4ms);
    report(state, figures);
}
BENCHMARK(BM_PlayerTwoHundredClicksHolding3Ms)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pentilay
