// What the window's frame loop costs: the threads that talk to it, and what it works out every frame.

#include "app/duration_estimate.h"
#include "app/frame_input.h"
#include "app/repaint_scheduler.h"
#include "bench_model.h"
#include "platform/native_clock_platform.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

namespace pentilay {
namespace {

// The engine's threads ask for repaints while they record and play.
void BM_RepaintRequestFromAnotherThread(benchmark::State& state) {
    NativeClockPlatform clock;
    RepaintScheduler scheduler(clock);
    scheduler.set_waker([] {});
    for (auto _ : state) {
        scheduler.request_repaint_after(std::chrono::milliseconds(200));
        scheduler.begin_frame();
    }
}
BENCHMARK(BM_RepaintRequestFromAnotherThread);

// A burst of typing replayed into one frame.
void BM_ReplayTypingBurst(benchmark::State& state) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    FrameInputQueue queue;
    for (auto _ : state) {
        for (std::uint16_t key = 'A'; key <= 'Z'; ++key) {
            queue.push({WindowInput::Kind::KeyDown, key, false, 0.0f});
            queue.push({WindowInput::Kind::Character, key, false, 0.0f});
            queue.push({WindowInput::Kind::KeyUp, key, false, 0.0f});
        }
        while (!queue.empty()) queue.apply_to(io);
        io.InputQueueCharacters.resize(0);
    }
    ImGui::DestroyContext(context);
}
BENCHMARK(BM_ReplayTypingBurst);

// The status bar estimates the macro up to the selected row every frame; goal: a
// 100,000-action macro in under 1 ms. Every kind appears in turn; the loops count at
// least once so that the walk goes through the whole list instead of stopping at an
// endless block.
void BM_EstimateDuration(benchmark::State& state) {
    ActionList actions = bench::mixed_actions(static_cast<std::size_t>(state.range(0)));
    for (Action& action : actions) {
        if (auto* loop = std::get_if<Action::LoopStart>(&action.value); loop && loop->count == 0) loop->count = 2;
    }
    for (auto _ : state) {
        const DurationEstimate estimate = estimate_duration(actions, actions.size() - 1);
        benchmark::DoNotOptimize(estimate);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EstimateDuration)->Arg(100'000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pentilay
