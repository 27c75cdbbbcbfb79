// What the window's frame loop costs the threads that talk to it.

#include "app/frame_input.h"
#include "app/repaint_scheduler.h"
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

} // namespace
} // namespace pentilay
