// The App's whole frame on a headless window, and how the window sleeps when idle.
//
// Goals:
//   BM_FrameWith100kActions: with a 100,000-action macro loaded, the UI thread's frame
//     time under 16 ms at p99, the frames where the autosave is due included (reported
//     as p50_ms, p99_ms and max_ms over every frame; autosave_p99_ms over those frames
//     alone). The clock moves 100 ms per frame, so every 15th frame compares the state;
//     with changes:1 one action of the list changes before every 15th frame, so that the
//     undo check and the autosave have a changed list to take.
//   BM_TableWith100kActions: with the same macro, the UI thread's frame time under 2 ms
//     at p99 (p50_ms, p99_ms, max_ms) while the table jumps to another place of the list
//     every frame (follow:0, the selected row scrolled into view) or follows the row a run
//     plays, a few rows further on each frame (follow:1). A new selection makes the
//     status bar estimate the macro up to it, so follow:0 includes that walk.
//   BM_OpenToFirstFrame: opening a 100,000-action macro file (App::open_file: read,
//     parse, replace the list, reset the history) and drawing the first frame after it;
//     reported as open_ms and first_frame_ms, no goal.
//   BM_IdleFramesAfterInput: after one input, frames come at 1.6 s, 3.2 s and 4.8 s and
//     then none: frames_after_tail (over 10 s of quiet) must be 0.

#include "headless_app.h"
#include "model/file_io.h"
#include "model/macro_file.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

namespace pentilay {
namespace {

using namespace std::chrono_literals;
using bench::HeadlessWindow;
using bench::percentile;

void BM_FrameWith100kActions(benchmark::State& state) {
    const bool changes = state.range(0) != 0;
    HeadlessWindow window(bench::ready_state_with(bench::mixed_actions(100'000)));
    constexpr Duration step = 100ms; // every 15th frame is an autosave frame

    std::vector<double> all, autosave;
    std::uint64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        const bool autosave_frame = frame % 15 == 0;
        if (changes && autosave_frame) {
            window.engine->actions.with_locked([&](ActionList& actions) {
                actions[(frame * 7919) % actions.size()] = Action{Action::Wait{frame, 0}};
            });
        }
        const auto begin = std::chrono::steady_clock::now();
        window.frame(step);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        all.push_back(ms);
        if (autosave_frame) autosave.push_back(ms);
    }
    window.app->autosaver().wait_until_idle();
    state.counters["p50_ms"] = percentile(all, 0.50);
    state.counters["p99_ms"] = percentile(all, 0.99);
    state.counters["max_ms"] = percentile(all, 1.0);
    state.counters["autosave_p99_ms"] = percentile(autosave, 0.99);
    state.counters["writes"] = window.services.writes.load();
}
BENCHMARK(BM_FrameWith100kActions)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_OpenToFirstFrame(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pentilay-open-bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "large.ptl";
    const ActionList actions = bench::mixed_actions(100'000);
    if (!replace_file_contents(file, macro_file_text(actions))) {
        state.SkipWithError("the macro file could not be written");
        return;
    }
    HeadlessWindow window(bench::ready_state_with({}));
    window.frame(100ms);

    std::vector<double> open, first_frame;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        window.app->open_file(file);
        const auto opened = std::chrono::steady_clock::now();
        window.frame(100ms);
        const auto drawn = std::chrono::steady_clock::now();
        open.push_back(std::chrono::duration<double, std::milli>(opened - begin).count());
        first_frame.push_back(std::chrono::duration<double, std::milli>(drawn - opened).count());
        state.PauseTiming();
        if (window.app->notice || window.engine->actions.get().size() != actions.size())
            state.SkipWithError("the macro file did not open");
        state.ResumeTiming();
    }
    window.app->autosaver().wait_until_idle();
    std::filesystem::remove_all(folder);
    state.counters["open_ms"] = percentile(open, 0.50);
    state.counters["first_frame_ms"] = percentile(first_frame, 0.50);
}
BENCHMARK(BM_OpenToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_TableWith100kActions(benchmark::State& state) {
    std::vector<double> all;
    int vertices = 0;
    for (auto _ : state) all = bench::table_frame_times(state.range(0) != 0, 600, &vertices);
    state.counters["vertices"] = vertices; // a screenful of rows has some thousands
    state.counters["p50_ms"] = percentile(all, 0.50);
    state.counters["p99_ms"] = percentile(all, 0.99);
    state.counters["max_ms"] = percentile(all, 1.0);
    if (vertices < 1000) state.SkipWithError("the frames drew no screenful of rows");
}
BENCHMARK(BM_TableWith100kActions)->ArgName("follow")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleFramesAfterInput(benchmark::State& state) {
    const State loaded = bench::ready_state_with(bench::mixed_actions(1000));
    int tail = 0, after_tail = 0;
    for (auto _ : state) {
        HeadlessWindow window(loaded);
        window.frame(16ms);
        window.frame(10s); // long after the start's own tail
        window.frame(16ms, ImVec2(300, 300)); // input at t
        const Instant input_at = window.clock.now();
        tail = 0;
        after_tail = 0;
        // Draw exactly the frames the App asks for, over the tail and 10 s of quiet.
        while (const std::optional<Duration> wait = window.next_frame()) {
            if (window.clock.now() + *wait - input_at > 4800ms + 10s) break;
            window.frame(*wait, ImVec2(300, 300));
            (window.clock.now() - input_at <= 4800ms ? tail : after_tail) += 1;
        }
    }
    state.counters["tail_frames"] = tail;
    state.counters["frames_after_tail"] = after_tail;
    if (after_tail != 0) state.SkipWithError("the idle window kept drawing frames");
}
BENCHMARK(BM_IdleFramesAfterInput)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pentilay
